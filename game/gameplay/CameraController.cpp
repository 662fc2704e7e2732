// CameraController: the static state, creation and teardown, the view rules, the input callbacks and the flights.

#include "game/gameplay/CameraController.h"

#include "engine/base/Mathf.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/Finder.h"
#include "framework/data/sheets/TBL.h"
#include "framework/input/Uninput.h"
#include "framework/util/EngineExtensions.h"
#include "framework/util/Matht.h"
#include "game/app/AdaptativePerfComp.h"
#include "game/app/Main.h"
#include "game/data/CameraTBL.h"
#include "game/data/LevelDesignTBL.h"
#include "game/gameplay/BaseSceneManager.h"
#include "game/gameplay/CameraBound.h"
#include "game/gameplay/CameraCollider.h"
#include "game/gameplay/CameraPanComp.h"
#include "game/gameplay/CameraPinchComp.h"

#include <cmath>

namespace VUDaza
{

namespace
{
// Keeps an orthographic camera's view inside a box computed from the scene, and moves that camera
// on pans, pinches and eased flights. Each of these inputs changes a wanted position or a size and
// then goes through LimitCameraPosition, which corrects both and places the camera. The box must
// be known before the zoom limits, and the limits before the position clamp; OnFirstFrame keeps
// this order. One static record holds the current controller, its camera and the flight flags for
// static callers, while m_Flying carries the flight state inside the controller.
struct CameraStatics
{
    Engine::Ptr<CameraController> instance;
    Engine::Ptr<Engine::Camera> camera;
    bool isMoving = false;
    bool moveIsStoppable = false;
    Engine::Vector2 currentPosition;
    float radius = 0;
};

// Built on the first call and returned by reference, so it does not depend on the start-up order
// of other statics, and writes through the result change the shared record.
CameraStatics& Statics()
{
    static CameraStatics statics;
    return statics;
}

float Aspect()
{
    // The casts come before the division: 1920 x 1080 gives about 1.78, where an integer division
    // would give 1.
    return static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
}

bool IsFinite(const Engine::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every component of type T on an active object of the loaded scenes, disabled ones included (markers disable
// themselves).
template <class T>
std::vector<Engine::Ptr<T>> FindInLoadedScenes()
{
    std::vector<Engine::Ptr<T>> found;
    for (int i = 0; i < Engine::SceneManager::SceneCount(); ++i)
        for (const Engine::Ptr<Engine::SceneObject>& root : Engine::SceneManager::GetSceneAt(i)->Roots())
            for (Engine::Ptr<T>& component : root->GetComponentsInChildren<T>())
                found.push_back(std::move(component));
    return found;
}

// OnCreate and OnTeardown both build the delegate here, so the removal names the same target and
// method as the registration.
const QBTools::TBL::PullSuccessDlg PullCallback(CameraController* controller)
{
    return QBTools::TBL::PullSuccessDlg::Bind(controller, &CameraController::OnUpdatedCamera);
}

Engine::Delegate<void(int, int, int, int)> ResolutionCallback(CameraController* controller)
{
    return Engine::Delegate<void(int, int, int, int)>::Bind(controller,
                                                            &CameraController::OnScreenResolutionChangedDetailed);
}
} // namespace

// ---- the static state ----

Engine::Ptr<CameraController> CameraController::Instance()
{
    return Statics().instance;
}
Engine::Ptr<Engine::Camera> CameraController::Camera()
{
    return Statics().camera;
}
bool CameraController::IsMoving()
{
    return Statics().isMoving;
}
bool CameraController::MoveIsStoppable()
{
    return Statics().moveIsStoppable;
}
Engine::Vector2 CameraController::CurrentPosition()
{
    return Statics().currentPosition;
}
float CameraController::Radius()
{
    return Statics().radius;
}

void CameraController::ResetForTests()
{
    // Replaces the whole record, including the position and radius that OnTeardown leaves alone. A
    // live controller's own fields, such as m_Flying, are not touched.
    Statics() = CameraStatics{};
}

// ---- creation and teardown ----

void CameraController::OnCreate()
{
    QBBehaviour::OnCreate();
    CameraStatics& s = Statics();
    // The newest controller takes over without asking. OnTeardown compares the instance with
    // itself, so an older controller that goes later does not wipe the state of its successor.
    s.instance = Engine::Ptr<CameraController>::FromThis(this);
    // A scene left during a flight must not leave the next one believing a flight runs (the tap detector would drop
    // every tap).
    s.isMoving = false;
    s.moveIsStoppable = false;
    QBTools::TBL::RegisterOnPullSuccess(PullCallback(this), false);
    FetchCamera();
    CreateMoveToTimer();
}

void CameraController::FetchCamera()
{
    Engine::Ptr<Engine::Camera> camera = GetComponent<Engine::Camera>();
    // Stored before the validity test, so a controller without a camera component also replaces
    // the previous camera with none. The input components then stay null, which EnableInputComps
    // allows for.
    Statics().camera = camera;
    if (!QBTools::EngineExtensions::IsValid(camera, "Camera")) return;
    const Engine::Ptr<QBTools::QBObject> container = ComponentContainer();
    m_PinchComp = container->AddQBComponent<CameraPinchComp>();
    m_PinchComp->OnPinch.Add(Engine::Delegate<void(float)>::Bind(this, &CameraController::OnPinch));
    m_PanComp = container->AddQBComponent<CameraPanComp>();
    m_PanComp->OnPan.Add(Engine::Delegate<void(Engine::Vector2)>::Bind(this, &CameraController::OnPan));
    // This is where the camera's z enters the wanted position; OnFirstFrame overwrites x and y and
    // keeps this depth.
    m_CameraPosition = camera->GetNode().Position();
}

void CameraController::CreateMoveToTimer()
{
    m_MoveToTimer = ComponentContainer()->AddQBComponent<QBTools::QBTimer>();
    // Ends caused by a reset or a shutdown are kept apart from the end of a flight, so that
    // OnMoveToEnd and its post-move action are not triggered by them.
    m_MoveToTimer->SetCallOnEndAtReset(false);
    m_MoveToTimer->SetCallOnEndAtShutdown(false);
    m_MoveToTimer->SetValue.Add(Engine::Delegate<void(float)>::Bind(this, &CameraController::SetMoveToValue));
    m_MoveToTimer->OnEnd.Add(Engine::Delegate<void()>::Bind(this, &CameraController::OnMoveToEnd));
}

void CameraController::OnTeardown()
{
    QBBehaviour::OnTeardown();
    // Whatever the statics hold by now, this controller's listeners go with it.
    QBTools::TBL::UnregisterOnPullSuccess(PullCallback(this));
    // The listener is added in OnFirstFrame, so a controller torn down before its first frame has
    // nothing to remove here.
    if (m_ListensToResolution)
    {
        QBTools::Uninput::OnScreenResolutionChangedDetailed().Remove(ResolutionCallback(this));
        m_ListensToResolution = false;
    }
    CameraStatics& s = Statics();
    if (s.instance.Get() == this)
    {
        s.instance = nullptr;
        s.camera = nullptr;
        s.isMoving = false;
        s.moveIsStoppable = false;
    }
    m_PinchComp = nullptr;
    m_PanComp = nullptr;
    m_MoveToTimer = nullptr;
    m_Flying = false;
    // The actions are dropped here without being run, which also releases whatever they refer to.
    m_PostMoveAction = nullptr;
    m_StopMoveAction = nullptr;
}

void CameraController::OnFirstFrame()
{
    QBBehaviour::OnFirstFrame();
    const Engine::Vector3 start = LevelDesignTBL::GetStartPosition();
    Statics().currentPosition = Engine::Vector2(start.x, start.y);
    m_CameraPosition.x = start.x;
    m_CameraPosition.y = start.y;
    ComputeSceneBounds();
    m_DefaultOrthoSize = LevelDesignTBL::GetOrthoSizeBounds();
    // Sets the limits while keeping the present zoom fraction. The next call finds the same limits
    // and applies the map's start fraction; if that one is negative, the zoom placed here stands.
    ComputeZoomLimits(-1.0f, true);
    ComputeZoomLimits(LevelDesignTBL::GetOrthoSizeMu(), false);
    // With false, a start fraction above 1 survives: 1.5 between the limits 5 and 25 gives a size
    // of 35, which stays until a later call with true lowers it to 25.
    LimitCameraPosition(false);
    // Comes after the clamp, so the sphere starts where the camera really stands and not at the
    // raw start position.
    CreateCameraConstrainer();
    QBTools::Uninput::OnScreenResolutionChangedDetailed().Add(ResolutionCallback(this));
    m_ListensToResolution = true;
}

void CameraController::CreateCameraConstrainer()
{
    // On maps that do not ask for walls m_CameraCollider stays null, and LimitCameraPosition then
    // applies the box alone.
    if (!LevelDesignTBL::UseColliderConstrain(BaseSceneManager::Map())) return;
    Engine::Ptr<Engine::SceneObject> walls = QBTools::Finder::FindInScene("CameraWalls");
    if (!walls)
        Engine::Console::LogWarning(
            "CameraController: no \"CameraWalls\" object, the camera sphere goes to the scene root",
            Engine::Ptr<Engine::Object>::FromThis(this));
    const Engine::Ptr<Engine::SceneObject> object =
        Engine::SceneObject::Create("CameraCollider", walls ? &walls->GetNode() : nullptr);
    // The object is placed before the component is added and its physics set up, so the sphere
    // does not begin at the parent's origin.
    object->GetNode().SetPosition(GetNode().Position());
    m_CameraCollider = object->AddComponent<CameraCollider>();
    m_CameraCollider->SetupPhysic();
}

void CameraController::OnFrame()
{
    // Whoever calls it first in a frame builds the touch table for every reader.
    if (const Engine::Ptr<QBTools::Uninput> input = QBTools::Uninput::Instance()) input->FrameUpdate();
    QBBehaviour::OnFrame();
    // The toggle moves nothing by itself. A camera outside the box stays there after the limits
    // are switched back on, until the next pan, pinch, flight step or resolution change.
    if (Main::CanCheatGame() && Engine::Input::GetKeyDown(Engine::KeyCode::L)) m_LimitCamera = !m_LimitCamera;
}

// ---- the view rules ----

void CameraController::ComputeSceneBounds()
{
    // The fresh box is a point at the origin that Encapsulate can only enlarge: markers at (10, 4)
    // and (30, 8) give 0 to 30 in x and 0 to 8 in y, not 10 to 30 and 4 to 8.
    m_SceneBounds = Engine::Bounds();
    const std::vector<Engine::Ptr<CameraBound>> bounds = FindInLoadedScenes<CameraBound>();
    for (const Engine::Ptr<CameraBound>& bound : bounds)
        m_SceneBounds.Encapsulate(bound->GetNode().Position());
    if (bounds.size() >= 2) return;
    Engine::Console::LogWarning("There is not enought existing CameraBound in this scene, falling back on renderers to "
                                "compute the Camera limits");
    // Starts again from the origin, so the position of a lone marker, already taken in above, does
    // not count in the fallback.
    m_SceneBounds = Engine::Bounds();
    // Their positions only: a renderer's extent does not count.
    for (const Engine::Ptr<Engine::Renderer>& renderer : FindInLoadedScenes<Engine::Renderer>())
        m_SceneBounds.Encapsulate(renderer->GetNode().Position());
}

float CameraController::CurrentMu() const
{
    const Engine::Ptr<Engine::Camera>& camera = Statics().camera;
    if (!camera) return 0.0f;
    // The reverse of the size formula in ComputeZoomLimits: between the limits 5 and 25, a size of
    // 10 is the fraction 0.25.
    return QBTools::Matht::GetMu(m_OrthoSize.x, m_OrthoSize.y, camera->OrthographicSize(), 1e-8f);
}

void CameraController::SetOrthographicSize(float size)
{
    // Without a camera this does nothing, so ComputeZoomLimits can still renew the limits, for
    // example after a sheet pull.
    if (const Engine::Ptr<Engine::Camera>& camera = Statics().camera) camera->SetOrthographicSize(size);
}

void CameraController::ComputeZoomLimits(float mu, bool canClampMu01)
{
    // Must be read before m_OrthoSize changes below. A camera halfway between the old limits then
    // ends up halfway between the new ones, instead of keeping a size that may no longer fit.
    if (mu < 0.0f) mu = CurrentMu();
    const Engine::Vector3 size = m_SceneBounds.Size();
    const float aspect = Aspect();
    // An orthographic size is half the view's height, hence the 0.5. A box of 80 x 30 at aspect 2
    // gives min(40, 30) x 0.5 = 15, the largest view that fits both ways.
    const float fit = Engine::Mathf::Min(size.x / aspect, size.y) * 0.5f;
    const float top = Engine::Mathf::Min(fit, m_DefaultOrthoSize.y);
    const float bottom = Engine::Mathf::Min(top, m_DefaultOrthoSize.x);
    // Landscape screens divide both limits by the aspect, portrait ones leave them as they are. In
    // the example above, default sizes of 5 and 25 become 5 and 15, then 2.5 and 7.5 at aspect 2.
    const float d = Engine::Mathf::Max(aspect, 1.0f);
    // A degenerate box (or default sizes of 0) would give a zero size, and with it infinite viewport conversions.
    m_OrthoSize =
        Engine::Vector2(Engine::Mathf::Max(bottom / d, c_MinOrthoSize), Engine::Mathf::Max(top / d, c_MinOrthoSize));
    const Engine::Ptr<CameraTBL> tuning = CameraTBL::Instance();
    const float minGap = tuning ? tuning->OrthoSizeMinGap : 0.0f;
    // A range narrower than the sheet's gap collapses to its middle, which fixes the zoom: limits
    // 4 and 5 with a gap of 2 both become 4.5. Without a sheet the gap is 0 and the range is left
    // alone.
    if (m_OrthoSize.y - m_OrthoSize.x < minGap)
    {
        const float mean = (m_OrthoSize.x + m_OrthoSize.y) * 0.5f;
        m_OrthoSize = Engine::Vector2(mean, mean);
    }
    // A flight may aim at a fraction outside 0 to 1, so the clamp waits until none exists.
    if (canClampMu01 && !m_Flying) mu = Engine::Mathf::Clamp01(mu);
    SetOrthographicSize(m_OrthoSize.x + mu * (m_OrthoSize.y - m_OrthoSize.x));
}

void CameraController::LimitCameraPosition(bool canClampMu01)
{
    const Engine::Ptr<Engine::Camera>& camera = Statics().camera;
    if (!camera) return;
    // The minimum holds in all cases, even during a flight or with the limits switched off; the
    // maximum below is conditional.
    float size = Engine::Mathf::Max(camera->OrthographicSize(), m_OrthoSize.x);
    if (canClampMu01 && !m_Flying && m_LimitCamera) size = Engine::Mathf::Min(size, m_OrthoSize.y);
    camera->SetOrthographicSize(size);
    // Read back because the camera may have refused the value; the position clamp must use the
    // size really in force.
    size = camera->OrthographicSize();
    if (m_LimitCamera)
    {
        // The view reaches this far from its centre. With size 5 and aspect 2, a box from 0 to 80
        // in x allows centres from 10 to 70. A box from 0 to 16 gives hi 6 and lo 10, so x becomes
        // 10.
        const Engine::Vector3 half(size * Aspect(), size, 0.0f);
        const Engine::Vector3 lo = m_SceneBounds.Min() + half;
        const Engine::Vector3 hi = m_SceneBounds.Max() - half;
        // The minimum is applied last, so it wins when the view is wider than the box.
        for (int axis = 0; axis < 2; ++axis)
            m_CameraPosition[axis] = Engine::Mathf::Max(Engine::Mathf::Min(m_CameraPosition[axis], hi[axis]), lo[axis]);
        // Runs after the box clamp, and its result is not clamped to the box again. Being inside
        // this branch, the walls are also ignored while the limits are off.
        if (m_CameraCollider) m_CameraCollider->UpdatePosition(m_CameraPosition, m_Flying);
    }
    // A wanted position made of non-finite input never reaches the camera.
    if (!IsFinite(m_CameraPosition)) m_CameraPosition = camera->GetNode().Position();
    // The corrected position also stays in m_CameraPosition. Dragging on against an edge therefore
    // builds up no hidden distance, and a drag back moves the camera at once.
    camera->GetNode().SetPosition(m_CameraPosition);
    Statics().currentPosition = Engine::Vector2(m_CameraPosition.x, m_CameraPosition.y);
    RecomputeRadius();
}

void CameraController::RecomputeRadius()
{
    const Engine::Ptr<Engine::Camera>& camera = Statics().camera;
    if (!camera) return;
    const float size = camera->OrthographicSize();
    const float width = Aspect() * size;
    // The centre-to-corner distance by Pythagoras: size 3 at aspect 4:3 has a half width of 4 and
    // a radius of 5.
    Statics().radius = Engine::Mathf::Sqrt(width * width + size * size);
}

bool CameraController::IsInScreen(const Engine::Vector3& position, std::optional<Engine::Vector2> margin)
{
    const Engine::Ptr<Engine::Camera>& camera = Statics().camera;
    if (!camera) return false;
    const Engine::Vector2 m = margin.value_or(Engine::Vector2());
    const Engine::Vector3 v = camera->WorldToViewportPoint(position);
    // The margin is a fraction of the screen, so 0.1 accepts x from -0.1 to 1.1. The depth v.z
    // plays no part.
    return v.x >= -m.x && v.x <= 1.0f + m.x && v.y >= -m.y && v.y <= 1.0f + m.y;
}

// ---- callbacks ----

bool CameraController::InterruptForInput()
{
    if (m_Flying && Statics().moveIsStoppable)
    {
        // A pan or pinch ends the flight as StopMove does: its stop action first (the opening tour ends with it).
        if (const MoveAction stopAction = m_StopMoveAction) stopAction();
        if (m_Flying) EndFlight();
    }
    // Also false when the post-move action of the flight just ended has started another one; the
    // pan or pinch then leaves the new flight alone.
    return !m_Flying;
}

void CameraController::OnPinch(float value)
{
    if (!InterruptForInput()) return;
    const Engine::Ptr<Engine::Camera>& camera = Statics().camera;
    if (!camera) return;
    const Engine::Ptr<CameraTBL> tuning = CameraTBL::Instance();
    const float strength = tuning ? tuning->PinchDistanceStrength : 0.0f;
    const float influence = tuning ? Engine::Mathf::Clamp01(tuning->PinchDistanceInfluence) : 0.0f;
    const float size = camera->OrthographicSize();
    // Influence blends between the plain value (0) and the value scaled by the power (1). At size
    // 20 the factor is 1 whatever the tuning; at size 10 with strength 1 and influence 0.5 it is
    // (0.5 - 1) x 0.5 + 1 = 0.75. Without a sheet the step equals the value.
    const float step = ((Engine::Mathf::Pow(size / 20.0f, strength) - 1.0f) * influence + 1.0f) * value;
    // SetOrthographicSize refuses a non-finite size (an extreme sheet value), keeping the old one.
    camera->SetOrthographicSize(size - step);
    // Brings the size back between the limits and clamps the position again, since zooming out
    // near an edge would otherwise show what lies beyond the box.
    LimitCameraPosition(true);
}

void CameraController::OnPan(Engine::Vector2 direction)
{
    if (!InterruptForInput()) return;
    const Engine::Ptr<Engine::Camera>& camera = Statics().camera;
    if (!camera) return;
    const float scale = camera->OrthographicSize() / c_DefaultOrthoSize.y;
    // Subtracted, because the camera must move against the drag for the map to follow it. At size
    // 10 the scale is 0.4, so a pan of 50, one screen height, moves the camera 20 units, exactly
    // the visible height.
    m_CameraPosition.x -= direction.x * scale;
    m_CameraPosition.y -= direction.y * scale;
    LimitCameraPosition(true);
}

void CameraController::OnUpdatedCamera()
{
    m_DefaultOrthoSize = LevelDesignTBL::GetOrthoSizeBounds();
    ComputeZoomLimits(-1.0f, true);
}

void CameraController::OnScreenResolutionChangedDetailed(int, int, int, int)
{
    // The four arguments are not needed, as Aspect reads the screen itself. The limits go first
    // because the clamp uses the size they produce; the clamp also renews the radius.
    ComputeZoomLimits(-1.0f, true);
    LimitCameraPosition(true);
}

// ---- flights ----

bool CameraController::MoveTo(const Engine::Vector3& position, float mu, MoveAction postMoveAction, float time,
                              bool stoppable, MoveAction stopAction)
{
    const Engine::Ptr<CameraController> controller = Statics().instance;
    if (!controller) return false;
    return controller->MoveCameraToInternal(position, mu, std::move(postMoveAction), time, stoppable,
                                            std::move(stopAction));
}

bool CameraController::MoveCameraToInternal(const Engine::Vector3& position, float mu, MoveAction postMoveAction,
                                            float time, bool stoppable, MoveAction stopAction)
{
    // A paused flight is still a flight: starting another would lose its end.
    if (m_Flying || !m_MoveToTimer || !Statics().camera) return false;
    m_MoveToStartPos = GetNode().Position();
    m_MoveToDestination = Engine::Vector3(position.x, position.y, m_MoveToStartPos.z);
    m_PostMoveAction = std::move(postMoveAction);
    m_StopMoveAction = std::move(stopAction);
    m_MoveToStartMu = CurrentMu();
    m_MoveToDestinationMu = mu < 0.0f ? m_MoveToStartMu : mu;
    // A stoppable flight leaves pan and pinch active, so that their signals can reach
    // InterruptForInput; otherwise both are switched off until OnMoveToEnd.
    EnableInputComps(stoppable);
    if (time < 0.0f)
    {
        const Engine::Ptr<CameraTBL> tuning = CameraTBL::Instance();
        const float minTime = tuning ? tuning->MoveToMinTime : 0.0f;
        // With a minimum of 0.5 s, 40 units take 2 s, while 4 units would take 0.2 s and are
        // raised to 0.5 s.
        time = Engine::Mathf::Max(minTime,
                                  Engine::Vector3::Distance(m_MoveToStartPos, m_MoveToDestination) * c_MoveTimePerUnit);
    }
    CameraStatics& s = Statics();
    s.isMoving = true;
    s.moveIsStoppable = stoppable;
    // Set before the first step, because the size rules look at this flag to let a flight go
    // beyond the maximum.
    m_Flying = true;
    if (time <= 0.0f)
    {
        // Ended here rather than by the timer, which refuses an immediate restart from its own end (a post-move
        // action that flies on at once).
        SetMoveToValue(1.0f);
        OnMoveToEnd();
        return true;
    }
    // A refused start clears the flight state and gives the input back, so the player is not left
    // with a camera that ignores drags.
    if (!m_MoveToTimer->StartTimer(time, QBTools::ETimerStyle::Square, true, QBTools::EDeltaTime::Scaled))
    {
        s.isMoving = false;
        m_Flying = false;
        EnableInputComps(true);
        return false;
    }
    return true;
}

void CameraController::SetMoveToValue(float t)
{
    t = Engine::Mathf::Clamp01(t);
    // Smoothstep: the speed is zero at both ends. A quarter of the time covers about 0.16 of the
    // way, half the time covers half.
    const float s = 3.0f * t * t - 2.0f * t * t * t;
    m_CameraPosition = m_MoveToStartPos + (m_MoveToDestination - m_MoveToStartPos) * s;
    // Fractions are blended rather than sizes, so limits that change during the flight, as on a
    // resize, take effect at the next step.
    const float mu = s * m_MoveToDestinationMu + (1.0f - s) * m_MoveToStartMu;
    SetOrthographicSize(m_OrthoSize.x + (m_OrthoSize.y - m_OrthoSize.x) * mu);
    // Needs the new size, so it comes after it. Near an edge the clamp can stop the camera short
    // of the destination; the next step starts again from the flight's formula, not from the
    // clamped point.
    LimitCameraPosition(true);
    AdaptativePerfComp::NeedPerfs();
}

void CameraController::OnMoveToEnd()
{
    m_CameraPosition = GetNode().Position();
    EnableInputComps(true);
    Statics().isMoving = false;
    // Cleared before the action runs, since MoveCameraToInternal refuses to start while it is set.
    // The maximum size also applies again from the next limiting call.
    m_Flying = false;
    // The action may start the next flight, which stores actions of its own.
    const MoveAction postMoveAction = std::move(m_PostMoveAction);
    m_PostMoveAction = nullptr;
    m_StopMoveAction = nullptr;
    // Comes last: clearing the members after this call would erase the actions of a flight it has
    // just started.
    if (postMoveAction) postMoveAction();
}

void CameraController::EndFlight()
{
    if (!m_MoveToTimer) return;
    // A paused timer is not running: resume it so that it can be stopped with its end.
    if (!m_MoveToTimer->IsRunning()) m_MoveToTimer->SetQBActive(true);
    m_MoveToTimer->StopTimer(true);
}

void CameraController::StopMove()
{
    const Engine::Ptr<CameraController> controller = Statics().instance;
    if (!controller || !controller->m_Flying || !Statics().moveIsStoppable) return;
    // Runs from a local copy, because an action that ends the flight makes OnMoveToEnd clear the
    // member while the action is still executing.
    if (const MoveAction stopAction = controller->m_StopMoveAction) stopAction();
    // The stop action may itself have ended the flight.
    if (controller->m_Flying) controller->EndFlight();
}

void CameraController::Pause(bool pause)
{
    const Engine::Ptr<CameraController> controller = Statics().instance;
    if (!controller || !controller->m_Flying || !controller->m_MoveToTimer) return;
    // m_Flying stays set during a pause, so IsMoving still reports the flight and MoveTo still
    // refuses a new one.
    controller->m_MoveToTimer->SetQBActive(!pause);
}

void CameraController::EnableInputComps(bool enable)
{
    // Either component may be missing, when the object has no camera or after teardown.
    if (m_PanComp) m_PanComp->SetQBActive(enable);
    if (m_PinchComp) m_PinchComp->SetQBActive(enable);
}

} // namespace VUDaza
