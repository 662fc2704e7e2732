/*
 * Runs a map while it is played. Enter subscribes to the game, bar and tutorial events and starts
 * a fade, whose end begins the camera tour and the play time; Exit undoes the subscriptions. In
 * between, each update makes sure that the current scene manager is the one being followed. The
 * ways out, by menu, map choice or reload, lead to Unloading and then Loading, and m_IsOver keeps
 * a second one from starting.
 */
#include "game/gameplay/PlayState.h"

#include "engine/base/Enum.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Random.h"
#include "engine/ui/Button.h"
#include "framework/core/FSM.h"
#include "framework/core/QBLog.h"
#include "framework/data/localization/Localization.h"
#include "framework/input/Uninput.h"
#include "framework/util/EngineExtensions.h"
#include "game/app/AdaptativePerfComp.h"
#include "game/app/BlackFader.h"
#include "game/app/DC_Launcher.h"
#include "game/app/Main.h"
#include "game/app/PopUpAction.h"
#include "game/app/SelectMapAction.h"
#include "game/data/CameraTBL.h"
#include "game/data/LevelDesignTBL.h"
#include "game/data/ProgressionSave.h"
#include "game/data/SettingsTBL.h"
#include "game/gameplay/BaseSceneManager.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/GameplayBar.h"
#include "game/gameplay/GameplayBars.h"
#include "game/gameplay/HitableObject.h"
#include "game/gameplay/InteractiveBaseObjective.h"
#include "game/gameplay/InteractiveGroupObjective.h"
#include "game/gameplay/TutorialInfoScript.h"

