#include "engine/render/Camera.h"

#include "engine/base/Mathf.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <vector>

namespace Engine
{

namespace
{
// Enabled cameras in the order they were enabled. Raw links: a camera leaves the list when it is disabled, which
// happens before its teardown, and at the latest in its destructor.
std::vector<Camera*>& EnabledCameras()
{
    static std::vector<Camera*> cameras;
    return cameras;
}

void Forget(Camera* camera)
{
    auto& cameras = EnabledCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

// Camera space looks down -z while the node looks along +z.
const Matrix4x4& FlipZ()
{
    static const Matrix4x4 flip = Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f));
    return flip;
}

Matrix4x4 CameraToWorld(const Node& node)
{
    return Matrix4x4::TRS(node.Position(), node.Rotation(), Vector3::One());
}
} // namespace

Camera::~Camera()
{
    Forget(this);
}

Ptr<Camera> Camera::Main()
{
    for (Camera* camera : EnabledCameras())
        if (camera->m_IsMain && camera->IsActiveAndEnabled()) return Ptr<Camera>::FromThis(camera);
    return nullptr;
}

void Camera::OnEnable()
{
    Forget(this);
    EnabledCameras().push_back(this);
}

void Camera::OnDisable()
{
    Forget(this);
}

Rect Camera::PixelRect() const
{
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    return {m_Rect.x * width, m_Rect.y * height, m_Rect.width * width, m_Rect.height * height};
}

float Camera::Aspect() const
{
    const Engine::Rect pixels = PixelRect();
    if (!(pixels.height > 0.0f) || !(pixels.width > 0.0f)) return 1.0f;
    return pixels.width / pixels.height;
}

Matrix4x4 Camera::WorldToCameraMatrix() const
{
    return FlipZ() * CameraToWorld(GetNode()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const
{
    if (m_Orthographic)
    {
        const float halfWidth = m_OrthographicSize * Aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -m_OrthographicSize, m_OrthographicSize, m_NearClipPlane,
                                m_FarClipPlane);
    }
    return Matrix4x4::Perspective(m_FieldOfView, Aspect(), m_NearClipPlane, m_FarClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const
{
    const Vector3 eye = WorldToCameraMatrix().MultiplyPoint3x4(position);
    const Vector4 clip = ProjectionMatrix() * Vector4(eye.x, eye.y, eye.z, 1.0f);
    // A point in the camera's plane has w 0 in perspective; its viewport position is at infinity.
    const float w = clip.w;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -eye.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToCameraSpace(const Vector3& position) const
{
    const float ndcX = position.x * 2.0f - 1.0f;
    const float ndcY = position.y * 2.0f - 1.0f;
    const float depth = position.z;
    if (m_Orthographic) return {ndcX * m_OrthographicSize * Aspect(), ndcY * m_OrthographicSize, -depth};
    const float halfHeight = Mathf::Tan(m_FieldOfView * 0.5f * Mathf::Deg2Rad) * depth;
    return {ndcX * halfHeight * Aspect(), ndcY * halfHeight, -depth};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const
{
    const Vector3 eye = ViewportToCameraSpace(position);
    return CameraToWorld(GetNode()).MultiplyPoint3x4(Vector3(eye.x, eye.y, -eye.z));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const
{
    const Engine::Rect pixels = PixelRect();
    return {(position.x - pixels.x) / pixels.width, (position.y - pixels.y) / pixels.height, position.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const
{
    const Engine::Rect pixels = PixelRect();
    return {pixels.x + position.x * pixels.width, pixels.y + position.y * pixels.height, position.z};
}

Ray Camera::ViewportPointToRay(const Vector3& position) const
{
    const Vector3 origin = ViewportToWorldPoint(Vector3(position.x, position.y, m_NearClipPlane));
    const Node& node = GetNode();
    if (m_Orthographic) return {origin, node.Forward()};
    return {origin, origin - node.Position()};
}

Ray Camera::ScreenPointToRay(const Vector3& position) const
{
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

} // namespace Engine
