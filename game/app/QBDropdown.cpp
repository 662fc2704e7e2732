/*
 * Opens and closes a container by easing its vertical scale between 0 and 1. Open, Close and
 * Toggle set the state, and OnFrame moves the scale until UpdateScale reports arrival, which
 * settles the state as Opened or Closed. Without a container the states still advance.
 */
#include "game/app/QBDropdown.h"

#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "framework/data/localization/UIWrapper.h"

#include <algorithm>
#include <cmath>

namespace VUDaza
{

void QBDropdown::OnFirstFrame()
{
    QBBehaviour::OnFirstFrame();
    if (!m_Container)
    {
        const auto& hook = QBTools::UI::UIWrapper::GetVerticalLayoutGroupContainer();
        m_Container = hook ? hook(GetSceneObject()) : nullptr;
    }
    if (m_Container)
    {
        if (m_CurrentState == EDropState::Closed && m_StartOpened) m_CurrentState = EDropState::Opened;
        // A dropdown that is already closing starts at full size, so that it has something to
        // shrink.
        const bool shown = m_CurrentState == EDropState::Opened || m_CurrentState == EDropState::Closing;
        ShowContainer(shown, shown ? 1.0f : 0.0f);
    }
    m_Started = true;
}

void QBDropdown::OnFrame()
{
    QBBehaviour::OnFrame();
    UpdateState(false);
}

void QBDropdown::ShowContainer(bool shown, float scale)
{
    m_CurrentScale.y = scale;
    if (!m_Container) return;
    m_Container->SetLocalScale(m_CurrentScale);
    m_Container->GetSceneObject()->SetActive(shown);
}

void QBDropdown::UpdateState(bool immediate)
{
    if (m_CurrentState == EDropState::Closing)
        UpdateClosing(immediate);
    else if (m_CurrentState == EDropState::Opening)
        UpdateOpening(immediate);
}

void QBDropdown::UpdateOpening(bool immediate)
{
    if (UpdateScale(1.0f, immediate)) m_CurrentState = EDropState::Opened;
}

void QBDropdown::UpdateClosing(bool immediate)
{
    if (!UpdateScale(0.0f, immediate)) return;
    // The container is deactivated only once the scale has reached zero; doing it earlier would
    // cut the shrinking short.
    m_CurrentState = EDropState::Closed;
    if (m_Container) m_Container->GetSceneObject()->SetActive(false);
}

bool QBDropdown::UpdateScale(float target, bool immediate)
{
    float y = m_CurrentScale.y;
    if (immediate)
        y = target;
    else
        y += (target - y) * std::clamp(12.0f * Engine::Time::DeltaTime(), 0.0f, 1.0f);
    // The easing only nears its target: snap once close enough, so the move ends.
    if (std::fabs(y - target) < c_SnapDistance) y = target;
    m_CurrentScale.y = y;
    if (m_Container) m_Container->SetLocalScale(m_CurrentScale);
    // Exact comparison works because the snap assigns the target itself.
    return y == target;
}

void QBDropdown::Open(bool immediate)
{
    // Before the first frame an immediate open only decides how the dropdown starts.
    if (!m_Started && immediate)
    {
        m_StartOpened = true;
        return;
    }
    if (Opened()) return;
    m_CurrentState = EDropState::Opening;
    if (m_Container) m_Container->GetSceneObject()->SetActive(true);
    // Finishes the move within this call, without waiting for OnFrame.
    if (immediate) UpdateState(true);
}

void QBDropdown::Close(bool immediate)
{
    if (!m_Started && immediate)
    {
        m_StartOpened = false;
        return;
    }
    if (m_CurrentState == EDropState::Closed || m_CurrentState == EDropState::Closing) return;
    // The scale is left alone, so closing a half-opened container continues from its current
    // height.
    m_CurrentState = EDropState::Closing;
    if (immediate) UpdateState(true);
}

void QBDropdown::Toggle()
{
    if (Opened())
        m_CurrentState = EDropState::Closing;
    else
        Open(false);
}

} // namespace VUDaza
