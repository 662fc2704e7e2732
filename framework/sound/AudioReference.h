#pragma once
// AudioReference: what a sound key of the sound manager names, one clip by its resource path with a volume. The
// multi-clip forms (MultiAudioReference, RandomizedAudioReference) draw one clip of a set for every new element.
//
// A reference loads its clip through the sound manager's clip cache (SoundManager::LoadClip). The volume is stored
// and returned only: no play applies it. Main thread only.

#include "engine/base/Ptr.h"
#include "engine/base/RefObject.h"
#include "engine/resources/AudioClip.h"

#include <string>
#include <string_view>

namespace QBTools::Sound
{

class AudioElement;
class SoundManager;

class AudioReference : public Engine::RefObject
{
public:
    // "" with volume 1, not recorded.
    AudioReference();
    explicit AudioReference(std::string clipPath, float volume = 1.0f, bool recorded = false);
    ~AudioReference() override = default;

    // Called when the manager is about to hand out a new element for this reference. Base: nothing.
    virtual void OnNewAudioElement() {}
    // Called on every element handed out for this reference: its source's doppler level becomes 0.
    virtual void InitializeAudioElement(AudioElement& element);
    // The clip through the manager's cache; none when it does not load or no manager is served.
    virtual Engine::Ptr<Engine::AudioClip> LoadClip();
    Engine::Ptr<Engine::AudioClip> Clip() { return LoadClip(); }
    // The resource path of the clip, without extension.
    virtual std::string ClipPath() const { return m_ClipPath; }
    virtual void SetClipPath(std::string path) { m_ClipPath = std::move(path); }
    virtual float Volume() const { return m_Volume; }
    virtual void SetVolume(float volume) { m_Volume = volume; }
    // Registered as a replay sound (SoundManager::AddClipPathReplay); stored only.
    bool Recorded() const { return m_Recorded; }

    // The manager the references load through: the singleton, taken when the first reference is built.
    static const Engine::Ptr<SoundManager>& ServedSoundManager();
    // Tests only: forgets the manager.
    static void ResetForTests();

protected:
    std::string m_ClipPath;
    bool m_Recorded = false;
    float m_Volume = 1.0f;

private:
    static Engine::Ptr<SoundManager>& s_SoundManager();
    static void TakeSoundManager();
};

} // namespace QBTools::Sound
