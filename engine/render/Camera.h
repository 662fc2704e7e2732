#pragma once
// Engine::Camera: the view of the scene from its node, orthographic or perspective, into a normalised viewport
// rectangle of the screen.
//
// Spaces: world; viewport (x and y 0 to 1 from the bottom-left corner of the camera's rectangle, z the distance in
// world units in front of the camera along its forward axis); screen (pixels from the bottom-left corner of the
// screen, z as in viewport). The camera looks along its node's +z, with its node's +y up; the conversions use the
// node's position and rotation only (scale is ignored). A zero orthographic size, field of view or rectangle gives
// large but finite values, never NaN; the setters refuse NaN and infinite values.
//
// At the render step (Player step 7) every enabled camera draws in depth order; around its drawing it raises OnPreCull,
// OnPreRender and OnPostRender on the enabled behaviours of its object, on every backend, headless too.
//
// A camera with a target texture draws into that target instead of the screen (on the CPU, through TargetRenderer,
// the same on every backend); its viewport rectangle is then a part of the target.

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Ray.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Behaviour.h"

#include <cmath>
#include <vector>

namespace Engine
{

class Backend;
void RegisterEngineTypes();

// What the camera clears before drawing: the sky, its background colour, the depth only, or nothing.
QB_ENUM(CameraClearFlags, int, Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4)

class Camera : public Behaviour
{
public:
    Camera() = default;
    ~Camera() override;

    // The first enabled camera on an active object that is marked as main, in the order the cameras were enabled;
    // null when there is none.
    static Ptr<Camera> Main();
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Ptr<Camera>> EnabledCameras();
    // The same cameras into `out` (cleared first; its storage is reused), in ascending depth, enabling order on equal
    // depths: the order they draw in. The pointers are valid until a camera is disabled or destroyed.
    static void CollectDrawOrder(std::vector<Camera*>& out);
    static int EnabledCameraCount();
    // The render step: each enabled camera in ascending depth (enabling order on equal depths) raises OnPreCull and
    // OnPreRender, is drawn by `backend`, then raises OnPostRender. A hook that throws is logged and the step goes on.
    static void RenderAll(Backend& backend);

    bool IsMain() const { return m_IsMain; }
    void SetIsMain(bool isMain) { m_IsMain = isMain; }
    bool Orthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic) { m_Orthographic = orthographic; }
    // Half the height of the orthographic view, in world units.
    float OrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size)
    {
        if (std::isfinite(size)) m_OrthographicSize = size;
    }
    // Vertical field of view of the perspective view, in degrees.
    float FieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees)
    {
        if (std::isfinite(degrees)) m_FieldOfView = degrees;
    }
    float NearClipPlane() const { return m_NearClipPlane; }
    void SetNearClipPlane(float distance)
    {
        if (std::isfinite(distance)) m_NearClipPlane = distance;
    }
    float FarClipPlane() const { return m_FarClipPlane; }
    void SetFarClipPlane(float distance)
    {
        if (std::isfinite(distance)) m_FarClipPlane = distance;
    }
    // Drawing order: lower depths draw first, so higher ones draw over them. 0 unless set.
    float Depth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    // Layers drawn: bit n set draws objects of layer n. Every layer unless set.
    int CullingMask() const { return m_CullingMask; }
    void SetCullingMask(int mask) { m_CullingMask = mask; }
    CameraClearFlags ClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_ClearFlags = flags; }
    // The colour cleared to with SolidColor (and where there is no sky).
    const Color& BackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(const Color& color) { m_BackgroundColor = color; }
    // The camera's part of the screen as fractions of its width and height ((0, 0, 1, 1): the whole screen).
    const Engine::Rect& Rect() const { return m_Rect; }
    void SetRect(const Engine::Rect& rect)
    {
        if (std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height))
            m_Rect = rect;
    }
    // The camera's part of the screen in pixels (of its target when it has one).
    Engine::Rect PixelRect() const;

    // The target the camera draws into; null: the screen.
    const Ptr<RenderTarget>& TargetTexture() const { return m_TargetTexture; }
    void SetTargetTexture(Ptr<RenderTarget> target) { m_TargetTexture = std::move(target); }
    // Draws the camera now, whether or not it is enabled: into its target (OnPreCull, OnPreRender and OnPostRender
    // raised around it). Without a target nothing is drawn: the screen is drawn at the render step.
    void Render();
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
    // Scene files set the fields below.
    friend void RegisterEngineTypes();

    // Camera space point of a viewport point, at depth position.z in front of the camera.
    Vector3 ViewportToCameraSpace(const Vector3& position) const;

    bool m_IsMain = false;
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;
    float m_FieldOfView = 60.0f;
    float m_NearClipPlane = 0.3f;
    float m_FarClipPlane = 1000.0f;
    Engine::Rect m_Rect = Engine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
    float m_Depth = 0.0f;
    int m_CullingMask = -1;
    CameraClearFlags m_ClearFlags = CameraClearFlags::Skybox;
    Color m_BackgroundColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    Ptr<RenderTarget> m_TargetTexture;
};

} // namespace Engine
