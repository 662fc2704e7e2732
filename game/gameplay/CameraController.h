#pragma once
// CameraController: the behaviour on the orthographic camera of every map scene and of the map menu. It keeps the view
// inside the map, turns the pan and pinch signals of its two input components into camera moves, and flies the camera
// to a point (eased, interruptible by the player's touches or not).
//
// The map's box is the smallest box around the origin and every CameraBound (the renderers' positions when fewer than
// two markers exist). The zoom limits follow from the box, the screen's aspect and the map's level-design row; the
// position is clamped so the view stays in the box. A zoom fraction (mu) places an orthographic size between the
// limits: size = minimum + mu x (maximum - minimum). On maps whose row asks for it, a CameraCollider sphere also keeps
// the camera out of the walls under "CameraWalls".
//
// The static state (position, visible radius, flight flags) is read by the tap detector, the play state and the
// ambient emitters. Main thread only.

#include "engine/base/Bounds.h"
#include "engine/base/Delegate.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/render/Camera.h"
#include "framework/core/QBBehaviour.h"
#include "framework/util/QBTimer.h"

#include <optional>

namespace VUDaza
{

class CameraCollider;
class CameraPanComp;
class CameraPinchComp;

class CameraController : public QBTools::QBBehaviour
{
public:
    using MoveAction = Engine::Delegate<void()>;

    // The smallest and largest orthographic size of a map without level-design row; the second value is also the size
    // at which one pan unit is one world unit.
    static constexpr Engine::Vector2 c_DefaultOrthoSize = Engine::Vector2(5.0f, 25.0f);
    // The smallest zoom limit, whatever the box (a map without markers or renderers has a zero box).
    static constexpr float c_MinOrthoSize = 0.01f;
    // Seconds of automatic flight per world unit of distance.
    static constexpr float c_MoveTimePerUnit = 0.05f;

    // ---- the static state ----

    // The controller of the current scene; none between scenes.
    static Engine::Ptr<CameraController> Instance();
    // The camera component on the controller's object; none without a controller.
    static Engine::Ptr<Engine::Camera> Camera();
    // A flight exists (running or paused), and whether the player may interrupt it. Cleared when a controller is made
    // and when it goes.
    static bool IsMoving();
    static bool MoveIsStoppable();
    // The camera centre in the map plane; kept after the scene is gone.
    static Engine::Vector2 CurrentPosition();
    // Half the diagonal of the visible area, in world units; kept after the scene is gone.
    static float Radius();

    // ---- flights ----

    // Flies the camera to `position` (its x and y; the camera keeps its z), towards the zoom fraction `mu` (below 0:
    // the current zoom), over `time` seconds of scaled time (below 0: max(camera sheet MoveToMinTime, 0.05 x
    // distance); 0: at once). A `stoppable` flight ends at the player's pan, pinch or tap. `postMoveAction` runs when
    // the flight ends, however it ends; `stopAction` runs first when StopMove, a pan or a pinch interrupts it. False,
    // with nothing done, when no controller exists or a flight exists (also a paused one): callers then run their
    // action at once. NOTE: a time of 0 or less ends the flight, post-move action included, before this returns.
    static bool MoveTo(const Engine::Vector3& position, float mu, MoveAction postMoveAction = nullptr,
                       float time = -1.0f, bool stoppable = true, MoveAction stopAction = nullptr);
    // Interrupts an interruptible flight: the stop action, then the end of the flight with its post-move action.
    // Nothing without a controller, without a flight, or for a flight the player may not interrupt.
    static void StopMove();
    // Pauses (true) or resumes (false) the flight; nothing without one. A paused flight still exists.
    static void Pause(bool pause);
    // The position's viewport point lies within [-mx, 1 + mx] x [-my, 1 + my] (margin (0, 0) when none); false
    // without a camera.
    static bool IsInScreen(const Engine::Vector3& position, std::optional<Engine::Vector2> margin = std::nullopt);

    // ---- engine hooks ----

    // Becomes the instance, listens to sheet pulls, and adds the input components and the flight timer (nothing more
    // without a camera component: " is invalid" under the label "Camera").
    void OnCreate() override;
    // Start position, box, zoom limits, start zoom, position clamp, the wall sphere, and the resolution listener.
    void OnFirstFrame() override;
    // The input manager's frame step (so the input components see this frame's touches), the container (pinch, pan,
    // flight timer), then the developer key L (Main::CanCheatGame), which toggles LimitCamera.
    void OnFrame() override;
    // Removes every listener it added and forgets the static state it owns.
    void OnTeardown() override;

