#pragma once
// AudioSourceInfoScript: mirrors the clip, playback time, length, playing flag and ignore-listener-volume flag of the
// source on its object every frame, for inspection during development.

#include "engine/audio/AudioSource.h"
#include "framework/core/QBBehaviour.h"

namespace QBTools::Sound
{

class AudioSourceInfoScript : public QBBehaviour
{
public:
    void OnFirstFrame() override;
    void OnFrame() override;

    // Takes the source of the object.
    virtual void Init();
    virtual void UpdateInfos();

    Engine::Ptr<Engine::AudioClip> m_AudioClip;
    float m_Time = 0.0f;
    float m_Length = 0.0f;
    bool m_IsPlaying = false;
    bool m_IgnoreListenerVolume = false;
    Engine::Ptr<Engine::AudioSource> m_Source;
};

} // namespace QBTools::Sound
