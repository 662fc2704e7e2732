#pragma once
// MobileMain: the application root. One behaviour per process, on the scene object "CoreSystems", kept across scene
// loads: it owns the application state machine "Application", creates the managers and drives them every frame,
// takes screenshots on a key, and passes the application's quit, pause and focus notifications to static
// callbacks. A base class: the game's root derives from it and fills the protected hooks.
//
// Creation (OnCreate), in order: a second root destroys its own scene object and calls OnReloadScene of the first,
// nothing else; otherwise the object counter takes m_UseObjectCounter, the object is kept across scene loads, the
// state machine is made (CreateApplicationFSM), the objects of m_ToDeactiveAtStart are switched off, the root
// registers as the singleton (parented under and named as a root of "CoreSystems"), the screenshot counter is read
// from the preference store, then OnCreated and InitializeLogger.
// First frame (OnFirstFrame): the state machine is named "Application" and initialised, the missing-text rule goes
// to Localization, CreateManagers fills the manager array (fixed from then on), then StartApplication.
// Every frame (OnFrame): the component container, the screenshot key, each manager's FrameUpdate in array order,
// the extra frame updaters (AddFrameUpdater) in the order they joined, then the state machine's when it is active.
// OnFixedStep and OnLateFrame: the container, the managers, the state machine, in the same order. None of them catches
// exceptions.
//
// Main thread only.

#include "engine/base/Event.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "framework/core/FSM.h"
#include "framework/core/IManager.h"
#include "framework/core/QBBehaviourManager.h"
#include "framework/data/localization/Localization.h"

#include <string>
#include <vector>

namespace QBTools
{

class AssetManager;
class Uninput;

class MobileMain : public QBBehaviourManager<MobileMain>
{
public:
    // Authoring-editor aid: fake the device orientation; Count: none.
    QB_NESTED_ENUM(EOrientationFakerBase, int, Portrait = 0, Landscape = 1, Count = 2)

    using ManagerList = std::vector<Engine::Ptr<IManager>>;

    // Year, month, day, name part, index.
    static constexpr const char* c_ScreenshotFormat = "{0}_{1:00}_{2:00}_{3}_{4:000}.png";
    // The reference and name of the application state machine.
    static constexpr const char* c_ApplicationName = "Application";
    // The screenshot key text that switches the key off.

    MobileMain() = default;

    // The root is placed in a scene, never made on demand: before one registers, Instance() is none.
    static constexpr bool c_BaseClassOnly = true;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnFixedStep() override;
    void OnLateFrame() override;
    // Call their static callback when it is set.
    void OnAppQuit() override;
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;

    // Static callbacks, none at start: lists of handlers called in the order added; assigning replaces the list.
    static Engine::Event<>& OnAppQuitCallback();
    static Engine::Event<bool>& OnAppPauseCallback();
    static Engine::Event<bool>& OnAppFocusCallback();

    const Engine::Ptr<FSM>& ApplicationFsm() const { return m_Application; }
    // The registered root's state machine; none without a root.
    static Engine::Ptr<FSM> Fsm();
    // The registered root's m_ForceLanguage; English before a root has registered.
    static Engine::SystemLanguage ForcedLanguage();
    // The application's version text.
    std::string BundleVersion() const;
    // The registered root's screenshot (see TakeScreenshot); the empty text without a root.
    static std::string CaptureScreenshot();
    // Clear() of every manager of the registered root's array.
    static void ClearManagers();

    // Extra frame updaters: an object outside the manager array (a manager that is not given to the root) joins
    // this list, once, to have its FrameUpdate run by the root every frame right after the manager array's pass.
    // The list is process-wide and weak: it may be joined before a root exists, and a member that goes leaves it.
    static void AddFrameUpdater(const Engine::Ptr<IManager>& updater);
    static void RemoveFrameUpdater(const IManager* updater);

