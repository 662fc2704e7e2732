// One headless frame of a generated map scene: the scene manager and the map camera with a flight running, 300 sprite
// renderers with box colliders on the tap-target layer, two camera walls, and a tap every 10th frame. Its peer is the
// same scene without the game's components, in the same run, so the difference is what the scene manager, the camera
// and its input components cost per frame. Goal: under 0.2 ms of CPU per frame for the map. A third run gives the
// targets their game components (a tap target and a character each), so the taps go through the hit pipeline.

#include "bench/AllocationCounter.h"
#include "bench/GameSession.h"
#include "engine/EngineTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Prefs.h"
#include "framework/FrameworkTypes.h"
#include "framework/core/Singleton.h"
#include "framework/data/localization/UIWrapper.h"
#include "framework/input/Uninput.h"
#include "game/GameTypes.h"
#include "game/app/Const.h"
#include "game/gameplay/BaseSceneManager.h"
#include "game/gameplay/CameraBound.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/HitableObject.h"
#include "game/gameplay/InteractiveObjective.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <memory>

namespace
{

using Engine::Vector2;
using Engine::Vector3;
using VUDaza::CameraController;

constexpr int c_TapTargets = 300;
constexpr int c_TapTargetLayer = 10;
constexpr int c_CameraWallLayer = 12;

struct MapScene
{
    std::unique_ptr<Engine::Player> player;
    Engine::HeadlessBackend* backend = nullptr;
    Engine::Ptr<QBTools::Uninput> input;
    bool withGame;
    bool realTargets;
    int frame = 0;
    bool flyOut = true;

    MapScene(bool game, bool targets) : withGame(game), realTargets(targets)
    {
        QuorvaneBench::RegisterTypesOnce();
        Engine::Application::SetContentPath(QUORVANE_CONTENT_DIR);
        Engine::Prefs::SetInMemory(true);
        Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
        player = std::make_unique<Engine::Player>(std::make_unique<Engine::HeadlessBackend>());
        backend = &static_cast<Engine::HeadlessBackend&>(player->GetBackend());
        using QBTools::UI::UIWrapper;
        UIWrapper::SetCurrentEventSystemIsNull(UIWrapper::CurrentEventSystemIsNullDlg([] { return false; }));
        UIWrapper::SetIsPointerOverUiWithParam(UIWrapper::IsPointerOverUiWithParamDlg([](int) { return false; }));
        input = QBTools::Singleton<QBTools::Uninput>::Instance();
        VUDaza::BaseSceneManager::SetMap(VUDaza::Const::EMap::Calanques);
        Build();
        for (int i = 0; i < 3; ++i)
            Frame();
    }

    ~MapScene()
    {
        player->Shutdown();
        CameraController::ResetForTests();
        VUDaza::GameManager::ResetForTests();
        VUDaza::HitableObject::ResetForTests();
        VUDaza::InteractiveBaseObjective::ResetForTests();
        VUDaza::InteractiveObjective::ResetForTests();
        QBTools::Uninput::ResetForTests();
        QBTools::UI::UIWrapper::ResetForTests();
    }

