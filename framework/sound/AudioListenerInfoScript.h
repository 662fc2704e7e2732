#pragma once
// AudioListenerInfoScript: mirrors the listener's global volume and pause flag, and the velocity update mode of the
// listener on its object, every frame, for inspection during development.

#include "engine/audio/AudioListener.h"
#include "framework/core/QBBehaviour.h"

namespace QBTools::Sound
{

class AudioListenerInfoScript : public QBBehaviour
{
public:
    void OnFirstFrame() override;
    void OnFrame() override;

    // Takes the listener of the object.
    virtual void Init();
    virtual void UpdateInfos();

    float m_Volume = 0.0f;
    bool m_Pause = false;
    Engine::AudioVelocityUpdateMode m_VelocityUpdateMode = Engine::AudioVelocityUpdateMode::Auto;
    Engine::Ptr<Engine::AudioListener> m_Listener;
};

} // namespace QBTools::Sound
