/*
 * Remaps a mesh's texture coordinates into the rectangle that an atlas descriptor gives for a
 * named sprite, and can mirror them or hand the mesh per-vertex colours. Initialize resolves the
 * sheet and sprite names, takes the mesh and finds the descriptor; ModifyUVs then looks up the
 * rectangle and ApplyUVs rewrites the coordinates. Each object remembers the rectangle and
 * mirroring its mesh now carries, so the next change can undo them first. A table shared by all
 * objects records the last rectangle per mesh. Outside play mode the work is done on a copy, and
 * RevertUVs puts the original mesh back.
 */
#include "framework/toolkits/graphics/ModifyUV.h"

#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/Node.h"
#include "framework/core/QBLog.h"
#include "framework/util/EngineExtensions.h"

#include <algorithm>

namespace QBTools
{

namespace
{
using Engine::Vector2;

// The last rectangle applied to each mesh, with a weak link that tells when the mesh is gone.
struct MeshRecord
{
    Engine::WeakPtr<Engine::Mesh> mesh;
    ModifyUV::UVData data;
};

// Keyed by mesh instance ID and shared by every ModifyUV, so two objects using one mesh see the
// same record.
std::map<int32_t, MeshRecord>& Records()
{
    static std::map<int32_t, MeshRecord> records;
    return records;
}

bool IsLive(const MeshRecord& record)
{
    const Engine::Ptr<Engine::Mesh> mesh = record.mesh.Lock();
    return static_cast<bool>(mesh);
}

// Compares the squared distance, so the points count as equal when they are less than about
// 0.00001 apart.
bool Near(const Vector2& a, const Vector2& b)
{
    return (a - b).SqrMagnitude() < 1e-10f;
}

// The record goes in either case, but only a mesh with "Instance" in its name is destroyed.
// EnsureAuthoringCopy adds that word to its copies; a mesh without it may be a shared asset and is
// left alone.
void DestroyIfInstance(const Engine::Ptr<Engine::Mesh>& mesh)
{
    if (!mesh) return;
    Records().erase(mesh->GetInstanceID());
    if (mesh->Name().find("Instance") != std::string::npos) Engine::Destroy(mesh);
}
} // namespace

std::vector<std::string>& ModifyUV::s_TexturePropertyNames()
{
    static std::vector<std::string> names = {"_ALBEDO",  "ALBEDO",  "_Albedo", "Albedo",
                                             "_MainTex", "MainTex", "_MSAE",   "MSAE"};
    return names;
}

std::map<std::string, ModifyUV::Descriptor>& ModifyUV::s_AtlasTable()
{
    static std::map<std::string, Descriptor> table;
    return table;
}

// Each call rebuilds the same static map, so a reference kept from an earlier call changes its
// content, and edits made through it do not reach the records.
std::map<int32_t, ModifyUV::UVData>& ModifyUV::s_MeshesModified()
{
    // A view kept in step with the records of live meshes.
    static std::map<int32_t, UVData> view;
    view.clear();
    for (const auto& [id, record] : Records())
        if (IsLive(record)) view.emplace(id, record.data);
    return view;
}

void ModifyUV::ResetForTests()
{
    s_TexturePropertyNames() = {"_ALBEDO", "ALBEDO", "_Albedo", "Albedo", "_MainTex", "MainTex", "_MSAE", "MSAE"};
    s_AtlasTable().clear();
    Records().clear();
}

// Cuts at the first occurrence and drops the cleaner too: "hero_01_b" with "_" becomes "hero". A
// text without the cleaner stays whole and is logged; an empty cleaner means no cutting.
void ModifyUV::CleanFrom(std::string& text, std::string_view cleaner)
{
    if (cleaner.empty()) return;
    const size_t at = text.find(cleaner);
    if (at != std::string::npos)
    {
        text.resize(at);
        return;
    }
    QBLog::LogRedWithContext(
        "Error", "ModifyUV.CleanFrom() failed - '" + text + "' does not contain '" + std::string(cleaner) + "'",
        Context());
}

std::string ModifyUV::ComputeSpriteName()
{
    std::string name = CleanObjectName(m_OverridenName.empty() ? GetSceneObject()->Name() : m_OverridenName);
    CleanFrom(name, m_CleanNameFrom);
    return name;
}

// An overriding name wins; otherwise the sheet is named after the texture on the material, which
// must therefore match the descriptor's name. Each failure is logged and leaves the name empty,
// which Initialize takes as no descriptor to look up.
std::string ModifyUV::ComputeSheetName()
{
    std::string name;
    if (!m_OverridenSheetName.empty())
        name = m_OverridenSheetName;
    else
    {
        const std::string objectName = GetSceneObject()->Name();
        const Engine::Ptr<Engine::Renderer> renderer = GetComponent<Engine::Renderer>();
        Engine::Ptr<Engine::Material> material;
        if (!renderer)
            QBLog::LogRedWithContext("Error", "ModyfyUV.ComputeSheetName() failed - Renderer not found - " + objectName,
                                     Context());
        else
        {
            material = renderer->SharedMaterial() ? renderer->SharedMaterial() : renderer->Material();
            if (!material)
                QBLog::LogRedWithContext(
                    "Error", "ModyfyUV.ComputeSheetName() failed - Material not found - " + objectName, Context());
        }
        if (material)
        {
            const auto& names = s_TexturePropertyNames();
            // Only the first listed property that the material has is tried, so the order of the
            // list is a priority. If that property holds no texture, later ones are not consulted.
            const auto found = std::find_if(names.begin(), names.end(),
                                            [&](const std::string& n) { return material->HasProperty(n); });
            const Engine::Ptr<Engine::Texture2D> texture =
                found != names.end() ? material->GetTexture(*found) : nullptr;
            if (texture)
                name = texture->Name();
            else
            {
                std::string joined;
                for (size_t i = 0; i < names.size(); ++i)
                    joined += (i ? " - " : "") + names[i];
                QBLog::LogRedWithContext("Error",
                                         "ModyfyUV.ComputeSheetName() supported TexturePropertyName: " + joined +
                                             " - " + objectName,
                                         Context());
                QBLog::LogRedWithContext(
                    "Error",
                    "Use ModyfyUV.AddTexturePropertyName() to consider new properties (this is needed to find out "
                    "which the name of the Atlas descriptor class) - " +
                        objectName,
                    Context());
            }
        }
    }
    CleanFrom(name, m_CleanSheetNameFrom);
    return name;
}

// The first entry under a name wins. Push a descriptor before its name is first looked up:
// GetClassFromName stores a miss as a null entry, which also occupies the key.
void ModifyUV::PushClassToAtlasTable(const Descriptor& type, bool log)
{
    if (!type)
    {
        QBLog::LogRed("Error", "ModifyUV.PushClassToAtlasTable() failed - Undefined type t");
        return;
    }
    const std::string key = type->Name();
    auto& table = s_AtlasTable();
    if (table.emplace(key, type).second) return;
    if (log)
        QBLog::LogRed("Error", "ModifyUV.PushClassToAtlasTable() failed - AtlasTable already contains '" + key + "'");
}

void ModifyUV::AddTexturePropertyName(std::string_view name)
{
    auto& names = s_TexturePropertyNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

bool ModifyUV::ContainsTexture(std::string_view texName) const
{
    return m_AtlasType && m_AtlasType->HasMember(texName);
}

// Can return null. The error for an unknown name is logged only on the first lookup, since later
// ones find the stored null.
ModifyUV::Descriptor ModifyUV::GetClassFromName(std::string_view name)
{
    const std::string key = CleanObjectName(name);
    auto& table = s_AtlasTable();
    auto it = table.find(key);
    if (it == table.end())
    {
        // The registry stands where a run-time type lookup would; a miss is remembered so it is not repeated.
        Descriptor type = AtlasDescriptor::Find(key);
        if (!type)
            QBLog::LogRedWithContext("Error", "Unable to transform '" + key + "' to a type",
                                     Engine::Ptr<Engine::Object>(GetSceneObject()->NodePtr()));
        it = table.emplace(key, std::move(type)).first;
    }
    return it->second;
}

// A skinned renderer is tested first and gives its shared mesh in both modes. A mesh filter gives
// its own mesh in play and the shared one while authoring; SetMeshOnRenderer must keep the same
// branches so that a mesh goes back where it came from.
Engine::Ptr<Engine::Mesh> ModifyUV::ExtractMeshFromRenderer()
{
    if (const auto skinned = GetComponent<Engine::SkinnedMeshRenderer>()) return skinned->SharedMesh();
    if (const auto filter = GetComponent<Engine::MeshFilter>())
        return Engine::Application::IsPlaying() ? filter->Mesh() : filter->SharedMesh();
    const auto renderer = GetComponent<Engine::Renderer>();
    QBLog::LogRedWithContext("Error",
                             "ModyfyUV.ExtractMesh - Unhandled renderer type: " +
                                 (renderer ? renderer->GetTypeName() : std::string("null")),
                             renderer ? Engine::Ptr<Engine::Object>(renderer) : nullptr);
    return nullptr;
}

void ModifyUV::SetMeshOnRenderer(const Engine::Ptr<Engine::Mesh>& mesh)
{
    if (const auto skinned = GetComponent<Engine::SkinnedMeshRenderer>())
    {
        skinned->SetSharedMesh(mesh);
        return;
    }
    if (const auto filter = GetComponent<Engine::MeshFilter>())
    {
        if (Engine::Application::IsPlaying())
            filter->SetMesh(mesh);
        else
            filter->SetSharedMesh(mesh);
        return;
    }
    const auto renderer = GetComponent<Engine::Renderer>();
    QBLog::LogRedWithContext("Error",
                             "ModyfyUV.ExtractMesh - Unhandled renderer type: " +
                                 (renderer ? renderer->GetTypeName() : std::string("null")),
                             renderer ? Engine::Ptr<Engine::Object>(renderer) : nullptr);
}

void ModifyUV::EnsureAuthoringCopy()
{
    // A set m_OriginalMesh means that a copy is already in use, which makes repeated calls
    // harmless.
    if (Engine::Application::IsPlaying() || !m_Mesh || m_OriginalMesh) return;
    m_OriginalMesh = m_Mesh;
    auto copy = Engine::New<Engine::Mesh>(*m_Mesh.Get());
    // The suffix is what lets DestroyIfInstance recognise the copy later.
    copy->SetName(m_Mesh->Name() + " Instance");
    m_Mesh = Engine::Ptr<Engine::Mesh>(std::move(copy));
    SetMeshOnRenderer(m_Mesh);
    // The copy starts from the shared mesh, which no rectangle or mirroring has touched.
    m_UVPos = Vector2(0, 0);
    m_UVSize = Vector2(1, 1);
    m_ReversedX = false;
    m_ReversedY = false;
}

// Does its work once; after a failure it may be called again. m_Init is set last, so during the
// first ModifyUVs a call to RevertUVs returns at once.
bool ModifyUV::Initialize()
{
    if (m_Init) return true;
    m_SheetName = ComputeSheetName();
    m_SpriteName = ComputeSpriteName();
    const Engine::Ptr<Engine::Renderer> renderer = GetComponent<Engine::Renderer>();
    if (EngineExtensions::IsValid(renderer, "ModifyUV.renderer", false, Context()))
    {
        m_Mesh = ExtractMeshFromRenderer();
        if (!m_Mesh)
        {
            QBLog::LogRedWithContext("Error", "ModifyUV.Mesh is invalid", Context());
            return false;
        }
        // Must come before ModifyUVs, so that authoring never writes into the shared mesh.
        EnsureAuthoringCopy();
    }
    else
        QBLog::LogRedWithContext("Error", "Initialize: " + GetSceneObject()->Name() + " - Renderer is null", Context());
    if (!m_SheetName.empty()) m_AtlasType = GetClassFromName(m_SheetName);
    if (!m_AtlasType)
    {
        QBLog::LogRedWithContext("Error",
                                 "Missing script type ('" + m_SheetName +
                                     "'), please add it using the PushClassToAtlasTable function - " +
                                     GetSceneObject()->Name(),
                                 Engine::Ptr<Engine::Object>(GetSceneObject()));
        return false;
    }
    if (!m_ModifyUVAtStart || ModifyUVs())
    {
        m_Init = true;
        return true;
    }
    return false;
}

// An inactive object is switched on while Initialize runs, then returned to its former state
// whether or not that succeeded.
void ModifyUV::ForceInitialize()
{
    if (m_Init) return;
    const Engine::Ptr<Engine::SceneObject> object = GetSceneObject();
    const bool wasActive = object->ActiveSelf();
    if (!wasActive) object->SetActive(true);
    Initialize();
    if (!wasActive) object->SetActive(false);
}

// A failed attempt disables the component, and the Enabled test then keeps later calls from trying
// and logging again.
void ModifyUV::EnsureUVs()
{
    if (!m_Init && Enabled() && !Initialize()) SetEnabled(false);
}

bool ModifyUV::ModifyUVs()
{
    if (!m_AtlasType) return false;
    // Membership is asked separately so that the log can tell an unknown sprite from a known one
    // whose data is null.
    const bool member = m_AtlasType->HasMember(m_SpriteName);
    const Engine::Ptr<SpriteData> sprite = member ? m_AtlasType->Get(m_SpriteName) : nullptr;
    if (!sprite)
    {
        QBLog::LogRedWithContext("Error",
                                 std::string(member ? "ModifyUV.ModifyUVs() - SpriteData is null on '"
                                                    : "ModifyUV.ModifyUVs() - FieldInfo is null on '") +
                                     GetSceneObject()->Name() + "' - m_SpriteName: '" + m_SpriteName +
                                     "' - m_AtlasType: " + m_AtlasType->FullName() + "'",
                                 Context());
        return false;
    }
    Vector2 pos = sprite->UVPos();
    Vector2 size = sprite->UVSize();
    if (m_OverScale > 0)
    {
        // Shrinks the rectangle evenly about its centre. With position 0.25, size 0.5 and
        // over-scale 0.1, the position becomes 0.3 and the size 0.4, so 0.25-0.75 narrows to
        // 0.3-0.7. At the upper limit of 0.5 the size reaches zero, hence the clamp.
        m_OverScale = std::clamp(m_OverScale, 0.0f, 0.5f);
        pos += size * m_OverScale;
        size *= 1.0f - 2.0f * m_OverScale;
    }
    return ApplyUVs(pos, size, false);
}

// Returns false when there is no mesh or when the rectangle and mirroring are already in place.
// fromReverse is true only for the call made by RevertUVs, and stops the two methods from calling
// each other without end.
bool ModifyUV::ApplyUVs(Vector2 pos, Vector2 size, bool fromReverse)
{
    if (!m_Mesh) return false;
    auto& records = Records();
    const auto it = records.find(m_Mesh->GetInstanceID());
    if (it != records.end() && IsLive(it->second))
    {
        // A change of mirroring alone still applies.
        if (Near(it->second.data.UVPos, pos) && Near(it->second.data.UVSize, size) && m_ReversedX == m_ReverseX &&
            m_ReversedY == m_ReverseY)
            return false;
        // While authoring, this swaps the original mesh back and erases the copy's record, so
        // neither the iterator nor the old m_Mesh may be relied on afterwards.
        if (!fromReverse) RevertUVs();
    }
    else
    {
        // Forget meshes that are gone before remembering a new one, so the table never outgrows the live meshes.
        std::erase_if(records, [](const auto& entry) { return !IsLive(entry.second); });
    }
    // After an authoring revert the shared mesh is back on the renderer: work goes on a fresh copy.
    EnsureAuthoringCopy();
    if (!m_Mesh) return false;
    // Looked up by ID again because m_Mesh may now be a new copy with another ID.
    records[m_Mesh->GetInstanceID()] = MeshRecord{Engine::WeakPtr<Engine::Mesh>(m_Mesh), UVData{pos, size}};

    const int channel = m_SecondUVsChanel ? 1 : 0;
    std::vector<Vector2> uvs = m_Mesh->GetUVs(channel);
    for (Vector2& uv : uvs)
    {
        // First bring the coordinate back to the 0-1 range of the whole sprite, then undo the old
        // mirroring, add the new one and map into the new rectangle. For example, x = 0.5625 in an
        // old rectangle at 0.5 of width 0.25 becomes 0.25; newly mirrored it is 0.75, and in a
        // rectangle at 0 of width 0.5 it ends at 0.375.
        uv -= m_UVPos;
        // A rectangle of zero width or height cannot be inverted, so that axis skips the division.
        if (m_UVSize.x > 0) uv.x /= m_UVSize.x;
        if (m_UVSize.y > 0) uv.y /= m_UVSize.y;
        if (m_ReversedX) uv.x = 1 - uv.x;
        if (m_ReversedY) uv.y = 1 - uv.y;
        if (m_ReverseX) uv.x = 1 - uv.x;
        if (m_ReverseY) uv.y = 1 - uv.y;
        uv = Vector2(pos.x + size.x * uv.x, pos.y + size.y * uv.y);
    }
    // These four fields must describe what the mesh now holds, because the next call inverts the
    // coordinates with them.
    m_UVPos = pos;
    m_UVSize = size;
    m_ReversedX = m_ReverseX;
    m_ReversedY = m_ReverseY;
    m_Mesh->SetUVs(channel, std::move(uvs));
    return true;
}

// Does nothing before initialisation. The result tells whether coordinates were rewritten; the
// original mesh is restored while authoring even when it is false.
bool ModifyUV::RevertUVs()
{
    if (!m_Init) return false;
    const bool result = ApplyUVs(Vector2(0, 0), Vector2(1, 1), true);
    if (!Engine::Application::IsPlaying() && m_OriginalMesh)
    {
        const Engine::Ptr<Engine::Mesh> copy = m_Mesh;
        m_Mesh = m_OriginalMesh;
        // The renderer gets the original back before the copy is destroyed, so it never points at
        // a destroyed mesh. Clearing m_OriginalMesh then lets the next ApplyUVs make a fresh copy.
        SetMeshOnRenderer(m_Mesh);
        m_OriginalMesh = nullptr;
        DestroyIfInstance(copy);
    }
    return result;
}

void ModifyUV::SetSpriteName(std::string_view spriteName, bool modifyUVs)
{
    m_OverridenName = std::string(spriteName);
    m_SpriteName = ComputeSpriteName();
    if (modifyUVs) ModifyUVs();
}

// The descriptor is looked up again before the sprite, since the rectangle is read from
// m_AtlasType.
void ModifyUV::SetSheetName(std::string_view sheetName, bool modifyUVs)
{
    m_OverridenSheetName = std::string(sheetName);
    m_SpriteName = ComputeSpriteName();
    m_SheetName = ComputeSheetName();
    m_AtlasType = GetClassFromName(m_SheetName);
    if (modifyUVs) ModifyUVs();
}

void ModifyUV::SetName(std::string_view spriteName, bool reverseX, bool reverseY, bool modifyUVs)
{
    // The flags are set before the name because ApplyUVs reads them when SetSpriteName applies the
    // rectangle.
    m_ReverseX = reverseX;
    m_ReverseY = reverseY;
    SetSpriteName(spriteName, modifyUVs);
}

void ModifyUV::SetName(std::string_view sheetName, std::string_view spriteName, bool reverseX, bool reverseY,
                       bool modifyUVs)
{
    m_OverridenSheetName = std::string(sheetName);
    m_SheetName = ComputeSheetName();
    SetName(spriteName, reverseX, reverseY, modifyUVs);
}

// Call this before SetColor, which ignores corners outside the buffer. Existing colours survive
// while the vertex count is unchanged; otherwise all of them return to white.
void ModifyUV::CreateColorBuffer()
{
    if (!m_Mesh) return;
    const size_t count = m_Mesh->Uv().size();
    if (m_Colors.size() != count) m_Colors.assign(count, Engine::Color::White());
}

void ModifyUV::ApplyColors()
{
    if (m_Mesh) m_Mesh->SetColors(m_Colors);
}

// Changes the buffer only; the mesh shows it after ApplyColors. The corner's value is used
// directly as the vertex index.
void ModifyUV::SetColor(ECorner corner, const Engine::Color32& color)
{
    const auto i = static_cast<size_t>(corner);
    if (static_cast<int>(corner) >= 0 && i < m_Colors.size()) m_Colors[i] = color;
}

Engine::Color ModifyUV::GetColor(ECorner corner) const
{
    const auto i = static_cast<size_t>(corner);
    return static_cast<int>(corner) >= 0 && i < m_Colors.size() ? m_Colors[i] : Engine::Color::White();
}

void ModifyUV::OnFirstFrame()
{
    QBBehaviour::OnFirstFrame();
    Initialize();
}

// Releases the working mesh and any kept original, each destroyed only if its name marks it as an
// instance. The pointers are cleared so that a later ApplyUVs stops at its null check.
void ModifyUV::OnTeardown()
{
    QBBehaviour::OnTeardown();
    DestroyIfInstance(m_Mesh);
    DestroyIfInstance(m_OriginalMesh);
    m_Mesh = nullptr;
    m_OriginalMesh = nullptr;
}

void ModifyUV::OnEnable()
{
    // Before initialisation there is nothing to restore; the first frame applies the rectangle
    // through Initialize.
    if (m_Init) ModifyUVs();
}

void ModifyUV::OnDisable()
{
    // The full 0-1 rectangle takes the sprite's placement off the mesh while the component is off,
    // but the mirroring flags still apply. OnEnable puts the sprite's rectangle back.
    if (m_Init) ApplyUVs(Vector2(0, 0), Vector2(1, 1), false);
}

} // namespace QBTools
