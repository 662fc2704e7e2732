#pragma once
// EngineExtensions, scene nodes and vectors: layers, paths, siblings, turning and moving toward a target, visibility
// from a camera, mesh export, and small vector helpers (safe normalisation, perpendiculars, angle conversions
// through Matht, component dropping, swizzles, products and comparisons), with the integer colour unpacking.
//
// A missing node below is a null reference or a destroyed engine object.

#include "engine/base/Color.h"
#include "engine/base/Color32.h"
#include "engine/base/Ptr.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QBTools::EngineExtensions
{

// --- Scene nodes ---

// Sets the layer of the node's object and, when `recursive`, of all its descendants. A missing node is ignored.
void SetLayer(const Engine::Ptr<Engine::Node>& node, int layer, bool recursive = true);
void SetLayer(const Engine::Ptr<Engine::SceneObject>& sceneObject, int layer, bool recursive = true);
// "/" and the name of each node from the top ancestor down to the node ("/A/B"); empty for a missing node.
std::string GetPathBuilder(const Engine::Ptr<Engine::Node>& node);
std::string GetPath(const Engine::Ptr<Engine::Node>& node);
// Names from the top ancestor down to the node joined by "/" ("A/B"). A missing node is reported through IsValid
// ("GetHierarchyAsFormatedString.trans") and gives the empty text.
std::string GetHierarchyAsFormatedString(const Engine::Ptr<Engine::Node>& node);
// The names below `root` down to the node ("B" for A/B with root A); empty for the root itself; up to the top when
// `root` is not an ancestor.
std::string GetHierarchyAsFormatedString(const Engine::Ptr<Engine::Node>& node, const Engine::Ptr<Engine::Node>& root);
// The parent's other children in child order; nullopt for a missing node, no parent, or an only child.
std::optional<std::vector<Engine::Ptr<Engine::Node>>> GetBrothers(const Engine::Ptr<Engine::Node>& node);

// Turns the node toward `target` (a world rotation, or Euler angles in degrees) by at most the step: degrees as an
// int, or radians as a float (the Euler form truncates the converted step to whole degrees). Within a dot product
// of 0.999999 the node snaps onto the target; a negative step turns away.
void RotateTowards(const Engine::Ptr<Engine::Node>& node, const Engine::Quaternion& target, int maxDegreeDelta);
void RotateTowards(const Engine::Ptr<Engine::Node>& node, const Engine::Quaternion& target, float maxRadianDelta);
void RotateTowards(const Engine::Ptr<Engine::Node>& node, const Engine::Vector3& eulerTarget, int maxDegreeDelta);
void RotateTowards(const Engine::Ptr<Engine::Node>& node, const Engine::Vector3& eulerTarget, float maxRadianDelta);
// Turns the node toward looking at a world position or another node, around `up` (the world's up by default).
void SmoothLookAt(const Engine::Ptr<Engine::Node>& node, const Engine::Vector3& target, int maxDegreeDelta);
void SmoothLookAt(const Engine::Ptr<Engine::Node>& node, const Engine::Vector3& target, float maxRadianDelta);
void SmoothLookAt(const Engine::Ptr<Engine::Node>& node, const Engine::Vector3& target, const Engine::Vector3& up,
                  int maxDegreeDelta);
void SmoothLookAt(const Engine::Ptr<Engine::Node>& node, const Engine::Vector3& target, const Engine::Vector3& up,
                  float maxRadianDelta);
void SmoothLookAt(const Engine::Ptr<Engine::Node>& node, const Engine::Ptr<Engine::Node>& target, int maxDegreeDelta);
void SmoothLookAt(const Engine::Ptr<Engine::Node>& node, const Engine::Ptr<Engine::Node>& target, float maxRadianDelta);
void SmoothLookAt(const Engine::Ptr<Engine::Node>& node, const Engine::Ptr<Engine::Node>& target,
                  const Engine::Vector3& up, int maxDegreeDelta);
void SmoothLookAt(const Engine::Ptr<Engine::Node>& node, const Engine::Ptr<Engine::Node>& target,
                  const Engine::Vector3& up, float maxRadianDelta);
// Moves the node toward `position` by at most the delta, landing on it when it is that close; a negative delta moves
// away.
void MoveTowards(const Engine::Ptr<Engine::Node>& node, const Engine::Vector3& position, float maxPositionDelta);

// The point lies in the camera's viewport (0 to 1 on x and y; depth not tested). A missing camera sees nothing.
bool CanView(const Engine::Ptr<Engine::Camera>& camera, const Engine::Vector3& position);
// Any of the six face centres center +- extents along x, then y, then z is in view.
bool CanView(const Engine::Ptr<Engine::Camera>& camera, const Engine::Vector3& center, const Engine::Vector3& extents);

// Writes the filter's mesh as "<name>.obj" (the object's name by default) into the folder "Exports/<folder>" of the
// persistent data folder. False, with an error line, for a missing filter or mesh, or when the write fails.
bool ToOBJ(const Engine::Ptr<Engine::MeshFilter>& meshFilter, std::string_view folder);
bool ToOBJ(const Engine::Ptr<Engine::MeshFilter>& meshFilter, std::string_view folder, std::string_view name);

// --- Vectors and numbers ---

// v / |v| when |v|^2 > 1e-9, else zero (logging " Trying to normalize ..." under "Error" when `logError`).
Engine::Vector2 NormalizedSafe(const Engine::Vector2& v, bool logError = false);
Engine::Vector3 NormalizedSafe(const Engine::Vector3& v, bool logError = false);
Engine::Vector4 NormalizedSafe(const Engine::Vector4& v, bool logError = false);
// Perpendiculars of the safe normal n: (-n.z, 0, n.x), (-n.y, n.x, 0), (0, -n.z, n.y).
Engine::Vector3 NormalXZ(const Engine::Vector3& v);
Engine::Vector3 NormalXY(const Engine::Vector3& v);
Engine::Vector3 NormalYZ(const Engine::Vector3& v);
float ToDeg(const Engine::Vector2& v);
float ToRad(const Engine::Vector2& v);
Engine::Vector2 RotateDeg(const Engine::Vector2& v, float angle);
Engine::Vector2 RotateRad(const Engine::Vector2& v, float angle);
// The unit vector (1, 0) turned by the angle.
Engine::Vector2 ToDegVector2(float angle);
Engine::Vector2 ToRadVector2(float angle);
float ToDegXY(const Engine::Vector3& v);
float ToRadXY(const Engine::Vector2& v);
Engine::Vector3 ToDegVector3XY(float angle);
Engine::Vector3 ToRadVector3XY(float angle);
float ToDegXZ(const Engine::Vector3& v);
float ToRadXZ(const Engine::Vector3& v);
// Forward (0, 0, 1) turned in the XZ plane.
Engine::Vector3 ToDegVector3XZ(float angle);
Engine::Vector3 ToRadVector3XZ(float angle);
// Every component pair within `precision`.
bool MoreOrLessEquals(const Engine::Vector2& a, const Engine::Vector2& b, float precision);
bool MoreOrLessEquals(const Engine::Vector3& a, const Engine::Vector3& b, float precision);
bool MoreOrLessEquals(const Engine::Vector4& a, const Engine::Vector4& b, float precision);
// Every component pair within a millionth of the larger magnitude (or 8 denormals near zero).
bool Approximately(const Engine::Vector2& a, const Engine::Vector2& b);
bool Approximately(const Engine::Vector3& a, const Engine::Vector3& b);
bool Approximately(const Engine::Vector4& a, const Engine::Vector4& b);
// v with that component set to 0.
inline Engine::Vector2 NoX(const Engine::Vector2& v)
{
    return {0.0f, v.y};
}
inline Engine::Vector2 NoY(const Engine::Vector2& v)
{
    return {v.x, 0.0f};
}
inline Engine::Vector3 NoX(const Engine::Vector3& v)
{
    return {0.0f, v.y, v.z};
}
inline Engine::Vector3 NoY(const Engine::Vector3& v)
{
    return {v.x, 0.0f, v.z};
}
inline Engine::Vector3 NoZ(const Engine::Vector3& v)
{
    return {v.x, v.y, 0.0f};
}
inline Engine::Vector4 NoX(const Engine::Vector4& v)
{
    return {0.0f, v.y, v.z, v.w};
}
inline Engine::Vector4 NoY(const Engine::Vector4& v)
{
    return {v.x, 0.0f, v.z, v.w};
}
inline Engine::Vector4 NoZ(const Engine::Vector4& v)
{
    return {v.x, v.y, 0.0f, v.w};
}
inline Engine::Vector4 NoW(const Engine::Vector4& v)
{
    return {v.x, v.y, v.z, 0.0f};
}
inline Engine::Vector2 XY(const Engine::Vector3& v)
{
    return {v.x, v.y};
}
inline Engine::Vector2 XZ(const Engine::Vector3& v)
{
    return {v.x, v.z};
}
inline Engine::Vector2 YZ(const Engine::Vector3& v)
{
    return {v.y, v.z};
}
inline Engine::Vector3 ToVector3XY(const Engine::Vector2& v)
{
    return {v.x, v.y, 0.0f};
}
inline Engine::Vector3 ToVector3XZ(const Engine::Vector2& v)
{
    return {v.x, 0.0f, v.y};
}
inline Engine::Vector3 ToVector3YZ(const Engine::Vector2& v)
{
    return {0.0f, v.x, v.y};
}
inline Engine::Vector2 Multiply(const Engine::Vector2& a, const Engine::Vector2& b)
{
    return {a.x * b.x, a.y * b.y};
}
inline Engine::Vector3 Multiply(const Engine::Vector3& a, const Engine::Vector3& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline Engine::Vector4 Multiply(const Engine::Vector4& a, const Engine::Vector4& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
// 1 above one half (value > 0.5, byte >= 128), else 0; SubHalf is the opposite.
inline int OverHalf(float value)
{
    return value > 0.5f ? 1 : 0;
}
inline int SubHalf(float value)
{
    return value <= 0.5f ? 1 : 0;
}
inline int OverHalf(uint8_t value)
{
    return value >= 128 ? 1 : 0;
}
inline int SubHalf(uint8_t value)
{
    return value < 128 ? 1 : 0;
}
// 0xRRGGBBAA unpacked: each byte / 255 as a float colour, or as a 32-bit colour.
Engine::Color ToColor(int32_t value);
Engine::Color32 ToColor32(int32_t value);

} // namespace QBTools::EngineExtensions
