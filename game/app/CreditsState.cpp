/*
 * Shows the credits and scrolls them by itself after a delay, until the player takes over.
 * OnGuiLoaded() prepares the timer and the countdown, FrontUpdate() counts down and starts the
 * timer, and the timer feeds SetAutoScrollValue(). A negative m_TimeBeforeAutoScroll means that no
 * countdown is pending. What to show and where to return are read from the state exchange table,
 * which the close button resets.
 */
#include "game/app/CreditsState.h"

#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/ScrollView.h"
#include "framework/core/CheatActivator.h"
#include "framework/input/Uninput.h"
#include "framework/util/QBTimer.h"
#include "game/app/BlackFader.h"
#include "game/app/CreditsUI.h"

#include <algorithm>

namespace VUDaza
{

using namespace Const;

CreditsState::CreditsState() : MenuState(Engine::Value(EAppState::Credits))
{
    // The list rows are made after the GUI's registration.
    m_LogUnregisteredObjects = false;
}

void CreditsState::Enter()
{
    MenuState::Enter();
    LoadGui();
    AddQBComponent<QBTools::CheatActivator>(true);
    BlackFader::FadeOut({}, 0.5f);
}

void CreditsState::Exit()
{
    MenuState::Exit();
    UnloadGui();
    RemoveQBComponents<QBTools::CheatActivator>();
    if (m_AutoScroll) RemoveQBComponent(&m_AutoScroll);
    m_AutoScroll = nullptr;
    m_ScrollRect = nullptr;
    m_Content = nullptr;
    m_TimeBeforeAutoScroll = -1.0f;
}

void CreditsState::OnGuiLoaded(const std::string& name)
{
    MenuState::OnGuiLoaded(name);
    Engine::Ptr<CreditsUI> view;
    if (FindComponent(view, "CreditsUI"))
    {
        view->SetPartnersOnly(ReadValue<bool>(Engine::Value(EStateExchange::CreditsPartnersOnly), false));
        // Both parts are needed: one is moved, the other's height sets the duration. If either is
        // missing, no countdown starts and the list stays under manual control.
        if (FindComponent(m_ScrollRect, "Scroll View", true) && FindComponent(m_Content, "Content", true))
        {
            m_AutoScroll = AddQBComponent<QBTools::QBTimer>(true);
            m_AutoScroll->SetValue.Add(QBTools::QBTimer::SetValueDlg::Bind(this, &CreditsState::SetAutoScrollValue));
            m_TimeBeforeAutoScroll = c_TimeBeforeAutoScroll;
            m_ScrollRect->OnValueChanged().Add(
                Engine::Delegate<void(const Engine::Vector2&)>::Bind(this, &CreditsState::OnScrollRectValueChanged));
        }
    }
    EndGuiLoaded();
}

void CreditsState::FrontUpdate()
{
    MenuState::FrontUpdate();
    if (m_TimeBeforeAutoScroll < 0) return;
    m_TimeBeforeAutoScroll -= Engine::Time::DeltaTime();
    // Passed only in the frame where the countdown drops below zero, so the timer starts once:
    // 0.01 s left minus a 0.016 s frame gives -0.006, and the next frame returns at the first
    // test.
    if (m_TimeBeforeAutoScroll >= 0 || !m_Content || !m_AutoScroll) return;
    // The duration grows with the content height, which keeps the average speed the same for short
    // and long lists.
    m_AutoScroll->StartTimer(m_Content->SizeDelta().y * c_SecondsPerUnit, QBTools::ETimerStyle::Linear, true,
                             QBTools::EDeltaTime::Scaled);
}

void CreditsState::SetAutoScrollValue(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    // Eases in and out: t = 0.25 gives s = 0.1875 - 0.03125 = 0.15625, so the position is 0.84375.
    // It goes from 1 at the start to 0 at the end.
    const float s = 3 * t * t - 2 * t * t * t;
    if (m_ScrollRect) m_ScrollRect->SetVerticalNormalizedPosition(1 - s);
}

void CreditsState::OnScrollRectValueChanged(const Engine::Vector2& position)
{
    (void)position;
    const bool running = m_AutoScroll && m_AutoScroll->IsRunning();
    if (m_TimeBeforeAutoScroll < 0 && !running) return;
    // The event does not say what moved the list, so exactly one touch is required before the
    // automatic scroll is given up. This test also guarantees that Touches()[0] exists.
    if (QBTools::Uninput::TouchCount() != 1) return;
    const QBTools::Uninput::EPhase phase = QBTools::Uninput::Touches()[0].Phase;
    if (phase != QBTools::Uninput::EPhase::Invalid && phase != QBTools::Uninput::EPhase::InvalidLeave) return;
    m_TimeBeforeAutoScroll = -1.0f;
    if (running) m_AutoScroll->StopTimer(true);
}

bool CreditsState::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    if (MenuState::OnUIButton(button)) return true;
    if (button->GetSceneObject()->Name().find("Close") == std::string::npos) return false;
    // An application state or a game state (the information screen): read untyped.
    const Engine::Value back =
        ReadValueSimple(Engine::Value(EStateExchange::PreCreditsState), Engine::Value(EAppState::Count), true);
    // Count stands for no stored state; the credits then end without a state change from here.
    if (!back.IsNone() && back != Engine::Value(EAppState::Count))
        if (const Engine::Ptr<QBTools::FSM> fsm = Fsm()) fsm->SetState(back);
    // Both keys go back to their defaults so that the next visit does not inherit this one's
    // return state or partners-only view.
    WriteValue(Engine::Value(EStateExchange::PreCreditsState), Engine::Value(EAppState::Count));
    WriteValue(Engine::Value(EStateExchange::CreditsPartnersOnly), Engine::Value(false));
    m_IsOver = true;
    return true;
}

} // namespace VUDaza
