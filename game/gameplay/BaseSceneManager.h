#pragma once
// BaseSceneManager: the scene manager of a map scene (the map menu or a playable map), the first object of every such
// scene. It names the active scene for the rest of the game (SceneName, Map), drives the input manager's frame step
// after its own component container, and reloads the scene after a tuning-data pull when the settings sheet asks for
// it. It lives as long as its scene.
//
// BaseSceneManagerT<T> adds the static Instance of the scene manager of type T in the current scene (the design's
// BaseSceneManager<T>): GameManager::Instance(), MenuManager::Instance().

#include "engine/base/Event.h"
#include "framework/core/QBBehaviour.h"
#include "game/app/Const.h"

#include <string>

namespace VUDaza
{

class BaseSceneManager : public QBTools::QBBehaviour
{
public:
    // Nothing in the game sets or reads it.
    static bool Standalone();
    static void SetStandalone(bool standalone);
    // The name of the active scene from the last scene manager's creation on; per-map save entries and found
    // objectives are keyed by it. Empty before any scene manager.
    static const std::string& SceneName();
    static void SetSceneName(std::string name);
    // The map of the active scene; MapMenu until a scene manager has set it. The play timer and the level-design
    // rules take it as the current map.
    static Const::EMap Map();
    // Normally set by a scene manager when it is created; tools and tests may set it directly.
    static void SetMap(Const::EMap map);

    // Raised by SendOnLevelCreatedEvent and by Pause; they outlive the scenes. OnPause loses every listener whenever
    // a scene manager is created.
    static Engine::Event<>& OnLevelCreated();
    static Engine::Event<bool>& OnPause();
    // The last value given to Pause.
    static bool IsPaused();
    static void Pause(bool paused);
    // Raises OnLevelCreated when it has listeners.
    static void SendOnLevelCreatedEvent();

    // Ends the scene-load timing, empties OnPause, listens to sheet pulls, then takes SceneName and Map from the active
    // scene (Map only when the name is an EMap member name, exact case).
    void OnCreate() override;
    // CreateLevel.
    void OnFirstFrame() override;
    // The component container, the input manager's frame step (at most once per frame whoever calls it first), then
    // UpdateCheatCodes while the developer gates allow (Main::CanCheatGame).
    void OnFrame() override;
    // The container's shutdown, and the pull listener removed.
    void OnTeardown() override;

    // The sheet-pull listener: reloads the scene named SceneName (asynchronously, single mode) when the settings row's
    // ReloadSceneOnPullData is set.
    void ReloadScene();

    static void ResetForTests();

protected:
    // The level's own set-up at the first frame. Base: nothing.
    virtual void CreateLevel() {}
    // The developer keys of the frame. Base: nothing.
    virtual void UpdateCheatCodes() {}

private:
    void FetchMap();
};

template <class T>
class BaseSceneManagerT : public BaseSceneManager
{
public:
    // The scene manager of type T of the current scene; none between scenes.
    static Engine::Ptr<T> Instance() { return s_Instance(); }

    void OnCreate() override
    {
        s_Instance() = Engine::Ptr<T>::FromThis(static_cast<T*>(this));
        BaseSceneManager::OnCreate();
    }
    void OnTeardown() override
    {
        BaseSceneManager::OnTeardown();
        if (s_Instance().Get() == this) s_Instance() = nullptr;
    }

    static void ResetForTests() { s_Instance() = nullptr; }

private:
    static Engine::Ptr<T>& s_Instance()
    {
        static Engine::Ptr<T> instance;
        return instance;
    }
};

} // namespace VUDaza
