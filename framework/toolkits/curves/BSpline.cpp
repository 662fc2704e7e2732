/*
 * Turns control points into a quadratic B-spline polyline and moves nodes along it. The factories
 * fill in the settings first, then InitializeBSpline gathers the points, weighs three of them for
 * each vertex and sums the vertex distances into the curve length. MoveAlongSpline reads those
 * stored results and keeps no progress of its own: the travelled length comes in and goes back
 * through the caller, so several items can follow one curve. m_CanCompute gates both computing and
 * moving, and debug drawing rebuilds the same shared results while it is active.
 */
#include "framework/toolkits/curves/BSpline.h"

#include "engine/base/Mathf.h"
#include "engine/base/Quaternion.h"
#include "engine/render/DebugDraw.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "framework/core/QBLog.h"
#include "framework/util/Matht.h"

#include <cmath>
#include <string>

namespace QBTools
{

using Engine::Node;
using Engine::Ptr;
using Engine::Quaternion;
using Engine::Vector3;

namespace
{

constexpr const char* c_NoControlPoint = "No control point specified: can't compute B-Spline.";

// Multiplies step by step, so a negative base keeps its proper sign and an exponent of 0 gives 1,
// even for a base of 0.
float IntegerPower(float base, int exponent)
{
    float result = 1.0f;
    for (int i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

} // namespace

// The source is still None here, so the caller has to choose one before InitializeBSpline runs;
// otherwise the curve is turned off with a warning.
Ptr<BSpline> BSpline::CreateBSpline(const Ptr<Engine::SceneObject>& sceneObject)
{
    return sceneObject->AddComponent<BSpline>();
}

void BSpline::ApplyLoopAndClamp(BSpline& spline, bool doLoop, bool doClamp)
{
    if (doLoop && doClamp)
    {
        QBLog::Log("Warning", "A curve can't be looped and clamped at the same time. Property set to None.");
        spline.m_CurveProperty = ECurveProperty::None;
    }
    else if (doLoop)
        spline.m_CurveProperty = ECurveProperty::Looped;
    else if (doClamp)
        spline.m_CurveProperty = ECurveProperty::Clamped;
    else
        spline.m_CurveProperty = ECurveProperty::None;
}

// The settings must all be in place before InitializeBSpline, which computes only on its first
// call; a setter used afterwards does not change the stored vertices by itself.
Ptr<BSpline> BSpline::CreateBSpline(const Ptr<Engine::SceneObject>& sceneObject,
                                    const std::shared_ptr<PointList>& points, int discretization,
                                    const std::shared_ptr<PointList>& rotations, bool useTrajectoryRotations,
                                    bool doLoop, bool doClamp, bool yIsForward)
{
    Ptr<BSpline> spline = CreateBSpline(sceneObject);
    spline->m_SplineIsFrom = EControlPoints::GivenCollection;
    // A null list becomes an empty one, so later code can dereference it; the curve then ends up
    // off for lack of points.
    spline->m_ControlPoints = points ? points : std::make_shared<PointList>();
    spline->m_DiscretizationPointsCount = discretization;
    if (rotations)
    {
        // Rotations pair with points by index, so only equal lengths are accepted. On a mismatch
        // the component keeps its own empty list and its inherited flag stays false.
        if (rotations->size() == spline->m_ControlPoints->size())
        {
            spline->m_ControlPointRotation = rotations;
            spline->m_UseInheritedRotation = true;
        }
        else
            QBLog::Log("Warning", "Create BSpline: Control points list and rotation list should have same length. "
                                  "Rotations will not be used.");
    }
    spline->m_UseTrajectoryRotation = useTrajectoryRotations;
    ApplyLoopAndClamp(*spline, doLoop, doClamp);
    spline->m_YIsForward = yIsForward;
    spline->InitializeBSpline();
    return spline;
}

Ptr<BSpline> BSpline::CreateBSpline(const Ptr<Engine::SceneObject>& sceneObject,
                                    const std::shared_ptr<PointList>& points, int discretization)
{
    return CreateBSpline(sceneObject, points, discretization, nullptr, true, false, false, false);
}

Ptr<BSpline> BSpline::CreateBSpline(const Ptr<Engine::SceneObject>& sceneObject, const Ptr<Node>& transform,
                                    int discretization, bool useInheritedRotations, bool useTrajectoryRotations,
                                    bool doLoop, bool doClamp, bool yIsForward)
{
    Ptr<BSpline> spline = CreateBSpline(sceneObject);
    spline->m_SplineIsFrom = EControlPoints::ChildsOfTransform;
    spline->m_Spline = transform;
    spline->m_DiscretizationPointsCount = discretization;
    spline->m_UseInheritedRotation = useInheritedRotations;
    spline->m_UseTrajectoryRotation = useTrajectoryRotations;
    ApplyLoopAndClamp(*spline, doLoop, doClamp);
    spline->m_YIsForward = yIsForward;
    spline->InitializeBSpline();
    return spline;
}

Ptr<BSpline> BSpline::CreateBSpline(const Ptr<Engine::SceneObject>& sceneObject, const Ptr<Node>& transform,
                                    int discretization)
{
    return CreateBSpline(sceneObject, transform, discretization, true, true, false, false, false);
}

// After a factory has built the curve this call changes nothing, because InitializeBSpline returns
// at once; it matters for components set up without one.
void BSpline::OnFirstFrame()
{
    QBBehaviour::OnFirstFrame();
    InitializeBSpline();
}

void BSpline::OnDebugDraw()
{
    QBBehaviour::OnDebugDraw();
    DebugDraw();
}

void BSpline::DebugDraw()
{
    const bool playing = Engine::Application::IsPlaying();
    if (!((m_DisplayOnOffMode && !playing) || (m_DisplayOnRuntime && playing))) return;
    InitializeControlPoints();
    const PointList& points = *m_ControlPoints;
    if (points.empty()) return;
    // Gathering and computing again on each draw makes moved children or changed settings visible
    // at once. It also replaces the vertices that MoveAlongSpline reads.
    ComputeBSpline();

    using Engine::DebugDraw;
    const Engine::Color previous = DebugDraw::Color();
    DebugDraw::SetColor(Engine::Color::Yellow());
    for (size_t i = 0; i < points.size(); ++i)
    {
        DebugDraw::WireSphere(points[i], 0.1f);
        if (m_DisplayControlLines && i > 0) DebugDraw::Line(points[i - 1], points[i]);
    }
    DebugDraw::SetColor(Engine::Color::Red());
    const float radius = m_DisplayBSplinePoints ? 0.1f : 0.0f;
    for (size_t i = 0; i < m_ResultingVertices.size(); ++i)
    {
        DebugDraw::WireSphere(m_ResultingVertices[i], radius);
        if (i > 0) DebugDraw::Line(m_ResultingVertices[i - 1], m_ResultingVertices[i]);
    }
    // The drawing colour is shared state, so the one found on entry is put back for whatever draws
    // next.
    DebugDraw::SetColor(previous);
}

void BSpline::InitializeBSpline()
{
    if (m_Initialized) return;
    InitializeControlPoints();
    ComputeBSpline();
    // Set even when the points were refused, so a failed curve is not tried again from here.
    // m_CanCompute tells whether there is a usable curve.
    m_Initialized = true;
}

void BSpline::InitializeControlPoints()
{
    if (!m_ControlPoints) m_ControlPoints = std::make_shared<PointList>();
    if (!m_ControlPointRotation) m_ControlPointRotation = std::make_shared<PointList>();
    // Child sources rebuild both lists from nothing, or repeated calls would append the same
    // children again. A given list is left alone, since clearing it would empty the caller's own
    // list.
    if (m_SplineIsFrom == EControlPoints::ChildsOfAttached || m_SplineIsFrom == EControlPoints::ChildsOfTransform)
    {
        m_ControlPoints->clear();
        m_ControlPointRotation->clear();
    }
    switch (m_SplineIsFrom)
    {
    case EControlPoints::ChildsOfAttached:
        InitializeControlPointsFromChildren();
        break;
    case EControlPoints::ChildsOfTransform:
        if (!m_Spline)
        {
            QBLog::LogRed("Warning", c_NoControlPoint);
            m_CanCompute = false;
            return;
        }
        InitializeControlPointsFromTransformChildren();
        break;
    case EControlPoints::GivenCollection:
        break;
    default:
        QBLog::LogRed("Warning", c_NoControlPoint);
        m_CanCompute = false;
        return;
    }

    const size_t count = m_ControlPoints->size();
    // Each segment blends three neighbouring points, so five points give three inner segments and
    // three points give one. Looped and clamped curves add two more in ComputeBSpline.
    m_SegmentCount = static_cast<int>(count) - 2;
    if (count > 2)
        m_CanCompute = true;
    else
    {
        QBLog::LogRed("Warning", "Not enough control points: can't compute B-Spline.");
        m_CanCompute = false;
    }
}

void BSpline::InitializeControlPointsFromTransform(const Ptr<Node>& node)
{
    if (!node) return;
    for (const auto& child : node->Children())
    {
        const Node& childNode = child->GetNode();
        m_ControlPoints->push_back(childNode.Position());
        m_ControlPointRotation->push_back(childNode.EulerAngles());
    }
}

void BSpline::InitializeControlPointsFromChildren()
{
    InitializeControlPointsFromTransform(NodePtr());
}

void BSpline::InitializeControlPointsFromTransformChildren()
{
    InitializeControlPointsFromTransform(m_Spline);
}

// The lower bound of 1 also protects the division by n in ComputeBSpline. A count of 0 becomes 1
// and one of 20000 becomes 10000.
int BSpline::CheckedDiscretization()
{
    const int count = m_DiscretizationPointsCount;
    if (count >= 1 && count <= c_MaxDiscretizationPointsCount) return count;
    const int kept = count < 1 ? 1 : c_MaxDiscretizationPointsCount;
    QBLog::Log("Error", "BSpline.ComputeBSpline() failed - m_DiscretizationPointsCount must be within [1, " +
                            std::to_string(c_MaxDiscretizationPointsCount) + "] - m_DiscretizationPointsCount: " +
                            std::to_string(count) + " - " + std::to_string(kept) + " is used");
    // Storing the corrected value keeps the next computation, such as the next debug draw, from
    // logging the same error again.
    m_DiscretizationPointsCount = kept;
    return kept;
}

void BSpline::ComputeBSpline()
{
    if (!m_CanCompute) return;
    m_ResultingVertices.clear();
    m_ResultingRotations.clear();
    const int n = CheckedDiscretization();
    // These two kinds need one extra segment at each end. With five points, None runs segments 0
    // to 2, while Looped and Clamped run -1 to 3; at 10 steps that makes 33 or 55 vertices.
    const bool wholeCurve = m_CurveProperty == ECurveProperty::Looped || m_CurveProperty == ECurveProperty::Clamped;
    const int first = wholeCurve ? -1 : 0;
    const int last = wholeCurve ? m_SegmentCount : m_SegmentCount - 1;
    for (int segment = first; segment <= last; ++segment)
        for (int i = 0; i <= n; ++i)
            ComputeBSplineVertex(segment, static_cast<float>(i) / static_cast<float>(n));
    ComputeLength();
}

// Appends one vertex, and one rotation when inherited rotations are on, so both lists stay aligned
// by index. The calling order is therefore the order of the curve.
void BSpline::ComputeBSplineVertex(int segment, float t)
{
    const PointList& points = *m_ControlPoints;
    const PointList& rotations = *m_ControlPointRotation;
    const int count = static_cast<int>(points.size());
    if (count == 0) return;
    Vector3 vertex;
    Vector3 rotation;
    for (int j = 0; j < 3; ++j)
    {
        const int d = segment + j;
        // With five points, segment -1 uses 4, 0, 1 when looped and 0, 0, 1 when clamped; segment
        // 3 uses 3, 4, 0 or 3, 4, 4. Repeating an end point is what pulls a clamped curve onto it:
        // at t = 1 the weights 0, 1/2, 1/2 both fall on point 4.
        int index;
        if (d < 0)
            index = m_CurveProperty == ECurveProperty::Looped ? count - 1 : 0;
        else if (d >= count - 1 && m_CurveProperty == ECurveProperty::Clamped)
            index = count - 1;
        else
            index = d % count;
        // The three weights add up to 1 for any t, so the vertex is a true average of its points.
        // At t = 0 they are 1/2, 1/2, 0.
        const float weight = ComputeBSplineCoeff(j, 2, t);
        vertex += weight * points[static_cast<size_t>(index)];
        // A rotation list shorter than the points (flag set by hand) adds nothing for the missing entries.
        if (m_UseInheritedRotation && static_cast<size_t>(index) < rotations.size())
            rotation += weight * rotations[static_cast<size_t>(index)];
    }
    m_ResultingVertices.push_back(vertex);
    if (m_UseInheritedRotation) m_ResultingRotations.push_back(rotation);
}

// Sums shifted powers with alternating signs. For m = 2 and t = 0, weight 0 is 3 * (4/6 - 1/2 + 0)
// = 1/2, and weight 2 has the single term 3 * t^2 / 6 = t^2 / 2.
float BSpline::ComputeBSplineCoeff(int i, int m, float t)
{
    float sum = 0.0f;
    for (int k = 0; k <= m - i; ++k)
    {
        const float sign = (k % 2 == 0) ? 1.0f : -1.0f;
        const float denominator =
            static_cast<float>(Matht::Factorial(k)) * static_cast<float>(Matht::Factorial(m - k + 1));
        sum += sign * IntegerPower(static_cast<float>(m) + t - static_cast<float>(i) - static_cast<float>(k), m) /
               denominator;
    }
    return static_cast<float>(m + 1) * sum;
}

void BSpline::ComputeLength()
{
    // MoveAlongSpline sums the same distances in the same order, so its segment ends meet this length exactly.
    m_CurveLength = 0.0f;
    for (size_t i = 1; i < m_ResultingVertices.size(); ++i)
        m_CurveLength += Vector3::Distance(m_ResultingVertices[i - 1], m_ResultingVertices[i]);
}

// The flag is tested as well as the list because ComputeBSpline returns before clearing when the
// curve is off, which can leave older vertices behind.
Vector3 BSpline::GetStartingPoint() const
{
    if (!m_CanCompute || m_ResultingVertices.empty()) return Vector3::Zero();
    return m_ResultingVertices.front();
}

// With m_YIsForward the path direction is passed as the up vector and world forward as the look
// direction; otherwise the path itself is the look direction.
Vector3 BSpline::LookEuler(const Vector3& direction) const
{
    const Quaternion look = m_YIsForward ? Quaternion::LookRotation(Vector3::Forward(), direction)
                                         : Quaternion::LookRotation(direction, Vector3::Up());
    return look.EulerAngles();
}

// Rotations are stored only if the inherited flag was on during the last computation. Turning it
// on later finds an empty list, and zero then adds nothing to the target.
Vector3 BSpline::ResultingRotationAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_ResultingRotations.size()) return Vector3::Zero();
    return m_ResultingRotations[static_cast<size_t>(index)];
}

float BSpline::MoveAlongSpline(const Ptr<Node>& item, const Vector3& initialRotation, float lengthTravelled,
                               float speed, float smoothRotation)
{
    if (!item)
    {
        QBLog::Log("Warning", "No transform provided: movement aborted.");
        return 0.0f;
    }
    if (!m_CanCompute)
    {
        QBLog::Log("Warning", "No B-Spline computed: can't move.");
        return 0.0f;
    }
    if (!m_Initialized)
    {
        QBLog::Log("Warning", "Attempts to use a bspline which is not initialized yet!");
        return 0.0f;
    }

    // The share of the way to the target rotation taken this frame, against a 60 fps frame. A frame of no time (or
    // a NaN share) turns nothing.
    const float frameTime = Engine::Time::DeltaTime();
    float smooth = 0.0f;
    if (frameTime > 0.0f)
    {
        smooth = c_TargetDt / frameTime * smoothRotation;
        smooth = std::isnan(smooth) ? 0.0f : Engine::Mathf::Clamp(smooth, 0.0f, 1.0f);
    }

    const PointList& vertices = m_ResultingVertices;
    const int count = static_cast<int>(vertices.size());
    const int lastVertex = count - 1;
    int start = 0;
    int end = 0;
    float segmentEnd = 0.0f;
    if (lengthTravelled >= 0.0f && count >= 2)
    {
        // Stays in force when no segment ends beyond the travelled length, which puts an item at
        // or past the end on the last segment.
        start = count - 2;
        float cumulative = 0.0f;
        for (int k = 0; k + 1 < count; ++k)
        {
            cumulative += Vector3::Distance(vertices[static_cast<size_t>(k)], vertices[static_cast<size_t>(k + 1)]);
            // The strict comparison steps over the doubled vertices at joints, which have no
            // length to move along. With vertices at 0, 1, 1, 2 and 1 travelled, the sums are 1,
            // 1, 2 and the segment from index 2 to 3 is chosen.
            if (cumulative > lengthTravelled)
            {
                start = k;
                break;
            }
        }
        end = start + 1;
        segmentEnd = cumulative;
    }
    // Reaching the full length one vertex early means that the last segment adds no length. The
    // item is left untouched and the full length is reported.
    if (end + 1 == lastVertex && segmentEnd == m_CurveLength) return m_CurveLength;

    auto vertexAt = [&](int index) { return count > 0 ? vertices[static_cast<size_t>(index)] : Vector3::Zero(); };
    // Steps are added to wherever the item stands, not to a point on the curve. An item placed at
    // GetStartingPoint() follows the curve; one placed elsewhere follows a shifted path.
    const Vector3 itemPosition = item->Position();
    const int firstEnd = end;
    Vector3 step = (vertexAt(end) - vertexAt(start)) * speed;
    Vector3 position = itemPosition + step;
    float newLength = lengthTravelled + step.Magnitude();
    // A step past the segment's end reaches for the following vertices (the start stays), until the new length
    // falls within the segment or the curve's end is reached.
    while (segmentEnd != m_CurveLength && newLength > segmentEnd)
    {
        if (firstEnd + 1 == lastVertex || end + 1 > lastVertex)
        {
            segmentEnd = m_CurveLength;
            break;
        }
        const int next = end + 1;
        // The last vertex takes m_CurveLength itself instead of a sum, so the exact float
        // comparison in the loop condition is sure to stop there.
        segmentEnd = next == lastVertex ? m_CurveLength : segmentEnd + Vector3::Distance(vertexAt(end), vertexAt(next));
        end = next;
        step = (vertexAt(end) - vertexAt(start)) * speed;
        position = itemPosition + step;
        newLength = lengthTravelled + step.Magnitude();
    }

    const Vector3 direction = vertexAt(end) - vertexAt(start);
    Vector3 euler = initialRotation;
    if (m_UseInheritedRotation) euler += ResultingRotationAt(start) + ResultingRotationAt(end);
    if (m_UseTrajectoryRotation) euler += LookEuler(direction);
    const Quaternion target = Quaternion::Euler(euler);

    item->SetPosition(position);
    const Quaternion current = item->Rotation();
    // Blends the components linearly: a share of 0 keeps the current rotation and 1 gives the
    // target. The blend is generally not of unit length, hence the normalising before it is set.
    const Quaternion moved(current.x + (target.x - current.x) * smooth, current.y + (target.y - current.y) * smooth,
                           current.z + (target.z - current.z) * smooth, current.w + (target.w - current.w) * smooth);
    item->SetRotation(moved.Normalized());
    return newLength;
}

} // namespace QBTools
