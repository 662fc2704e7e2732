/*
 * Free functions that act on scene nodes, cameras, meshes and vectors and keep no state between
 * calls, so a gradual turn or move comes from calling them again with a new step. The turning
 * calls narrow down to one path: a look target becomes a rotation, a radian step becomes degrees,
 * and TurnTowards writes the result to the node. Missing inputs are met in two ways: some calls
 * return quietly, while others report through IsValid with a label naming the argument. The angle
 * helpers hand their work to Matht, and the colour helpers unpack bytes from an integer.
 */
#include "framework/util/EngineExtensionsNodes.h"

#include "engine/base/Mathf.h"
#include "engine/base/Number.h"
#include "framework/core/QBLog.h"
#include "framework/data/files/IO.h"
#include "framework/util/EngineExtensions.h"
#include "framework/util/Matht.h"

namespace QBTools::EngineExtensions
{

using Engine::Mathf;
using Engine::Node;
using Engine::Ptr;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

namespace
{
constexpr float c_Rad2Deg = 57.29578f;

// Depth-first walk: the node's own object first, then each child's subtree. A node without an
// owner is passed over, but its children are still visited.
void SetLayerOf(Node& node, int layer, bool recursive)
{
    if (Engine::SceneObject* owner = node.Owner()) owner->SetLayer(layer);
    if (!recursive) return;
    for (const Ptr<Engine::SceneObject>& child : node.Children())
        if (child.Get() != nullptr) SetLayerOf(child.Get()->GetNode(), layer, true);
}

// The turn step shared by every RotateTowards and SmoothLookAt form, in degrees.
void TurnTowards(Node& node, const Quaternion& target, float maxDegreeDelta)
{
    // A quaternion and its negation are the same rotation, so the absolute dot measures how close
    // the two are whichever sign they carry. The cap at 1 keeps rounding from pushing Acos outside
    // its domain, which would give NaN.
    const Quaternion current = node.Rotation();
    const float d = Mathf::Min(Mathf::Abs(Quaternion::Dot(current, target)), 1.0f);
    // A dot of 0.999999 is an angle of about 0.16 degrees. Closer than that the node lands on the
    // target whatever the step, even a zero or negative one.
    if (d > 0.999999f)
    {
        node.SetRotation(target);
        return;
    }
    const float angle = 2.0f * Mathf::Acos(d) * c_Rad2Deg;
    // Guards the division by the angle below.
    if (angle == 0.0f)
    {
        node.SetRotation(target);
        return;
    }
    // The step becomes a share of the remaining angle: 90 degrees left with a step of 30 gives
    // 1/3, and a step of 120 is capped at 1, so the turn never overshoots. There is no lower cap,
    // and the unclamped slerp carries a negative share away from the target.
    node.SetRotation(Quaternion::SlerpUnclamped(current, target, Mathf::Min(1.0f, maxDegreeDelta / angle)));
}

// Radians to whole degrees, cut toward zero (NaN gives 0).
int WholeDegrees(float radians)
{
    // For example 0.05 radians is 2.86 degrees and gives 2, and a step below about 0.01745 radians
    // gives 0.
    return Engine::Number::ToInt32(radians * c_Rad2Deg);
}

// The world rotation that faces the target from the node's position. Within 1e-5 units the
// direction is passed on as zero instead of being divided by a tiny length.
Quaternion LookRotationToward(const Node& node, const Vector3& target, const Vector3& up)
{
    Vector3 direction = target - node.Position();
    const float length = direction.Magnitude();
    direction = length > 1e-5f ? direction / length : Vector3::Zero();
    return Quaternion::LookRotation(direction, up);
}

// The tolerance grows with the values: 1000 and 1000.0005 match because the allowed gap is 0.001.
// The Epsilon floor is needed because the comparison is strict: for two zeros the relative part is
// 0, and 0 < 0 would fail.
bool ApproximatelyEqual(float p, float q)
{
    return Mathf::Abs(q - p) < Mathf::Max(0.000001f * Mathf::Max(Mathf::Abs(p), Mathf::Abs(q)), Mathf::Epsilon * 8.0f);
}
} // namespace

// --- Scene nodes ---

void SetLayer(const Ptr<Node>& node, int layer, bool recursive)
{
    if (node) SetLayerOf(*node, layer, recursive);
}

void SetLayer(const Ptr<Engine::SceneObject>& sceneObject, int layer, bool recursive)
{
    if (sceneObject) SetLayerOf(sceneObject->GetNode(), layer, recursive);
}

std::string GetPathBuilder(const Ptr<Node>& node)
{
    std::string path;
    if (!node) return path;
    // Climbs from the node to the top, putting each name in front of what is already there, so the
    // text ends up in top-down order.
    for (const Node* n = node.Get(); n != nullptr; n = n->Parent())
        path.insert(0, "/" + n->Name());
    return path;
}

std::string GetPath(const Ptr<Node>& node)
{
    return GetPathBuilder(node);
}

std::string GetHierarchyAsFormatedString(const Ptr<Node>& node)
{
    if (!IsValid(node, "GetHierarchyAsFormatedString.trans")) return {};
    std::string text = node->Name();
    for (const Node* n = node->Parent(); n != nullptr; n = n->Parent())
        text = n->Name() + "/" + text;
    return text;
}

std::string GetHierarchyAsFormatedString(const Ptr<Node>& node, const Ptr<Node>& root)
{
    if (!IsValid(node, "GetHierarchyAsFormatedString.trans") || !IsValid(root, "GetHierarchyAsFormatedString.root"))
        return {};
    // The loop below starts at the parent, so it would never meet the root when both are the same
    // node and would climb to the top instead.
    if (node.Get() == root.Get()) return {};
    std::string text = node->Name();
    for (const Node* n = node->Parent(); n != nullptr && n != root.Get(); n = n->Parent())
        text = n->Name() + "/" + text;
    return text;
}

std::optional<std::vector<Ptr<Node>>> GetBrothers(const Ptr<Node>& node)
{
    if (!node) return std::nullopt;
    const Node* parent = node->Parent();
    if (parent == nullptr || parent->ChildCount() <= 1) return std::nullopt;
    std::vector<Ptr<Node>> brothers;
    brothers.reserve(static_cast<size_t>(parent->ChildCount() - 1));
    // Empty child references are skipped, so the list can be shorter than the reserved size, or
    // even empty, and still not be nullopt.
    for (const Ptr<Engine::SceneObject>& child : parent->Children())
        if (child.Get() != nullptr && &child.Get()->GetNode() != node.Get()) brothers.push_back(child.Get()->NodePtr());
    return brothers;
}

void RotateTowards(const Ptr<Node>& node, const Quaternion& target, int maxDegreeDelta)
{
    if (node) TurnTowards(*node, target, static_cast<float>(maxDegreeDelta));
}

void RotateTowards(const Ptr<Node>& node, const Quaternion& target, float maxRadianDelta)
{
    // This form keeps the fraction of a degree, unlike the Euler and look-at radian forms, which
    // go through WholeDegrees.
    if (node) TurnTowards(*node, target, maxRadianDelta * c_Rad2Deg);
}

void RotateTowards(const Ptr<Node>& node, const Vector3& eulerTarget, int maxDegreeDelta)
{
    RotateTowards(node, Quaternion::Euler(eulerTarget), maxDegreeDelta);
}

void RotateTowards(const Ptr<Node>& node, const Vector3& eulerTarget, float maxRadianDelta)
{
    // The int argument selects the whole-degree Euler overload, so the Euler conversion stays in
    // one place.
    RotateTowards(node, eulerTarget, WholeDegrees(maxRadianDelta));
}

void SmoothLookAt(const Ptr<Node>& node, const Vector3& target, int maxDegreeDelta)
{
    SmoothLookAt(node, target, Vector3::Up(), maxDegreeDelta);
}

void SmoothLookAt(const Ptr<Node>& node, const Vector3& target, float maxRadianDelta)
{
    SmoothLookAt(node, target, Vector3::Up(), WholeDegrees(maxRadianDelta));
}

void SmoothLookAt(const Ptr<Node>& node, const Vector3& target, const Vector3& up, int maxDegreeDelta)
{
    // The look rotation is worked out afresh from the node's current position on each call, so a
    // moving node or target is followed.
    if (node) RotateTowards(node, LookRotationToward(*node, target, up), maxDegreeDelta);
}

void SmoothLookAt(const Ptr<Node>& node, const Vector3& target, const Vector3& up, float maxRadianDelta)
{
    SmoothLookAt(node, target, up, WholeDegrees(maxRadianDelta));
}

void SmoothLookAt(const Ptr<Node>& node, const Ptr<Node>& target, int maxDegreeDelta)
{
    SmoothLookAt(node, target, Vector3::Up(), maxDegreeDelta);
}

void SmoothLookAt(const Ptr<Node>& node, const Ptr<Node>& target, float maxRadianDelta)
{
    SmoothLookAt(node, target, Vector3::Up(), WholeDegrees(maxRadianDelta));
}

void SmoothLookAt(const Ptr<Node>& node, const Ptr<Node>& target, const Vector3& up, int maxDegreeDelta)
{
    // A missing target is reported, while a missing node is ignored quietly by the overload called
    // next.
    if (IsValid(target, "EngineExtensions.SmoothLookAt.target"))
        SmoothLookAt(node, target->Position(), up, maxDegreeDelta);
}

void SmoothLookAt(const Ptr<Node>& node, const Ptr<Node>& target, const Vector3& up, float maxRadianDelta)
{
    SmoothLookAt(node, target, up, WholeDegrees(maxRadianDelta));
}

void MoveTowards(const Ptr<Node>& node, const Vector3& position, float maxPositionDelta)
{
    if (!node) return;
    const Vector3 current = node->Position();
    const Vector3 d = position - current;
    const float distance = d.Magnitude();
    // From x = 0 toward x = 10, a delta of 3 gives 3, a delta of 12 lands on 10, and a delta of -3
    // gives -3. The sign test sends negative deltas to the other branch, and the zero-distance
    // test keeps that branch from dividing by 0.
    if (distance == 0.0f || (maxPositionDelta >= 0.0f && distance <= maxPositionDelta))
        node->SetPosition(position);
    else
        node->SetPosition(current + d / distance * maxPositionDelta);
}

bool CanView(const Ptr<Engine::Camera>& camera, const Vector3& position)
{
    if (!IsValid(camera, "EngineExtensions.CanView.camera")) return false;
    const Vector3 viewport = camera->WorldToViewportPoint(position);
    return viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f;
}

bool CanView(const Ptr<Engine::Camera>& camera, const Vector3& center, const Vector3& extents)
{
    // Checked here first so that a missing camera is reported once, not by each of the point tests
    // below.
    if (!IsValid(camera, "EngineExtensions.CanView.camera")) return false;
    const Vector3 offsets[3] = {{extents.x, 0.0f, 0.0f}, {0.0f, extents.y, 0.0f}, {0.0f, 0.0f, extents.z}};
    for (const Vector3& offset : offsets)
        if (CanView(camera, center + offset) || CanView(camera, center - offset)) return true;
    return false;
}

bool ToOBJ(const Ptr<Engine::MeshFilter>& meshFilter, std::string_view folder)
{
    // The check has to come before Name() is read for the default file name.
    if (!IsValid(meshFilter, "EngineExtensions.ToOBJ.meshFilter")) return false;
    return ToOBJ(meshFilter, folder, meshFilter->Name());
}

bool ToOBJ(const Ptr<Engine::MeshFilter>& meshFilter, std::string_view folder, std::string_view name)
{
    if (!IsValid(meshFilter, "EngineExtensions.ToOBJ.meshFilter")) return false;
    const Ptr<Engine::Mesh>& mesh = meshFilter->SharedMesh();
    // A filter can exist without a mesh; stopping here means no folder is made for it.
    if (!IsValid(mesh, "EngineExtensions.ToOBJ.mesh")) return false;
    // Exports go under the persistent data folder, the one place the framework writes to.
    const std::string folderPath = IO::DataPath() + "/Exports/" + std::string(folder) + "/";
    const std::string fileName = std::string(name) + ".obj";
    IO::CreateDirectory(folderPath + fileName);
    return IO::SaveFile(folderPath, fileName, mesh->ToObj(name));
}

// --- Vectors and numbers ---

Vector2 NormalizedSafe(const Vector2& v, bool logError)
{
    // The limit on the squared length equals a length of about 0.00003. NaN fails the comparison
    // as well, so it also gives zero.
    if (v.SqrMagnitude() > 1e-9f) return v / v.Magnitude();
    if (logError) QBLog::Log("Error", " Trying to normalize a Vector2.zero!");
    return Vector2::Zero();
}

Vector3 NormalizedSafe(const Vector3& v, bool logError)
{
    if (v.SqrMagnitude() > 1e-9f) return v / v.Magnitude();
    if (logError) QBLog::Log("Error", " Trying to normalize Vector3.zero!");
    return Vector3::Zero();
}

Vector4 NormalizedSafe(const Vector4& v, bool logError)
{
    if (v.SqrMagnitude() > 1e-9f) return v / v.Magnitude();
    if (logError) QBLog::Log("Error", " Trying to normalize Vector4.zero!");
    return Vector4::Zero();
}

// The whole vector is normalised before its y is dropped, so the result is shorter than 1 when v
// has a y part: (3, 4, 0) gives (0, 0, 0.6). A zero vector gives zero.
Vector3 NormalXZ(const Vector3& v)
{
    const Vector3 n = NormalizedSafe(v);
    return {-n.z, 0.0f, n.x};
}

// A quarter turn from x toward y: (3, 4, 0) gives (-0.8, 0.6, 0). Here a z part in v is what
// shortens the result.
Vector3 NormalXY(const Vector3& v)
{
    const Vector3 n = NormalizedSafe(v);
    return {-n.y, n.x, 0.0f};
}

// A quarter turn from y toward z: (0, 3, 4) gives (0, -0.8, 0.6), shortened by an x part in v.
Vector3 NormalYZ(const Vector3& v)
{
    const Vector3 n = NormalizedSafe(v);
    return {0.0f, -n.z, n.y};
}

float ToDeg(const Vector2& v)
{
    return Matht::GetRotationDeg(v);
}
float ToRad(const Vector2& v)
{
    return Matht::GetRotationRad(v);
}
Vector2 RotateDeg(const Vector2& v, float angle)
{
    return Matht::RotateDeg(v, angle);
}
Vector2 RotateRad(const Vector2& v, float angle)
{
    return Matht::RotateRad(v, angle);
}
Vector2 ToDegVector2(float angle)
{
    return Matht::RotateDeg(Vector2(1.0f, 0.0f), angle);
}
Vector2 ToRadVector2(float angle)
{
    return Matht::RotateRad(Vector2(1.0f, 0.0f), angle);
}
float ToDegXY(const Vector3& v)
{
    return Matht::GetRotationDegXY(v);
}
float ToRadXY(const Vector2& v)
{
    // Takes a Vector2, unlike ToDegXY, so z is filled in with 0 for Matht.
    return Matht::GetRotationRadXY(Vector3(v.x, v.y, 0.0f));
}
Vector3 ToDegVector3XY(float angle)
{
    return Matht::RotateDegXY(Vector3(1.0f, 0.0f, 0.0f), angle);
}
Vector3 ToRadVector3XY(float angle)
{
    return Matht::RotateRadXY(Vector3(1.0f, 0.0f, 0.0f), angle);
}
float ToDegXZ(const Vector3& v)
{
    return Matht::GetRotationDegXZ(v);
}
float ToRadXZ(const Vector3& v)
{
    return Matht::GetRotationRadXZ(v);
}
Vector3 ToDegVector3XZ(float angle)
{
    // The XZ forms start from the z axis, while the XY forms start from the x axis, so angle 0
    // means forward here.
    return Matht::RotateDegXZ(Vector3(0.0f, 0.0f, 1.0f), angle);
}
Vector3 ToRadVector3XZ(float angle)
{
    return Matht::RotateRadXZ(Vector3(0.0f, 0.0f, 1.0f), angle);
}

// Each axis is tested separately, so the accepted region is a box: offsets of 0.15 on both axes
// pass a precision of 0.2 although the points are about 0.21 apart.
bool MoreOrLessEquals(const Vector2& a, const Vector2& b, float precision)
{
    return Matht::MoreOrLessEquals(a.x, b.x, precision) && Matht::MoreOrLessEquals(a.y, b.y, precision);
}

bool MoreOrLessEquals(const Vector3& a, const Vector3& b, float precision)
{
    return Matht::MoreOrLessEquals(a.x, b.x, precision) && Matht::MoreOrLessEquals(a.y, b.y, precision) &&
           Matht::MoreOrLessEquals(a.z, b.z, precision);
}

bool MoreOrLessEquals(const Vector4& a, const Vector4& b, float precision)
{
    return Matht::MoreOrLessEquals(a.x, b.x, precision) && Matht::MoreOrLessEquals(a.y, b.y, precision) &&
           Matht::MoreOrLessEquals(a.z, b.z, precision) && Matht::MoreOrLessEquals(a.w, b.w, precision);
}

// Each pair gets a tolerance from its own size, so a large x does not loosen the test on a small
// y.
bool Approximately(const Vector2& a, const Vector2& b)
{
    return ApproximatelyEqual(a.x, b.x) && ApproximatelyEqual(a.y, b.y);
}

bool Approximately(const Vector3& a, const Vector3& b)
{
    return ApproximatelyEqual(a.x, b.x) && ApproximatelyEqual(a.y, b.y) && ApproximatelyEqual(a.z, b.z);
}

bool Approximately(const Vector4& a, const Vector4& b)
{
    return ApproximatelyEqual(a.x, b.x) && ApproximatelyEqual(a.y, b.y) && ApproximatelyEqual(a.z, b.z) &&
           ApproximatelyEqual(a.w, b.w);
}

Engine::Color ToColor(int32_t value)
{
    // Made unsigned so that a red byte of 128 or more, which makes the int negative, shifts down
    // without copies of the sign bit. 0xFF8000FF gives red 1, green 128 / 255 (about 0.502), blue
    // 0 and alpha 1.
    const auto bits = static_cast<uint32_t>(value);
    return {static_cast<float>(bits >> 24 & 0xFFu) / 255.0f, static_cast<float>(bits >> 16 & 0xFFu) / 255.0f,
            static_cast<float>(bits >> 8 & 0xFFu) / 255.0f, static_cast<float>(bits & 0xFFu) / 255.0f};
}

Engine::Color32 ToColor32(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    // The narrowing casts keep the low eight bits and so do the masking: for 0xFF8000FF, the shift
    // by 16 leaves 0xFF80, which becomes 0x80, or 128.
    return {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8),
            static_cast<uint8_t>(bits)};
}

} // namespace QBTools::EngineExtensions
