#pragma once
// MultiAudioReference: a set of clips under one sound key; every new element of the key plays the next clip drawn.
//
// Draws go without repetition: each cycle plays every clip of the set once, in a random order (the engine's integer
// random range), and a cycle never starts with the clip that ended the previous one (unless the set holds one clip).
// The cycle state persists between plays. A set built from no paths logs an error and draws nothing: its clip is none.
//
// RandomizedAudioReference differs only in the elements it hands out (see there).

#include "framework/sound/AudioReference.h"

#include <vector>

namespace QBTools::Sound
{

class MultiAudioReference : public AudioReference
{
public:
    using ClipPaths = std::vector<std::string>;

    explicit MultiAudioReference(const ClipPaths& clipPaths, float volume = 1.0f, bool recorded = false);

    // Draws the next clip of the set.
    void OnNewAudioElement() override;
    // Every clip of the set is loaded into the manager's cache; the result is the current clip, or the first one's
    // before any draw (none for an empty set).
    Engine::Ptr<Engine::AudioClip> LoadClip() override;
    // The current reference's path and volume; without one, an "Error" line and "", 1 or nothing. The path setter is
    // the inherited one: it changes the set's own path, which no draw uses.
    std::string ClipPath() const override;
    float Volume() const override;
    void SetVolume(float volume) override;
    // Sets the volume of the index-th clip of the set (an "Error" line out of range).
    void SetVolume(int index, float volume);

    // The buffer of indices not drawn yet becomes 0 .. count - 1.
    void FillBuffer();
    // The next index of the cycle (see the class comment); -1 for an empty set.
    int GetNextIndex();
    // Draws the next index and makes its reference current; returns it (none for an empty set).
    Engine::Ptr<AudioReference> NextAudioReference();
    // A position in the buffer; 0 here. No draw calls it.
    virtual int GetNextIndexFromIndexBuffer() { return 0; }

    // The last drawn reference; none before the first draw.
    const Engine::Ptr<AudioReference>& Current() const { return m_CurrentReference; }
    // No draw yet, a set of at most one clip, or the first draw of a cycle was the last.
    bool IsFirst() const;
    bool IsLast() const;
    bool IsSecondToLast() const;
    int Count() const { return static_cast<int>(m_ClipReferences.size()); }
    const std::vector<Engine::Ptr<AudioReference>>& ClipReferences() const { return m_ClipReferences; }

protected:
    int BufferSize() const { return static_cast<int>(m_IndexBuffer.size()); }

private:
    std::vector<Engine::Ptr<AudioReference>> m_ClipReferences;
    Engine::Ptr<AudioReference> m_CurrentReference;
    std::vector<int> m_IndexBuffer;
};

} // namespace QBTools::Sound
