/*
 * Runs a map scene from creation to teardown: creation publishes the scene's name and map in
 * process-wide statics, the first frame builds the level, and later frames step the input and then
 * the cheat codes. The statics outlive the manager, so other code can read the current map without
 * holding one. A pull callback bound to the manager is registered at creation and removed at
 * teardown; in between, a pull may reload the scene.
 */
#include "game/gameplay/BaseSceneManager.h"

#include "engine/scene/SceneManager.h"
#include "framework/data/sheets/TBL.h"
#include "framework/input/Uninput.h"
#include "game/app/ETimeProfile.h"
#include "game/app/Main.h"
#include "game/app/TimeProfiler.h"
#include "game/data/SettingsTBL.h"

namespace VUDaza
{

namespace
{
struct SceneStatics
{
    bool standalone = false;
    std::string sceneName;
    Const::EMap map = Const::EMap::MapMenu;
    Engine::Event<> onLevelCreated;
    Engine::Event<bool> onPause;
    bool isPaused = false;
};

SceneStatics& Statics()
{
    static SceneStatics statics;
    return statics;
}

QBTools::TBL::PullSuccessDlg PullCallback(BaseSceneManager* manager)
{
    // Registering and unregistering both build the callback here, so that the two name the same
    // object and method.
    return QBTools::TBL::PullSuccessDlg::Bind(manager, &BaseSceneManager::ReloadScene);
}
} // namespace

bool BaseSceneManager::Standalone()
{
    return Statics().standalone;
}
void BaseSceneManager::SetStandalone(bool standalone)
{
    Statics().standalone = standalone;
}
const std::string& BaseSceneManager::SceneName()
{
    return Statics().sceneName;
}
void BaseSceneManager::SetSceneName(std::string name)
{
    Statics().sceneName = std::move(name);
}
Const::EMap BaseSceneManager::Map()
{
    return Statics().map;
}
void BaseSceneManager::SetMap(Const::EMap map)
{
    Statics().map = map;
}
Engine::Event<>& BaseSceneManager::OnLevelCreated()
{
    return Statics().onLevelCreated;
}
Engine::Event<bool>& BaseSceneManager::OnPause()
{
    return Statics().onPause;
}
bool BaseSceneManager::IsPaused()
{
    return Statics().isPaused;
}

void BaseSceneManager::Pause(bool paused)
{
    // Set before the event so that a listener calling IsPaused already sees the new value.
    Statics().isPaused = paused;
    OnPause().Invoke(paused);
}

void BaseSceneManager::SendOnLevelCreatedEvent()
{
    if (!OnLevelCreated().IsEmpty()) OnLevelCreated().Invoke();
}

void BaseSceneManager::OnCreate()
{
    TimeProfiler::MarkTime(Engine::Value(ETimeProfile::Scene), true);
    QBBehaviour::OnCreate();
    OnPause().Clear();
    QBTools::TBL::RegisterOnPullSuccess(PullCallback(this), false);
    FetchMap();
}

void BaseSceneManager::FetchMap()
{
    const Engine::Ptr<Engine::Scene> scene = Engine::SceneManager::GetActiveScene();
    // Without an active scene the previous name and map stay.
    if (!scene) return;
    SceneStatics& s = Statics();
    // The name is taken whatever it is, while the map below keeps its previous value when no
    // member matches.
    s.sceneName = scene->Name();
    // A member name only: the runtime's parse would also take numbers and ','-joined names.
    if (const Engine::EnumMember* member = Engine::EnumInfoOf<Const::EMap>().FindByName(s.sceneName, false))
        s.map = static_cast<Const::EMap>(member->value);
}

void BaseSceneManager::OnFirstFrame()
{
    QBBehaviour::OnFirstFrame();
    CreateLevel();
}

void BaseSceneManager::OnFrame()
{
    QBBehaviour::OnFrame();
    if (const Engine::Ptr<QBTools::Uninput> input = QBTools::Uninput::Instance()) input->FrameUpdate();
    if (Main::CanCheatGame()) UpdateCheatCodes();
}

void BaseSceneManager::OnTeardown()
{
    QBBehaviour::OnTeardown();
    // Left registered, the callback could let a later pull reach a manager whose scene has gone.
    QBTools::TBL::UnregisterOnPullSuccess(PullCallback(this));
}

void BaseSceneManager::ReloadScene()
{
    const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
    // No settings row counts as no reload.
    if (!settings || !settings->ReloadSceneOnPullData) return;
    Engine::SceneManager::LoadSceneAsync(SceneName(), Engine::LoadSceneMode::Single);
}

void BaseSceneManager::ResetForTests()
{
    Statics() = SceneStatics{};
}

} // namespace VUDaza
