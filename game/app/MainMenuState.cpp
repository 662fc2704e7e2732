/*
 * Runs the map menu by subscribing to the map icons and the settings button on Enter and
 * unsubscribing on Exit. A tapped map goes through OnMapSelected, which decides between the reset
 * offer, the locked popup and SelectMap. SelectMap and the Play button both store the map under
 * LevelToLoad, start the fade to black and drop the icon subscription, so that one choice leads to
 * one load. While another state covers the menu, the camera is paused and the gameplay bars are
 * disabled.
 */
#include "game/app/MainMenuState.h"

#include "engine/runtime/Console.h"
#include "engine/ui/Button.h"
#include "framework/core/CheatActivator.h"
#include "framework/core/QBLog.h"
#include "framework/data/localization/Localization.h"
#include "game/app/BlackFader.h"
#include "game/app/Main.h"
#include "game/app/PopUpAction.h"
#include "game/app/QBAnalytics.h"
#include "game/app/RateGamePopUp.h"
#include "game/data/LevelDesignTBL.h"
#include "game/data/MonetizationTBL.h"
#include "game/data/ProgressionSave.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayBar.h"
#include "game/gameplay/GameplayBars.h"
#include "game/gameplay/InteractiveMapSelector.h"
#include "game/sound/SoundPlayer.h"

#include <limits>

namespace VUDaza
{

using namespace Const;
using QBTools::FSM;

namespace
{
constexpr float c_FadeSeconds = 0.5f;
}

MainMenuState::MainMenuState() : MenuState(Engine::Value(EAppState::MainMenu)) {}

int& MainMenuState::s_EnterCount()
{
    // Held in the function and not in the state, so the count goes on if the state object is made
    // again.
    static int count = 0;
    return count;
}

Engine::Delegate<void(EMap)> MainMenuState::MapSelectedHandler()
{
    // Adding and removing each bind a new delegate, so removal relies on two bindings of the same
    // object and method comparing equal.
    return Engine::Delegate<void(EMap)>::Bind(this, &MainMenuState::OnMapSelected);
}

Engine::Delegate<void()> MainMenuState::SettingsHandler()
{
    return Engine::Delegate<void()>::Bind(this, &MainMenuState::OnSettingsButton);
}

void MainMenuState::Enter()
{
    MenuState::Enter();
    LoadGui();
    BlackFader::FadeOut({}, c_FadeSeconds);
    InteractiveMapSelector::OnMapSelected().Add(MapSelectedHandler());
    GameplayBar::OnSettingsButton().Add(SettingsHandler());

    const float mu = LevelDesignTBL::GetStartCamMu(1, -1.0f);
    // The -1 default marks a missing value: with a negative start the camera is not moved at all.
    if (mu >= 0)
        CameraController::MoveTo(LevelDesignTBL::GetStartPosition(), mu, nullptr,
                                 LevelDesignTBL::GetStartCamMu(2, -1.0f), true, nullptr);

    if (ProgressionSave::TutorialEnded())
    {
        int& count = s_EnterCount();
        // Stops at the largest int, because overflowing a signed counter is undefined behaviour.
        if (count < std::numeric_limits<int>::max()) ++count;
        // The first entry after the tutorial never asks; the sheet's counter only moves from the second on.
        if (count > 1 && MonetizationTBL::RateGame()) RateGamePopUp::PopUp();
    }
}

void MainMenuState::Exit()
{
    MenuState::Exit();
    UnloadGui();
    // After Play or SelectMap the handler is already gone, and this removal has nothing left to
    // take off.
    InteractiveMapSelector::OnMapSelected().Remove(MapSelectedHandler());
    GameplayBar::OnSettingsButton().Remove(SettingsHandler());
}

void MainMenuState::FrontToBack()
{
    MenuState::FrontToBack();
    CameraController::Pause(true);
    GameplayBars::Enable(false);
}

void MainMenuState::BackToFront()
{
    MenuState::BackToFront();
    CameraController::Pause(false);
    GameplayBars::Enable(true);
}

void MainMenuState::OnGuiLoaded(const std::string& name)
{
    MenuState::OnGuiLoaded(name);
    std::vector<std::string> maps;
    // Both ends are included, so the selector lists the maps in the order of the enum from
    // Basilique to VallonDesAuffes.
    for (int map = static_cast<int>(EMap::Basilique); map <= static_cast<int>(EMap::VallonDesAuffes); ++map)
        maps.push_back(Engine::EnumName(static_cast<EMap>(map)));
    FindSelector(m_LevelSelector, "Level", maps, 0, -1);
    EndGuiLoaded();
}

void MainMenuState::OnCheatActivated()
{
    ActivateCheatFeedback();
    GameManager::ReloadScene();
}

bool MainMenuState::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    if (MenuState::OnUIButton(button)) return true;
    const Engine::Ptr<Engine::SceneObject> obj = button->GetSceneObject();
    const std::string& name = obj->Name();
    if (name.find("Play") != std::string::npos)
    {
        const int selection = m_LevelSelector.CurrentSelection;
        // The selector counts from 0 and the map is one higher: selection 0 gives map value 1. The
        // bound of Count - 1 keeps the result below Count. An unbound selector or a selection out
        // of range falls back to Basilique.
        const EMap map = m_LevelSelector.Root && selection >= 0 && selection < static_cast<int>(EMap::Count) - 1
                             ? static_cast<EMap>(selection + 1)
                             : EMap::Basilique;
        // Stored before the fade starts, since LoadingState reads this key when it is entered.
        WriteValue(Engine::Value(EStateExchange::LevelToLoad), Engine::Value(map));
        // Like SelectMap: an icon tap during the fade would queue a second Loading.
        InteractiveMapSelector::OnMapSelected().Remove(MapSelectedHandler());
        BlackFader::FadeIn(Engine::Delegate<void()>::Bind(static_cast<MenuState*>(this), &MenuState::OnPlayFadeEnded),
                           c_FadeSeconds);
        return true;
    }
    // The names "Prev" and "Next" count only for buttons directly under the "Level" node, so
    // arrows elsewhere in the GUI do not move this selector.
    const Engine::Node* parent = obj->GetNode().Parent();
    const bool inLevel = parent && parent->GetSceneObject() && parent->GetSceneObject()->Name() == "Level";
    if (inLevel && name.find("Prev") != std::string::npos)
        m_LevelSelector.GoToPrev();
    else if (inLevel && name.find("Next") != std::string::npos)
        m_LevelSelector.GoToNext();
    return false;
}

