/*
 * Drives the application from creation to quit. One static record holds the quit, pause and focus
 * events, the weak list of extra updaters and the created flag, while the root object holds the
 * managers and the state machine. Creation must come before the first frame, which fills the
 * manager array that the frame, fixed-step and late passes then walk. Static entry points reach
 * the root through RegisteredRoot and return a fixed default or do nothing when there is none.
 */
#include "framework/core/MobileMain.h"

#include "engine/base/Number.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/ScreenCapture.h"
#include "engine/scene/Lifetime.h"
#include "framework/assets/AssetManager.h"
#include "framework/core/ObjectCounter.h"
#include "framework/input/Uninput.h"
#include "framework/util/EngineExtensions.h"

#include <ctime>
#include <span>

namespace QBTools
{

namespace
{

struct RootStatics
{
    Engine::Event<> onAppQuit;
    Engine::Event<bool> onAppPause;
    Engine::Event<bool> onAppFocus;
    // Weak, so joining the list does not keep an updater alive.
    std::vector<Engine::WeakPtr<IManager>> frameUpdaters;
    // Set by the first OnCreate and cleared only by ResetForTests, so it stays true even after
    // that root is gone.
    bool inited = false;
};

// The record is built on the first call, so handlers and updaters can join before a root exists.
RootStatics& RootState()
{
    static RootStatics statics;
    return statics;
}

// Composite formatting as String.Format does it for "{index}" and "{index:format}" items.
std::string FormatComposite(std::string_view format, std::span<const Engine::Value> args)
{
    std::string out;
    for (size_t i = 0; i < format.size(); ++i)
    {
        const char c = format[i];
        if (c != '{')
        {
            out += c;
            continue;
        }
        const size_t close = format.find('}', i);
        // An opening brace without a closing one ends the text here, and the rest of the format is
        // dropped.
        if (close == std::string_view::npos) break;
        const std::string_view item = format.substr(i + 1, close - i - 1);
        const size_t colon = item.find(':');
        int index = -1;
        // Without a colon, substr takes the whole item as the index. An index that does not parse
        // or has no argument adds nothing to the output. For "{1:00}" the item is "1:00", so index
        // is 1 and the format passed on is "00".
        if (Engine::Number::TryParse(item.substr(0, colon), index) && index >= 0 &&
            static_cast<size_t>(index) < args.size())
        {
            const Engine::Value& arg = args[static_cast<size_t>(index)];
            out += colon == std::string_view::npos ? arg.ToString() : arg.ToString(item.substr(colon + 1));
        }
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return out;
}

} // namespace

// ---- creation ----

void MobileMain::OnCreate()
{
    RootStatics& statics = RootState();
    if (statics.inited)
    {
        // Counted like any behaviour, since its teardown uncounts it.
        QBBehaviour::OnCreate();
        Engine::Destroy(GetSceneObject());
        if (const Engine::Ptr<MobileMain> root = RegisteredRoot()) root->OnReloadScene();
        return;
    }
    // Set before the remaining steps, so a root created while they run already takes the branch
    // above.
    statics.inited = true;
    // Comes before the state machine is made, because the counter ignores objects constructed
    // while it is off.
    ObjectCounter::SetActive(m_UseObjectCounter);
    Engine::DontDestroyOnLoad(GetSceneObject());
    m_Application = CreateApplicationFSM(Engine::Value(c_ApplicationName));
    for (const Engine::Ptr<Engine::SceneObject>& object : m_ToDeactiveAtStart)
        if (object) object->SetActive(false);
    QBBehaviourManager<MobileMain>::OnCreate();
    // The authored index serves as the fallback when nothing is stored yet. After a shot with
    // index 4 the store holds 5, so the next run starts at 5.
    m_ScreenshotIdx = Engine::Prefs::GetInt(m_ScreenshotBaseName, m_ScreenshotIdx);
    OnCreated();
    InitializeLogger();
}

Engine::Ptr<FSM> MobileMain::CreateApplicationFSM(const Engine::Value& reference)
{
    return Engine::Ptr<FSM>(Engine::New<FSM>(reference));
}

void MobileMain::SetApplicationDefaultApplicationOptions()
{
    // CreateApplicationFSM can be overridden and may return none, so users of the machine test it
    // first.
    if (!m_Application) return;
    m_Application->SetDefaultOption(FSM::EQueue::Push);
    m_Application->SetDefaultOption(FSM::EStack::Clear);
    m_Application->SetDefaultOption(FSM::EExit::DoNothing);
}

void MobileMain::InitializeLogger()
{
    for (const char* type : {"Error", "Warning", "Debug", "Game", "Save"})
        QBLog::EnableLogType(type, true);
}

// ---- first frame ----

void MobileMain::OnFirstFrame()
{
    QBBehaviourManager<MobileMain>::OnFirstFrame();
    if (m_Application)
    {
        m_Application->SetName(c_ApplicationName);
        m_Application->Initialize();
    }
    // The rule is handed over before the managers are created, and StartApplication runs last so
    // that the states it queues find the managers in place.
    ApplyMissingTextRule();
    InitializeManagers();
    StartApplication();
}

void MobileMain::ApplyMissingTextRule()
{
    // Only a change is passed on, which keeps the per-frame call in the editor down to one
    // comparison. Both fields start as KeepEmpty, so an untouched setting never reaches
    // Localization from here.
    if (m_MissingText == m_MissingTextMem) return;
    Localization::SetMissingCase(m_MissingText);
    m_MissingTextMem = m_MissingText;
}

void MobileMain::InitializeManagers()
{
    // The list is filled locally and moved in when complete, so m_Managers is not touched while
    // CreateManagers runs. The passes loop up to m_ManagersCount and call each entry without a
    // null test: the count must match the array, and hooks must append only valid managers.
    ManagerList managers;
    CreateManagers(managers);
    m_Managers = std::move(managers);
    m_ManagersCount = static_cast<int>(m_Managers.size());
}

void MobileMain::CreateManagers(ManagerList& managers)
{
    InitializeAssetManager();
    InitializeUninput(&managers);
}

void MobileMain::InitializeAssetManager()
{
    m_AssetManager = Singleton<AssetManager>::Instance();
    if (EngineExtensions::IsValid(m_AssetManager, "AssetManager")) InitializeAssetManagerFolders();
}

// With a null list the input manager is still obtained, but the root's passes do not drive it.
void MobileMain::InitializeUninput(ManagerList* managers)
{
    m_Uninput = Singleton<Uninput>::Instance();
    if (!EngineExtensions::IsValid(m_Uninput, "Uninput")) return;
    if (managers) managers->push_back(m_Uninput);
}

// ---- passes ----

void MobileMain::OnFrame()
{
    QBBehaviour::OnFrame();
    // In the editor the setting can be altered while running, so it is compared again on each
    // frame.
    if (Engine::Application::IsEditor()) ApplyMissingTextRule();
    if (IsTakeScreenKeyDown() && TakeScreenKeyEnabled()) TakeScreenshot();
    for (int i = 0; i < m_ManagersCount; ++i)
        m_Managers[static_cast<size_t>(i)]->FrameUpdate();
    RunFrameUpdaters();
    if (m_Application && m_Application->QBActive()) m_Application->FrameUpdate();
}

// Lock holds a strong pointer for the length of the call, so an updater cannot be freed in the
// middle of its own FrameUpdate. Expired entries are skipped here and pruned on the next add or
// remove.
void MobileMain::RunFrameUpdaters()
{
    // By index, re-reading the length: an updater may join or leave during the pass.
    std::vector<Engine::WeakPtr<IManager>>& updaters = RootState().frameUpdaters;
    for (size_t i = 0; i < updaters.size(); ++i)
        if (const Engine::Ptr<IManager> updater = updaters[i].Lock()) updater->FrameUpdate();
}

void MobileMain::AddFrameUpdater(const Engine::Ptr<IManager>& updater)
{
    if (updater.IsNull()) return;
    std::vector<Engine::WeakPtr<IManager>>& updaters = RootState().frameUpdaters;
    // Dead entries go first, so the search below compares the newcomer with live members only. A
    // second join by the same object leaves the list as it was.
    std::erase_if(updaters, [](const Engine::WeakPtr<IManager>& u) { return u.Expired(); });
    for (const Engine::WeakPtr<IManager>& u : updaters)
        if (u.Get() == updater.Get()) return;
    updaters.emplace_back(updater);
}

// The pointer is only compared, never dereferenced. Removing an object that never joined just
// prunes expired entries.
void MobileMain::RemoveFrameUpdater(const IManager* updater)
{
    std::erase_if(RootState().frameUpdaters,
                  [updater](const Engine::WeakPtr<IManager>& u) { return u.Expired() || u.Get() == updater; });
}

void MobileMain::OnFixedStep()
{
    QBBehaviour::OnFixedStep();
    for (int i = 0; i < m_ManagersCount; ++i)
        m_Managers[static_cast<size_t>(i)]->FixedStepUpdate();
    if (m_Application && m_Application->QBActive()) m_Application->FixedStepUpdate();
}

// As in the fixed step, extra updaters get no call here; the root runs only their FrameUpdate.
void MobileMain::OnLateFrame()
{
    QBBehaviour::OnLateFrame();
    for (int i = 0; i < m_ManagersCount; ++i)
        m_Managers[static_cast<size_t>(i)]->LateFrameUpdate();
    if (m_Application && m_Application->QBActive()) m_Application->LateFrameUpdate();
}

// ---- application notifications ----

void MobileMain::OnAppQuit()
{
    RootState().onAppQuit.Invoke();
}
void MobileMain::OnAppPause(bool paused)
{
    RootState().onAppPause.Invoke(paused);
}
void MobileMain::OnAppFocus(bool focused)
{
    RootState().onAppFocus.Invoke(focused);
}

// Returned by reference, so callers edit the shared list itself. Handlers outlive the root,
// because the list belongs to the static record.
Engine::Event<>& MobileMain::OnAppQuitCallback()
{
    return RootState().onAppQuit;
}
Engine::Event<bool>& MobileMain::OnAppPauseCallback()
{
    return RootState().onAppPause;
}
Engine::Event<bool>& MobileMain::OnAppFocusCallback()
{
    return RootState().onAppFocus;
}

// ---- screenshots ----

std::string MobileMain::TakeScreenshot()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string namePart =
        m_ScreenshotBaseName.empty() ? Engine::Application::ProductName() : m_ScreenshotBaseName;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 become 2024 and 3. With day 5, name
    // "Shot" and index 7 the file is "2024_03_05_Shot_007.png".
    const Engine::Value args[] = {Engine::Value(local.tm_year + 1900), Engine::Value(local.tm_mon + 1),
                                  Engine::Value(local.tm_mday), Engine::Value(namePart),
                                  Engine::Value(m_ScreenshotIdx)};
    const std::string fileName = FormatComposite(c_ScreenshotFormat, args);
    ++m_ScreenshotIdx;
    Engine::ScreenCapture::CaptureScreenshot(fileName);
    // Uses the base name rather than namePart, to match the key that OnCreate reads.
    Engine::Prefs::SetInt(m_ScreenshotBaseName, m_ScreenshotIdx);
    return fileName;
}

// ---- statics ----

Engine::Ptr<MobileMain> MobileMain::RegisteredRoot()
{
    if (!IsInstanciated()) return nullptr;
    const Engine::Ptr<MobileMain> root = Instance();
    return root ? root : nullptr;
}

Engine::Ptr<FSM> MobileMain::Fsm()
{
    const Engine::Ptr<MobileMain> root = RegisteredRoot();
    return root ? root->m_Application : nullptr;
}

// With a root present the result can still be Unknown, the field's default, so callers must handle
// that value.
Engine::SystemLanguage MobileMain::ForcedLanguage()
{
    const Engine::Ptr<MobileMain> root = RegisteredRoot();
    return root ? root->m_ForceLanguage : Engine::SystemLanguage::English;
}

std::string MobileMain::BundleVersion() const
{
    return Engine::Application::Version();
}

std::string MobileMain::CaptureScreenshot()
{
    const Engine::Ptr<MobileMain> root = RegisteredRoot();
    return root ? root->TakeScreenshot() : std::string();
}

// Managers stay in the array and keep being driven afterwards. Before the first frame the count is
// 0 and nothing is called.
void MobileMain::ClearManagers()
{
    const Engine::Ptr<MobileMain> root = RegisteredRoot();
    if (!root) return;
    for (int i = 0; i < root->m_ManagersCount; ++i)
        root->m_Managers[static_cast<size_t>(i)]->Clear();
}

bool MobileMain::IsInited()
{
    return RootState().inited;
}

// Both parts must be reset: with the flag left true, the next root created would destroy its own
// scene object.
void MobileMain::ResetForTests()
{
    RootState() = RootStatics{};
    QBBehaviourPersistantSingleton<MobileMain>::ResetForTests();
}

} // namespace QBTools
