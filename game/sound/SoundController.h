#pragma once
// SoundController: an ambient emitter placed on a map's scene objects. It plays its own clips on its own audio source,
// outside the sound manager, one after the other with a silence between two, at a volume that falls off with the
// distance between the emitter and the centre of the map camera's view: full inside the view's radius, fading
// linearly to silence over the next m_ExtraActivationDistance units. An emitter without clips disables itself.

#include "framework/core/QBBehaviour.h"

#include <vector>

namespace Engine
{
class AudioClip;
class AudioSource;
} // namespace Engine

namespace QBTools
{
class IntBufferedRandom;
}

namespace VUDaza
{

class SoundController : public QBTools::QBBehaviour
{
public:
    void OnCreate() override;
    void OnLateFrame() override;

    // 1 inside the camera's view radius (or with a negative extra distance), 0 beyond the fall-off band.
    float ComputeVolumeFromDistance() const;
    // The next clip: drawn from the bag, or in turn starting with index 1.
    void PlayClip();
    // Plays `clip` on the source; nothing for none.
    void PlayClip(const Engine::Ptr<Engine::AudioClip>& clip);

    const Engine::Ptr<Engine::AudioSource>& AudioPlayer() const { return m_AudioPlayer; }

    std::vector<Engine::Ptr<Engine::AudioClip>> m_Clips;
    float m_VolumeMax = 1.0f;
    // World units of the fall-off band beyond the view radius.
    float m_ExtraActivationDistance = 10.0f;
    bool m_Randomize = true;
    // With a single clip, loop it.
    bool m_Loop = false;
    // Seconds of silence between two clips.
    float m_TimeToWaitBetweenStopAndPlay = 1.0f;

private:
    Engine::Ptr<Engine::AudioSource> m_AudioPlayer;
    Engine::Ptr<QBTools::IntBufferedRandom> m_Random;
    int m_CurrentClipIdx = 0;
    float m_LastPlayTime = 0;
};

} // namespace VUDaza
