/*
 * Checks that materials take their properties from a shader, can be copied, and can be loaded from
 * JSON files. A material starts with its shader's defaults, and later sets change that material
 * alone. Renderers share a material until Material() is called on one of them, which then gets its
 * own copy. Failures give a null pointer and a logged error.
 */
#include "engine/render/Material.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

class MaterialTest : public QuorvaneTest::PlayerTest
{
};

TEST_F(MaterialTest, CarriesItsShadersPropertiesAndAddsWhatIsSet)
{
    const Ptr<Material> gray = Material::Create("UI/Grayable");
    ASSERT_TRUE(gray);
    EXPECT_TRUE(gray->HasProperty("_GrayLevel"));
    EXPECT_TRUE(gray->HasProperty("_MainTex"));
    // HasProperty covers what the shader declares and what has been set, so a property of another
    // shader is absent here.
    EXPECT_FALSE(gray->HasProperty("_AlphaTest"));
    EXPECT_FLOAT_EQ(gray->GetFloat("_GrayLevel"), 0.0f);
    EXPECT_EQ(gray->Color(), Color::White());

    // Setting a name the shader does not declare adds it to this material instead of being
    // refused.
    gray->SetFloat("_Glow", 2.0f);
    EXPECT_TRUE(gray->HasProperty("_Glow"));
    EXPECT_FLOAT_EQ(gray->GetFloat("_Glow"), 2.0f);
    EXPECT_FLOAT_EQ(gray->GetFloat("_Missing"), 0.0f) << "a missing property reads as its neutral value";

    EXPECT_FALSE(Material::Create("No/Such"));
    EXPECT_TRUE(m_Log.Contains("no shader named 'No/Such'"));
}

TEST_F(MaterialTest, ACopyChangesAlone)
{
    const Ptr<Material> source = Material::Create("Sprites/AlphaTest");
    // Set before the copy is made, so it has to show up there, while the change to _AlphaTest made
    // afterwards must not travel back.
    source->SetTextureOffset("_MainTex", Vector2(0.25f, 0));
    const Ptr<Material> copy = Material::Copy(source);
    copy->SetFloat("_AlphaTest", 0.9f);
    EXPECT_FLOAT_EQ(source->GetFloat("_AlphaTest"), 0.5f);
    EXPECT_FLOAT_EQ(copy->GetFloat("_AlphaTest"), 0.9f);
    EXPECT_EQ(copy->GetTextureOffset("_MainTex"), Vector2(0.25f, 0));
    EXPECT_EQ(copy->Shader(), source->Shader());
}

TEST_F(MaterialTest, ARendererCopiesItsMaterialOnFirstAccess)
{
    const Ptr<Material> shared = Material::Create("Sprites/AlphaTest");
    const auto a = SceneObject::Create("A")->AddComponent<SpriteRenderer>();
    const auto b = SceneObject::Create("B")->AddComponent<SpriteRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // Material() replaces the renderer's shared material with the copy, so SharedMaterial()
    // returns the copy from then on. Code that wants to keep sharing must call SharedMaterial()
    // and not Material().
    const Ptr<Material> own = a->Material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->Material(), own) << "the copy is made once";
    EXPECT_EQ(a->SharedMaterial(), own);
    EXPECT_EQ(own->Name(), "Sprites/AlphaTest (Instance)");
    own->SetFloat("_AlphaTest", 0.1f);
    // The other renderer still refers to the original, whose cutoff keeps its default of 0.5.
    EXPECT_FLOAT_EQ(b->SharedMaterial()->GetFloat("_AlphaTest"), 0.5f);

    const auto plain = SceneObject::Create("C")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(plain->Material()->Shader()->Name(), "Sprites/Default") << "no material: one of the default shader";
}

TEST_F(MaterialTest, LoadsFromAMaterialFile)
{
    QuorvaneTest::TempDir content;
    Application::SetContentPath(content.Path());
    // Files go under Resources with the extension .mat, while Load takes the path without either:
    // Resources/Materials/Gray.mat is loaded as Materials/Gray.
    auto write = [&](const std::string& name, const std::string& text)
    { content.Write("Resources/Materials/" + name + ".mat", text); };
    write("Gray", R"({"shader": "UI/Grayable", "renderQueue": 3100, "floats": {"_GrayLevel": 0.75},
                     "colors": {"_Color": [1, 0, 0]}})");
    write("BadShader", R"({"shader": "Nope"})");
    write("BadValue", R"({"shader": "UI/Default", "floats": {"_X": "high"}})");
    write("NotJson", "{");

    const Ptr<Material> gray = Resources::Load<Material>("Materials/Gray");
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->Name(), "Gray");
    EXPECT_EQ(gray->RenderQueue(), 3100);
    EXPECT_FLOAT_EQ(gray->GetFloat("_GrayLevel"), 0.75f);
    // The file gives three colour components, and the missing alpha reads as 1.
    EXPECT_EQ(gray->Color(), Color(1, 0, 0, 1));

    for (const char* bad : {"Materials/BadShader", "Materials/BadValue", "Materials/NotJson"})
    {
        // The log is cleared for each file so that exactly one error can be counted per failed
        // load.
        m_Log.Clear();
        EXPECT_FALSE(Resources::Load<Material>(bad)) << bad;
        EXPECT_EQ(m_Log.Errors().size(), 1u) << bad;
    }
}

} // namespace