namespace VUDaza
{

using namespace Const;
using QBTools::FSM;
using QBTools::Localization;

namespace
{
constexpr float c_FadeSeconds = 0.5f;

// An objective the tour or the developer key N may fly to.
bool IsTarget(const Engine::Ptr<InteractiveBaseObjective>& objective)
{
    return objective && !objective->Found && objective->IsActiveAndEnabled();
}
} // namespace

const std::vector<EMap>& PlayState::CheatUnlockMaps()
{
    // The maps that the developer key K passes to OnUnlockMaps.
    static const std::vector<EMap> maps{EMap::Airport, EMap::Mucem, EMap::Studio, EMap::VallonDesAuffes,
                                        EMap::Submarine};
    return maps;
}

PlayState::PlayState() : GameState(Engine::Value(EGameState::Play)) {}

void PlayState::Enter()
{
    GameState::Enter();
    SkipLockedStateDetection();
    LoadGui();

    // Forces the next call to go through its whole set-up, even if the manager is null and so
    // equals the stored pointer.
    m_Following = false;
    FollowSceneManager();
    GameManager::OnUnlockMaps().Add(Engine::Delegate<void(std::vector<EMap>)>::Bind(this, &PlayState::OnUnlockMaps));
    GameManager::OnGestureComplete().Add(
        Engine::Delegate<void(EEcoCitizenGesture)>::Bind(this, &PlayState::OnGestureComplete));
    GameManager::OnUnlockAirportVoucher().Add(Engine::Delegate<void()>::Bind(this, &PlayState::OnUnlockAirportVoucher));
    GameplayBar::OnHomeButton().Add(Engine::Delegate<void()>::Bind(this, &PlayState::OnHomeButton));
    GameplayBar::OnSettingsButton().Add(Engine::Delegate<void()>::Bind(this, &PlayState::OnSettingsButton));
    GameplayBar::OnInfoButton().Add(Engine::Delegate<void()>::Bind(this, &PlayState::OnInfoButton));
    GameplayBar::OnAirportVoucherButton().Add(Engine::Delegate<void()>::Bind(this, &PlayState::OnAirportVoucherButton));
    TutorialInfoScript::OnTutorialInfoButton().Add(
        Engine::Delegate<void()>::Bind(this, &PlayState::OnTutorialInfoButton));

    // The tour and the play clock wait for OnEndFadeOut, so neither runs behind the black screen.
    BlackFader::FadeOut(Engine::Delegate<void()>::Bind(this, &PlayState::OnEndFadeOut), c_FadeSeconds);
}

void PlayState::FollowSceneManager()
{
    const Engine::Ptr<GameManager> manager = GameManager::Instance();
    // Called in every update, so the usual case of an unchanged manager ends here. The raw pointer
    // is only compared, which makes a manager that vanished or was replaced show up as a
    // difference.
    if (m_Following && manager.Get() == m_SubscribedManager) return;
    const auto handler = Engine::Delegate<void(EGameEnd)>::Bind(this, &PlayState::OnGameEnded);
    // Remove is given a delegate bound to the same object and method as the one that was added.
    // The manager may already be gone with its scene, hence the test.
    if (m_GameManager) m_GameManager->OnGameEnd.Remove(handler);
    // A change after the entry is a reload: the targets of the former scene are gone with it.
    if (m_Following) m_Objectives.clear();
    // Reported on entry only; a manager that goes missing later, as during a reload, is simply
    // picked up again when the next one appears.
    if (!manager && !m_Following)
        QBTools::QBLog::LogRed("Error",
                               "PlayState.Enter() failed - no scene manager: the end of the map is not followed");
    m_Following = true;
    m_GameManager = manager;
    m_SubscribedManager = manager.Get();
    if (manager) manager->OnGameEnd.Add(handler);
}

void PlayState::OnEndFadeOut()
{
    // The tutorial is requested on top of the normal start: the tour and the play time below begin
    // in either case.
    if (LevelDesignTBL::IsTutorial(EMap::Count))
        if (const Engine::Ptr<FSM> fsm = Fsm()) fsm->SetState(Engine::Value(EGameState::Tutorial));

    m_Objectives.clear();
    const Engine::Ptr<LevelDesignTBL> level = LevelDesignTBL::GetLevel(BaseSceneManager::Map());
    const int count = level ? level->SnifferMoveCount : 0;
    for (const Engine::Ptr<InteractiveBaseObjective>& objective : InteractiveBaseObjective::BaseObjectives())
    {
        // Takes the first eligible objectives in registry order, not the nearest ones; with a
        // count of 3 and eight eligible, the first three are flown to. A count of 0, or no level
        // row, leaves the list empty.
        if (static_cast<int>(m_Objectives.size()) >= count) break;
        if (IsTarget(objective)) m_Objectives.push_back(objective);
    }
    // Must be set before the call below, which does nothing without it.
    m_CanMoveCam = true;
    StartSnifferCamMoves();
    ProgressionSave::StartPlaying();
}

void PlayState::StartSnifferCamMoves()
{
    // This method is also the end callback of its own flights, so the tour is a chain of one
    // flight per call. The flag breaks the chain: the last callback given to MoveTo clears it, and
    // so does Exit.
    if (!m_CanMoveCam) return;
    // Targets that left the scene since the list was made are skipped.
    std::erase_if(m_Objectives, [](const Engine::Ptr<InteractiveBaseObjective>& o) { return !o; });
    // Reached after the last target, or at once when there was none; the closing move to the
    // level's start position follows.
    if (m_Objectives.empty())
    {
        StartCamMove();
        return;
    }
    const Engine::Vector2 centre = CameraController::CurrentPosition();
    size_t nearest = 0;
    float best = 0.0f;
    for (size_t i = 0; i < m_Objectives.size(); ++i)
    {
        const Engine::Vector3 p = m_Objectives[i]->GetSceneObject()->GetNode().Position();
        const float dx = p.x - centre.x;
        const float dy = p.y - centre.y;
        // Squared distances are enough to compare: from a centre at 0, 0, a target at 3, 4 gives
        // 25 and one at 6, 0 gives 36, so the first is flown to. The choice is made again after
        // each flight, from where the camera then is.
        const float distance = dx * dx + dy * dy;
        if (i == 0 || distance < best)
        {
            best = distance;
            nearest = i;
        }
    }
    const Engine::Ptr<InteractiveBaseObjective> target = m_Objectives[nearest];
    // Removed before the flight, so that it is not chosen again and GetSnifferMu receives the
    // number still to come: 2, 1, 0 for three targets.
    m_Objectives.erase(m_Objectives.begin() + static_cast<std::ptrdiff_t>(nearest));

    const Engine::Ptr<CameraTBL> camera = CameraTBL::Instance();
    const float offset = camera ? camera->SnifferRandomOffset : 0.0f;
    // The random direction has length 1, so the camera aims at a point exactly SnifferRandomOffset
    // away from the target in space, and at most that far in x and y.
    const Engine::Vector3 position =
        target->GetSceneObject()->GetNode().Position() + Engine::Random::OnUnitSphere() * offset;
    const float mu = camera ? camera->GetSnifferMu(static_cast<int>(m_Objectives.size())) : 0.5f;
    const float time = camera ? camera->SnifferMoveTime : -1.0f;
    CameraController::MoveTo(position, mu, Engine::Delegate<void()>::Bind(this, &PlayState::StartSnifferCamMoves), time,
                             true, Engine::Delegate<void()>(this, [this] { m_CanMoveCam = false; }));
}

void PlayState::StartCamMove()
{
    float mu = -1.0f;
    // A level may have no start move; the camera then stays where the tour left it.
    if (!LevelDesignTBL::GetStartMoveToMu(mu)) return;
    CameraController::MoveTo(LevelDesignTBL::GetStartPosition(), mu, nullptr, LevelDesignTBL::GetStartMoveTime(), true,
                             nullptr);
}

void PlayState::FrontUpdate()
{
    // Comes first, so the rest of the frame works with the current manager's subscription in
    // place.
    FollowSceneManager();
    GameState::FrontUpdate();
    ProgressionSave::UpdateTime();
    UpdateCheatCodes();
}

void PlayState::UpdateCheatCodes()
{
    using Engine::Input;
    using Engine::KeyCode;
    if (Main::CanCheatGame())
    {
        // Flies to the first eligible objective in registry order. Pressing again goes to the same
        // one until it is found or inactive.
        if (Input::GetKeyDown(KeyCode::N))
            for (const Engine::Ptr<InteractiveBaseObjective>& objective : InteractiveBaseObjective::BaseObjectives())
                if (IsTarget(objective))
                {
                    CameraController::MoveTo(objective->GetSceneObject()->GetNode().Position(), 0.0f, nullptr, 0.1f,
                                             false, nullptr);
                    break;
                }
        if (Input::GetKeyDown(KeyCode::H))
        {
            // A copy of the list, so hits that add or remove targets do not disturb the loop;
            // entries are still tested for null.
            const std::vector<Engine::Ptr<HitableObject>> targets = HitableObject::HitableObjects();
            for (const Engine::Ptr<HitableObject>& target : targets)
            {
                if (!target || !target->IsActiveAndEnabled() || !target->HitableByUser()) continue;
                const Engine::Ptr<InteractiveGroupObjective> reward =
                    target->GetSceneObject()->GetComponent<InteractiveGroupObjective>();
                // A target that shares its object with a group objective is hit only while that
                // objective is active.
                if (reward && !reward->IsActiveAndEnabled()) continue;
                target->OnHit(target->GetSceneObject(), false);
            }
        }
    }
    if (Main::CanCheatUI() && Input::GetKeyDown(KeyCode::K)) OnUnlockMaps(CheatUnlockMaps());
}

void PlayState::BackgroundUpdate()
{
    // The manager can change while another state is in front, so it is followed here too. Play
    // time and the developer keys are left to FrontUpdate and stand still meanwhile.
    FollowSceneManager();
    GameState::BackgroundUpdate();
    AdaptativePerfComp::DontNeedPerfs();
}

void PlayState::FrontToBack()
{
    GameState::FrontToBack();
    // BackToFront reverses this and the next call, so the two methods must stay in step.
    CameraController::Pause(true);
    GameplayBars::Enable(false);
}

void PlayState::BackToFront()
{
    GameState::BackToFront();
    CameraController::Pause(false);
    GameplayBars::Enable(true);
}

std::string PlayState::MapEndTextId()
{
    std::string id = "YouFoundThemAll";
    // The suffixes add up in a fixed order: a tutorial in the airport launcher gives
    // "YouFoundThemAll_Tutorial_Airport". "_Reset" is tried only outside that launcher.
    if (LevelDesignTBL::IsTutorial(EMap::Count)) id += "_Tutorial";
    std::vector<EMap> available;
    if (DC_Launcher::Airport())
        id += "_Airport";
    else if (LevelDesignTBL::GameComplete(available))
        id += "_Reset";
    return id;
}

void PlayState::OnGameEnded(EGameEnd end)
{
    (void)end;
    // Once an exit is under way the pop-up gets no more data, but the play time below is stopped
    // all the same.
    if (!m_IsOver)
    {
        const Engine::Ptr<FSM> fsm = Fsm();
        const Engine::Ptr<QBTools::FSMState> popup = fsm ? fsm->GetState(Engine::Value(ECommonState::MapEnd)) : nullptr;
        if (QBTools::EngineExtensions::IsValid(popup, "ECommonState.MapEnd"))
        {
            // The pop-up state is given its callbacks and text in advance; no state change is
            // requested here.
            popup->ReceiveData(Engine::Value(EPopUpButton::Validate),
                               {PopUpAction::Box(Engine::Delegate<void()>::Bind(this, &PlayState::OnValidatePopup))});
            popup->ReceiveData(
                Engine::Value("OnSelectMap"),
                {SelectMapAction::Box(Engine::Delegate<void(EMap)>::Bind(this, &PlayState::OnSelectMap))});
            popup->ReceiveData(Engine::Value("Info"),
                               {Engine::Value(Localization::GetLocalizedText(MapEndTextId())), Engine::Value()});
        }
    }
    ProgressionSave::StopPlaying();
}

void PlayState::OnUnlockMaps(std::vector<EMap> maps)
{
    // With nothing to announce, or an exit already under way, the pop-up is left as it was.
    if (maps.empty() || m_IsOver) return;
    const Engine::Ptr<FSM> fsm = Fsm();
    const Engine::Ptr<QBTools::FSMState> popup = fsm ? fsm->GetState(Engine::Value(ECommonState::MapUnlock)) : nullptr;
    if (!QBTools::EngineExtensions::IsValid(popup, "ECommonState.MapUnlock")) return;
    Engine::ArrayList list;
    for (const EMap map : maps)
        list.Add(Engine::Value(map));
    // Closing needs no action, but the button still gets an explicit callback that does nothing.
    popup->ReceiveData(Engine::Value(EPopUpButton::Close), {PopUpAction::Box(Main::DoNothing())});
    popup->ReceiveData(Engine::Value("OnSelectMap"),
                       {SelectMapAction::Box(Engine::Delegate<void(EMap)>::Bind(this, &PlayState::OnSelectMap))});
    popup->ReceiveData(Engine::Value("UnlockedMaps"), {Engine::Value(list)});
    popup->ReceiveData(Engine::Value("Info"),
                       {Engine::Value(Localization::GetLocalizedText("LevelUnlocked")), Engine::Value()});
}

void PlayState::OnGestureComplete(EEcoCitizenGesture kind)
{
    if (m_IsOver || !LevelDesignTBL::CanDisplayGestureStrips(EMap::Count)) return;
    EGameState strip;
    // The gesture is matched to a game state by its name, so the two enums must spell the shared
    // entries alike; a gesture without a state of that name stops here.
    if (!Engine::EnumTryParse<EGameState>(Engine::EnumName(kind), false, strip)) return;
    // A name can match some unrelated state, so only the three bins pass.
    if (strip != EGameState::GreenBin && strip != EGameState::YellowBin && strip != EGameState::GrayBin) return;
    // Asked last, once the strip is known to be one that could be shown; a false answer keeps it
    // from opening.
    if (!ProgressionSave::PlayStrip(Engine::EnumName(strip))) return;
    if (const Engine::Ptr<FSM> fsm = Fsm()) fsm->SetState(Engine::Value(strip));
}

std::string PlayState::FormatArgument0(const std::string& text, std::string_view arg0)
{
    // Follows the usual format rules for one argument: "Find {0} {{now}}" with "5" becomes "Find 5
    // {now}".
    std::string out;
    out.reserve(text.size() + arg0.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        // Tested before the lone brace below, which would otherwise reject the first half of an
        // escaped pair.
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c)
        {
            out += c;
            ++i;
        }
        else if (c == '{' && text.compare(i, 3, "{0}") == 0)
        {
            out += arg0;
            // Together with the loop's own step this passes the three characters of the
            // placeholder. The argument's text is not scanned, so braces in it stay as they are.
            i += 2;
        }
        else if (c == '{' || c == '}')
        {
            QBTools::QBLog::LogRed("Error",
                                   "PlayState.FormatArgument0() failed - the text does not fit one argument: " + text);
            // A lone brace or another index such as "{1}" gives back the whole original text and
            // drops what was built so far.
            return text;
        }
        else
            out += c;
    }
    return out;
}

