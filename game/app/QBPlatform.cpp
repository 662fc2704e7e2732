#include "game/app/QBPlatform.h"

#include "engine/base/Exception.h"
#include "engine/runtime/Console.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneManager.h"
#include "framework/assets/AssetLoader.h"
#include "framework/assets/AssetLoaderHooks.h"
#include "framework/core/CheatActivator.h"
#include "framework/core/QBLog.h"
#include "framework/data/files/IO.h"
#include "game/app/TimeProfiler.h"

namespace VUDaza
{

namespace
{

struct Flags
{
    bool devMode = true;
    bool playMusics = true;
    bool logInputs = false;
    bool lockSave = false;
    QBTools::EBundle voicesBundle = QBTools::EBundle::Count;
    std::vector<QBPlatform::VoiceBundleCallback> waitingVoiceBundleCallbacks;
};

Flags& StaticFlags()
{
    static Flags flags;
    return flags;
}

} // namespace

Engine::Ptr<QBPlatform>& QBPlatform::s_Instance()
{
    static Engine::Ptr<QBPlatform> instance;
    return instance;
}

QBPlatform::LoadFileDlg& QBPlatform::s_LoadFile()
{
    static LoadFileDlg hook;
    // The package loaders read package files through LoadFile: once anyone can set this hook, they must go through
    // it. Until then LoadFile answers exactly as the loaders' default read does.
    static const bool installed = []
    {
        QBTools::AssetLoaderHooks::LoadFile() = &QBPlatform::LoadFile;
        return true;
    }();
    (void)installed;
    return hook;
}

bool QBPlatform::DevMode()
{
    return StaticFlags().devMode;
}
void QBPlatform::SetDevMode(bool devMode)
{
    StaticFlags().devMode = devMode;
}
bool QBPlatform::PlayMusics()
{
    return StaticFlags().playMusics;
}
void QBPlatform::SetPlayMusics(bool playMusics)
{
    StaticFlags().playMusics = playMusics;
}
bool QBPlatform::LogInputs()
{
    return StaticFlags().logInputs;
}
void QBPlatform::SetLogInputs(bool logInputs)
{
    StaticFlags().logInputs = logInputs;
}
bool& QBPlatform::s_LockSave()
{
    return StaticFlags().lockSave;
}
QBTools::EBundle& QBPlatform::VoicesBundle()
{
    return StaticFlags().voicesBundle;
}
std::vector<QBPlatform::VoiceBundleCallback>& QBPlatform::WaitingVoiceBundleCallbacks()
{
    return StaticFlags().waitingVoiceBundleCallbacks;
}

bool QBPlatform::LoadFile(std::string_view path, Engine::ByteArray& data)
{
    // The package loaders call this in the middle of a load: an exception here would leave the package loading.
    try
    {
        if (const LoadFileDlg& hook = s_LoadFile()) return hook(path, data);
        return QBTools::IO::LoadFile(path, data) && data.Length() > 0;
    }
    catch (const std::exception& e)
    {
        QBTools::QBLog::LogRed("Error", "QBPlatform.LoadFile('" + std::string(path) + "') failed - " +
                                            Engine::ExceptionMessage(e));
        data = nullptr;
        return false;
    }
}

void QBPlatform::OnCreate()
{
    // Counted like any behaviour, duplicate or not, so that the teardown's uncount balances.
    QBBehaviour::OnCreate();
    if (const Engine::Ptr<QBPlatform>& instance = s_Instance(); instance && instance.Get() != this)
    {
        Engine::Console::LogError("QBPlatform.Awake() - Multiple instances?");
        Engine::Destroy(GetSceneObject());
        return;
    }
    s_Instance() = Engine::Ptr<QBPlatform>::FromThis(this);
    Engine::DontDestroyOnLoad(GetSceneObject());

    SetDevMode(m_DevMode);
    SetPlayMusics(m_PlayMusics);
    SetLogInputs(m_LogInputs);

    // The developer-mode watcher follows the touches from here on.
    QBTools::Singleton<QBTools::CheatActivator>::Instance();
}

void QBPlatform::LoadCommonBundleAndLoadScene()
{
    // A destroyed duplicate: its load would replace the running scene under the live states.
    if (s_Instance().Get() != this) return;
    if (m_ProfileLoadingTime) TimeProfiler::ActivateTimeProfiler();
    QBTools::AssetLoader::LoadAssetPackageAsync(
        Engine::Value(QBTools::EBundle::Common),
        [scene = m_SceneToLoad](bool loaded)
        {
            if (loaded) Engine::SceneManager::LoadScene(scene, Engine::LoadSceneMode::Single);
        },
        true);
}

void QBPlatform::ResetForTests()
{
    s_Instance() = nullptr;
    s_LoadFile() = nullptr;
    StaticFlags() = Flags{};
}

} // namespace VUDaza
