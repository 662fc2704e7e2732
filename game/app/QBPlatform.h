#pragma once
// QBPlatform: the launch behaviour of the launch scene. It keeps a single instance that survives every later scene
// load, publishes its developer flags as static properties and starts the developer-mode watcher. Its variants
// (QBPlatform_Android, QBPlatform_Standalone) then load the asset package Common as persistent and, once it is in,
// the scene m_SceneToLoad in place of the launch scene.
//
// It also serves the whole-file read that the package loaders use, which a platform may take over with a hook.
// Main thread only.

#include "engine/base/Array.h"
#include "engine/base/Delegate.h"
#include "framework/assets/EBundle.h"
#include "framework/core/QBBehaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace VUDaza
{

class QBPlatform : public QBTools::QBBehaviour
{
public:
    using LoadFileDlg = Engine::Delegate<bool(std::string_view path, Engine::ByteArray& data)>;
    using VoiceBundleCallback = Engine::Delegate<void(bool loaded)>;

    // ---- authored on the launch object ----
    // The scene loaded once the package Common is in.
    std::string m_SceneToLoad = "CoreSystems";
    bool m_DevMode = false;
    bool m_PlayMusics = true;
    bool m_LogInputs = false;
    // Switches the load-time profiler on before the package load.
    bool m_ProfileLoadingTime = false;

    // ---- process-wide ----
    // The launch behaviour of the run; none before one is created.
    static Engine::Ptr<QBPlatform>& s_Instance();
    // Takes the whole-file read over when set; nothing in the game sets it.
    static LoadFileDlg& s_LoadFile();
    // The launch object's flags, copied at its creation (DevMode starts true, the others as their fields).
    static bool DevMode();
    static void SetDevMode(bool devMode);
    // While false the music player of the second audio engine starts no music.
    static bool PlayMusics();
    static void SetPlayMusics(bool playMusics);
    static bool LogInputs();
    static void SetLogInputs(bool logInputs);
    static bool& s_LockSave();
    // The package of the voices; Count: none.
    static QBTools::EBundle& VoicesBundle();
    static std::vector<VoiceBundleCallback>& WaitingVoiceBundleCallbacks();

    // The hook's answer when it is set, else IO::LoadFile of the path and whether it gave at least one byte.
    // Never throws: a missing or unreadable file, or a hook that throws, answers false (logged) with no data.
    static bool LoadFile(std::string_view path, Engine::ByteArray& data);

    // A second launch behaviour logs "QBPlatform.Awake() - Multiple instances?" and destroys its object. The first
    // registers, is kept across scene loads, copies its flags and creates the developer-mode singleton.
    void OnCreate() override;

    // Loads the package Common (persistent; with the profiler first when m_ProfileLoadingTime), then the scene
    // m_SceneToLoad in single mode once the package loaded; a failed package load leaves the launch scene.
    // Only the registered launch behaviour loads: a destroyed duplicate would replace the running scene.
    void LoadCommonBundleAndLoadScene();

    static void ResetForTests();
};

} // namespace VUDaza
