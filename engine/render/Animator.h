#pragma once
// Engine::Animator: the animation player of an object. The engine plays no animation clips yet: an animator carries
// the switches the game sets (enabled, playback speed) for the clips that authored objects will have.

#include "engine/scene/Behaviour.h"

namespace Engine
{

void RegisterRenderTypes();

class Animator : public Behaviour
{
public:
    Animator() = default;

    // Playback speed multiplier: 1 plays clips at their own speed, 0 holds them.
    float Speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }

private:
    friend void RegisterRenderTypes();
    float m_Speed = 1.0f;
};

} // namespace Engine
