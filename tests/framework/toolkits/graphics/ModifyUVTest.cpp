/*
 * Checks that a sprite's rectangle in an atlas ends up in the UVs of the mesh an object draws,
 * while the mesh it started from keeps its own. The fixture registers one atlas of three entries
 * and builds a textured quad; a test then sets options, calls Initialize and reads the UVs back
 * through the mesh filter. ModifyUV keeps static tables shared between components, so they are
 * reset before the atlas is registered. Further tests cover cached lookups, failure paths, vertex
 * colours, teardown, authoring mode and the packed-sprite component, with failures judged by
 * return values and log text.
 */
#include "framework/toolkits/graphics/ModifyUV.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneObject.h"
#include "framework/toolkits/graphics/ModifyUVForPackedSpriteAtlas.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace QBTools;
using Engine::Ptr;
using Engine::Vector2;

namespace
{

class ModifyUVTest : public QuorvaneTest::PlayerTest
{
protected:
    ModifyUVTest()
    {
        // The resets come before Register, otherwise they would run on the new atlas. Play mode is
        // set here because it decides how the mesh is handled, and the authoring test turns it
        // off.
        ModifyUV::ResetForTests();
        AtlasDescriptor::ResetForTests();
        Engine::Application::SetIsPlaying(true);
        auto atlas = std::make_shared<AtlasDescriptor>("Game.Atlases.Atlas");
        atlas->Add("Hero", Ptr<SpriteData>(Engine::New<SpriteData>(0.25f, 0.5f, 0.25f, 0.25f)));
        atlas->Add("Boat", Ptr<SpriteData>(Engine::New<SpriteData>(0.0f, 0.0f, 0.5f, 0.5f)));
        // A known name with null data. It takes a different failure path from a name the atlas
        // does not have, and each has its own message.
        atlas->Add("Empty", nullptr);
        AtlasDescriptor::Register(atlas);
    }

    // A quad named `name` whose material shows the texture "Atlas", with a ModifyUV not yet initialised.
    Ptr<ModifyUV> MakeSprite(const std::string& name, bool atStart = true)
    {
        m_Object = Engine::Primitive::CreateQuad();
        m_Object->SetName(name);
        // Taken before Initialize swaps in a copy, so m_Shared still refers to the starting mesh
        // and can be checked for stray writes.
        m_Shared = m_Object->GetComponent<Engine::MeshFilter>()->SharedMesh();
        auto material = Engine::Material::Create("Unlit/Texture");
        auto texture = Ptr<Engine::Texture2D>(Engine::New<Engine::Texture2D>(4, 4));
        texture->SetName("Atlas");
        material->SetMainTexture(texture);
        m_Object->GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
        Ptr<ModifyUV> uv = m_Object->AddComponent<ModifyUV>();
        uv->SetModifyUVAtStart(atStart);
        return uv;
    }

    // Goes through the filter at the time of the call, so the result follows a swap between the
    // copy and the shared mesh.
    std::vector<Vector2> DrawnUv() const { return m_Object->GetComponent<Engine::MeshFilter>()->SharedMesh()->Uv(); }

