#pragma once
// Engine::Renderer: the base of components that draw in the world (sprites, meshes, particles). A renderer draws
// while it is enabled on an active object, with its material (the shader's defaults when it has none).
//
// Draw order (CollectDrawOrder): sorting layer, then sorting order within it, then farther from the camera first;
// renderers that tie on all three keep the order in which they were enabled.

#include "engine/base/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Behaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Camera;
void RegisterRenderTypes();

class Renderer : public Behaviour
{
public:
    ~Renderer() override;

    // What it draws in its node's space; empty (a zero box at the origin) when it draws nothing.
    virtual Engine::Bounds LocalBounds() const { return Engine::Bounds(); }
    // The local bounds through the node's matrix, in world space.
    Engine::Bounds Bounds() const;

    const std::string& SortingLayerName() const { return m_SortingLayerName; }
    // A name that is no sorting layer draws on "Default".
    void SetSortingLayerName(std::string name) { m_SortingLayerName = std::move(name); }
    // The layer's value (SortingLayer::GetLayerValueFromName).
    int SortingLayerValue() const;
    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }

    // The material shared with other renderers; null draws with the default material of the renderer's kind.
    const Ptr<Engine::Material>& SharedMaterial() const { return m_SharedMaterial; }
    void SetSharedMaterial(Ptr<Engine::Material> material);
    // The renderer's own material: the first call replaces the shared material by a copy of it (a default material
    // when there is none), named with " (Instance)", so that changing it changes this renderer only.
    const Ptr<Engine::Material>& Material();
    // Every material slot, the first being SharedMaterial(); empty when the renderer has no material at all.
    std::vector<Ptr<Engine::Material>> SharedMaterials() const;
    // Shares `materials` (the first becomes SharedMaterial(); an empty list leaves the renderer without material).
    void SetSharedMaterials(std::vector<Ptr<Engine::Material>> materials);
    // The renderer's own copy of every slot, made on first request as Material() does for the first.
    std::vector<Ptr<Engine::Material>> Materials();

    // The values drawn in place of the materials' (a copy of `block`); an empty block draws the materials as they are.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_PropertyBlock = block; }
    // A copy of the renderer's block into `out`.
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = m_PropertyBlock; }
    // The block drawn with; valid until the next SetPropertyBlock.
    const MaterialPropertyBlock& PropertyBlock() const { return m_PropertyBlock; }
    bool HasPropertyBlock() const { return !m_PropertyBlock.IsEmpty(); }

    // The shader a renderer of this kind draws with when it has no material.
    virtual std::string_view DefaultShaderName() const { return Shader::c_SpriteDefault; }

    // The renderers that draw for `camera` (enabled, active, on a layer of `layerMask`) in draw order, into `out`
    // (cleared first; its storage is reused, so a stable scene allocates nothing).
    static void CollectDrawOrder(const Camera& camera, std::vector<Renderer*>& out, int layerMask = ~0);

    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderer() = default;
    Renderer(const Renderer& other);

private:
    friend void RegisterRenderTypes();
    std::string m_SortingLayerName = "Default";
    int m_SortingOrder = 0;
    Ptr<Engine::Material> m_SharedMaterial;
    bool m_OwnsMaterial = false;
    // Slots after the first, with whether each is the renderer's own copy.
    std::vector<Ptr<Engine::Material>> m_MoreMaterials;
    std::vector<bool> m_OwnsMoreMaterials;
    MaterialPropertyBlock m_PropertyBlock;
};

} // namespace Engine
