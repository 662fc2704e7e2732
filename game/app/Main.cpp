/*
 * Starts the game on top of MobileMain and gives screens a static popup interface. The start steps
 * run as overrides called by the base, and StartApplication registers the states before it queues
 * the first one. The static functions reach the live object through Root() and have a fallback
 * when there is none. Popup states are pooled in m_PopUps: a request takes an inactive one or adds
 * another, then fills it through ReceiveData. The run flag, the folder flag and the device
 * identifier live outside the object, so they can be read without a root.
 */
#include "game/app/Main.h"

#include "engine/base/Exception.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Screen.h"
#include "framework/assets/AssetManager.h"
#include "framework/assets/EResourcePath.h"
#include "framework/core/CheatActivator.h"
#include "framework/core/Singleton.h"
#include "framework/data/localization/Localization.h"
#include "framework/input/Uninput.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/EngineExtensions.h"
#include "game/app/AdaptativePerfComp.h"
#include "game/app/DC_Editor.h"
#include "game/app/DC_Launcher.h"
#include "game/app/ErrorPopUp.h"
#include "game/app/GameAppState.h"
#include "game/app/LogSwitches.h"
#include "game/app/PopUp.h"
#include "game/app/PopUpAction.h"
#include "game/app/QBAds.h"
#include "game/app/RateGamePopUp.h"
#include "game/data/LevelDesignTBL.h"
#include "game/data/MainSave.h"
#include "game/data/SettingsTBL.h"
#include "game/data/SoundVolumeTBL.h"
#include "game/sound/SoundPlayer.h"

#include <algorithm>

