#pragma once
// Engine::ConstantVelocity: moves its object in a straight line at a constant world velocity, one step per fixed
// step (before the physics step, so a kinematic body it carries meets triggers on its way). Authored on scene
// objects and templates for ambient motion: boats, birds, passers-by.

#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace Engine
{

class ConstantVelocity final : public Behaviour
{
public:
    ConstantVelocity() = default;

    // World units per second.
    const Vector3& Velocity() const { return m_Velocity; }
    // A NaN or infinite component is refused (one error line; the velocity stays).
    void SetVelocity(const Vector3& velocity);

    void OnFixedStep() override;

private:
    friend void RegisterPhysicsTypes();
    Vector3 m_Velocity = Vector3(0, 0, 0);
};

} // namespace Engine
