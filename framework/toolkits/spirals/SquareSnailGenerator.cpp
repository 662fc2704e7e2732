/*
 * Steps first and turns afterwards, so a turn takes effect on the following call.
 */
#include "framework/toolkits/spirals/SquareSnailGenerator.h"

namespace QBTools
{

Engine::Vector2 SquareSnailGenerator::GenerateSnailPos()
{
    m_CurrentPos += DirectionVector(m_Direction);

    --m_ReminingMoveCount;
    if (m_ReminingMoveCount <= 0)
    {
        // Two sides share each length: 1, 1, 2, 2, 3, 3.
        if (m_TurnCount++ == 1)
        {
            ++m_CrownIndex;
            m_TurnCount = 0;
        }
        m_ReminingMoveCount = m_CrownIndex;
        // 3 is -1 modulo 4 without a negative remainder.
        const int turn = m_RotateClockwise ? 1 : 3;
        m_Direction = static_cast<EDirection>((static_cast<int>(m_Direction) + turn) % 4);
    }
    return m_CurrentPos;
}

} // namespace QBTools