void PlayState::OnUnlockAirportVoucher()
{
    // The unlock event and the bar's button show the same pop-up.
    OnAirportVoucherButton();
}

void PlayState::OnAirportVoucherButton()
{
    const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
    const std::string count = std::to_string(settings ? settings->AirportVoucherUnlockCount : 0);
    const std::string url = settings ? settings->AirportVoucherUrl : std::string();
    // The callback runs after this method has returned, so it captures its own copy of the
    // address.
    Main::PopUp(FormatArgument0(Localization::GetLocalizedText("AirportVoucher"), count),
                Engine::Delegate<void()>(this, [url] { Engine::Application::OpenURL(url); }), {}, {}, Main::DoNothing(),
                {}, "AirportVoucherPopUp");
}

void PlayState::OnHomeButton()
{
    if (m_IsOver) return;
    // The exit itself waits for the black screen. BackToMenu tests m_IsOver again, because another
    // exit can start during the fade.
    BlackFader::FadeIn(Engine::Delegate<void()>::Bind(this, &PlayState::BackToMenu), c_FadeSeconds);
}

void PlayState::BackToMenu()
{
    if (m_IsOver) return;
    // Set before the requests, so later calls from buttons or pop-ups are turned away.
    m_IsOver = true;
    // Written before the states are requested, so the target is in place by the time they run.
    WriteValue(Engine::Value(EStateExchange::LevelToLoad), Engine::Value(EMap::MapMenu));
    if (const Engine::Ptr<FSM> fsm = Fsm())
    {
        fsm->SetState(Engine::Value(EGameState::Unloading));
        // Queued behind Unloading, which has to finish with the old scene first, and then takes
        // its place on the stack.
        fsm->SetState(Engine::Value(EGameState::Loading), FSM::EQueue::Push, FSM::EStack::Replace);
    }
}

