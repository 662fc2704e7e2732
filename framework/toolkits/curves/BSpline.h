#pragma once
// BSpline: a uniform quadratic B-spline through the control points of an object's children, of another object's
// children, or of a list given by code, sampled as a polyline (optionally with interpolated rotations), measured,
// drawn for debugging, and followed step by step by a moving node.
//
// The curve is computed once, before the component's first frame or by a factory:
//
//   auto spline = BSpline::CreateBSpline(owner, railNode, 10);
//   float travelled = 0;
//   // each frame:
//   travelled = spline->MoveAlongSpline(wagon, Engine::Vector3::Zero(), travelled, 0.1f, 1.0f);
//
// Curve kinds: None runs from the middle of the first two control points to the middle of the last two; Clamped
// starts on the first and ends on the last; Looped is closed.

#include "engine/base/Enum.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Node.h"
#include "framework/core/QBBehaviour.h"

#include <memory>
#include <vector>

namespace QBTools
{

void RegisterToolkitsTypes();

class BSpline : public QBBehaviour
{
public:
    QB_NESTED_ENUM(EControlPoints, int, None = 0, ChildsOfAttached = 1, ChildsOfTransform = 2, GivenCollection = 3)
    QB_NESTED_ENUM(ECurveProperty, int, None = 0, Looped = 1, Clamped = 2)
    using PointList = std::vector<Engine::Vector3>;

    static constexpr int c_TargetFps = 60;
    static constexpr float c_TargetDt = 1.0f / 60.0f;
    // Vertices per segment are kept within [2, c_MaxDiscretizationPointsCount + 1].
    static constexpr int c_MaxDiscretizationPointsCount = 10000;

    // Adds a BSpline to the object and nothing more.
    static Engine::Ptr<BSpline> CreateBSpline(const Engine::Ptr<Engine::SceneObject>& sceneObject);
    // A curve through a given list, which the component keeps (not a copy). A rotation list of the same length turns
    // inherited rotations on; one of another length is ignored with a warning. Loop and clamp together give None.
    static Engine::Ptr<BSpline> CreateBSpline(const Engine::Ptr<Engine::SceneObject>& sceneObject,
                                              const std::shared_ptr<PointList>& points, int discretization,
                                              const std::shared_ptr<PointList>& rotations, bool useTrajectoryRotations,
                                              bool doLoop, bool doClamp, bool yIsForward = false);
    // No rotations, trajectory rotations on, no loop, no clamp.
    static Engine::Ptr<BSpline> CreateBSpline(const Engine::Ptr<Engine::SceneObject>& sceneObject,
                                              const std::shared_ptr<PointList>& points, int discretization);
    // A curve through the children of `transform`.
    static Engine::Ptr<BSpline> CreateBSpline(const Engine::Ptr<Engine::SceneObject>& sceneObject,
                                              const Engine::Ptr<Engine::Node>& transform, int discretization,
                                              bool useInheritedRotations, bool useTrajectoryRotations, bool doLoop,
                                              bool doClamp, bool yIsForward = false);
    // Inherited and trajectory rotations on, no loop, no clamp.
    static Engine::Ptr<BSpline> CreateBSpline(const Engine::Ptr<Engine::SceneObject>& sceneObject,
                                              const Engine::Ptr<Engine::Node>& transform, int discretization);

    void OnFirstFrame() override;
    // The container's debug drawing, then DebugDraw.
    void OnDebugDraw() override;

    // Gathers the control points and computes the curve, once.
    void InitializeBSpline();
    // Gathers the control points from the source; a missing source or fewer than three points turn the curve off
    // (CanCompute false) with a warning.
    void InitializeControlPoints();
    // Appends the world position and world Euler angles (degrees, in [0, 360)) of each child of `node`, in order.
    void InitializeControlPointsFromTransform(const Engine::Ptr<Engine::Node>& node);
    void InitializeControlPointsFromChildren();
    void InitializeControlPointsFromTransformChildren();
    // Samples every segment into DiscretizationPointsCount + 1 vertices (a joint appears twice), then measures.
    void ComputeBSpline();
    void ComputeBSplineVertex(int segment, float t);
    // The uniform B-spline basis weight of control point i of a degree-m segment at t in [0, 1]; for m = 2:
    // (1 - t)^2 / 2, (1 + 2t - 2t^2) / 2 and t^2 / 2.
    static float ComputeBSplineCoeff(int i, int m, float t);
    void ComputeLength();

