/*
 * Builds a private camera, a render target and a quad that displays it, then switches the scene's
 * cameras between that target and their own. Creation builds the parts in dependency order and
 * finishes switched off. After that Activate is the one place that redirects cameras, and it keeps
 * their earlier targets in a map so that they can be given back.
 */
#include "framework/toolkits/graphics/RTTHelper.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"

namespace QBTools
{

namespace
{
constexpr int LayerBit(int layer)
{
    // The shift is done unsigned because layer 31 lands on the sign bit of an int.
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}
} // namespace

void RTTHelper::OnCreate()
{
    QBBehaviour::OnCreate();
    // Each step relies on earlier ones: the material takes the render texture, the quad takes the
    // material, the transform reads the camera and the quad, and Activate uses all but the
    // material.
    CreateRTTCamera();
    CreateRenderTexture();
    CreateMaterial();
    CreateMeshRenderer();
    AdjustQuadTransform();
    Activate(false);
}

void RTTHelper::CreateRTTCamera()
{
    const Engine::Ptr<Engine::SceneObject> object = Engine::SceneObject::Create("RTTCamera", &GetNode());
    m_RTTCamera = object->AddComponent<Engine::Camera>();
    m_RTTCamera->SetOrthographic(true);
    m_RTTCamera->SetClearFlags(Engine::CameraClearFlags::Depth);
    m_RTTCamera->SetCullingMask(LayerBit(c_RTTLayer));
}

void RTTHelper::CreateRenderTexture()
{
    m_RenderTexture = Engine::Ptr<Engine::RenderTarget>(
        Engine::New<Engine::RenderTarget>(Engine::Screen::Width(), Engine::Screen::Height(), 8));
    m_RenderTexture->SetFilterMode(Engine::FilterMode::Point);
    m_RenderTexture->Create();
}

void RTTHelper::CreateMaterial()
{
    // A material supplied beforehand keeps its shader and name, but its main texture is replaced
    // below.
    if (!m_Material)
    {
        m_Material = Engine::Material::Create("Unlit/Texture");
        m_Material->SetName("RTTMaterial");
    }
    m_Material->SetMainTexture(m_RenderTexture);
}

void RTTHelper::CreateMeshRenderer()
{
    const Engine::Ptr<Engine::SceneObject> quad = Engine::Primitive::CreateQuad();
    quad->SetName("RTTQuad");
    quad->GetNode().SetParent(&GetNode(), false);
    quad->SetLayer(c_RTTLayer);
    m_QuadRenderer = quad->GetComponent<Engine::MeshRenderer>();
    m_QuadRenderer->SetSharedMaterial(m_Material);
}

void RTTHelper::AdjustQuadTransform()
{
    // At least 1, so that the divisions below never meet a zero screen side.
    const auto w = static_cast<float>(std::max(Engine::Screen::Width(), 1));
    const auto h = static_cast<float>(std::max(Engine::Screen::Height(), 1));
    const float size = m_RTTCamera->OrthographicSize();
    // With an orthographic size of 5, k is 100 / 10 = 10, and a 1920 by 1080 screen scales the
    // quad to about 17.8 by 10.
    const float k = 100.0f / (2.0f * size);
    Engine::Node& node = m_QuadRenderer->GetNode();
    node.SetLocalScale(Engine::Vector3(k * w / h, k, 1));
    node.SetPosition(Engine::Vector3(-1 / w, -1 / h, 1));
}

void RTTHelper::Activate(bool b)
{
    for (const Engine::Ptr<Engine::Camera>& camera : Engine::Camera::EnabledCameras())
    {
        // The display camera must be left out: it would otherwise draw into the texture it is
        // showing and lose the layer of its quad.
        if (camera == m_RTTCamera) continue;
        const int32_t id = camera->GetInstanceID();
        if (b)
        {
            // Taken once: a second activation keeps the target the camera had before the first.
            if (!m_EarlierTargets.contains(id)) m_EarlierTargets.emplace(id, camera->TargetTexture());
            camera->SetTargetTexture(m_RenderTexture);
        }
        else
        {
            // A camera this component never took keeps its target, unless it still draws into ours.
            const auto earlier = m_EarlierTargets.find(id);
            if (earlier != m_EarlierTargets.end())
            {
                camera->SetTargetTexture(earlier->second);
                // Forgetting the entry lets the next activation record whatever target the camera
                // has by then.
                m_EarlierTargets.erase(earlier);
            }
            else if (camera->TargetTexture() == m_RenderTexture)
                camera->SetTargetTexture(nullptr);
        }
        camera->SetCullingMask(camera->CullingMask() & ~LayerBit(c_RTTLayer));
    }
    // The quad and its camera exist all the time but are active only while the loop is on.
    m_QuadRenderer->GetSceneObject()->SetActive(b);
    m_RTTCamera->GetSceneObject()->SetActive(b);
    m_Active = b;
}

} // namespace QBTools
