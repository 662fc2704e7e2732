#pragma once
// Engine::Camera: the view of the scene from its node, orthographic or perspective, into a normalised viewport
// rectangle of the screen.
//
// Spaces: world; viewport (x and y 0 to 1 from the bottom-left corner of the camera's rectangle, z the distance in
// world units in front of the camera along its forward axis); screen (pixels from the bottom-left corner of the
// screen, z as in viewport). The camera looks along its node's +z, with its node's +y up; the conversions use the
// node's position and rotation only (scale is ignored).

#include "engine/base/Matrix4x4.h"
#include "engine/base/Ray.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace Engine
{

class Camera : public Behaviour
{
public:
    Camera() = default;
    ~Camera() override;

    // The first enabled camera on an active object that is marked as main, in the order the cameras were enabled;
    // null when there is none.
    static Ptr<Camera> Main();

    bool IsMain() const { return m_IsMain; }
    void SetIsMain(bool isMain) { m_IsMain = isMain; }
    bool Orthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic) { m_Orthographic = orthographic; }
    // Half the height of the orthographic view, in world units.
    float OrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size) { m_OrthographicSize = size; }
    // Vertical field of view of the perspective view, in degrees.
    float FieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    float NearClipPlane() const { return m_NearClipPlane; }
    void SetNearClipPlane(float distance) { m_NearClipPlane = distance; }
    float FarClipPlane() const { return m_FarClipPlane; }
    void SetFarClipPlane(float distance) { m_FarClipPlane = distance; }
    // The camera's part of the screen as fractions of its width and height ((0, 0, 1, 1): the whole screen).
    const Engine::Rect& Rect() const { return m_Rect; }
    void SetRect(const Engine::Rect& rect) { m_Rect = rect; }
    // The camera's part of the screen in pixels.
    Engine::Rect PixelRect() const;
    // Width over height of the pixel rectangle; 1 for an empty rectangle.
    float Aspect() const;

    // World to camera space (camera space looks down -z) and camera space to clip space.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // The ray from the near plane through a viewport or screen point (z ignored): along the camera's forward axis for
    // an orthographic camera, away from the camera's position otherwise.
    Ray ViewportPointToRay(const Vector3& position) const;
    Ray ScreenPointToRay(const Vector3& position) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Camera space point of a viewport point, at depth position.z in front of the camera.
    Vector3 ViewportToCameraSpace(const Vector3& position) const;

    bool m_IsMain = false;
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;
    float m_FieldOfView = 60.0f;
    float m_NearClipPlane = 0.3f;
    float m_FarClipPlane = 1000.0f;
    Engine::Rect m_Rect = Engine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
};

} // namespace Engine