void PlayState::OnSettingsButton()
{
    if (m_IsOver) return;
    if (const Engine::Ptr<FSM> fsm = Fsm())
        fsm->SetState(Engine::Value(DC_Launcher::Airport() ? EAppState::AirportSettings : EAppState::Settings),
                      FSM::EQueue::Push, FSM::EStack::Push);
}

void PlayState::OnInfoButton()
{
    if (m_IsOver) return;
    if (const Engine::Ptr<FSM> fsm = Fsm()) fsm->SetState(Engine::Value(EGameState::Info));
}

void PlayState::OnTutorialInfoButton()
{
    const Engine::Ptr<FSM> fsm = Fsm();
    // Only while this state is on top, so a tap under another open state does not bring up the
    // tutorial.
    if (fsm && fsm->TopState().Get() == this) fsm->SetState(Engine::Value(EGameState::Tutorial));
}

void PlayState::LoadMap(EMap map)
{
    WriteValue(Engine::Value(EStateExchange::LevelToLoad), Engine::Value(map));
    if (const Engine::Ptr<FSM> fsm = Fsm())
    {
        fsm->SetState(Engine::Value(EGameState::Unloading));
        fsm->SetState(Engine::Value(EGameState::Loading), FSM::EQueue::Push, FSM::EStack::Replace);
    }
}

