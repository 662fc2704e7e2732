#pragma once
// Engine::AudioListener: the ears of the scene, a behaviour on the object that hears (usually the camera's). The
// listener's position and right axis place and pan positional sources (AudioSource::SpatialBlend).
//
// The first listener enabled (and still enabled) is the one heard from; every other listener enabled meanwhile logs
// one warning and is ignored. With no listener enabled, sources are heard from the world origin with +x to the right.
// Volume and Pause are global, whichever listener is heard.

#include "engine/base/Enum.h"
#include "engine/scene/Behaviour.h"

namespace Engine
{

QB_ENUM(AudioVelocityUpdateMode, int, Auto = 0, Fixed = 1, Dynamic = 2)

class AudioListener : public Behaviour
{
public:
    AudioListener() = default;
    ~AudioListener() override;

    // Every source's gain is multiplied by it (unless it ignores the listener volume): [0, 1], 1 at start; NaN is
    // refused.
    static float Volume();
    static void SetVolume(float volume);
    // Holds every source (they keep IsPlaying and their time) until cleared.
    static bool Pause();
    static void SetPause(bool paused);

    // The listener heard from, or null.
    static Ptr<AudioListener> Current();

    // Kept for callers; the mixer takes positions as they are each frame.
    AudioVelocityUpdateMode VelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(AudioVelocityUpdateMode mode) { m_VelocityUpdateMode = mode; }

    void OnEnable() override;
    void OnDisable() override;

private:
    AudioVelocityUpdateMode m_VelocityUpdateMode = AudioVelocityUpdateMode::Auto;
    bool m_Warned = false;
};

} // namespace Engine
