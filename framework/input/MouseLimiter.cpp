/*
 * Finds mouse buttons that began in the same frame and invalidates the touches that lose under a
 * table of pair rules. AddLimit and GetPriority both sort the pair before using the nested table,
 * so one entry serves either order. CheckConflicts gathers the begun touches in two parallel
 * lists, button and table index, and acts on GetPriority's answer. Initialize sets m_Active from
 * the platform, which replaces any earlier SetActive.
 */
#include "framework/input/MouseLimiter.h"

#include "engine/runtime/Application.h"
#include "framework/input/Uninput.h"

#include <utility>

namespace QBTools
{

MouseLimiter::MouseLimiter()
{
    // At most one record per slot: the check never grows the lists.
    m_TestButtons.reserve(Uninput::c_MaxTouchCount);
    m_TestIndices.reserve(Uninput::c_MaxTouchCount);
}

void MouseLimiter::Initialize()
{
    UninputComponent::Initialize();
    using Engine::RuntimePlatform;
    const RuntimePlatform platform = Engine::Application::Platform();
    m_Active = platform == RuntimePlatform::OSXEditor || platform == RuntimePlatform::OSXPlayer ||
               platform == RuntimePlatform::WindowsPlayer || platform == RuntimePlatform::WindowsEditor ||
               platform == RuntimePlatform::LinuxPlayer;
}

void MouseLimiter::FrameUpdate()
{
    if (!m_Active) return;
    UninputComponent::FrameUpdate();
    CheckConflicts();
}

void MouseLimiter::AddLimit(EMouseButton first, EMouseButton second, EMouseButton priority)
{
    // AddLimit(Right, Left, Left) is therefore filed in row Left under key Right, just where
    // GetPriority looks.
    if (second < first) std::swap(first, second);
    const Engine::Value firstKey(first);
    Engine::Value row = m_PriorityTable.Get(firstKey);
    if (!row.Is<Engine::Hashtable>())
    {
        row = Engine::Value(Engine::Hashtable());
        m_PriorityTable.Set(firstKey, row);
    }
    row.As<Engine::Hashtable>().Set(Engine::Value(second), Engine::Value(priority));
}

MouseLimiter::EMouseButton MouseLimiter::GetPriority(EMouseButton first, EMouseButton second) const
{
    if (second < first) std::swap(first, second);
    const Engine::Value* row = m_PriorityTable.Find(Engine::Value(first));
    if (!row || !row->Is<Engine::Hashtable>()) return EMouseButton::Count;
    const Engine::Value* priority = row->As<Engine::Hashtable>().Find(Engine::Value(second));
    EMouseButton result = EMouseButton::Count;
    // A missing entry and one that holds no button value both give Count, which CheckConflicts
    // answers by keeping both touches.
    if (!priority || !priority->TryGet(result)) return EMouseButton::Count;
    return result;
}

void MouseLimiter::CheckConflicts()
{
    m_TestButtons.clear();
    m_TestIndices.clear();
    const Uninput::TouchTable& touches = Uninput::Touches();
    const int count = Uninput::TouchCount();
    for (int i = 0; i < count && i < Uninput::c_MaxTouchCount; ++i)
    {
        const Uninput::STouch& touch = touches[static_cast<size_t>(i)];
        // A button held since an earlier frame is not counted, so pressing a second one later is
        // no conflict.
        if (touch.Phase != Uninput::EPhase::Began) continue;
        m_TestButtons.push_back(static_cast<EMouseButton>(touch.FingerID));
        m_TestIndices.push_back(i);
    }
    if (m_TestButtons.size() < 2) return;
    // Rules exist only for pairs, so no rule can choose among three or more.
    if (m_TestButtons.size() > 2)
    {
        for (const int index : m_TestIndices)
            Uninput::InvalidateTouch(index);
        return;
    }

    // The pair, lower-numbered button first.
    size_t low = 0;
    size_t high = 1;
    // Swaps positions instead of list entries, so each button stays matched with its table index:
    // [Right, Left] gives low 1 and high 0.
    if (m_TestButtons[high] < m_TestButtons[low]) std::swap(low, high);
    bool invalidateLow = false;
    bool invalidateHigh = false;
    // Left and Right mean a side of the pair here, not the button itself: for Right with Middle,
    // the rule Left keeps the right button and drops the middle one.
    switch (GetPriority(m_TestButtons[low], m_TestButtons[high]))
    {
    case EMouseButton::Left:
        invalidateHigh = true;
        break;
    case EMouseButton::Right:
        invalidateLow = true;
        break;
    case EMouseButton::Middle:
        // For Left with Middle only the low side is invalidated; for Left with Right neither is
        // the middle button, so both are.
        invalidateLow = m_TestButtons[low] != EMouseButton::Middle;
        invalidateHigh = m_TestButtons[high] != EMouseButton::Middle;
        break;
    case EMouseButton::None:
        invalidateLow = invalidateHigh = true;
        break;
    default:
        break;
    }
    if (invalidateLow) Uninput::InvalidateTouch(m_TestIndices[low]);
    if (invalidateHigh) Uninput::InvalidateTouch(m_TestIndices[high]);
}

} // namespace QBTools
