/*
 * Exercises three components that change what a renderer shows: one scrolls a texture offset, one
 * fills a material property block, and one redirects a camera into a texture shown on a quad. The
 * tests build small scenes, run frames of a set length where time matters, and read results back
 * from materials, property blocks or pixels. Since several setters can swap the renderer's
 * material for a copy, the tests hold on to the earlier material when they need to tell the two
 * apart.
 */
#include "framework/toolkits/graphics/ModifyOffsetUV.h"
#include "framework/toolkits/graphics/QBMaterialPropertyBlock.h"
#include "framework/toolkits/graphics/RTTHelper.h"
#include "framework/toolkits/graphics/Tex.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QBTools;
using Engine::Color;
using Engine::Ptr;
using Engine::Vector2;
using Engine::Vector3;

namespace
{

class RenderComponentsTest : public QuorvaneTest::PlayerTest
{
protected:
    // A quad with an "Unlit/Texture" material of its own showing `texture`.
    static Ptr<Engine::SceneObject> TexturedQuad(const Ptr<Engine::Texture2D>& texture = nullptr)
    {
        Ptr<Engine::SceneObject> quad = Engine::Primitive::CreateQuad();
        // A fresh material per quad keeps a write meant for one quad from showing on another.
        auto material = Engine::Material::Create("Unlit/Texture");
        material->SetMainTexture(texture);
        quad->GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
        return quad;
    }
};

TEST_F(RenderComponentsTest, ModifyOffsetUVScrollsAlongItsStyle)
{
    const Ptr<Engine::SceneObject> quad = TexturedQuad();
    const Ptr<ModifyOffsetUV> scroll = quad->AddComponent<ModifyOffsetUV>();
    scroll->SetStyle(ModifyOffsetUV::EStyle::HorizontalSnake);
    // For this style x is the speed along the axis, y the height of the wave and z its frequency.
    scroll->SetOffsetModifier(Vector3(0.1f, 0.05f, 6.28f));
    // Raises the cap on a frame's delta time, so that the 0.5 second frames below count in full.
    Engine::Time::SetMaximumDeltaTime(1.0f);
    RunFrames(1, 0.5f);
    // After 0.5 s the offset in x is 0.1 * 0.5 = 0.05, and y follows from it as 0.05 * cos(0.05 *
    // 6.28), which is the 0.314 in the next check.
    EXPECT_FLOAT_EQ(scroll->CurrentOffset().x, 0.05f);
    EXPECT_NEAR(scroll->CurrentOffset().y, 0.05f * std::cos(0.314f), 1e-6f);
    const Ptr<Engine::Material> own = quad->GetComponent<Engine::MeshRenderer>()->SharedMaterial();
    EXPECT_EQ(own, scroll->Material());
    EXPECT_NE(own->Name().find("(Instance)"), std::string::npos) << "the renderer's own copy";
    EXPECT_EQ(own->GetTextureOffset("_MainTex"), scroll->CurrentOffset());

    // Paused: the offset stays and the material is not written.
    scroll->SetIsPaused(true);
    // A marker value written behind the component's back: an update that still wrote to the
    // material would replace it.
    own->SetTextureOffset("_MainTex", Vector2(7, 7));
    RunFrames(2, 0.5f);
    EXPECT_FLOAT_EQ(scroll->CurrentOffset().x, 0.05f);
    EXPECT_EQ(own->GetTextureOffset("_MainTex"), Vector2(7, 7));

    scroll->SetIsPaused(false);
    // No frame runs between unpausing and this call, so the marker is still in the material to be
    // read.
    scroll->ResetScript();
    EXPECT_EQ(scroll->CurrentOffset(), Vector2(7, 7)) << "the offset is taken from the material again";
    scroll->SetStyle(ModifyOffsetUV::EStyle::Linear);
    scroll->SetOffsetModifier(Vector3(1, -2, 0));
    // Linear moves both axes on their own: x = 7 + 1 * 0.25 = 7.25 and y = 7 - 2 * 0.25 = 6.5.
    RunFrames(1, 0.25f);
    EXPECT_EQ(scroll->CurrentOffset(), Vector2(7.25f, 6.5f));
    scroll->SetStyle(ModifyOffsetUV::EStyle::VerticalSnake);
    // The vertical style takes its speed from the modifier's x too, so y = 6.5 + 1 * 0.25 = 6.75.
    // The sideways sway is a sine of y times the frequency, and a frequency of 0 makes it 0.
    RunFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(scroll->CurrentOffset().y, 6.75f);
    EXPECT_FLOAT_EQ(scroll->CurrentOffset().x, std::sin(6.75f * 0.0f));
    // The cast yields a value the update has no branch for; it must log the number.
    scroll->SetStyle(static_cast<ModifyOffsetUV::EStyle>(9));
    RunFrames(1);
    EXPECT_TRUE(m_Log.Contains("A style is not ready to be updated: 9"));

    Engine::SceneObject::Create("Bare")->AddComponent<ModifyOffsetUV>();
    RunFrames(1);
    EXPECT_TRUE(m_Log.Contains("Bare.renderer is invalid"));
}

TEST_F(RenderComponentsTest, ColourPropertyNames)
{
    using P = QBMaterialPropertyBlock::EColorProperty;
    struct Case
    {
        P property;
        std::string other;
        std::string expected;
    };
    // A named property ignores the free text, as "Ignored" shows. Other uses the text and puts an
    // underscore in front unless there is one, so empty text gives a bare "_". The value 7 is
    // treated like Other.
    for (const Case& c : std::vector<Case>{{P::Color, "", "_Color"},
                                           {P::EmissionColor, "", "_EmissionColor"},
                                           {P::BaseColor, "Ignored", "_BaseColor"},
                                           {P::Other, "Tint", "_Tint"},
                                           {P::Other, "_Tint", "_Tint"},
                                           {P::Other, "", "_"},
                                           {static_cast<P>(7), "Glow", "_Glow"}})
    {
        // The component stands alone without a scene object, as working out the name needs no
        // renderer.
        QBMaterialPropertyBlock block;
        block.SetColorProperty(c.property);
        block.SetOtherColorProperty(c.other);
        // Called after both setters, because the name is derived from the two values they store.
        block.ComputeColorPropertyName();
        EXPECT_EQ(block.ColorPropertyName(), c.expected);
    }
}

TEST_F(RenderComponentsTest, ThePropertyBlockCarriesEveryValueSetSoFar)
{
    const Ptr<Engine::SceneObject> quad = TexturedQuad();
    // An inactive object holds back the component's awake step, which would otherwise run inside
    // AddComponent before the colour is set. Activating the object below then triggers it.
    quad->SetActive(false);
    const Ptr<QBMaterialPropertyBlock> block = quad->AddComponent<QBMaterialPropertyBlock>();
    block->SetColorProperty(QBMaterialPropertyBlock::EColorProperty::EmissionColor);
    block->SetApplyColorAtAwake(true);
    block->SetColorToApplyAtAwake(Color::Red());
    quad->SetActive(true);
    EXPECT_FALSE(block->Enabled()) << "it disables itself";
    const Ptr<Engine::Renderer> renderer = quad->GetComponent<Engine::MeshRenderer>();
    EXPECT_EQ(renderer->PropertyBlock().GetColor("_EmissionColor"), Color::Red());

    // Without a name the colour goes to "_Color", not to the emission property chosen above.
    // SetColor further down is the call that uses the chosen one.
    block->SetProperty(Color::Blue());
    block->SetProperty(2.5f, "_Glow");
    block->SetProperty(3, "_Count");
    const Engine::MaterialPropertyBlock& given = renderer->PropertyBlock();
    EXPECT_EQ(given.GetColor("_Color"), Color::Blue()) << "the default name";
    // The colour applied on awake is still there after three more values were set, so a new value
    // adds to the block and does not replace it.
    EXPECT_EQ(given.GetColor("_EmissionColor"), Color::Red());
    EXPECT_EQ(given.GetFloat("_Glow"), 2.5f);
    EXPECT_EQ(given.GetInt("_Count"), 3);
    block->SetColor(Color::Green());
    EXPECT_EQ(renderer->PropertyBlock().GetColor("_EmissionColor"), Color::Green());

    // Kept before the render queue changes, because the call without the flag gives the renderer a
    // copy, and the original would then be out of reach through it.
    const Ptr<Engine::Material> shared = renderer->SharedMaterial();
    block->SetRenderQueue(1234, true);
    EXPECT_EQ(shared->RenderQueue(), 1234);
    block->SetRenderQueue(4321);
    EXPECT_EQ(renderer->SharedMaterial()->RenderQueue(), 4321);
    EXPECT_EQ(shared->RenderQueue(), 1234) << "the own copy changes alone";

    const Ptr<QBMaterialPropertyBlock> lone =
        Engine::SceneObject::Create("Bare")->AddComponent<QBMaterialPropertyBlock>();
    EXPECT_TRUE(m_Log.Contains("QBMaterialPropertyBlock.Renderer is invalid"));
    // With no renderer these calls have nothing to write to; they must return quietly and leave
    // the property block uncreated.
    lone->SetProperty(1.0f, "_X");
    lone->SetRenderQueue(1);
    EXPECT_FALSE(lone->PropertyBlock());
}

TEST_F(RenderComponentsTest, RTTHelperShowsTheSceneOnItsQuad)
{
    // The resolution matches the gradient's size, so that a pixel of the target lines up with a
    // pixel of the picture.
    Engine::Screen::SetResolution(16, 8);
    // The scene: a camera looking at a 16 x 8 gradient, one world unit per pixel.
    auto gradient = Ptr<Engine::Texture2D>(Engine::New<Engine::Texture2D>(16, 8, Engine::TextureFormat::ARGB32, false));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            gradient->SetPixel(x, y, Color(x / 15.0f, y / 7.0f, 0.25f, 1));
    // Point filtering returns exact texel colours, where blending between neighbours would break
    // the equality checks.
    gradient->SetFilterMode(Engine::FilterMode::Point);
    const Ptr<Engine::SceneObject> picture = TexturedQuad(gradient);
    picture->GetNode().SetPosition(Vector3(100, 0, 0));
    picture->GetNode().SetLocalScale(Vector3(16, 8, 1));
    const Ptr<Engine::SceneObject> eye = Engine::SceneObject::Create("Eye");
    eye->GetNode().SetPosition(Vector3(100, 0, -10));
    const Ptr<Engine::Camera> scene = eye->AddComponent<Engine::Camera>();
    scene->SetOrthographic(true);
    // The orthographic size is half the visible height: 4 gives 8 units, and the 16 by 8 screen
    // widens that to 16, just the scale of the picture.
    scene->SetOrthographicSize(4);
    // A target that is not null makes the restoring visible, as merely clearing the camera's
    // target would fail the last checks.
    auto earlier = Ptr<Engine::RenderTarget>(Engine::New<Engine::RenderTarget>(2, 2, 0));
    scene->SetTargetTexture(earlier);

    // The scene camera must exist by now, since adding the helper already changes its culling
    // mask.
    const Ptr<RTTHelper> rtt = Engine::SceneObject::Create("RTT")->AddComponent<RTTHelper>();
    EXPECT_FALSE(rtt->Active());
    EXPECT_EQ(rtt->Material()->Name(), "RTTMaterial");
    EXPECT_EQ(rtt->Material()->MainTexture(), rtt->RenderTexture());
    EXPECT_EQ(rtt->QuadRenderer()->GetSceneObject()->Name(), "RTTQuad");
    EXPECT_EQ(rtt->QuadRenderer()->GetSceneObject()->Layer(), RTTHelper::c_RTTLayer);
    EXPECT_FALSE(rtt->RTTCamera()->IsActiveAndEnabled());
    // The helper's quad is on the layer taken out here. Without that the scene camera could draw
    // the quad that displays the very texture it renders into.
    EXPECT_EQ(scene->CullingMask(), ~(1 << 31) & -1) << "every layer but 31";
    EXPECT_EQ(scene->TargetTexture(), earlier);

    rtt->Toggle();
    EXPECT_TRUE(rtt->Active());
    EXPECT_EQ(scene->TargetTexture(), rtt->RenderTexture());
    EXPECT_TRUE(rtt->RTTCamera()->IsActiveAndEnabled());
    // Toggling redirects the camera, but the target gets its pixels when a frame is rendered.
    RunFrames(1);
    EXPECT_EQ(rtt->RenderTexture()->GetPixel(3, 5), gradient->GetPixel(3, 5)) << "the scene drew into the target";

    // What the component's camera shows: the quad, covered by the target.
    const Ptr<Engine::Texture2D> shown = Tex::Screenshot(rtt->RTTCamera(), Engine::DeviceOrientation::Portrait);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(shown->GetPixel(x, y), gradient->GetPixel(x, y)) << x << "," << y;

    // Switching off must undo the whole change: the scene camera's target, the helper's camera and
    // the quad's active state.
    rtt->Toggle();
    EXPECT_FALSE(rtt->Active());
    EXPECT_EQ(scene->TargetTexture(), earlier) << "each camera gets its own earlier target back";
    EXPECT_FALSE(rtt->RTTCamera()->IsActiveAndEnabled());
    EXPECT_FALSE(rtt->QuadRenderer()->GetSceneObject()->ActiveSelf());
}

} // namespace