void PlayState::OnSelectMap(EMap map)
{
    if (m_IsOver) return;
    // The guard above lets the first choice through; the flag set after it makes later choices
    // from either pop-up do nothing.
    LoadMap(map);
    m_IsOver = true;
}

void PlayState::OnValidatePopup()
{
    if (m_IsOver) return;
    // The airport launcher has no way back to the map menu here: validating starts its own map
    // again.
    OnSelectMap(DC_Launcher::Airport() ? EMap::Airport : EMap::MapMenu);
}

bool PlayState::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    // The base class has the first say; a button it handles goes no further.
    if (GameState::OnUIButton(button)) return true;
    if (!button) return false;
    const std::string& name = button->GetSceneObject()->Name();
    // Names are matched by substring and in this order, so one containing both "Pause" and "Exit"
    // pauses.
    if (name.find("Pause") != std::string::npos)
    {
        if (const Engine::Ptr<FSM> fsm = Fsm()) fsm->SetState(Engine::Value(ECommonState::Pause));
        return true;
    }
    if (name.find("Exit") != std::string::npos)
    {
        OnHomeButton();
        return true;
    }
    if (name.find("Reload") != std::string::npos)
    {
        BlackFader::FadeIn(Engine::Delegate<void()>::Bind(this, &PlayState::ReloadLevel), c_FadeSeconds);
        return true;
    }
    return false;
}