    // ---- callbacks ----

    // A zoom signal (positive: zoom in) and a pan signal from the input components. Either ends an interruptible
    // flight first, and does nothing during one the player may not interrupt.
    void OnPinch(float value);
    void OnPan(Engine::Vector2 direction);
    // After a sheet pull: the map's default sizes again and new zoom limits (the position is limited at the next move).
    void OnUpdatedCamera();
    void OnScreenResolutionChangedDetailed(int oldWidth, int oldHeight, int newWidth, int newHeight);

    // ---- the view rules (used by the hooks; public for the tools and tests) ----

    // The map's box from the markers, or from the renderers' positions with a warning when fewer than two exist.
    void ComputeSceneBounds();
    // New zoom limits from the box, the aspect and the default sizes, then the size at fraction `mu` (below 0: the
    // current fraction, measured with the limits before the change), clamped to [0, 1] when asked and no flight
    // exists.
    void ComputeZoomLimits(float mu, bool canClampMu01);
    // Raises the size to the minimum (lowers it to the maximum too when asked, outside flights and while limited),
    // clamps the wanted position so the view stays in the box, lets the wall sphere adjust it, and places the camera.
    void LimitCameraPosition(bool canClampMu01);

    const Engine::Bounds& SceneBounds() const { return m_SceneBounds; }
    // The current zoom limits (minimum, maximum) and the map's default sizes.
    const Engine::Vector2& OrthoSize() const { return m_OrthoSize; }
    const Engine::Vector2& DefaultOrthoSize() const { return m_DefaultOrthoSize; }
    // The wanted camera position.
    const Engine::Vector3& CameraPosition() const { return m_CameraPosition; }
    // Bounds and maximum size are enforced; off, the camera may leave the box and exceed the maximum size.
    bool LimitCamera() const { return m_LimitCamera; }
    void SetLimitCamera(bool limit) { m_LimitCamera = limit; }
    const Engine::Ptr<CameraPanComp>& PanComp() const { return m_PanComp; }
    const Engine::Ptr<CameraPinchComp>& PinchComp() const { return m_PinchComp; }
    const Engine::Ptr<CameraCollider>& Collider() const { return m_CameraCollider; }

    static void ResetForTests();

private:
    void FetchCamera();
    void CreateMoveToTimer();
    void CreateCameraConstrainer();
    bool MoveCameraToInternal(const Engine::Vector3& position, float mu, MoveAction postMoveAction, float time,
                              bool stoppable, MoveAction stopAction);
    void SetMoveToValue(float t);
    void OnMoveToEnd();
    // Ends the flight through its timer (paused or not), so that OnMoveToEnd and the post-move action run.
    void EndFlight();
    // Ends an interruptible flight; true when no flight is left, so a pan or pinch may go on.
    bool InterruptForInput();
    void EnableInputComps(bool enable);
    void SetOrthographicSize(float size);
    // The current zoom fraction between the limits.
    float CurrentMu() const;
    void RecomputeRadius();

    Engine::Vector2 m_DefaultOrthoSize = c_DefaultOrthoSize;
    Engine::Vector2 m_OrthoSize = c_DefaultOrthoSize;
    Engine::Vector3 m_CameraPosition;
    Engine::Ptr<CameraPinchComp> m_PinchComp;
    Engine::Ptr<CameraPanComp> m_PanComp;
    Engine::Bounds m_SceneBounds;
    Engine::Ptr<QBTools::QBTimer> m_MoveToTimer;
    Engine::Vector3 m_MoveToStartPos;
    Engine::Vector3 m_MoveToDestination;
    float m_MoveToStartMu = -1.0f;
    float m_MoveToDestinationMu = -1.0f;
    MoveAction m_PostMoveAction;
    MoveAction m_StopMoveAction;
    Engine::Ptr<CameraCollider> m_CameraCollider;
    bool m_LimitCamera = true;
    // A flight exists, running or paused (the timer's running flag is off while paused).
    bool m_Flying = false;
    bool m_ListensToResolution = false;
};

} // namespace VUDaza