    // Queues a screenshot of this frame, written as a PNG at its end under the persistent data folder, named
    // "<year>_<month>_<day>_<name>_<index>.png" (month and day on two digits, the index on at least three) with
    // m_ScreenshotBaseName, or the product name when that is empty. The index is m_ScreenshotIdx, which then goes
    // up by one and is stored in the preference store under the key m_ScreenshotBaseName. Returns the file name.
    std::string TakeScreenshot();

    // The manager array, fixed at the first frame.
    const ManagerList& Managers() const { return m_Managers; }
    int ManagersCount() const { return m_ManagersCount; }
    // A root has been created in this process.
    static bool IsInited();

    static void ResetForTests();

    // Authored settings.
    bool m_UseObjectCounter = false;
    EOrientationFakerBase m_FakeDeviceOrientation = EOrientationFakerBase::Count;
    // The language to use when the player has saved none.
    Engine::SystemLanguage m_ForceLanguage = Engine::SystemLanguage::Unknown;
    // The rule for a text id without text, and the rule last handed to Localization.
    Localization::EMissingTextBehaviour m_MissingText = Localization::EMissingTextBehaviour::KeepEmpty;
    Localization::EMissingTextBehaviour m_MissingTextMem = Localization::EMissingTextBehaviour::KeepEmpty;
    // The screenshot name part, and the key of the screenshot counter in the preference store.
    std::string m_ScreenshotBaseName;
    // The screenshot key; None switches it off.
    Engine::KeyCode m_TakeScreenKey = Engine::KeyCode::F12;
    // The next screenshot's index.
    int m_ScreenshotIdx = 0;
    // Scene objects switched off at creation, in list order.
    std::vector<Engine::Ptr<Engine::SceneObject>> m_ToDeactiveAtStart;

protected:
    // At the end of creation, before InitializeLogger. Base: nothing.
    virtual void OnCreated() {}
    // On the first root, when a second one is created (the scene holding the root is loaded again). Base: nothing.
    virtual void OnReloadScene() {}
    // Obtains the input manager into m_Uninput and appends it to `managers` (when given); an invalid manager is
    // reported under the name "Uninput" and not appended.
    virtual void InitializeUninput(ManagerList* managers);
    // Base: a new machine with that reference (its text becomes the name).
    virtual Engine::Ptr<FSM> CreateApplicationFSM(const Engine::Value& reference);
    // Default change queue Push, stack Clear, exit DoNothing; the root never calls it (the machine's defaults are
    // the same).
    virtual void SetApplicationDefaultApplicationOptions();
    // The last step of the first frame: register the application states and queue the first. Base: nothing.
    virtual void StartApplication() {}
    // The last step of creation. Base: enables the log types "Error", "Warning", "Debug", "Game" and "Save".
    virtual void InitializeLogger();
    // Fills the manager array. Base: InitializeAssetManager, then InitializeUninput(&managers).
    virtual void CreateManagers(ManagerList& managers);
    // Right after the asset manager was obtained: register the resource folders. Base: nothing.
    virtual void InitializeAssetManagerFolders() {}
    // The screenshot key (m_TakeScreenKey) went down in this frame.
    virtual bool IsTakeScreenKeyDown() const { return Engine::Input::GetKeyDown(m_TakeScreenKey); }

    // Obtains the asset manager into m_AssetManager and, when it is valid (reported under "AssetManager"
    // otherwise), calls InitializeAssetManagerFolders. The asset manager has no frame pass: it is not in the array.
    void InitializeAssetManager();

    Engine::Ptr<AssetManager> m_AssetManager;
    Engine::Ptr<Uninput> m_Uninput;
    ManagerList m_Managers;
    int m_ManagersCount = 0;
    Engine::Ptr<FSM> m_Application;

private:
    // The registered root, or none (never made on demand).
    static Engine::Ptr<MobileMain> RegisteredRoot();
    void InitializeManagers();
    void RunFrameUpdaters();
    void ApplyMissingTextRule();
    bool TakeScreenKeyEnabled() const { return m_TakeScreenKey != Engine::KeyCode::None; }
};

} // namespace QBTools
