/*
 * Runs the game as a state machine of its own inside one application state. Enter builds that
 * machine, starts it on Loading and creates the game root and GUI; Exit takes them down again.
 * Leaving goes in two steps: BackToMenu sends the machines to Unloading and stores the wanted
 * application state in the exchange table, then IsOver, once they have all finished, reads that
 * key and queues the next state. m_GameFsms is the shared list that the counters, the end test and
 * the teardown rely on.
 */
#include "game/app/GameAppState.h"

#include "engine/ui/Button.h"
#include "framework/core/Finder.h"
#include "game/app/AdaptativePerfComp.h"
#include "game/app/AirportSettingsState.h"
#include "game/app/CreditsState.h"
#include "game/app/GameState.h"
#include "game/app/GrayBinStripState.h"
#include "game/app/InfoState.h"
#include "game/app/LoadingState.h"
#include "game/app/LockedMapPopUp.h"
#include "game/app/Main.h"
#include "game/app/MainMenuState.h"
#include "game/app/MapEndPopUp.h"
#include "game/app/MapUnlockPopUp.h"
#include "game/app/SettingsState.h"
#include "game/app/StripState.h"
#include "game/app/UnloadingState.h"
#include "game/gameplay/PlayState.h"

namespace VUDaza
{

using namespace Const;
using QBTools::FSM;
using QBTools::FSMState;

GameAppState::GameAppState() : ProjectAppState(Engine::Value(EAppState::Game))
{
    m_GuiPath = "Game/";
    m_BackgroundBehaviour = EBackBehaviour::Hidden;
}

// Set by Enter and cleared by Exit, so it is null while the game is not running. It returns a
// reference because both assign through it.
Engine::Ptr<GameAppState>& GameAppState::ActiveInstance()
{
    static Engine::Ptr<GameAppState> s_ActiveInstance;
    return s_ActiveInstance;
}

void GameAppState::BuildGameFsm()
{
    const Engine::Ptr<FSM> fsm(Engine::New<FSM>(Engine::Value(ESubFsm::Game)));
    // These defaults serve the SetState calls that pass no options, such as the one to Loading
    // below; BackToMenu passes its own.
    fsm->SetDefaultOption(FSM::EQueue::Push);
    fsm->SetDefaultOption(FSM::EStack::Replace);
    fsm->SetDefaultOption(FSM::EExit::DoNothing);
    // The fifteen states in their table order.
    fsm->RegisterState(Engine::Ptr<FSMState>(Engine::New<LoadingState>()));
    fsm->RegisterState(Engine::Ptr<FSMState>(Engine::New<UnloadingState>()));
    fsm->RegisterState(Engine::Ptr<FSMState>(Engine::New<MainMenuState>()));
    fsm->RegisterState(Engine::Ptr<FSMState>(Engine::New<SettingsState>()));
    fsm->RegisterState(Engine::Ptr<FSMState>(Engine::New<AirportSettingsState>()));
    fsm->RegisterState(Engine::Ptr<FSMState>(Engine::New<CreditsState>()));
    fsm->RegisterState(Engine::Ptr<FSMState>(Engine::New<LockedMapPopUp>()));
    fsm->RegisterState(Engine::Ptr<FSMState>(Engine::New<PlayState>()));
    fsm->RegisterState(Engine::Ptr<FSMState>(Engine::New<MapUnlockPopUp>()));
    fsm->RegisterState(Engine::Ptr<FSMState>(Engine::New<MapEndPopUp>()));
    fsm->RegisterState(Engine::Ptr<FSMState>(Engine::New<InfoState>()));
    // One class serves these three states; the reference given to the constructor tells them
    // apart.
    for (const EGameState strip : {EGameState::Tutorial, EGameState::GreenBin, EGameState::YellowBin})
        fsm->RegisterState(Engine::Ptr<FSMState>(Engine::New<StripState>(Engine::Value(strip))));
    fsm->RegisterState(Engine::Ptr<FSMState>(Engine::New<GrayBinStripState>()));
    PushSubFsm(fsm);
    fsm->SetState(Engine::Value(EGameState::Loading));
    m_GameFsms.push_back(fsm);
}

void GameAppState::Enter()
{
    GenericAppState::Enter();
    ActiveInstance() = Engine::Ptr<GameAppState>::FromThis(this);
    BuildGameFsm();
    QBTools::Finder::CreateRoot(Engine::Value(ERoot::Game));
    LoadGui();
    m_LoadedGames = 0;
}

void GameAppState::Exit()
{
    GenericAppState::Exit();
    ActiveInstance() = nullptr;
    GameParentFsm() = nullptr;
    QBTools::Finder::DestroyRoot(Engine::Value(ERoot::Game));
    UnloadGui();
    // The machines are removed by their references, so the list can be cleared only after this
    // loop.
    for (const Engine::Ptr<FSM>& fsm : m_GameFsms)
        RemoveSubFsm(fsm->Reference(), true);
    m_GameFsms.clear();
}

void GameAppState::ReceiveData(const Engine::Value& reference, const std::vector<Engine::Value>& args)
{
    ProjectAppState::ReceiveData(reference, args);
    const Engine::EnumValue* message = reference.AsEnum();
    // The enum type is compared as well as the value, since an enumerator of another enum can have
    // the same number.
    if (!message || message->info != &Engine::EnumInfoOf<EGameMessage>()) return;
    int* counter = nullptr;
    switch (static_cast<EGameMessage>(message->value))
    {
    case EGameMessage::GameLoaded:
        counter = &m_LoadedGames;
        break;
    case EGameMessage::GameEnded:
        counter = &m_EndedGames;
        break;
    case EGameMessage::GameTerminated:
        counter = &m_TerminatedGames;
        break;
    }
    if (!counter) return;
    // A counter returns to zero once every machine has reported. With the single machine built by
    // Enter, each message takes it to 1 and straight back to 0; with two, the second message would
    // reset it.
    if (++*counter == static_cast<int>(m_GameFsms.size())) *counter = 0;
}

// More than a query: when the last machine is over, it also queues the application state that
// follows. With no machines it answers true at once.
bool GameAppState::IsOver()
{
    for (const Engine::Ptr<FSM>& fsm : m_GameFsms)
        if (!fsm->IsOver()) return false;
    const Engine::Ptr<FSM> application = Fsm();
    // A state already queued takes precedence, and this also stops repeated calls from queuing
    // another one.
    if (application && application->NextStatesCount() == 0)
        ReadAppState(EStateExchange::AppState, EAppState::MainMenu, false);
    return true;
}

// Queues the application state stored under `key`, or the default when there is none. Returns
// false, with nothing queued, if the value is Count, which stands for "no state asked for".
bool GameAppState::ReadAppState(EStateExchange key, EAppState defaultValue, bool reset)
{
    EAppState state = ReadValue<EAppState>(Engine::Value(key), defaultValue);
    if (state == EAppState::Count) return false;
    const Engine::Ptr<FSM> application = Fsm();
    // The menus live in the game machine: a state the application machine does not know restarts the game, which
    // opens on the map menu, rather than leaving the application without a state.
    if (application && !application->IsStateRegistered(Engine::Value(state))) state = EAppState::Game;
    if (application) application->SetState(Engine::Value(state));
    // Writing Count marks the request as used, so the next read of this key returns false.
    if (reset) WriteValue(Engine::Value(key), Engine::Value(EAppState::Count));
    return true;
}

void GameAppState::BackgroundUpdate()
{
    ProjectAppState::BackgroundUpdate();
    // Under an application popup nothing of the game moves: keep the saving frame rate.
    AdaptativePerfComp::DontNeedPerfs();
}

bool GameAppState::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    if (GenericAppState::OnUIButton(button)) return true;
    const std::string& name = button->GetSceneObject()->Name();
    // Names are matched by substring, and Pause is tested first, so a name that contains both
    // words pauses.
    if (name.find("Pause") != std::string::npos)
    {
        // Pushed on the application machine, so the pause goes on top of the game state instead of
        // replacing it.
        if (const Engine::Ptr<FSM> application = Fsm())
            application->SetState(Engine::Value(ECommonState::Pause), FSM::EQueue::Push, FSM::EStack::Push);
        return true;
    }
    if (name.find("Back") != std::string::npos)
    {
        BackToMenu();
        return true;
    }
    return false;
}

// Only starts the way out; the application state changes later, through IsOver. Passing Count
// leaves the stored target as it is.
void GameAppState::BackToMenu(EAppState state, bool disconnect)
{
    (void)disconnect;
    // Clear drops whatever is queued or stacked, so nothing else runs before Unloading. Machines
    // already over are left alone.
    for (const Engine::Ptr<FSM>& fsm : m_GameFsms)
        if (!fsm->IsOver()) fsm->SetState(Engine::Value(EGameState::Unloading), FSM::EQueue::Clear, FSM::EStack::Clear);
    if (state != EAppState::Count) WriteValue(Engine::Value(EStateExchange::AppState), Engine::Value(state));
}

Engine::Ptr<FSM> GameAppState::GetGameFsm(int index) const
{
    // An index out of range, negative ones included, gives null, so callers have to test the
    // result.
    if (index < 0 || static_cast<size_t>(index) >= m_GameFsms.size()) return nullptr;
    return m_GameFsms[static_cast<size_t>(index)];
}

} // namespace VUDaza
