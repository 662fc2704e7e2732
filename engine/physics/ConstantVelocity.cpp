/*
 * Adds velocity times the fixed step time to the node's position once per fixed step, and keeps
 * NaN and infinity out of the transform.
 */
#include "engine/physics/ConstantVelocity.h"

#include "engine/runtime/Console.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace Engine
{

void ConstantVelocity::SetVelocity(const Vector3& velocity)
{
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(velocity.z))
    {
        Console::LogError("ConstantVelocity.SetVelocity: a velocity must be finite");
        return;
    }
    m_Velocity = velocity;
}

void ConstantVelocity::OnFixedStep()
{
    // A file may carry a bad value: it moves nothing.
    const Vector3 step = m_Velocity * Time::FixedDeltaTime();
    // Testing the product covers both factors, so nothing that is not finite reaches the node.
    if (!std::isfinite(step.x) || !std::isfinite(step.y) || !std::isfinite(step.z)) return;
    Node& node = GetNode();
    node.SetPosition(node.Position() + step);
}

} // namespace Engine
