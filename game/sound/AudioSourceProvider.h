#pragma once
// AudioSourceProvider: the pools of the mixer-based audio engine: audio sources, each on its own scene object
// "AudioSource" under the parent object given to Setup, and play records (AudioSourceAndProperties, children of this
// provider). Recycled sources are reset to a plain state and their objects switched off until handed out again.
// Main thread only.

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/QBObject.h"

#include <vector>

namespace VUDaza
{

class AudioSourceAndProperties;

class AudioSourceProvider : public QBTools::QBObject
{
public:
    // The object new sources are made under (none: at the top of the scene).
    void Setup(const Engine::Ptr<Engine::SceneObject>& parent);

    // A recycled source, its object switched on again, or a new one. Sources do not play on enable.
    Engine::Ptr<Engine::AudioSource> GetAudioSource();
    // A recycled record or a new child one, given a source from GetAudioSource.
    Engine::Ptr<AudioSourceAndProperties> GetAudioSourceAndProperties();
    // Stopped and reset (no clip, not positional, local position zero, volume and pitch 1, no loop, no output
    // group), its object switched off, then pooled. Nothing for none.
    void Recycle(const Engine::Ptr<Engine::AudioSource>& source);
    // Its source recycled, its fields cleared, then pooled. Nothing for none.
    void Recycle(const Engine::Ptr<AudioSourceAndProperties>& record);

    // The pools' sizes (for tests and the debug GUI).
    size_t RecycledSourceCount() const { return m_RecycledAudioSources.size(); }
    size_t RecycledRecordCount() const { return m_RecycledAudioSourceAndProperties.size(); }

private:
    Engine::Ptr<Engine::SceneObject> m_SceneObject;
    std::vector<Engine::Ptr<Engine::AudioSource>> m_RecycledAudioSources;
    std::vector<Engine::Ptr<AudioSourceAndProperties>> m_RecycledAudioSourceAndProperties;
};

} // namespace VUDaza
