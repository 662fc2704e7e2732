#pragma once
// RTTHelper: a render-to-texture loop. Once active, the scene's cameras draw into a screen-sized render target that
// an orthographic camera of its own shows on a quad on layer 31, which only that camera draws.

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "framework/core/QBBehaviour.h"

#include <map>

namespace QBTools
{

class RTTHelper : public QBBehaviour
{
public:
    // The layer of the display quad.
    static constexpr int c_RTTLayer = 31;

    bool Active() const { return m_Active; }
    // On: every other enabled camera draws into the render target; off: each draws where it drew before this
    // component took it (its own earlier target, or the screen). Both ways the cameras stop drawing layer 31.
    void Activate(bool b);
    void Toggle() { Activate(!m_Active); }

    void CreateRTTCamera();
    void CreateRenderTexture();
    void CreateMaterial();
    void CreateMeshRenderer();
    void AdjustQuadTransform();

    void OnCreate() override;

    const Engine::Ptr<Engine::Camera>& RTTCamera() const { return m_RTTCamera; }
    const Engine::Ptr<Engine::RenderTarget>& RenderTexture() const { return m_RenderTexture; }
    const Engine::Ptr<Engine::Material>& Material() const { return m_Material; }
    // A material given before creation is used instead of a new one.
    void SetMaterial(Engine::Ptr<Engine::Material> material) { m_Material = std::move(material); }
    const Engine::Ptr<Engine::Renderer>& QuadRenderer() const { return m_QuadRenderer; }

private:
    friend void RegisterToolkitsTypes();
    Engine::Ptr<Engine::Camera> m_RTTCamera;
    Engine::Ptr<Engine::RenderTarget> m_RenderTexture;
    Engine::Ptr<Engine::Material> m_Material;
    Engine::Ptr<Engine::Renderer> m_QuadRenderer;
    bool m_Active = false;
    // The target each camera had when this component took it, by instance id.
    std::map<int32_t, Engine::Ptr<Engine::RenderTarget>> m_EarlierTargets;
};

} // namespace QBTools