namespace VUDaza
{

using namespace Const;
using QBTools::FSM;
using QBTools::FSMState;

namespace
{

// Values that belong to the process and not to one root: they outlast a Main object until
// ResetForTests replaces them all.
struct MainStatics
{
    bool runtime = false;
    bool assetManagerInitialized = false;
    std::string deviceUniqueIdentifier;
};

MainStatics& MainState()
{
    // Built on the first call, so it does not depend on the initialization order of other statics.
    static MainStatics statics;
    return statics;
}

// The game's developer-mode access sequence: touch counts in a row.
std::vector<int> DeveloperSequence()
{
    return {3, 1, 3, 1, 4};
}

void Invoke(const Main::Action& action)
{
    if (action) action();
}

} // namespace

// ---- creation ----

void Main::OnCreated()
{
    // No effect in a player build; the read puts the switch on the root when the scene has none.
    (void)DC_Editor::ClearConsoleLogs();
    MobileMain::OnCreated();
    QBTools::Localization::LoadLanguage(MainSave::Language());
    QBTools::CheatActivator::ConfigureSequence(DeveloperSequence());
}

void Main::InitializeLogger()
{
    MobileMain::InitializeLogger();
    QBTools::QBLog::SetProjectName("VUDaza");
    // Must follow the base call: the base turns some of the same types on, and the switches of the
    // table have the last word.
    EnableLogs();
}

void Main::SetApplicationDefaultApplicationOptions()
{
    MobileMain::SetApplicationDefaultApplicationOptions();
}

// ---- first frame ----

void Main::OnFirstFrame()
{
    MobileMain::OnFirstFrame();
    const Engine::Ptr<QBTools::QBObject> container = ComponentContainer();
    container->AddQBComponent<QBAds>(true);
    container->AddQBComponent<AdaptativePerfComp>(true);
    LevelDesignTBL::Init();
    SoundVolumeTBL::Init();
    SettingsTBL::Init();
}

void Main::CreateManagers(ManagerList& managers)
{
    SoundPlayer::InitSoundManager(QBTools::Singleton<QBTools::Sound::SoundManager>::Instance());
    MobileMain::CreateManagers(managers);
}

void Main::InitializeAssetManagerFolders()
{
    MobileMain::InitializeAssetManagerFolders();
    InitializeAssetManager();
}

void Main::InitializeAssetManager()
{
    MainStatics& statics = MainState();
    // The folders are registered once per process, so a second root skips this until ResetForTests
    // clears the flag.
    if (statics.assetManagerInitialized) return;
    statics.assetManagerInitialized = true;
    QBTools::AssetManager::AddFolder(Engine::Value(QBTools::EResourcePath::UI), "UI");
    QBTools::AssetManager::AddFolder(Engine::Value(QBTools::EResourcePath::Piece), "Game/Piece");
}

void Main::InitializeUninput(ManagerList* managers)
{
    MobileMain::InitializeUninput(managers);
}

void Main::StartApplication()
{
    MobileMain::StartApplication();
    // Set before the check below, so IsRuntime holds even when there is no application state
    // machine.
    MainState().runtime = true;
    if (!m_Application) return;
    // The first registration creates the multi-user context manager, which creates the controller manager.
    m_Application->RegisterState(Engine::Ptr<FSMState>(Engine::New<GameAppState>()));
    m_Application->RegisterState(Engine::Ptr<FSMState>(Engine::New<ErrorPopUp>()));
    m_Application->RegisterState(Engine::Ptr<FSMState>(Engine::New<RateGamePopUp>()));
    const EStartState start = DC_Launcher::StartState();
    // Game is the one start state handled here. With another value the states stay registered, but
    // none is queued and the error is logged.
    if (start != EStartState::Game)
    {
        QBTools::QBLog::LogRed("Error", "Unhandled Start State: " + Engine::EnumName(start));
        return;
    }
    m_Application->SetState(Engine::Value(EAppState::Game));
}

// ---- every frame ----

void Main::OnFrame()
{
    if (CanCheatUI()) TestDeveloperKeys();
    // An exception derived from std::exception abandons the rest of this frame's base work. It
    // does not leave OnFrame, so the caller's loop goes on.
    try
    {
        MobileMain::OnFrame();
    }
    catch (const std::exception& exception)
    {
        ShowCaughtException(exception);
    }
}

void Main::ShowCaughtException(const std::exception& exception)
{
    // Only an engine exception carries a stack trace. For another one the text comes from what()
    // and the second entry is an empty string.
    const auto* engineException = dynamic_cast<const Engine::Exception*>(&exception);
    PopUpError(engineException ? engineException->Message() : std::string(exception.what()));
    PopUpError(engineException ? engineException->StackTrace() : std::string());
}

void Main::TestDeveloperKeys()
{
    using Engine::Input;
    using Engine::KeyCode;
    using QBTools::Localization;
    if (Input::GetKeyDown(KeyCode::H))
        PopUp(Localization::GetLocalizedText("CheatingIsNotPlaying"), DoNothing(), {}, {}, {}, {},
              "CheatingIsNotPlayingPopUp");
    if (Input::GetKeyDown(KeyCode::A))
    {
        // Both previews fill the same popup before it shows: only the offer is seen.
        std::string voucher = Localization::GetLocalizedText("AirportVoucher");
        const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
        // The placeholder is three characters long, which is the 3 passed to replace: with a count
        // of 5, "{0} maps" would become "5 maps". If the text has no placeholder or the sheet is
        // not there, the text is shown unchanged.
        if (const size_t at = voucher.find("{0}"); at != std::string::npos && settings)
            voucher.replace(at, 3, std::to_string(settings->AirportVoucherUnlockCount));
        PopUp(voucher, DoNothing(), {}, {}, DoNothing(), {}, "AirportVoucherPopUp");
        PopUp(Localization::GetLocalizedText("WatchAdToUnlockSolution"), DoNothing(), {}, DoNothing(), {}, {},
              "WatchAdPopUpSolution");
    }
    if (Input::GetKeyDown(KeyCode::R))
        PopUp(Localization::GetLocalizedText("ResetSave"), DoNothing(), {}, DoNothing(), {}, {}, {});
    if (Input::GetKeyDown(KeyCode::I))
        PopUpInfo(Localization::GetLocalizedText("CompleteTheAd"), {}, "DalbrecInfoPopUp");
    if (Input::GetKeyDown(KeyCode::T)) RateGamePopUp::PopUp();
}

// ---- popups ----

const Main::Action& Main::DoNothing()
{
    // Differs from an empty action in that it counts as present: a button given this one is shown
    // and has no further effect, while an empty action hides the button.
    static const Action doNothing = [] {};
    return doNothing;
}

void Main::PopUp(const std::string& info, const Action& onValidate, const Action& onRetry, const Action& onCancel,
                 const Action& onClose, const Action& onExitPopup, const std::string& popupVariant)
{
    const Engine::Ptr<Main> root = Root();
    // At most one button action runs here, in the order validate, close, cancel, retry. If a
    // caller passes both onClose and onCancel, only onClose runs, and onExitPopup follows in
    // either case.
    if (!root || !root->m_Application)
    {
        // No popup can show: the caller still gets its continuation.
        if (onValidate)
            onValidate();
        else if (onClose)
            onClose();
        else if (onCancel)
            onCancel();
        else if (onRetry)
            onRetry();
        Invoke(onExitPopup);
        return;
    }
    const Engine::Ptr<FSMState> state = root->GetPopUpState();
    if (!QBTools::EngineExtensions::IsValid(state, "Main.PopUp().ECommonState.PopUp") || state->Active()) return;
    // All four actions are sent, empty ones included, so a state reused from an earlier popup is
    // told about each button anew.
    state->ReceiveData(Engine::Value(EPopUpButton::Validate), {PopUpAction::Box(onValidate)});
    state->ReceiveData(Engine::Value(EPopUpButton::Retry), {PopUpAction::Box(onRetry)});
    state->ReceiveData(Engine::Value(EPopUpButton::Cancel), {PopUpAction::Box(onCancel)});
    state->ReceiveData(Engine::Value(EPopUpButton::Close), {PopUpAction::Box(onClose)});
    state->ReceiveData(Engine::Value("Info"),
                       {Engine::Value(info), PopUpAction::Box(onExitPopup), Engine::Value(popupVariant)});
}

void Main::PopUpInfo(const std::string& info, const Action& onExitPopup, const std::string& popupVariant)
{
    // DoNothing as the close action also matters without a root: PopUp then picks it as the first
    // present action and goes on to onExitPopup.
    PopUp(info, {}, {}, {}, DoNothing(), onExitPopup, popupVariant);
}

void Main::PopUpWatchAd(const std::string& info, const Action& onValidate, const Action& onCancel,
                        const Action& onClose, const Action& onExitPopup, const std::string& popupVariant)
{
    PopUp(info, onValidate, {}, onCancel, onClose, onExitPopup, popupVariant);
}

void Main::PopUpError(const std::string& error)
{
    const Engine::Ptr<Main> root = Root();
    if (!root || !root->m_Application) return;
    const Engine::Ptr<FSMState> state = root->m_Application->GetState(Engine::Value(ECommonState::Error));
    if (QBTools::EngineExtensions::IsValid(state, "Main.PopUpError().EHelperState.Error"))
        state->ReceiveData(Engine::Value("Error"), {Engine::Value(error)});
    // Reached even when the error state is not valid, so the text still gets into the log. Only a
    // missing root or application returns before this.
    QBTools::QBLog::LogRed("Error", error);
}

Engine::Ptr<FSMState> Main::GetPopUpState()
{
    // A state that has been filled but is not yet active still matches, which is why two requests
    // before the popup shows land in the same one. A new state is needed only when those in the
    // list are all active.
    for (const Engine::Ptr<FSMState>& state : m_PopUps)
        if (state && !state->Active()) return state;
    if (!m_Application) return nullptr;
    // The list only grows, so its size gives a name not used before: "PopUp0" for the first state,
    // "PopUp1" for the second.
    const Engine::Ptr<FSMState> popUp(
        Engine::New<VUDaza::PopUp>(Engine::Value("PopUp" + std::to_string(m_PopUps.size()))));
    m_PopUps.push_back(popUp);
    m_Application->RegisterState(popUp);
    return popUp;
}

// ---- shared questions ----

Engine::Ptr<Main> Main::Root()
{
    // Asked first so that Instance() is not called while no root is registered.
    if (!QBTools::QBBehaviourPersistantSingleton<MobileMain>::IsInstanciated()) return nullptr;
    const Engine::Ptr<MobileMain> root = QBTools::QBBehaviourPersistantSingleton<MobileMain>::Instance();
    if (!root) return nullptr;
    return root.As<Main>();
}

Engine::Ptr<FSM> Main::ApplicationFsm()
{
    return MobileMain::Fsm();
}

Engine::Ptr<FSMState> Main::TopState()
{
    const Engine::Ptr<FSM> fsm = ApplicationFsm();
    return fsm ? fsm->TopState() : nullptr;
}

float Main::ScreenSizeRatio()
{
    const int height = Engine::Screen::Height();
    // Guards the division below; a screen without height counts as square.
    if (height <= 0) return 1.0f;
    const float ratio = static_cast<float>(Engine::Screen::Width()) / static_cast<float>(height);
    // A 1920 by 1080 screen gives about 1.78 and is kept, while 1080 by 1920 gives 0.56 and is
    // raised to 1.
    return std::clamp(ratio, 1.0f, 2.0f);
}

bool Main::CanCheatUI()
{
    // U and C exclude each other here and in CanCheatGame, so holding both keys closes both gates.
    return DC_Launcher::EasyCheat() && Engine::Input::GetKey(Engine::KeyCode::U) &&
           !Engine::Input::GetKey(Engine::KeyCode::C);
}

bool Main::CanCheatGame()
{
    return DC_Launcher::EasyCheat() && Engine::Input::GetKey(Engine::KeyCode::C) &&
           !Engine::Input::GetKey(Engine::KeyCode::U);
}

bool Main::CanForceWorkflow()
{
    return DC_Launcher::EasyCheat() && Engine::Input::GetKey(Engine::KeyCode::LeftShift);
}

EMarket Main::Market()
{
    const Engine::Ptr<Main> root = Root();
    return root ? root->m_Market : EMarket::Default;
}

bool Main::IsRuntime()
{
    return MainState().runtime;
}

std::string& Main::DeviceUniqueIdentifier()
{
    return MainState().deviceUniqueIdentifier;
}

void Main::ActivateDeviceOrientation(bool b)
{
    using Engine::DeviceOrientation;
    using QBTools::Uninput;
    // The four choices are first set to the same value. With b true they stay on and the current
    // one becomes Unknown. With b false the default orientation is switched back on and selected,
    // so one choice remains.
    for (const DeviceOrientation orientation : {DeviceOrientation::Portrait, DeviceOrientation::PortraitUpsideDown,
                                                DeviceOrientation::LandscapeLeft, DeviceOrientation::LandscapeRight})
        Uninput::EnableDeviceOrientationGUI(orientation, b);
    if (b)
    {
        Uninput::SetDeviceOrientationGUI(DeviceOrientation::Unknown);
        return;
    }
    Uninput::EnableDeviceOrientationGUI(Uninput::s_DefaultDeviceOrientation, true);
    Uninput::SetDeviceOrientationGUI(Uninput::s_DefaultDeviceOrientation);
}

void Main::ResetForTests()
{
    // A fresh value also clears the folder flag, so the next root registers its folders again.
    MainState() = MainStatics{};
    MobileMain::ResetForTests();
}

} // namespace VUDaza
