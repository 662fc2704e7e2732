/*
 * Keeps one process-wide list of enabled renderers and, for a camera, filters and sorts it into
 * back-to-front drawing order. OnEnable appends to the list, OnDisable and the destructor remove
 * from it, and CollectDrawOrder reads it. The material slots are split in two: the first lives in
 * m_SharedMaterial, the rest in m_MoreMaterials, with a flag for each slot that tells whether this
 * renderer already has its own copy. Material() and Materials() copy a slot on first request, and
 * setting shared materials clears the flags again.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{
// Enabled renderers in the order they were enabled. Raw links: a renderer leaves the list when it is disabled,
// which happens before its teardown, and at the latest in its destructor.
std::vector<Renderer*>& EnabledRenderers()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static auto* renderers = new std::vector<Renderer*>();
    return *renderers;
}

// Removes every entry of the renderer and does nothing when it is not listed, so callers need not
// know whether it is enabled.
void Forget(Renderer* renderer)
{
    auto& list = EnabledRenderers();
    list.erase(std::remove(list.begin(), list.end(), renderer), list.end());
}

struct DrawKey
{
    int layer;
    int order;
    float depth;
    // Index in the filtered list, which keeps the enabled order; unique per key, so it settles
    // every tie.
    size_t enabled;
};
} // namespace

// The copy shares every material with the original: m_OwnsMaterial is left at its default of
// false, and the other slots are flagged as not owned, so each renderer still makes its own
// instance on request.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other), m_SortingLayerName(other.m_SortingLayerName), m_SortingOrder(other.m_SortingOrder),
      m_SharedMaterial(other.m_SharedMaterial), m_MoreMaterials(other.m_MoreMaterials),
      m_OwnsMoreMaterials(other.m_MoreMaterials.size(), false), m_PropertyBlock(other.m_PropertyBlock)
{
}

Renderer::~Renderer()
{
    Forget(this);
}

Engine::Bounds Renderer::Bounds() const
{
    const Engine::Bounds local = LocalBounds();
    if (!Owner()) return local;
    const Matrix4x4 m = GetNode().LocalToWorldMatrix();
    const Vector3 min = local.Min();
    const Vector3 max = local.Max();
    Engine::Bounds world(m.MultiplyPoint3x4(min), Vector3(0, 0, 0));
    // Bits 0, 1 and 2 of i choose max over min for x, y and z: i = 5 gives (max.x, min.y, max.z).
    // Corner 0 already seeded the box, which keeps the world origin out of it. All eight are
    // needed because a rotation can make any corner the outermost.
    for (int i = 1; i < 8; ++i)
        world.Encapsulate(
            m.MultiplyPoint3x4(Vector3(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z)));
    return world;
}

int Renderer::SortingLayerValue() const
{
    return SortingLayer::GetLayerValueFromName(m_SortingLayerName);
}

void Renderer::SetSharedMaterial(Ptr<Engine::Material> material)
{
    m_SharedMaterial = std::move(material);
    m_OwnsMaterial = false;
}

const Ptr<Engine::Material>& Renderer::Material()
{
    if (!m_OwnsMaterial || !m_SharedMaterial)
    {
        Ptr<Engine::Material> own =
            m_SharedMaterial ? Material::Copy(m_SharedMaterial) : Material::Create(DefaultShaderName());
        // A null result from the copy or the creation would be dereferenced on the next line.
        if (!own) own = Ptr<Engine::Material>(New<Engine::Material>(nullptr));
        own->SetName(own->Name() + " (Instance)");
        m_SharedMaterial = std::move(own);
        m_OwnsMaterial = true;
    }
    return m_SharedMaterial;
}

std::vector<Ptr<Engine::Material>> Renderer::SharedMaterials() const
{
    std::vector<Ptr<Engine::Material>> all;
    // With later slots present, a null first slot stays in the result as a null entry, so indexes
    // still match the slots.
    if (!m_SharedMaterial && m_MoreMaterials.empty()) return all;
    all.reserve(1 + m_MoreMaterials.size());
    all.push_back(m_SharedMaterial);
    all.insert(all.end(), m_MoreMaterials.begin(), m_MoreMaterials.end());
    return all;
}

void Renderer::SetSharedMaterials(std::vector<Ptr<Engine::Material>> materials)
{
    SetSharedMaterial(materials.empty() ? nullptr : materials.front());
    // For zero or one material the range is end to end, which empties the later slots; three
    // materials leave two here.
    m_MoreMaterials.assign(materials.size() > 1 ? materials.begin() + 1 : materials.end(), materials.end());
    m_OwnsMoreMaterials.assign(m_MoreMaterials.size(), false);
}

std::vector<Ptr<Engine::Material>> Renderer::Materials()
{
    std::vector<Ptr<Engine::Material>> all;
    all.reserve(1 + m_MoreMaterials.size());
    all.push_back(Material());
    for (size_t i = 0; i < m_MoreMaterials.size(); ++i)
    {
        // A null later slot stays null, while Material() fills an empty first slot with a default
        // material.
        if (!m_OwnsMoreMaterials[i] && m_MoreMaterials[i])
        {
            Ptr<Engine::Material> own = Material::Copy(m_MoreMaterials[i]);
            own->SetName(own->Name() + " (Instance)");
            m_MoreMaterials[i] = std::move(own);
            m_OwnsMoreMaterials[i] = true;
        }
        all.push_back(m_MoreMaterials[i]);
    }
    return all;
}

void Renderer::OnEnable()
{
    // Enabling twice moves the renderer to the end instead of listing it twice.
    Forget(this);
    EnabledRenderers().push_back(this);
}

void Renderer::OnDisable()
{
    Forget(this);
}

void Renderer::CollectDrawOrder(const Camera& camera, std::vector<Renderer*>& out, int layerMask)
{
    out.clear();
    // Masking with 31 keeps the shift within the int's bits. An object on layer 5 passes when the
    // mask has bit value 32.
    for (Renderer* r : EnabledRenderers())
        if (r->IsActiveAndEnabled() && r->Owner() && (layerMask & (1 << (r->Owner()->Layer() & 31))) != 0)
            out.push_back(r);
    const Vector3 eye = camera.GetNode().Position();
    const Vector3 forward = camera.GetNode().Forward();
    // The keys are read once per renderer; the sort compares them by index into the enabled order. Main thread
    // only: the scratch lists keep their storage from frame to frame.
    static std::vector<DrawKey> keys;
    keys.clear();
    for (size_t i = 0; i < out.size(); ++i)
    {
        // Signed distance of the box's centre along the view direction, not the straight distance
        // to the eye.
        const float depth = Vector3::Dot(out[i]->Bounds().center - eye, forward);
        // A NaN would break the sort's ordering: such a renderer counts as at the camera.
        keys.push_back(
            DrawKey{out[i]->SortingLayerValue(), out[i]->m_SortingOrder, std::isnan(depth) ? 0.0f : depth, i});
    }
    static std::vector<size_t> order;
    order.resize(keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // std::sort is not stable; the last comparison makes the order total and therefore repeatable.
    std::sort(order.begin(), order.end(),
              [](size_t a, size_t b)
              {
                  const DrawKey& x = keys[a];
                  const DrawKey& y = keys[b];
                  if (x.layer != y.layer) return x.layer < y.layer;
                  if (x.order != y.order) return x.order < y.order;
                  if (x.depth != y.depth) return x.depth > y.depth; // farther first
                  return x.enabled < y.enabled;
              });
    static std::vector<Renderer*> sorted;
    sorted.clear();
    for (size_t i : order)
        sorted.push_back(out[i]);
    // The caller's old storage goes into the static list and is reused by the next call.
    out.swap(sorted);
}

} // namespace Engine
