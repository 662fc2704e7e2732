#pragma once
// BallisticStep: the step rule every trajectory prediction shares. Over a step dt under gravity g, a body moves by
// velocity x dt + g x dt^2 / 2, then its velocity grows by g x dt; the gravity terms are worked out once per
// prediction.

#include "engine/base/Vector3.h"

namespace QBTools
{

struct BallisticStep
{
    BallisticStep(const Engine::Vector3& gravity, float dt)
        : m_Dt(dt), m_GravityShift(gravity * (dt * dt) / 2.0f), m_VelocityChange(gravity * dt)
    {
    }

    void Advance(Engine::Vector3& position, Engine::Vector3& velocity) const
    {
        position = position + velocity * m_Dt + m_GravityShift;
        velocity = velocity + m_VelocityChange;
    }

    float Dt() const { return m_Dt; }

private:
    float m_Dt;
    Engine::Vector3 m_GravityShift;
    Engine::Vector3 m_VelocityChange;
};

} // namespace QBTools
