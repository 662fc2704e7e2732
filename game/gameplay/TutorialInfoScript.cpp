/*
 * Drives one button through a single timer used twice: its first run ends by showing the button,
 * and later runs end by starting the pulse. Creation builds the timer and the pulse on the
 * tutorial map; after that the timer's end callback and the button's click drive everything. Each
 * press stops the pulse and restarts the wait, so the pulse returns only after a quiet spell.
 */
#include "game/gameplay/TutorialInfoScript.h"

#include "engine/ui/Button.h"
#include "framework/util/EngineExtensions.h"
#include "game/app/Main.h"
#include "game/app/UI_HeartBeat.h"
#include "game/data/LevelDesignTBL.h"
#include "game/data/SettingsTBL.h"

namespace VUDaza
{

namespace
{
float DisplayTime()
{
    // Without a settings sheet the time is 0, which OnCreate takes as no timer and no pulse.
    const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
    return settings ? settings->TutorialInfoDisplayTime : 0.0f;
}

float HeartBeatTime()
{
    const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
    return settings ? settings->TutorialInfoHeartBeatTime : 0.0f;
}

// OnCreate and OnTeardown both build the handler here, so the one removed matches the one added.
Engine::Event<>::Handler ClickOf(TutorialInfoScript* script)
{
    return Engine::Event<>::Handler::Bind(script, &TutorialInfoScript::OnTutorialInfoUIButton);
}
} // namespace

Engine::Event<>& TutorialInfoScript::OnTutorialInfoButton()
{
    static Engine::Event<> event;
    return event;
}

void TutorialInfoScript::OnCreate()
{
    QBBehaviour::OnCreate();
    // Read before the early return below, because OnFrame scales the node even when the button is
    // missing.
    m_AuthoredScale = GetNode().LocalScale();
    if (!QBTools::EngineExtensions::IsValid(m_TutorialInfo, "TutorialInfo")) return;
    if (LevelDesignTBL::IsTutorial(Const::EMap::Count))
    {
        m_TutorialInfo->OnClick().Add(ClickOf(this));
        m_ClickAdded = true;
        const float displayTime = DisplayTime();
        if (displayTime > 0)
        {
            m_TutorialInfoHeartBeat = m_TutorialInfo->GetSceneObject()->AddComponent<UI_HeartBeat>();
            // Stays off until the second pass; the button must not pulse as soon as it shows.
            m_TutorialInfoHeartBeat->SetEnabled(false);
            m_TutorialInfoTimer = ComponentContainer()->AddQBComponent<QBTools::QBTimer>();
            // A reset or shutdown must not count as an end, or it would run the first pass and
            // show the button.
            m_TutorialInfoTimer->SetCallOnEndAtReset(false);
            m_TutorialInfoTimer->SetCallOnEndAtShutdown(false);
            m_TutorialInfoTimer->OnEnd =
                QBTools::QBTimer::OnEndDlg::Bind(this, &TutorialInfoScript::OnTutorialInfoTimerEndFirstPass);
            m_TutorialInfoTimer->StartTimer(displayTime, QBTools::ETimerStyle::Linear, true,
                                            QBTools::EDeltaTime::Scaled);
        }
    }
    m_TutorialInfo->GetSceneObject()->SetActive(false);
}

void TutorialInfoScript::OnFrame()
{
    QBBehaviour::OnFrame();
    // Set from the authored scale every frame, so that it never compounds.
    GetNode().SetLocalScale(m_AuthoredScale * Main::ScreenSizeRatio());
}

void TutorialInfoScript::OnTeardown()
{
    if (m_ClickAdded && m_TutorialInfo) m_TutorialInfo->OnClick().Remove(ClickOf(this));
    m_ClickAdded = false;
    QBBehaviour::OnTeardown();
}

void TutorialInfoScript::OnTutorialInfoTimerEndFirstPass()
{
    if (m_TutorialInfo) m_TutorialInfo->GetSceneObject()->SetActive(true);
    if (!m_TutorialInfoTimer) return;
    // Swapped before the restart, so that the next end starts the pulse instead of showing the
    // button again.
    m_TutorialInfoTimer->OnEnd =
        QBTools::QBTimer::OnEndDlg::Bind(this, &TutorialInfoScript::OnTutorialInfoTimerEndSecondPass);
    StartPulseDelay();
}

void TutorialInfoScript::OnTutorialInfoTimerEndSecondPass()
{
    if (m_TutorialInfoHeartBeat) m_TutorialInfoHeartBeat->SetEnabled(true);
}

void TutorialInfoScript::OnTutorialInfoUIButton()
{
    OnTutorialInfoButton().Invoke();
    // Without a display time there is neither pulse nor timer: the press only raises the event.
    if (m_TutorialInfoHeartBeat) m_TutorialInfoHeartBeat->SetEnabled(false);
    if (!m_TutorialInfoTimer) return;
    // False stops the timer without its end callback, so no pulse starts here. With a wait of 5
    // seconds, a press 3 seconds in moves the pulse to second 8.
    if (m_TutorialInfoTimer->IsRunning()) m_TutorialInfoTimer->StopTimer(false);
    StartPulseDelay();
}

void TutorialInfoScript::StartPulseDelay()
{
    const float heartBeatTime = HeartBeatTime();
    // At 0 or less the timer stays stopped and the button remains shown without a pulse.
    if (heartBeatTime > 0)
        m_TutorialInfoTimer->StartTimer(heartBeatTime, QBTools::ETimerStyle::Linear, true, QBTools::EDeltaTime::Scaled);
}

void TutorialInfoScript::ResetForTests()
{
    OnTutorialInfoButton() = nullptr;
}

} // namespace VUDaza