    Ptr<Engine::SceneObject> m_Object;
    Ptr<Engine::Mesh> m_Shared;
};

void ExpectUv(const std::vector<Vector2>& uv, const std::vector<Vector2>& expected)
{
    // A size mismatch leaves this helper before the loop can index past the end of expected; the
    // calling test itself carries on.
    ASSERT_EQ(uv.size(), expected.size());
    for (size_t i = 0; i < uv.size(); ++i)
    {
        EXPECT_NEAR(uv[i].x, expected[i].x, 1e-6f) << "vertex " << i;
        EXPECT_NEAR(uv[i].y, expected[i].y, 1e-6f) << "vertex " << i;
    }
}

TEST_F(ModifyUVTest, ApplyUVsMapsTheQuadIntoTheSprite)
{
    struct Case
    {
        bool reverseX;
        bool reverseY;
        float overScale;
        std::vector<Vector2> expected; // bottom-left, bottom-right, top-left, top-right
    };
    // The sprite starts at (0.25, 0.5) and is 0.25 wide and high, so corner (1, 1) goes to (0.5,
    // 0.75). Mirroring in x swaps 0.25 and 0.5 within the rectangle, and mirroring in y swaps 0.5
    // and 0.75.
    const std::vector<Case> cases = {
        {false, false, 0, {{0.25f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0.5f, 0.75f}}},
        {true, false, 0, {{0.5f, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.75f}, {0.25f, 0.75f}}},
        {false, true, 0, {{0.25f, 0.75f}, {0.5f, 0.75f}, {0.25f, 0.5f}, {0.5f, 0.5f}}},
        // 0.7 is kept as 0.5: a rectangle of no size at the sprite's centre.
        {false, false, 0.7f, {{0.375f, 0.625f}, {0.375f, 0.625f}, {0.375f, 0.625f}, {0.375f, 0.625f}}},
    };
    for (const Case& c : cases)
    {
        ModifyUV::ResetForTests();
        const Ptr<ModifyUV> uv = MakeSprite("Hero");
        // The options go in before Initialize, because that call already writes the mapped UVs.
        uv->SetReverseX(c.reverseX);
        uv->SetReverseY(c.reverseY);
        uv->SetOverScale(c.overScale);
        ASSERT_TRUE(uv->Initialize());
        ExpectUv(DrawnUv(), c.expected);
        if (c.overScale > 0)
        {
            EXPECT_FLOAT_EQ(uv->OverScale(), 0.5f);
        }
        // The starting mesh must still span 0 to 1 after the mapping; a write to it would show
        // here as the sprite's rectangle.
        ExpectUv(m_Shared->Uv(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    }
    EXPECT_EQ(DrawnUv().size(), 4u);
    EXPECT_NE(m_Object->GetComponent<Engine::MeshFilter>()->SharedMesh(), m_Shared) << "play mode: the object's copy";
}

TEST_F(ModifyUVTest, ASecondSpriteStartsFromTheWholeTextureAndTheSameOneTwiceDoesNothing)
{
    const Ptr<ModifyUV> uv = MakeSprite("Hero");
    ASSERT_TRUE(uv->Initialize());
    // Setting the name remaps at once. Mapping Boat on top of Hero's UVs would put the first
    // corner at (0.25 * 0.5, 0.5 * 0.5) = (0.125, 0.25), so the expected (0, 0) shows that the
    // original UVs are the starting point.
    uv->SetSpriteName("Boat");
    ExpectUv(DrawnUv(), {{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}});
    EXPECT_FALSE(uv->ApplyUVs(Vector2(0, 0), Vector2(0.5f, 0.5f), false)) << "the same rectangle again";

    // A change of mirroring alone applies.
    uv->SetReverseX(true);
    // The rectangle is still Boat's, yet the call returns true: the test for a repeat takes the
    // mirroring into account as well.
    EXPECT_TRUE(uv->ModifyUVs());
    ExpectUv(DrawnUv(), {{0.5f, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0.5f}});

    EXPECT_TRUE(uv->RevertUVs());
    // A revert keeps the mirroring asked for.
    ExpectUv(DrawnUv(), {{1, 0}, {0, 0}, {1, 1}, {0, 1}});

    uv->SetSpriteName("Empty");
    EXPECT_TRUE(m_Log.Contains("ModifyUV.ModifyUVs() - SpriteData is null on 'Hero' - m_SpriteName: 'Empty' - "
                               "m_AtlasType: Game.Atlases.Atlas'"));
    uv->SetSpriteName("Nobody");
    EXPECT_TRUE(m_Log.Contains("ModifyUV.ModifyUVs() - FieldInfo is null on 'Hero' - m_SpriteName: 'Nobody'"));
}

TEST_F(ModifyUVTest, NamesAreCleanedAndDescriptorLookupsAreCached)
{
    const Ptr<ModifyUV> uv = MakeSprite("Hero_2x (Instance)");
    // The cut removes the underscore and all that follows it, the "(Instance)" suffix included.
    // When the separator is absent, as in the next step, the name comes back whole and the failure
    // is logged.
    uv->SetCleanNameFrom("_");
    EXPECT_EQ(uv->ComputeSpriteName(), "Hero");
    m_Object->SetName("Hero");
    EXPECT_EQ(uv->ComputeSpriteName(), "Hero");
    EXPECT_TRUE(m_Log.Contains("ModifyUV.CleanFrom() failed - 'Hero' does not contain '_'"));
    // The sheet name comes from the material's texture, not from the object's name.
    EXPECT_EQ(uv->ComputeSheetName(), "Atlas");

    EXPECT_FALSE(uv->GetClassFromName("Nowhere"));
    // The second lookup must be answered from the table. A failed lookup leaves an entry too,
    // which is why the loop below finds one error line and the table contains the name.
    EXPECT_FALSE(uv->GetClassFromName("Nowhere"));
    size_t misses = 0;
    for (const std::string& line : m_Log.Errors())
        misses += line.find("Unable to transform 'Nowhere' to a type") != std::string::npos;
    EXPECT_EQ(misses, 1u) << "the miss is remembered";
    EXPECT_TRUE(ModifyUV::s_AtlasTable().contains("Nowhere"));

    // Find accepts the last part of the registered name, so "Atlas" reaches "Game.Atlases.Atlas",
    // and the table uses that short form as its key.
    ModifyUV::PushClassToAtlasTable(AtlasDescriptor::Find("Atlas"));
    ModifyUV::PushClassToAtlasTable(AtlasDescriptor::Find("Atlas"), true);
    EXPECT_TRUE(m_Log.Contains("ModifyUV.PushClassToAtlasTable() failed - AtlasTable already contains 'Atlas'"));
    ModifyUV::PushClassToAtlasTable(nullptr);
    EXPECT_TRUE(m_Log.Contains("Undefined type t"));

    // A material whose texture sits under a property that is not listed.
    auto material = Engine::Material::Create("Unlit/Color");
    m_Object->GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
    EXPECT_EQ(uv->ComputeSheetName(), "");
    EXPECT_TRUE(m_Log.Contains("ModyfyUV.ComputeSheetName() supported TexturePropertyName: _ALBEDO - ALBEDO"));
    ModifyUV::AddTexturePropertyName("_Color");
    // The repeated name lets the exact count below show how the list treats a duplicate.
    ModifyUV::AddTexturePropertyName("_Color");
    EXPECT_EQ(ModifyUV::s_TexturePropertyNames().size(), 9u);
}

TEST_F(ModifyUVTest, MissingPartsFailInitialisation)
{
    const Ptr<ModifyUV> uv = MakeSprite("Hero");
    // Renaming the texture changes the sheet name that Initialize derives. No descriptor is
    // registered as "Other", so initialisation stops and the component stays uninitialised.
    m_Object->GetComponent<Engine::MeshRenderer>()->SharedMaterial()->MainTexture()->SetName("Other");
    EXPECT_FALSE(uv->Initialize());
    EXPECT_TRUE(m_Log.Contains("Missing script type ('Other'), please add it using the PushClassToAtlasTable "
                               "function - Hero"));
    EXPECT_FALSE(uv->IsInitialized());

    const Ptr<Engine::SceneObject> bare = Engine::SceneObject::Create("Bare");
    const Ptr<ModifyUV> lone = bare->AddComponent<ModifyUV>();
    // With no renderer there is no texture to take a sheet name from, so it is given by hand. The
    // failure that follows then comes from the missing renderer, not from an unknown atlas.
    lone->SetSheetName("Atlas", false);
    EXPECT_FALSE(lone->Initialize()) << "no mesh: Boat cannot be shown";
    EXPECT_TRUE(m_Log.Contains("ModifyUV.renderer is invalid"));
    EXPECT_TRUE(m_Log.Contains("Initialize: Bare - Renderer is null"));
}

TEST_F(ModifyUVTest, CornerColoursAndTeardown)
{
    const Ptr<ModifyUV> uv = MakeSprite("Hero");
    EXPECT_EQ(uv->TopLeft(), Engine::Color::White()) << "no colour array yet";
    ASSERT_TRUE(uv->Initialize());
    uv->CreateColorBuffer();
    ASSERT_EQ(uv->Colors().size(), 4u);
    // Channels are clamped to 0..1 and kept in 8-bit steps: 0.5 * 255 = 127.5 becomes 128, 2.0
    // becomes 1 and -1.0 becomes 0.
    uv->SetTopLeft(Engine::Color(0.5f, 2.0f, -1.0f, 1.0f));
    EXPECT_EQ(uv->TopLeft(), Engine::Color(128 / 255.0f, 1, 0, 1));
    uv->ApplyColors();
    // The corner's enum value doubles as the index of its vertex in the mesh's colour array.
    EXPECT_EQ(uv->WorkMesh()->Colors()[static_cast<size_t>(ModifyUV::ECorner::TopLeft)], uv->TopLeft());

    const Ptr<Engine::Mesh> own = uv->WorkMesh();
    // The id is read while the mesh is alive, as it is needed after the destruction to look for a
    // leftover table entry.
    const int32_t id = own->GetInstanceID();
    EXPECT_EQ(own->Name(), "Quad Instance");
    EXPECT_TRUE(ModifyUV::s_MeshesModified().contains(id));
    // Holding own does not keep the mesh alive: the pointer tests false once the component has
    // destroyed its copy. The shared mesh must survive, since the component does not own it.
    Engine::DestroyImmediate(m_Object);
    EXPECT_FALSE(own) << "the object's copy goes with the component";
    EXPECT_TRUE(m_Shared);
    EXPECT_FALSE(ModifyUV::s_MeshesModified().contains(id));
}

TEST_F(ModifyUVTest, AuthoringWorksOnACopyAndNeverTouchesTheSharedMesh)
{
    // Has to precede Initialize, which would otherwise run in play mode.
    Engine::Application::SetIsPlaying(false);
    const Ptr<ModifyUV> uv = MakeSprite("Hero");
    ASSERT_TRUE(uv->Initialize());
    const Ptr<Engine::MeshFilter> filter = m_Object->GetComponent<Engine::MeshFilter>();
    EXPECT_NE(filter->SharedMesh(), m_Shared);
    ExpectUv(DrawnUv(), {{0.25f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0.5f, 0.75f}});
    EXPECT_TRUE(uv->RevertUVs());
    // Here a revert puts the shared mesh back in the filter, whereas in play mode the object keeps
    // drawing UVs rewritten for the whole texture.
    EXPECT_EQ(filter->SharedMesh(), m_Shared) << "the shared mesh is back";

    // The next sprite goes on a fresh copy.
    uv->SetSpriteName("Boat");
    EXPECT_NE(filter->SharedMesh(), m_Shared);
    ExpectUv(DrawnUv(), {{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}});
    ExpectUv(m_Shared->Uv(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    // Disabling maps the copy back into the whole texture, the shared mesh still untouched.
    uv->SetEnabled(false);
    ExpectUv(m_Shared->Uv(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
}

TEST_F(ModifyUVTest, ThePackedSpriteFormMapsAgainOnEachCall)
{
    const Ptr<Engine::SceneObject> object = Engine::SceneObject::Create("Skin");
    const auto skinned = object->AddComponent<Engine::SkinnedMeshRenderer>();
    skinned->SetSharedMesh(Engine::Primitive::QuadMesh());
    const auto packed = object->AddComponent<ModifyUVForPackedSpriteAtlas>();
    // The first vector is the offset and the second the scale, applied to the current UVs. Corner
    // (0, 0) goes to 0.5 and then to 0.5 + 0.5 * 0.5 = 0.75, while (1, 1) stays at 1.
    packed->ModifyUV(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
    packed->ModifyUV(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
    ExpectUv(skinned->SharedMesh()->Uv(), {{0.75f, 0.75f}, {1, 0.75f}, {0.75f, 1}, {1, 1}});

    // A mesh holder counts only in the authoring editor.
    const Ptr<Engine::SceneObject> quad = Engine::Primitive::CreateQuad();
    quad->AddComponent<ModifyUVForPackedSpriteAtlas>()->ModifyUV(Vector2(0, 0), Vector2(1, 1));
    EXPECT_TRUE(m_Log.Contains("Mesh not found on Quad"));
    // The same component finds the mesh after this switch, so the platform is looked at on each
    // call and the earlier failure is not remembered.
    Engine::Application::SetPlatform(Engine::RuntimePlatform::WindowsEditor);
    quad->GetComponent<ModifyUVForPackedSpriteAtlas>()->ModifyUV(Vector2(0, 0), Vector2(0.5f, 1));
    ExpectUv(quad->GetComponent<Engine::MeshFilter>()->SharedMesh()->Uv(), {{0, 0}, {0.5f, 0}, {0, 1}, {0.5f, 1}});
}

} // namespace
