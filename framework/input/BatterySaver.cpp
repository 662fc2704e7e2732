/*
 * Keeps one process-wide record of the wanted setting, the chosen profile and the running input
 * boost, and turns it into vertical sync, frame-rate cap and camera activity. Requests, profile
 * changes and inputs write that record and start a countdown of frame steps; OnFrame runs the
 * countdown and calls ApplyBatteryProfile, which works out the setting from the record as it
 * stands then. Several changes before the countdown ends therefore cost one application.
 * OnFirstFrame has to run before profiles can be configured or applied, and it also reads the
 * saved profile.
 */
#include "framework/input/BatterySaver.h"

#include "engine/base/Number.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "framework/input/Uninput.h"
#include "framework/util/EngineExtensions.h"

#include <array>
#include <vector>

namespace QBTools
{

namespace
{

constexpr int c_ProfileCount = static_cast<int>(EBatteryProfile::Count);

struct State
{
    float inputTime = 2.0f;
    // Seconds left of the input boost; below 0 means no boost is running, so exactly 0 still
    // counts as boosted.
    float inputTimer = -1;
    std::array<Engine::Ptr<BatteryProfile>, c_ProfileCount> profiles;
    EBatteryProfile profile = EBatteryProfile::Typical;
    EPerfSetting perfSetting = EPerfSetting::High;
    // Count matches no valid setting, so the first ApplyBatteryProfile cannot take its early
    // return.
    EPerfSetting currentPerfSetting = EPerfSetting::Count;
    // The profile of the last application: a new profile is applied even when the setting stays.
    EBatteryProfile appliedProfile = EBatteryProfile::Count;
    // Caller reference -> the setting its request replaced.
    Engine::Hashtable lastPerfSetting;
    int pendingFrames = 0;
    Engine::Ptr<SaveFile> saveFile;
    // Weak: a camera destroyed while switched off is skipped when the cameras come back.
    std::vector<Engine::WeakPtr<Engine::Camera>> cameras;
    bool camerasActive = true;
};

State& Get()
{
    static State state;
    return state;
}

bool IsProfile(EBatteryProfile profile)
{
    return static_cast<int>(profile) >= 0 && static_cast<int>(profile) < c_ProfileCount;
}

bool IsSetting(EPerfSetting setting)
{
    return static_cast<int>(setting) >= 0 && setting < EPerfSetting::Count;
}

std::string ReferenceText(const Engine::Value& reference)
{
    return reference.IsNone() ? std::string("null") : reference.ToString();
}

const char* BoolText(bool value)
{
    return value ? "True" : "False";
}

// Vertical sync, frame-rate cap per setting (Static to Custom2); Static also switches the cameras off.
struct Cell
{
    int verticalSync;
    int framerateCap;
};
// Indexed by profile, then setting, so rows and columns must follow the order of the two enums:
// Mild at Static is sync 0, cap 5. A profile added to the enum without a row here would still
// compile and get zeros.
constexpr std::array<std::array<Cell, 5>, c_ProfileCount> c_StandardProfiles = {{
    {{{0, 3}, {0, 8}, {0, 15}, {0, 15}, {0, 15}}},   // Scrooge
    {{{0, 5}, {0, 15}, {2, 30}, {2, 30}, {2, 30}}},  // Mild
    {{{1, 60}, {1, 60}, {1, 60}, {1, 60}, {1, 60}}}, // Typical
    {{{0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}}}, // NoLimit
    {{{1, 60}, {1, 60}, {1, 60}, {1, 60}, {1, 60}}}, // Custom
}};

} // namespace

// ---- the component ----

void BatterySaver::OnFirstFrame()
{
    QBBehaviour::OnFirstFrame();
    State& s = Get();
    // The file comes first because it can replace the profile that the application below uses. A
    // later saver finds it made and skips this.
    if (!s.saveFile) CreateSaveFile();
    const Engine::Ptr<QBObject> container = ComponentContainer();
    // A later saver puts its own profiles in place of the earlier ones, so cells changed through
    // ConfigureBatteryProfile return to the standard table.
    for (int i = 0; i < c_ProfileCount; ++i)
        s.profiles[static_cast<size_t>(i)] = container->AddQBComponent<BatteryProfile>();
    ConfigureStandardProfiles();
    ApplyBatteryProfile();
    Uninput::OnInputEvent() = Uninput::InputEventHandler(&BatterySaver::OnInput);
}

void BatterySaver::OnFrame()
{
    QBBehaviour::OnFrame();
    State& s = Get();
    // Runs before the pending check, so the boost ends in the very step in which the timer drops
    // below 0. With 2 s and steps of 0.5 s the timer reads 1.5, 1, 0.5 and 0, still boosted, and
    // at -0.5 the requested setting is applied.
    if (s.inputTimer >= 0)
    {
        s.inputTimer -= Engine::Time::DeltaTime();
        if (s.inputTimer < 0) s.pendingFrames = 1;
    }
    if (s.pendingFrames > 0)
    {
        --s.pendingFrames;
        if (s.pendingFrames == 0) ApplyBatteryProfile();
    }
}

void BatterySaver::CreateSaveFile()
{
    State& s = Get();
    s.saveFile = Engine::New<SaveFile>(c_SaveName, SaveFile::EOutputMode::Json, c_FileRevision);
    // The default is the profile as it stands, so one chosen before the file existed is kept
    // unless the file holds another valid number.
    s.saveFile->AddPatternEntry(c_ProfileTag, Engine::Value(static_cast<int32_t>(s.profile)), 0);
    s.saveFile->Initialize();
    const Engine::Value stored = s.saveFile->GetValue(c_ProfileTag);
    const int number = stored.Is<int>() ? stored.As<int>() : -1;
    if (stored.Is<int>() && IsProfile(static_cast<EBatteryProfile>(number)))
        s.profile = static_cast<EBatteryProfile>(number);
    else
        QBLog::LogRed("Error", std::string("BatterySaver - '") + c_ProfileTag + "' holds no battery profile: " +
                                   stored.ToString() + " - reading its default " + Engine::EnumName(s.profile));
}

void BatterySaver::ConfigureStandardProfiles()
{
    for (int p = 0; p < c_ProfileCount; ++p)
        for (int setting = 0; setting < static_cast<int>(EPerfSetting::Count); ++setting)
        {
            const Cell& cell = c_StandardProfiles[static_cast<size_t>(p)][static_cast<size_t>(setting)];
            const auto perfSetting = static_cast<EPerfSetting>(setting);
            // Cameras off is asked for Static alone, the one setting SetSetting allows it for. On
            // a WebGL player it is refused there too, and the cell keeps its cameras on.
            ConfigureBatteryProfile(static_cast<EBatteryProfile>(p), perfSetting, cell.verticalSync, cell.framerateCap,
                                    perfSetting == EPerfSetting::Static);
        }
}

void BatterySaver::OnInput()
{
    State& s = Get();
    // Only the first input of a boost starts an application; later ones just refill the timer, as
    // High is already in force or on its way.
    if (s.inputTimer < 0) s.pendingFrames = 1;
    s.inputTimer = s.inputTime;
}

void BatterySaver::ApplyBatteryProfile()
{
    State& s = Get();
    // The boost hides the requested setting without changing it, so a request made meanwhile takes
    // effect when the timer runs out.
    const EPerfSetting setting = s.inputTimer >= 0 ? EPerfSetting::High : s.perfSetting;
    if (setting == s.currentPerfSetting && s.profile == s.appliedProfile) return;
    const Engine::Ptr<BatteryProfile> profile = GetBatteryProfile(s.profile);
    if (!EngineExtensions::IsValid(profile, "BatterySaver.ApplyBatteryProfile.profile")) return;
    const int verticalSync = profile->GetVSync(setting);
    const int framerateCap = profile->GetFramerate(setting);
    const bool noCamera = profile->GetNoCamera(setting);
    // Recorded only after the profile was found and its cells read. A missing profile leaves the
    // old record, so the next call tries again.
    s.currentPerfSetting = setting;
    s.appliedProfile = s.profile;
    Engine::Screen::SetVSyncCount(verticalSync);
    Engine::Application::SetTargetFrameRate(framerateCap);
    // Off wanted while on, or on wanted while off.
    if (noCamera == s.camerasActive) ToggleCameras();
    QBLog::LBS(c_Tag, "BatterySaver.ApplyBatteryProfile()", "perfSetting: ", Engine::EnumName(setting),
               "fps: ", Engine::Number::ToString(Engine::Application::TargetFrameRate()),
               "vSyncCount: ", Engine::Number::ToString(Engine::Screen::VSyncCount()),
               "noCamera: ", BoolText(noCamera));
}

void BatterySaver::ToggleCameras()
{
    State& s = Get();
    const int count = Engine::Camera::EnabledCameraCount();
    if (s.camerasActive != (count > 0))
        QBLog::LogRed("Error", std::string("CameraCount does not match cameras activity - ") +
                                   BoolText(s.camerasActive) + " - " + std::to_string(count));
    // Cameras switched off are no longer counted: switching them on again uses the remembered list.
    if (count >= 1)
    {
        s.cameras.clear();
        for (const Engine::Ptr<Engine::Camera>& camera : Engine::Camera::EnabledCameras())
            s.cameras.emplace_back(camera);
    }
    // Flips each object's own active flag, which serves both directions: the remembered objects go
    // off in one call and come back in the next.
    for (const Engine::WeakPtr<Engine::Camera>& remembered : s.cameras)
        if (const Engine::Ptr<Engine::Camera> camera = remembered.Lock())
            if (const Engine::Ptr<Engine::SceneObject> object = camera->GetSceneObject())
                object->SetActive(!object->ActiveSelf());
    s.camerasActive = !s.camerasActive;
}

// ---- requests ----

void BatterySaver::SetPerfSetting(EPerfSetting setting, const Engine::Value& reference)
{
    if (!IsSetting(setting))
    {
        QBLog::LogRed("Error", "BatterySaver.SetPerfSetting() failed - Unhandled EPerfSetting.Count");
        return;
    }
    State& s = Get();
    // Stored before the setting changes, and even when it does not. From High, a Static request
    // stores High; the same request repeated under that reference stores Static, and a revert then
    // stays at Static.
    if (!reference.IsNone()) s.lastPerfSetting.Set(reference, Engine::Value(s.perfSetting));
    const bool changed = setting != s.perfSetting;
    if (changed)
    {
        s.perfSetting = setting;
        s.pendingFrames = 2;
    }
    QBLog::LBS(c_Tag, changed ? "BatterySaver.SetPerfSetting()" : "BatterySaver.SetPerfSetting() action duplication ",
               " perfSetting: ", Engine::EnumName(setting), " reference: ", ReferenceText(reference));
}

void BatterySaver::RevertPerfSetting(const Engine::Value& reference)
{
    if (reference.IsNone())
    {
        QBLog::LogRed("Error", "BatterySaver.RevertPerfSetting failed - revertReference is null");
        return;
    }
    const Engine::Value* remembered = Get().lastPerfSetting.Find(reference);
    if (!remembered)
    {
        QBLog::Log(c_Tag, "BatterySaver.RevertPerfSetting() failed - unable to revert '" + reference.ToString() +
                              "', it is unknown!");
        return;
    }
    const auto setting = remembered->As<EPerfSetting>();
    QBLog::Log(c_Tag, "BatterySaver.RevertPerfSetting() reference: " + reference.ToString());
    // Passes no reference, so the remembered entry stays as it was and the same reference can be
    // reverted again.
    SetPerfSetting(setting);
}

EPerfSetting BatterySaver::GetLastPerfSetting(const Engine::Value& reference)
{
    if (reference.IsNone())
    {
        QBLog::LogRed("Error", "BatterySaver.GetLastPerfSetting fail revertReference is null");
        return EPerfSetting::Count;
    }
    const Engine::Value* remembered = Get().lastPerfSetting.Find(reference);
    if (!remembered)
    {
        QBLog::Log(c_Tag, "BatterySaver.GetLastPerfSetting fail revertReference unknown");
        return EPerfSetting::Count;
    }
    return remembered->As<EPerfSetting>();
}

void BatterySaver::OverrideLastPerfSetting(const Engine::Value& reference, EPerfSetting setting)
{
    if (reference.IsNone())
    {
        QBLog::LogRed("Error", "BatterySaver.OverrideLastPerfSetting fail revertReference is null");
        return;
    }
    State& s = Get();
    if (!s.lastPerfSetting.ContainsKey(reference))
    {
        QBLog::Log(c_Tag, "BatterySaver.OverrideLastPerfSetting fail revertReference unknown");
        return;
    }
    s.lastPerfSetting.Set(reference, Engine::Value(setting));
}

// During an input boost this still answers the requested setting, while GetCurrentPerfSetting
// answers High once the boost has been applied.
EPerfSetting BatterySaver::GetNextPerfSetting()
{
    return Get().perfSetting;
}

EPerfSetting BatterySaver::GetCurrentPerfSetting()
{
    return Get().currentPerfSetting;
}

// ---- profiles ----

void BatterySaver::SetBatteryProfile(EBatteryProfile profile)
{
    if (!IsProfile(profile))
    {
        QBLog::LogRed("Error", "BatterySaver.SetBatteryProfile() failed - Unhandled EBatteryProfile.Count");
        return;
    }
    State& s = Get();
    if (profile == s.profile) return;
    s.profile = profile;
    s.pendingFrames = 2;
    Save();
    QBLog::LB(c_Tag, "BatterySaver.SetBatteryProfile()", "profile: ", profile);
}

EBatteryProfile BatterySaver::GetBatteryProfile()
{
    return Get().profile;
}

Engine::Ptr<BatteryProfile> BatterySaver::GetBatteryProfile(EBatteryProfile profile)
{
    if (!IsProfile(profile)) return nullptr;
    return Get().profiles[static_cast<size_t>(profile)];
}

void BatterySaver::Save()
{
    State& s = Get();
    // Before a saver made the file there is nothing to write to; the file takes the current profile as its default.
    if (!s.saveFile) return;
    s.saveFile->SetValue(c_ProfileTag, Engine::Value(static_cast<int32_t>(s.profile)));
    s.saveFile->WriteSave();
}

void BatterySaver::ConfigureInputTime(float seconds)
{
    // Takes effect from the next input; a boost already running keeps its time. With 0 there is no
    // boost: the next step of positive length drops the timer below 0 before anything is applied.
    Get().inputTime = seconds;
}

void BatterySaver::ConfigureBatteryProfile(EBatteryProfile profile, EPerfSetting setting, int verticalSync,
                                           int framerateCap, bool noCamera)
{
    const Engine::Ptr<BatteryProfile> cells = GetBatteryProfile(profile);
    // Before the first saver's first frame the pointer is null and the values are dropped, so a
    // caller has to configure after that.
    if (!EngineExtensions::IsValid(cells, "BatterySaver.ConfigureBatteryProfile.profile")) return;
    cells->SetSetting(setting, verticalSync, framerateCap, noCamera);
}

// ---- state ----

const Engine::Ptr<SaveFile>& BatterySaver::GetSaveFile()
{
    return Get().saveFile;
}

bool BatterySaver::CamerasActive()
{
    return Get().camerasActive;
}

void BatterySaver::ResetForTests()
{
    Get() = State{};
}

} // namespace QBTools