    void Build()
    {
        // The scene manager comes first, as in every map scene.
        if (withGame) Engine::SceneObject::Create("GameManager")->AddComponent<VUDaza::GameManager>();
        const auto camera = Engine::SceneObject::Create("Main Camera");
        camera->GetNode().SetPosition(Vector3(0, 0, -10));
        camera->AddComponent<Engine::Camera>()->SetOrthographic(true);
        if (withGame) camera->AddComponent<CameraController>();
        for (const Vector3 corner : {Vector3(-60, -30, 0), Vector3(60, 30, 0)})
        {
            const auto marker = Engine::SceneObject::Create("Bound");
            marker->GetNode().SetPosition(corner);
            marker->AddComponent<VUDaza::CameraBound>();
        }
        // The walls the camera sphere meets, on the maps whose row asks for it.
        const auto walls = Engine::SceneObject::Create("CameraWalls");
        for (const Vector3 at : {Vector3(-62, 0, -10), Vector3(62, 0, -10)})
        {
            const auto wall = Engine::SceneObject::Create("Wall", &walls->GetNode());
            wall->SetLayer(c_CameraWallLayer);
            wall->GetNode().SetPosition(at);
            wall->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(4, 60, 4));
        }
        for (int i = 0; i < c_TapTargets; ++i)
        {
            const auto target = Engine::SceneObject::Create("Target");
            target->SetLayer(c_TapTargetLayer);
            target->GetNode().SetPosition(
                Vector3(static_cast<float>(i % 20) * 6.0f - 57.0f, static_cast<float>(i / 20) * 4.0f - 28.0f, 0));
            target->AddComponent<Engine::SpriteRenderer>();
            target->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(2, 2, 0.5f));
            if (!realTargets) continue;
            target->AddComponent<VUDaza::HitableObject>()->m_OnHitAnimation = VUDaza::Const::EAnimation::None;
            target->AddComponent<VUDaza::InteractiveObjective>()->m_SoundToPlay = VUDaza::Const::EObjectiveSound::Count;
        }
    }

    // One frame: a flight that never stops for long, and a tap (down, then up the next frame) every 10th frame.
    void Frame()
    {
        if (withGame && !CameraController::IsMoving())
        {
            CameraController::MoveTo(flyOut ? Vector3(30, 15, 0) : Vector3(-30, -15, 0), flyOut ? 0.2f : 0.8f, nullptr,
                                     3.0f, true);
            flyOut = !flyOut;
        }
        const Vector2 tapAt(900, 500);
        if (frame % 10 == 0) backend->TouchDown(0, tapAt);
        if (frame % 10 == 1) backend->TouchUp(0, tapAt);
        ++frame;
        player->RunFrame(1.0f / 60);
        // The root's manager pass; a no-op where the camera or the scene manager ran it already this frame.
        input->FrameUpdate();
    }
};

void RunMapFrames(benchmark::State& state, bool withGame, bool realTargets = false)
{
    MapScene scene(withGame, realTargets);
    if (withGame && !CameraController::IsMoving()) state.SkipWithError("no flight");
    const int64_t before = QuorvaneBench::AllocationCount();
    for (auto _ : state)
        scene.Frame();
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(QuorvaneBench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}

void MapFrameWithGameComponents(benchmark::State& state)
{
    RunMapFrames(state, true);
}
BENCHMARK(MapFrameWithGameComponents);

void MapFrameWithTapTargetsAndCharacters(benchmark::State& state)
{
    RunMapFrames(state, true, true);
}
BENCHMARK(MapFrameWithTapTargetsAndCharacters);

// One tap's work on the 300 targets with the camera still: the ray from the map camera through a target's pixel, the
// target above the hit collider, and its hit pipeline with both passes and the objective listeners (the scene
// manager's among them). The hit is a restore hit, which runs both passes at once and plays no effect or sound: those
// are a template clone and a mixer voice, measured elsewhere. Its peer is the bare ray cast over the same colliders.
struct TapScene : MapScene
{
    Engine::Ray ray;
    TapScene() : MapScene(true, true)
    {
        CameraController::StopMove();
        const auto camera = CameraController::Camera();
        camera->GetNode().SetPosition(Vector3(3, 0, -10));
        ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(Vector3(3, 0, 0)));
    }
};
constexpr int c_InteractiveMask = 1 << c_TapTargetLayer;

void TapOnTargetsWithHitPipeline(benchmark::State& state)
{
    TapScene scene;
    Engine::RayHit hit;
    if (!Engine::Physics::Raycast(scene.ray, hit, std::numeric_limits<float>::max(), c_InteractiveMask))
        state.SkipWithError("the ray meets no target");
    for (auto _ : state)
    {
        Engine::Physics::Raycast(scene.ray, hit, std::numeric_limits<float>::max(), c_InteractiveMask);
        const auto start = hit.collider->GetSceneObject();
        start->GetComponentInParent<VUDaza::HitableObject>()->OnHit(start, true);
    }
}
BENCHMARK(TapOnTargetsWithHitPipeline);

void TapOnTargetsBareRaycast(benchmark::State& state)
{
    TapScene scene;
    Engine::RayHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Engine::Physics::Raycast(scene.ray, hit, std::numeric_limits<float>::max(), c_InteractiveMask));
}
BENCHMARK(TapOnTargetsBareRaycast);

void MapFrameWithoutGameComponents(benchmark::State& state)
{
    RunMapFrames(state, false);
}
BENCHMARK(MapFrameWithoutGameComponents);

} // namespace