    // One step of `item` along the curve, `lengthTravelled` being the length covered so far: it moves by `speed`
    // times the vector of its current segment (a share of the segment, not a speed per second) and turns toward the
    // curve's rotation by `smoothRotation` per 1/60 s. Returns the new travelled length; past the end the item keeps
    // going along the last segment, so the caller stops once the result reaches GetCurveLength(). Refused (0, with a
    // warning) without an item or a computed, initialised curve.
    float MoveAlongSpline(const Engine::Ptr<Engine::Node>& item, const Engine::Vector3& initialRotation,
                          float lengthTravelled, float speed, float smoothRotation);
    // The first vertex, or zero when the curve cannot be computed.
    Engine::Vector3 GetStartingPoint() const;
    // The curve's length, or 0 when it cannot be computed.
    float GetCurveLength() const { return m_CanCompute ? m_CurveLength : 0.0f; }
    bool IsInitialized() const { return m_Initialized; }
    // With DisplayOnOffMode while the game is not playing, or DisplayOnRuntime while it is: gathers the control points
    // again and recomputes the curve, then draws yellow spheres (radius 0.1) at the control points with lines between
    // them (DisplayControlLines), and red spheres at the vertices (radius 0.1 with DisplayBSplinePoints, else 0) with
    // lines between them (Engine::DebugDraw). Does not change IsInitialized.
    void DebugDraw();

    // Authored settings.
    bool DisplayOnOffMode() const { return m_DisplayOnOffMode; }
    void SetDisplayOnOffMode(bool display) { m_DisplayOnOffMode = display; }
    bool DisplayOnRuntime() const { return m_DisplayOnRuntime; }
    void SetDisplayOnRuntime(bool display) { m_DisplayOnRuntime = display; }
    bool DisplayBSplinePoints() const { return m_DisplayBSplinePoints; }
    void SetDisplayBSplinePoints(bool display) { m_DisplayBSplinePoints = display; }
    bool DisplayControlLines() const { return m_DisplayControlLines; }
    void SetDisplayControlLines(bool display) { m_DisplayControlLines = display; }
    bool UseInheritedRotation() const { return m_UseInheritedRotation; }
    void SetUseInheritedRotation(bool use) { m_UseInheritedRotation = use; }
    bool UseTrajectoryRotation() const { return m_UseTrajectoryRotation; }
    void SetUseTrajectoryRotation(bool use) { m_UseTrajectoryRotation = use; }
    EControlPoints SplineIsFrom() const { return m_SplineIsFrom; }
    void SetSplineIsFrom(EControlPoints source) { m_SplineIsFrom = source; }
    const Engine::Ptr<Engine::Node>& Spline() const { return m_Spline; }
    void SetSpline(const Engine::Ptr<Engine::Node>& spline) { m_Spline = spline; }
    ECurveProperty CurveProperty() const { return m_CurveProperty; }
    void SetCurveProperty(ECurveProperty property) { m_CurveProperty = property; }
    bool YIsForward() const { return m_YIsForward; }
    void SetYIsForward(bool yIsForward) { m_YIsForward = yIsForward; }
    int DiscretizationPointsCount() const { return m_DiscretizationPointsCount; }
    void SetDiscretizationPointsCount(int count) { m_DiscretizationPointsCount = count; }

    // Inputs and results. The control point list is shared with the code that gave it.
    const std::shared_ptr<PointList>& ControlPoints() const { return m_ControlPoints; }
    const std::shared_ptr<PointList>& ControlPointRotation() const { return m_ControlPointRotation; }
    const PointList& ResultingVertices() const { return m_ResultingVertices; }
    const PointList& ResultingRotations() const { return m_ResultingRotations; }
    int SegmentCount() const { return m_SegmentCount; }
    bool CanCompute() const { return m_CanCompute; }

private:
    friend void RegisterToolkitsTypes();

    static void ApplyLoopAndClamp(BSpline& spline, bool doLoop, bool doClamp);
    // The discretisation kept within its bounds (logged once when it was not).
    int CheckedDiscretization();
    Engine::Vector3 LookEuler(const Engine::Vector3& direction) const;
    Engine::Vector3 ResultingRotationAt(int index) const;

    bool m_DisplayOnOffMode = false;
    bool m_DisplayOnRuntime = false;
    bool m_DisplayBSplinePoints = true;
    bool m_DisplayControlLines = true;
    bool m_UseInheritedRotation = false;
    bool m_UseTrajectoryRotation = false;
    EControlPoints m_SplineIsFrom = EControlPoints::None;
    Engine::Ptr<Engine::Node> m_Spline;
    ECurveProperty m_CurveProperty = ECurveProperty::None;
    bool m_YIsForward = false;

    std::shared_ptr<PointList> m_ControlPoints = std::make_shared<PointList>();
    PointList m_ResultingVertices;
    std::shared_ptr<PointList> m_ControlPointRotation = std::make_shared<PointList>();
    PointList m_ResultingRotations;
    int m_DiscretizationPointsCount = 10;
    float m_CurveLength = 0.0f;
    int m_SegmentCount = 0;
    bool m_CanCompute = true;
    bool m_Initialized = false;
};

} // namespace QBTools
