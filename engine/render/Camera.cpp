#include "engine/render/Camera.h"

#include "engine/base/Mathf.h"
#include "engine/render/TargetRenderer.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine
{

namespace
{
// Enabled cameras in the order they were enabled. Raw links: a camera leaves the list when it is disabled, which
// happens before its teardown, and at the latest in its destructor.
std::vector<Camera*>& EnabledList()
{
    // Never destroyed: cameras held by other statics leave it during exit.
    static auto* cameras = new std::vector<Camera*>;
    return *cameras;
}

void Forget(Camera* camera)
{
    auto& cameras = EnabledList();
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

// Divisors of the conversions: a zero (or NaN) size becomes a tiny one of the same sign, so points off the view's
// centre land far outside it and the centre stays the centre, and no conversion yields NaN.
constexpr float c_SmallestExtent = 1e-6f;
float NonZero(float v)
{
    if (!std::isfinite(v)) return std::isnan(v) ? c_SmallestExtent : (v < 0 ? -1e30f : 1e30f);
    if (std::fabs(v) < c_SmallestExtent) return v < 0 ? -c_SmallestExtent : c_SmallestExtent;
    return v;
}

float TanHalfFieldOfView(float degrees)
{
    const float clamped = std::isfinite(degrees) ? Mathf::Clamp(degrees, 1e-3f, 179.9f) : 60.0f;
    return Mathf::Tan(clamped * 0.5f * Mathf::Deg2Rad);
}

// Enabled, on an active object, and not destroyed (a destroyed camera leaves the list at its teardown).
bool IsLive(const Camera& camera)
{
    return camera.IsActiveAndEnabled() && !camera.IsDestroyed();
}

// The render step's working list, kept between frames so that it allocates once.
std::vector<Ptr<Camera>>& RenderOrder()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static auto* order = new std::vector<Ptr<Camera>>();
    return *order;
}

template <class Hook>
void RaiseOnObject(Camera& camera, Hook hook)
{
    SceneObject* object = camera.Owner();
    if (!object) return;
    const Ptr<SceneObject> keep = Ptr<SceneObject>::FromThis(object);
    // Index loop: a hook may add components.
    for (size_t i = 0; i < object->Components().size(); ++i)
    {
        const Ptr<Component> component = object->Components()[i];
        auto* behaviour = dynamic_cast<Behaviour*>(component.Get());
        if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
        try
        {
            (behaviour->*hook)();
        }
        catch (const std::exception& e)
        {
            Console::LogException(e, Ptr<Object>::FromThis(behaviour));
        }
    }
}
} // namespace

Camera::~Camera()
{
    Forget(this);
}

Ptr<Camera> Camera::Main()
{
    for (Camera* camera : EnabledList())
        if (camera->m_IsMain && IsLive(*camera)) return Ptr<Camera>::FromThis(camera);
    return nullptr;
}

std::vector<Ptr<Camera>> Camera::EnabledCameras()
{
    std::vector<Ptr<Camera>> cameras;
    for (Camera* camera : EnabledList())
        if (IsLive(*camera)) cameras.push_back(Ptr<Camera>::FromThis(camera));
    return cameras;
}

void Camera::CollectDrawOrder(std::vector<Camera*>& out)
{
    out.clear();
    for (Camera* camera : EnabledList())
    {
        if (!IsLive(*camera)) continue;
        auto at = out.end();
        while (at != out.begin() && (*(at - 1))->m_Depth > camera->m_Depth)
            --at;
        out.insert(at, camera);
    }
}

int Camera::EnabledCameraCount()
{
    const auto& cameras = EnabledList();
    return static_cast<int>(std::count_if(cameras.begin(), cameras.end(), [](const Camera* c) { return IsLive(*c); }));
}

void Camera::RenderAll(Backend& backend)
{
    // Hooks may enable, disable or destroy cameras: work on a copy that holds each camera.
    std::vector<Ptr<Camera>>& order = RenderOrder();
    order.clear();
    for (Camera* camera : EnabledList())
    {
        // Insertion keeps the enabling order among equal depths (and allocates nothing, unlike a stable sort).
        auto at = order.end();
        while (at != order.begin() && (at - 1)->Get()->m_Depth > camera->m_Depth)
            --at;
        order.insert(at, Ptr<Camera>::FromThis(camera));
    }
    for (const Ptr<Camera>& camera : order)
    {
        Camera& c = *camera.Get();
        if (!IsLive(c)) continue;
        RaiseOnObject(c, &Behaviour::OnPreCull);
        RaiseOnObject(c, &Behaviour::OnPreRender);
        if (IsLive(c))
        {
            if (c.m_TargetTexture && !c.m_TargetTexture->IsDestroyed())
                TargetRenderer::Draw(c, *c.m_TargetTexture.Get());
            else
                backend.RenderCamera(c);
        }
        RaiseOnObject(c, &Behaviour::OnPostRender);
    }
    order.clear();
}

void Camera::OnEnable()
{
    Forget(this);
    EnabledList().push_back(this);
}

void Camera::OnDisable()
{
    Forget(this);
}

void Camera::Render()
{
    if (!m_TargetTexture || IsDestroyed()) return;
    // Keeps this camera alive through hooks that might destroy its object.
    const Ptr<Camera> keep = Ptr<Camera>::FromThis(this);
    RaiseOnObject(*this, &Behaviour::OnPreCull);
    RaiseOnObject(*this, &Behaviour::OnPreRender);
    if (m_TargetTexture && !IsDestroyed()) TargetRenderer::Draw(*this, *m_TargetTexture.Get());
    RaiseOnObject(*this, &Behaviour::OnPostRender);
}

Rect Camera::PixelRect() const
{
    const bool target = m_TargetTexture && !m_TargetTexture.Get()->IsDestroyed();
    const auto width = static_cast<float>(target ? m_TargetTexture.Get()->Width() : Screen::Width());
    const auto height = static_cast<float>(target ? m_TargetTexture.Get()->Height() : Screen::Height());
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
    const float nearPlane = m_NearClipPlane;
    const float farPlane = nearPlane + NonZero(m_FarClipPlane - nearPlane);
    if (m_Orthographic)
    {
        const float halfHeight = NonZero(m_OrthographicSize);
        const float halfWidth = halfHeight * Aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
    }
    return Matrix4x4::Perspective(2.0f * Mathf::Atan(TanHalfFieldOfView(m_FieldOfView)) * Mathf::Rad2Deg, Aspect(),
                                  nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const
{
    const Vector3 eye = WorldToCameraMatrix().MultiplyPoint3x4(position);
    const float depth = -eye.z;
    // Half the view's height at this depth; a point in a perspective camera's own plane lands far outside.
    const float halfHeight = NonZero(m_Orthographic ? m_OrthographicSize : TanHalfFieldOfView(m_FieldOfView) * depth);
    const float halfWidth = halfHeight * Aspect();
    return {0.5f + eye.x / (2.0f * halfWidth), 0.5f + eye.y / (2.0f * halfHeight), depth};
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
    const float halfHeight = TanHalfFieldOfView(m_FieldOfView) * depth;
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
    return {(position.x - pixels.x) / NonZero(pixels.width), (position.y - pixels.y) / NonZero(pixels.height),
            position.z};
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
