/*
 * Watches the path ahead of a moving rigid body. OnFirstFrame derives two extents from the
 * collider when a rigid body is present, and each fixed step then casts a ray along the body's
 * velocity. The hit distance divided by the length of one step's movement gives the reported
 * count: a hit 5 units away at 0.5 units per step reports 10.
 */
#include "framework/toolkits/physics/DontGoThroughThings.h"

#include "engine/base/Number.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Time.h"
#include "framework/util/EngineExtensions.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace QBTools
{

using Engine::Vector3;

void DontGoThroughThings::OnFirstFrame()
{
    QBBehaviour::OnFirstFrame();
    if (GetComponent<Engine::RigidBody>()) Initialize();
}

float DontGoThroughThings::CheckedSkinWidth()
{
    // NaN fails both comparisons and ends as 0, while 1.5 ends as 1. The clamped value is stored
    // back, so the next call passes without logging.
    if (m_SkinWidth >= 0.0f && m_SkinWidth <= 1.0f) return m_SkinWidth;
    const float kept = m_SkinWidth > 1.0f ? 1.0f : 0.0f;
    QBLog::Log("Error", "DontGoThroughThings.Initialize() failed - m_SkinWidth must be within [0, 1] - m_SkinWidth: " +
                            Engine::Number::ToString(m_SkinWidth) + " - " + Engine::Number::ToString(kept) +
                            " is used");
    m_SkinWidth = kept;
    return kept;
}

void DontGoThroughThings::Initialize()
{
    const Engine::Ptr<Engine::Collider> collider = GetComponent<Engine::Collider>();
    if (!EngineExtensions::IsValid(collider, "DontGoThroughThings.Collider")) return;
    const Vector3 extents = collider->Bounds().Extents();
    m_MinimumExtent = Engine::Mathf::Min(Engine::Mathf::Min(extents.x, extents.y), extents.z);
    // A half-extent of 0.5 with a skin width of 0.1 gives 0.45. A later SetSkinWidth changes
    // nothing here until Initialize runs again.
    m_PartialExtent = m_MinimumExtent * (1.0f - CheckedSkinWidth());
}

void DontGoThroughThings::OnFixedStep()
{
    QBBehaviour::OnFixedStep();
    LaunchRay();
}

void DontGoThroughThings::LaunchRay()
{
    const Engine::Ptr<Engine::RigidBody> body = GetComponent<Engine::RigidBody>();
    if (!body || body->IsSleeping() || body->IsKinematic())
    {
        m_FramesBeforeCollision = c_NoDynamicBody;
        return;
    }
    const Vector3 velocity = body->Velocity();
    // Also keeps the last report for a NaN velocity.
    if (!(velocity.SqrMagnitude() > 0.001f)) return;

    // The early return above leaves a squared speed over 0.001, so a zero vector is not normalised
    // here.
    const Vector3 direction = velocity.Normalized();
    // Starting one smallest half-extent ahead of the body's position makes the hit distance count
    // from near its front, not from its centre.
    const Vector3 origin = body->Position() + direction * m_MinimumExtent;
    Engine::RayHit hit;
    if (!Engine::Physics::Raycast(origin, direction.Normalized(), hit, c_RayLength, m_LayerMask))
    {
        m_FramesBeforeCollision = c_NothingAhead;
        return;
    }

    const Vector3 movement = velocity * Engine::Time::DeltaTime();
    const float movementLength = movement.Magnitude();
    const float steps = hit.distance / movementLength;
    // A step of no length gives an infinite count, reported as the smallest 32-bit integer.
    m_FramesBeforeCollision = std::isinf(steps) ? std::numeric_limits<int32_t>::min() : Engine::Number::ToInt32(steps);

    if (m_CCD && movementLength > m_MinimumExtent)
        body->SetPosition(hit.point - direction * m_MinimumExtent -
                          (movement / movementLength) * m_PartialExtent * 0.99f);
}

} // namespace QBTools
