#pragma once
// Main: the game's application root, on the persistent "CoreSystems" object. MobileMain runs the creation,
// first-frame and per-frame sequence; Main fills its steps and adds:
//  - creation: the stored language, the developer-mode touch sequence, the game's log types;
//  - first frame: the sound catalogue gets the sound manager, the resource folders UI and Piece are registered, the
//    input manager is the one manager of the array; then the application states are registered and the game state
//    queued, the ads facade (and the adaptive frame-rate component) join the root's container, and the tuning sheets
//    LevelDesign, SoundVolume and Settings are read;
//  - every frame: the developer popup keys (while CanCheatUI holds), then MobileMain's frame inside a guard: an
//    exception is shown through the error popup (message, then stack trace) and the next frame runs normally;
//  - the popup interface every screen uses (PopUp, PopUpInfo, PopUpWatchAd, PopUpError) and the shared questions
//    (ScreenSizeRatio, the developer gates).
//
// Main thread only.

#include "engine/base/Delegate.h"
#include "framework/core/FSMState.h"
#include "framework/core/MobileMain.h"
#include "game/app/Const.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace VUDaza
{

class Main : public QBTools::MobileMain
{
public:
    // A popup button's action; an empty action is an absent one.
    using Action = Engine::Delegate<void()>;

    void OnFirstFrame() override;
    void OnFrame() override;

    // ---- popups (static; usable from anywhere, with or without a root) ----
    // A generic message popup: `info` as its text, one action per button (an absent action hides the button; with
    // none at all only Close shows), an exit action run when the popup leaves, and a template variant under
    // "Common/" (empty: "PopUp"). Without a root the first present of onValidate, onClose, onCancel, onRetry runs at
    // once, then onExitPopup. The popup shows from the next frame; a second call before then fills the same popup.
    static void PopUp(const std::string& info, const Action& onValidate, const Action& onRetry, const Action& onCancel,
                      const Action& onClose, const Action& onExitPopup = {}, const std::string& popupVariant = {});
    // A popup whose only button is Close.
    static void PopUpInfo(const std::string& info, const Action& onExitPopup = {},
                          const std::string& popupVariant = {});
    // A popup without Retry, for rewarded-video offers.
    static void PopUpWatchAd(const std::string& info, const Action& onValidate, const Action& onCancel,
                             const Action& onClose, const Action& onExitPopup = {},
                             const std::string& popupVariant = {});
    // Adds a line to the error popup (shown from the next frame) and logs it under "Error"; nothing without a root.
    static void PopUpError(const std::string& error);
    // The generic popup state to fill next: the first one not on its stack, or a new one ("PopUp" + index)
    // registered in the application state machine.
    Engine::Ptr<QBTools::FSMState> GetPopUpState();
    // The one do-nothing action, made on first use.
    static const Action& DoNothing();

    // ---- shared questions ----
    // The registered root's application state machine; none without a root.
    static Engine::Ptr<QBTools::FSM> ApplicationFsm();
    // The application state machine's top state, or none.
    static Engine::Ptr<QBTools::FSMState> TopState();
    // Screen width over height, clamped to [1, 2]: the scale of a GUI's "Scalable" node.
    static float ScreenSizeRatio();
    static bool IsSmartPhone() { return true; }
    // Developer gates (DC_Launcher::EasyCheat): UI keys while U is held without C; game keys while C is held
    // without U; locked maps open while left Shift is held.
    static bool CanCheatUI();
    static bool CanCheatGame();
    static bool CanForceWorkflow();
    static Const::EMarket Market();
    // The application has started (a root reached its first frame).
    static bool IsRuntime();
    static std::string& DeviceUniqueIdentifier();
    // Shows or hides the device-orientation choices of the input manager's GUI.
    static void ActivateDeviceOrientation(bool b);

    // The generic popup states made so far, in creation order.
    const std::vector<Engine::Ptr<QBTools::FSMState>>& PopUps() const { return m_PopUps; }

    static void ResetForTests();

    Const::EMarket m_Market = Const::EMarket::Default;

protected:
    void OnCreated() override;
    void InitializeLogger() override;
    void CreateManagers(ManagerList& managers) override;
    void InitializeAssetManagerFolders() override;
    void InitializeUninput(ManagerList* managers) override;
    void SetApplicationDefaultApplicationOptions() override;
    void StartApplication() override;

private:
    // The registered root as a Main; none without one.
    static Engine::Ptr<Main> Root();
    void InitializeAssetManager();
    void TestDeveloperKeys();
    void ShowCaughtException(const std::exception& exception);

    std::vector<Engine::Ptr<QBTools::FSMState>> m_PopUps;
};

} // namespace VUDaza
