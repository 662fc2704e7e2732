/*
 * Turns an accumulated angle into a point: the angle sets the radius, and both are applied to the
 * start direction's angle.
 */
#include "framework/toolkits/spirals/CircleSnailGenerator.h"

#include "engine/base/Mathf.h"
#include "engine/base/Number.h"
#include "framework/util/EngineExtensionsNodes.h"

namespace QBTools
{

Engine::Vector2 CircleSnailGenerator::GenerateSnailPos()
{
    const int direction = static_cast<int>(m_Direction);
    if (direction >= 0 && direction < static_cast<int>(EDirection::Count)) m_CurrentPos = DirectionVector(m_Direction);

    if (m_CurrentRotation < 0.0f)
        m_CurrentRotation = 0.0f;
    else
    {
        // Arc length over the previous radius gives the turn: with spacing 1 the second call turns
        // 1 radian, and the radius becomes 1 + 1 / 6.283, about 1.159.
        m_CurrentRotation += Engine::Mathf::Max(m_Spacing, 0.001f) / Engine::Mathf::Max(m_CrownCoef, 0.001f);
        m_CrownCoef = m_CurrentRotation / (2.0f * Engine::Mathf::PI) + 1.0f;
        m_CrownIndex = Engine::Number::ToInt32(m_CrownCoef);
    }

    const float start = EngineExtensions::ToRad(m_CurrentPos);
    const float angle = m_RotateClockwise ? start - m_CurrentRotation : start + m_CurrentRotation;
    m_CurrentPos = EngineExtensions::ToRadVector2(angle) * m_CrownCoef;
    return m_CurrentPos;
}

} // namespace QBTools