void PlayState::ReloadLevel()
{
    if (m_IsOver) return;
    m_IsOver = true;
    if (const Engine::Ptr<FSM> fsm = Fsm())
    {
        // Clears both the queue and the stack, so nothing pending or lying below survives the
        // reload. Unlike LoadMap, this path writes no LevelToLoad.
        fsm->SetState(Engine::Value(EGameState::Unloading), FSM::EQueue::Clear, FSM::EStack::Clear);
        fsm->SetState(Engine::Value(EGameState::Loading), FSM::EQueue::Push, FSM::EStack::Replace);
    }
}

bool PlayState::CanMoveTo(const Engine::Ptr<QBTools::FSMState>& nextState)
{
    if (nextState && nextState->Reference() == Engine::Value(EGameState::Unloading))
    {
        // A request for Unloading marks the map as over whoever made it, so pending fades and
        // pop-ups no longer start an exit of their own. The base class is not asked in this case.
        m_IsOver = true;
        return false;
    }
    return GameState::CanMoveTo(nextState);
}

void PlayState::Exit()
{
    // A finger still down would otherwise carry over into the next state; the drag and pinch
    // components accept valid touches only.
    for (int i = 0; i < QBTools::Uninput::TouchCount(); ++i)
        QBTools::Uninput::InvalidateTouch(i);
    GameState::Exit();
    UnloadGui();

    if (m_GameManager)
        m_GameManager->OnGameEnd.Remove(Engine::Delegate<void(EGameEnd)>::Bind(this, &PlayState::OnGameEnded));
    m_GameManager = nullptr;
    m_SubscribedManager = nullptr;
    m_Following = false;
    // Mirrors the subscriptions made in Enter. One left behind would call into a state that is no
    // longer running, and would be doubled by the next entry.
    GameManager::OnUnlockMaps().Remove(Engine::Delegate<void(std::vector<EMap>)>::Bind(this, &PlayState::OnUnlockMaps));
    GameManager::OnGestureComplete().Remove(
        Engine::Delegate<void(EEcoCitizenGesture)>::Bind(this, &PlayState::OnGestureComplete));
    GameManager::OnUnlockAirportVoucher().Remove(
        Engine::Delegate<void()>::Bind(this, &PlayState::OnUnlockAirportVoucher));
    GameplayBar::OnHomeButton().Remove(Engine::Delegate<void()>::Bind(this, &PlayState::OnHomeButton));
    GameplayBar::OnSettingsButton().Remove(Engine::Delegate<void()>::Bind(this, &PlayState::OnSettingsButton));
    GameplayBar::OnInfoButton().Remove(Engine::Delegate<void()>::Bind(this, &PlayState::OnInfoButton));
    GameplayBar::OnAirportVoucherButton().Remove(
        Engine::Delegate<void()>::Bind(this, &PlayState::OnAirportVoucherButton));
    TutorialInfoScript::OnTutorialInfoButton().Remove(
        Engine::Delegate<void()>::Bind(this, &PlayState::OnTutorialInfoButton));
    m_Objectives.clear();
    // A camera flight may end after this; its callback then finds the flag cleared and starts no
    // further flight.
    m_CanMoveCam = false;
    ProgressionSave::StopPlaying();
}

} // namespace VUDaza
