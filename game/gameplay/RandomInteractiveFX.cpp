/*
 * Plays a sparkle on a randomly drawn interactive at random intervals. A one-shot timer drives it:
 * OnTimerEnd checks whether the hint may show, rebuilds the candidate list, plays the effect on
 * one entry and starts the next interval. The list is rebuilt on each showing because the camera
 * and the found objectives may have changed since the last one. Initialize must run first, since
 * StartTimer uses the timer it creates.
 */
#include "game/gameplay/RandomInteractiveFX.h"

#include "engine/runtime/Random.h"
#include "framework/core/CheatActivator.h"
#include "game/app/DC_Launcher.h"
#include "game/data/LevelDesignTBL.h"
#include "game/data/SettingsTBL.h"
#include "game/gameplay/BaseSceneManager.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/HitableObject.h"
#include "game/gameplay/InteractiveBaseObjective.h"
#include "game/gameplay/InteractiveGroupObjective.h"

namespace VUDaza
{

void RandomInteractiveFX::Initialize()
{
    QBObject::Initialize();
    m_Timer = AddQBComponent<QBTools::QBTimer>();
    // Only a full interval may reach OnTimerEnd; a callback from a reset or shutdown would play
    // the effect and start the timer again.
    m_Timer->SetCallOnEndAtReset(false);
    m_Timer->SetCallOnEndAtShutdown(false);
    m_Timer->OnEnd.Add(Engine::Delegate<void()>::Bind(this, &RandomInteractiveFX::OnTimerEnd));
    StartTimer();
}

void RandomInteractiveFX::Shutdown()
{
    QBObject::Shutdown();
    m_RandomableInteractive.clear();
}

void RandomInteractiveFX::StartTimer()
{
    const auto settings = SettingsTBL::Instance();
    const float time = GameManager::Range(settings ? &settings->RandomInteractiveFXTime : nullptr, -1.0f);
    // With a time of 0 or less nothing starts, and since OnTimerEnd is what renews the interval,
    // the cycle ends here.
    if (time > 0.0f) m_Timer->StartTimer(time, QBTools::ETimerStyle::Linear, true, QBTools::EDeltaTime::Scaled);
}

bool RandomInteractiveFX::ShowParticles()
{
    if (LevelDesignTBL::CanDisplayRandomInteractiveFX(BaseSceneManager::Map())) return true;
    const auto settings = SettingsTBL::Instance();
    return !DC_Launcher::PreventRandomInteractiveFX() && QBTools::CheatActivator::CheatEnabled() && settings &&
           settings->DisplayRandomInteractiveFXOnCheat;
}

void RandomInteractiveFX::OnTimerEnd()
{
    if (ShowParticles())
    {
        RefeshRandomableInteractive();
        if (!m_RandomableInteractive.empty())
        {
            const int index = Engine::Random::Range(0, static_cast<int>(m_RandomableInteractive.size()));
            const auto& chosen = m_RandomableInteractive[static_cast<size_t>(index)];
            if (chosen) chosen->PlayFX(Const::EFx::InteractiveFinder, 1.0f);
        }
    }
    // Restarted even when nothing was shown, so a later round can still find a candidate.
    StartTimer();
}

void RandomInteractiveFX::RefeshRandomableInteractive()
{
    m_RandomableInteractive.clear();
    const auto settings = SettingsTBL::Instance();
    const float margin = settings ? settings->RandomInteractiveFXScreenMargin : 0.0f;
    // A copy: the registry may change while the candidates are gathered.
    const std::vector<Engine::Ptr<HitableObject>> targets = HitableObject::HitableObjects();
    for (const auto& target : targets)
    {
        if (!target || !target->IsActiveAndEnabled() || !target->HitableByUser()) continue;
        if (!CameraController::IsInScreen(target->GetNode().Position(), Engine::Vector2(margin, margin))) continue;
        const std::vector<Engine::Ptr<InteractiveObject>> interactives = target->FindInteractiveObjects();
        bool excluded = false;
        for (const auto& interactive : interactives)
        {
            const auto objective = interactive.As<InteractiveBaseObjective>();
            // One such interactive rules out the whole target, including its other interactives.
            if ((objective && objective->Found) || interactive.As<InteractiveGroupObjective>()) excluded = true;
        }
        if (excluded) continue;
        // Each interactive is its own entry: a target with three beside a target with one is drawn
        // three times out of four.
        m_RandomableInteractive.insert(m_RandomableInteractive.end(), interactives.begin(), interactives.end());
    }
}

} // namespace VUDaza
