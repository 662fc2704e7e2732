#pragma once
// ModifyUV: shows one sprite of an atlas on its object's mesh. It finds the atlas descriptor (AtlasDescriptor) named
// after the texture of the object's material, reads the SpriteData named after the object, and maps the mesh's
// texture coordinates into that sprite's rectangle. It remembers the rectangle it applied, so that another sprite can
// replace it and the mesh can be put back into the whole texture; it can mirror the sprite, cut a margin off it, work
// on the second uv channel and give the mesh per-vertex colours.
//
// Outside play mode (authoring) it works on a copy of the mesh and never changes the shared one; after a revert puts
// the shared mesh back, the next application makes a fresh copy.

#include "engine/base/Color.h"
#include "engine/base/Color32.h"
#include "engine/base/Enum.h"
#include "engine/render/Mesh.h"
#include "framework/core/QBBehaviour.h"
#include "framework/toolkits/graphics/AtlasDescriptor.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace QBTools
{

class ModifyUV : public QBBehaviour
{
public:
    using Descriptor = std::shared_ptr<const AtlasDescriptor>;

    QB_NESTED_ENUM(ECorner, int, BottomLeft = 0, BottomRight = 1, TopLeft = 2, TopRight = 3, Count = 4)

    struct UVData
    {
        Engine::Vector2 UVPos;
        Engine::Vector2 UVSize;
    };

    // Texture property names tried in order to find the atlas texture.
    static std::vector<std::string>& s_TexturePropertyNames();
    // Descriptor name to descriptor; an entry may hold none (a name looked up without success).
    static std::map<std::string, Descriptor>& s_AtlasTable();
    // The rectangle last applied to a mesh (by instance id) by any component.
    static std::map<int32_t, UVData>& s_MeshesModified();

    bool Initialize();
    void ForceInitialize();
    void EnsureUVs();
    bool ModifyUVs();
    bool ApplyUVs(Engine::Vector2 pos, Engine::Vector2 size, bool fromReverse);
    bool RevertUVs();

    // The sprite name set by code (the property Name: Name() itself is the engine object's name).
    void SetSpriteName(std::string_view spriteName, bool modifyUVs = true);
    void SetSheetName(std::string_view sheetName, bool modifyUVs = true);
    const std::string& SheetName() const { return m_OverridenSheetName; }
    void SetName(std::string_view spriteName, bool reverseX, bool reverseY, bool modifyUVs = true);
    void SetName(std::string_view sheetName, std::string_view spriteName, bool reverseX, bool reverseY,
                 bool modifyUVs = true);

    static void PushClassToAtlasTable(const Descriptor& type, bool log = false);
    static void AddTexturePropertyName(std::string_view name);
    bool ContainsTexture(std::string_view texName) const;
    Descriptor GetClassFromName(std::string_view name);
    void CleanFrom(std::string& text, std::string_view cleaner);
    std::string ComputeSpriteName();
    std::string ComputeSheetName();
    Engine::Ptr<Engine::Mesh> ExtractMeshFromRenderer();
    void SetMeshOnRenderer(const Engine::Ptr<Engine::Mesh>& mesh);

    void CreateColorBuffer();
    void ApplyColors();
    void SetColor(ECorner corner, const Engine::Color32& color);
    Engine::Color GetColor(ECorner corner) const;
    Engine::Color BottomLeft() const { return GetColor(ECorner::BottomLeft); }
    void SetBottomLeft(const Engine::Color& c) { SetColor(ECorner::BottomLeft, Engine::Color32(c)); }
    Engine::Color BottomRight() const { return GetColor(ECorner::BottomRight); }
    void SetBottomRight(const Engine::Color& c) { SetColor(ECorner::BottomRight, Engine::Color32(c)); }
    Engine::Color TopLeft() const { return GetColor(ECorner::TopLeft); }
    void SetTopLeft(const Engine::Color& c) { SetColor(ECorner::TopLeft, Engine::Color32(c)); }
    Engine::Color TopRight() const { return GetColor(ECorner::TopRight); }
    void SetTopRight(const Engine::Color& c) { SetColor(ECorner::TopRight, Engine::Color32(c)); }

    const std::string& OverridenName() const { return m_OverridenName; }
    void SetOverridenName(std::string name) { m_OverridenName = std::move(name); }
    const std::string& CleanNameFrom() const { return m_CleanNameFrom; }
    void SetCleanNameFrom(std::string text) { m_CleanNameFrom = std::move(text); }
    const std::string& CleanSheetNameFrom() const { return m_CleanSheetNameFrom; }
    void SetCleanSheetNameFrom(std::string text) { m_CleanSheetNameFrom = std::move(text); }
    bool ReverseX() const { return m_ReverseX; }
    void SetReverseX(bool b) { m_ReverseX = b; }
    bool ReverseY() const { return m_ReverseY; }
    void SetReverseY(bool b) { m_ReverseY = b; }
    bool SecondUVsChanel() const { return m_SecondUVsChanel; }
    void SetSecondUVsChanel(bool b) { m_SecondUVsChanel = b; }
    float OverScale() const { return m_OverScale; }
    void SetOverScale(float f) { m_OverScale = f; }
    bool ModifyUVAtStart() const { return m_ModifyUVAtStart; }
    void SetModifyUVAtStart(bool b) { m_ModifyUVAtStart = b; }
    const std::vector<Engine::Color>& Colors() const { return m_Colors; }
    void SetColors(std::vector<Engine::Color> colors) { m_Colors = std::move(colors); }

    // Read-only views for callers and tests.
    const std::string& SpriteName() const { return m_SpriteName; }
    const std::string& ComputedSheetName() const { return m_SheetName; }
    const Descriptor& AtlasType() const { return m_AtlasType; }
    bool IsInitialized() const { return m_Init; }
    const Engine::Ptr<Engine::Mesh>& WorkMesh() const { return m_Mesh; }

    void OnFirstFrame() override;
    void OnTeardown() override;
    void OnEnable() override;
    void OnDisable() override;

    static void ResetForTests();

private:
    friend void RegisterToolkitsTypes();
    Engine::Ptr<Engine::Object> Context() { return Engine::Ptr<Engine::Object>::FromThis(this); }
    // Outside play mode: makes the working copy when the component works on the shared mesh.
    void EnsureAuthoringCopy();

    std::string m_OverridenName;
    std::string m_CleanNameFrom;
    std::string m_OverridenSheetName;
    std::string m_CleanSheetNameFrom;
    bool m_ReverseX = false;
    bool m_ReverseY = false;
    bool m_SecondUVsChanel = false;
    float m_OverScale = 0.0f;
    bool m_ModifyUVAtStart = true;
    std::string m_SpriteName;
    std::string m_SheetName;
    Descriptor m_AtlasType;
    bool m_Init = false;
    Engine::Vector2 m_UVPos = Engine::Vector2(0, 0);
    Engine::Vector2 m_UVSize = Engine::Vector2(1, 1);
    bool m_ReversedX = false;
    bool m_ReversedY = false;
    Engine::Ptr<Engine::Mesh> m_Mesh;
    Engine::Ptr<Engine::Mesh> m_OriginalMesh;
    std::vector<Engine::Color> m_Colors;
};

} // namespace QBTools
