/*
 * Merges drag steps and arrow keys into one pan vector, signals it while it is large enough and
 * lets it fade, so that a released drag glides on.
 */
#include "game/gameplay/CameraPanComp.h"

#include "engine/base/Mathf.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "game/data/CameraTBL.h"

namespace VUDaza
{

CameraPanComp::CameraPanComp()
{
    // One over the limit: a step is appended before the oldest goes, and the frame step never allocates.
    m_RecentAccumulators.reserve(c_MaxRecentAccumulators + 1);
}

void CameraPanComp::Initialize()
{
    PanComp::Initialize();
}

void CameraPanComp::Shutdown()
{
    PanComp::Shutdown();
    OnPan.Clear();
}

void CameraPanComp::FrameUpdate()
{
    PanComp::FrameUpdate();
    if (const Engine::Ptr<CameraTBL> camera = CameraTBL::Instance())
        KeyboardPan(camera->KeyboardPanSpeed, m_Accumulator);
    if (m_Accumulator.SqrMagnitude() <= c_MinSqrPan) return;
    OnPan.Invoke(m_Accumulator);
    // At 60 frames a second about 0.92 of the pan remains after each frame; a frame of 0.2 s or
    // longer empties it at once.
    m_Accumulator *= 1.0f - Engine::Mathf::Clamp01(Engine::Time::DeltaTime() * c_SmoothFactor);
}

void CameraPanComp::ResetAccumulator()
{
    m_Accumulator = Engine::Vector2();
    m_RecentAccumulators.clear();
}

void CameraPanComp::Pan(const Engine::Vector2& from, const Engine::Vector2& to)
{
    m_Accumulator = (to - from) * c_PanSpeed;
    m_Accumulator.x *= static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
    m_RecentAccumulators.push_back(m_Accumulator);
    if (m_RecentAccumulators.size() > c_MaxRecentAccumulators) m_RecentAccumulators.erase(m_RecentAccumulators.begin());
}

void CameraPanComp::EndPanning()
{
    const size_t count = m_RecentAccumulators.size();
    if (count > 1)
    {
        // Steps of 2, 4, 6 and a last one of 0 give 12 / 3 = 4, so a brief halt at release does
        // not kill the glide. With a single step, the accumulator keeps what Pan stored.
        Engine::Vector2 sum;
        for (size_t i = 0; i + 1 < count; ++i)
            sum += m_RecentAccumulators[i];
        m_Accumulator = sum / static_cast<float>(count - 1);
    }
    m_RecentAccumulators.clear();
}

} // namespace VUDaza
