/*
 * Hands out audio sources and play records and takes them back, using the last returned one first
 * and making a new one only when the pool is empty. A record leaves with a source attached and
 * gives it up again when recycled, so the two pools fill and empty independently. The resets
 * happen on return, which lets a recycled source be reused after only switching its object on.
 */
#include "game/sound/AudioSourceProvider.h"

#include "engine/base/Vector3.h"
#include "game/sound/AudioSourceAndProperties.h"

namespace VUDaza
{

void AudioSourceProvider::Setup(const Engine::Ptr<Engine::SceneObject>& parent)
{
    m_SceneObject = parent;
}

Engine::Ptr<Engine::AudioSource> AudioSourceProvider::GetAudioSource()
{
    while (!m_RecycledAudioSources.empty())
    {
        Engine::Ptr<Engine::AudioSource> source = std::move(m_RecycledAudioSources.back());
        m_RecycledAudioSources.pop_back();
        // A source destroyed with its object while pooled is dropped.
        if (!source) continue;
        source->GetSceneObject()->SetActive(true);
        return source;
    }
    Engine::Node* const parent = m_SceneObject ? &m_SceneObject->GetNode() : nullptr;
    const Engine::Ptr<Engine::SceneObject> holder = Engine::SceneObject::Create("AudioSource", parent);
    Engine::Ptr<Engine::AudioSource> source = holder->AddComponent<Engine::AudioSource>();
    source->SetPlayOnAwake(false);
    return source;
}

Engine::Ptr<AudioSourceAndProperties> AudioSourceProvider::GetAudioSourceAndProperties()
{
    Engine::Ptr<AudioSourceAndProperties> record;
    if (!m_RecycledAudioSourceAndProperties.empty())
    {
        record = std::move(m_RecycledAudioSourceAndProperties.back());
        m_RecycledAudioSourceAndProperties.pop_back();
    }
    else
        record = AddQBComponent<AudioSourceAndProperties>(true);
    // Recycled records need this as much as new ones, since Recycle takes their source away.
    if (record) record->AudioSource = GetAudioSource();
    return record;
}

// The caller must recycle a source once per play: there is no check for duplicates, and a second
// entry would hand the same source to two plays.
void AudioSourceProvider::Recycle(const Engine::Ptr<Engine::AudioSource>& source)
{
    if (!source) return;
    source->Stop();
    source->SetClip(nullptr);
    source->SetSpatialBlend(0.0f);
    source->GetSceneObject()->GetNode().SetLocalPosition(Engine::Vector3(0, 0, 0));
    source->SetVolume(1.0f);
    source->SetPitch(1.0f);
    source->SetLoop(false);
    source->SetOutputGroup(nullptr);
    source->GetSceneObject()->SetActive(false);
    m_RecycledAudioSources.push_back(source);
}

void AudioSourceProvider::Recycle(const Engine::Ptr<AudioSourceAndProperties>& record)
{
    if (!record) return;
    // The source goes back first, while the record still points at it; the pointer is then cleared
    // so that the pooled record holds no source another play may own.
    Recycle(record->AudioSource);
    record->AudioSource = nullptr;
    record->SoundType = Const::ESoundType::Sfx;
    record->State = EAudioSourceState::NotStarted;
    record->OnEnd = nullptr;
    record->TimeBeforePlay = 0.0f;
    record->TimeAfterPlay = 0.0f;
    record->ReferencePath = Engine::Value();
    record->Path.clear();
    record->PlayId = 0;
    m_RecycledAudioSourceAndProperties.push_back(record);
}

} // namespace VUDaza