void MainMenuState::OnMapSelected(EMap map)
{
    if (map == EMap::Count)
    {
        Engine::Console::LogError("MainMenuState.OnMapSelected() failed, incorrect Map selected: " +
                                  Engine::EnumName(map));
        return;
    }
    const EMapState state = ProgressionSave::GetMapState(map);
    // Tested before the lock, so holding the force key brings up the reset offer for a locked map
    // too. Validate resets and plays, cancel plays with the progress kept, and close stays in the
    // menu.
    if (state == EMapState::EndedOnce || state == EMapState::EndedAgain || Main::CanForceWorkflow())
    {
        Main::PopUp(
            QBTools::Localization::GetLocalizedText(std::string_view("ResetMap")),
            [this, map]()
            {
                // Reset comes first because SelectMap reports the map's state to the analytics,
                // which should see the state after the reset.
                ProgressionSave::ResetMap(map);
                SelectMap(map);
            },
            {}, [this, map]() { SelectMap(map); }, Main::DoNothing(), {}, "ResetMapPopUp");
        return;
    }
    if (QBTools::CheatActivator::CheatEnabled() || !LevelDesignTBL::IsLeveLocked(map))
    {
        SelectMap(map);
        return;
    }
    const Engine::Ptr<FSM> fsm = Fsm();
    const Engine::Ptr<QBTools::FSMState> locked = fsm ? fsm->GetState(Engine::Value(ECommonState::LockedMap)) : nullptr;
    if (QBTools::EngineExtensions::IsValid(locked, "ECommonState.LockedMap"))
    {
        // The map goes before "Info" because the popup looks up the counts of its stored map when
        // its GUI loads.
        locked->ReceiveData(Engine::Value("Map"), {Engine::Value(map)});
        const Main::Action onExit = [this, map]()
        {
            // The key is tested when the action runs, not at the tap: a force key already held at
            // the tap takes the reset branch above.
            if (Main::CanForceWorkflow()) SelectMap(map);
        };
        locked->ReceiveData(Engine::Value("Info"),
                            {Engine::Value(QBTools::Localization::GetLocalizedText(std::string_view("LockedMap"))),
                             PopUpAction::Box(onExit)});
    }
    SoundPlayer::PlaySound(Engine::Value(EFeedbackSound::LockedMap), 1.0f);
}

void MainMenuState::SelectMap(EMap map)
{
    SoundPlayer::PlaySound(Engine::Value(EFeedbackSound::MapSelected), 1.0f);
    WriteValue(Engine::Value(EStateExchange::LevelToLoad), Engine::Value(map));
    BlackFader::FadeIn(Engine::Delegate<void()>::Bind(static_cast<MenuState*>(this), &MenuState::OnPlayFadeEnded),
                       c_FadeSeconds);
    InteractiveMapSelector::OnMapSelected().Remove(MapSelectedHandler());
    if (LevelDesignTBL::IsTutorial(map)) QBAnalytics::TutorialStart();
    QBAnalytics::Custom(EAnalyticEvent::GameStarted, Engine::EnumName(map),
                        Engine::EnumName(ProgressionSave::GetMapState(map)));
}

void MainMenuState::OnSettingsButton()
{
    // Pushing keeps the map menu on the stack below the settings, so its handlers stay subscribed.
    if (const Engine::Ptr<FSM> fsm = Fsm())
        fsm->SetState(Engine::Value(EAppState::Settings), FSM::EQueue::Push, FSM::EStack::Push);
}

} // namespace VUDaza
