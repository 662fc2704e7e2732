/*
 * Draws small scenes into an 8 x 8 off-screen target and checks single pixels. MakeCamera maps two
 * pixels to each world unit, so a world coordinate c falls at pixel (c + 2) * 2 counted from the
 * bottom left, and MakeQuad places textured quads in that view. Drawing happens through
 * Camera::Render or through a normal frame, and the results are read back from the camera's
 * target. The last case covers the pool of temporary targets, Blit and ReadPixels, which depends
 * on the active target.
 */
#include "engine/render/RenderTarget.h"

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

class RenderTargetTest : public QuorvaneTest::PlayerTest
{
protected:
    // An orthographic camera at z = -10 that sees 4 x 4 world units around the origin, into a new 8 x 8 target.
    Ptr<Camera> MakeCamera(int layerMask = -1)
    {
        Ptr<SceneObject> object = SceneObject::Create("Camera");
        object->GetNode().SetPosition(Vector3(0, 0, -10));
        Ptr<Camera> camera = object->AddComponent<Camera>();
        camera->SetOrthographic(true);
        // The orthographic size is half the visible height, so 2 shows 4 units, and the square
        // target makes the width the same.
        camera->SetOrthographicSize(2);
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color(0, 0, 1, 1));
        camera->SetCullingMask(layerMask);
        camera->SetTargetTexture(Ptr<RenderTarget>(New<RenderTarget>(8, 8, 24)));
        return camera;
    }

    // A quad of `size` world units at `position`, with an "Unlit/Transparent" material showing `texture`.
    Ptr<MeshRenderer> MakeQuad(const Vector3& position, float size, const Ptr<Texture2D>& texture, int layer = 0)
    {
        Ptr<SceneObject> quad = Primitive::CreateQuad();
        quad->SetLayer(layer);
        quad->GetNode().SetPosition(position);
        quad->GetNode().SetLocalScale(Vector3(size, size, 1));
        Ptr<MeshRenderer> renderer = quad->GetComponent<MeshRenderer>();
        // Each quad gets its own material, so changing the queue or offset of one leaves the
        // others alone.
        Ptr<Material> material = Material::Create("Unlit/Transparent");
        material->SetMainTexture(texture);
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    static Ptr<Texture2D> Solid(const Color& color, int w = 2, int h = 2)
    {
        // All pixels are equal, so the sampled colour does not depend on the filter mode or the
        // exact uv.
        auto t = Ptr<Texture2D>(New<Texture2D>(w, h, TextureFormat::ARGB32, false));
        t->SetPixels(std::vector<Color>(static_cast<size_t>(w * h), color));
        return t;
    }
};

TEST_F(RenderTargetTest, ACameraDrawsTexturedMeshesIntoItsTarget)
{
    const Ptr<Camera> camera = MakeCamera();
    // A 2 x 2 texture, left column red, right column green; a 2-unit quad covers the middle 4 x 4 pixels.
    auto texture = Ptr<Texture2D>(New<Texture2D>(2, 2, TextureFormat::ARGB32, false));
    // Pixels are listed row by row, left to right, so the repeated red and green pair forms two
    // columns.
    texture->SetPixels(std::vector<Color>{Color::Red(), Color::Green(), Color::Red(), Color::Green()});
    // Point filtering keeps hard edges between texels; blending between them would break the exact
    // colour checks.
    texture->SetFilterMode(FilterMode::Point);
    // From -1 to 1 the quad covers pixels 2 to 5, and each texel is two pixels wide: 2 and 3 are
    // red, 4 and 5 are green, 6 is background.
    const Ptr<MeshRenderer> quad = MakeQuad(Vector3(0, 0, 0), 2, texture);
    camera->Render();
    // A reference to the camera's own target, so it shows the result of later renders without
    // being fetched again.
    const RenderTarget& target = *camera->TargetTexture().Get();
    EXPECT_EQ(target.GetPixel(0, 0), Color(0, 0, 1, 1)) << "cleared to the background";
    EXPECT_EQ(target.GetPixel(2, 2), Color::Red());
    EXPECT_EQ(target.GetPixel(3, 5), Color::Red());
    EXPECT_EQ(target.GetPixel(4, 2), Color::Green());
    EXPECT_EQ(target.GetPixel(5, 5), Color::Green());
    EXPECT_EQ(target.GetPixel(6, 4), Color(0, 0, 1, 1));

    // Half a texture of offset swaps the columns (the texture repeats).
    quad->SharedMaterial()->SetTextureOffset("_MainTex", Vector2(0.5f, 0));
    camera->Render();
    EXPECT_EQ(target.GetPixel(2, 2), Color::Green());
    EXPECT_EQ(target.GetPixel(5, 5), Color::Red());
}

TEST_F(RenderTargetTest, QueuesThenDistanceDecideTheOrderAndAlphaBlends)
{
    const Ptr<Camera> camera = MakeCamera();
    // This quad is 10 units from the camera and the other 15. It is created first, so creation
    // order would give the wrong blend.
    const Ptr<MeshRenderer> near = MakeQuad(Vector3(0, 0, 0), 4, Solid(Color(1, 0, 0, 0.5f)));
    const Ptr<MeshRenderer> far = MakeQuad(Vector3(0, 0, 5), 4, Solid(Color(0, 1, 0, 1)));
    camera->Render();
    const RenderTarget& target = *camera->TargetTexture().Get();
    // The farther green quad first, then half red over it.
    const Color blended = target.GetPixel(4, 4);
    // Half of red over full green gives 0.5 each. The tolerance allows for rounding, since 0.5 *
    // 255 = 127.5 is not a whole byte value.
    EXPECT_NEAR(blended.r, 0.5f, 0.01f);
    EXPECT_NEAR(blended.g, 0.5f, 0.01f);
    EXPECT_NEAR(blended.b, 0.0f, 0.01f);

    // A lower queue draws first whatever its distance.
    near->SharedMaterial()->SetRenderQueue(1000);
    camera->Render();
    EXPECT_EQ(target.GetPixel(4, 4), Color(0, 1, 0, 1));

    // A property block's colour tints one renderer.
    near->SharedMaterial()->SetRenderQueue(3000);
    far->SharedMaterial()->SetRenderQueue(3000);
    MaterialPropertyBlock block;
    // The block's colour multiplies the quad's own, so an alpha of 0 makes the near quad vanish
    // while its material stays unchanged.
    block.SetColor("_Color", Color(0, 0, 0, 0));
    near->SetPropertyBlock(block);
    camera->Render();
    EXPECT_EQ(target.GetPixel(4, 4), Color(0, 1, 0, 1)) << "the tinted quad is fully transparent";
}

TEST_F(RenderTargetTest, TheCullingMaskAndTheRenderStepUseTheTarget)
{
    // Bit 3 alone is set, so only objects on layer 3 are drawn.
    const Ptr<Camera> camera = MakeCamera(1 << 3);
    MakeQuad(Vector3(0, 0, 0), 4, Solid(Color::Red()), 0);
    // The frame itself draws the camera into its target; Render is not called here.
    RunFrames(1);
    const RenderTarget& target = *camera->TargetTexture().Get();
    EXPECT_EQ(target.GetPixel(4, 4), Color(0, 0, 1, 1)) << "layer 0 is not in the mask";
    // Taken before the second frame, so that the increase can only come from that frame.
    const uint32_t version = target.Version();
    MakeQuad(Vector3(0, 0, 0), 4, Solid(Color::Green()), 3);
    RunFrames(1);
    EXPECT_EQ(target.GetPixel(4, 4), Color::Green());
    EXPECT_GT(target.Version(), version) << "each drawing applies the target";
}

TEST_F(RenderTargetTest, SpritesDrawTheirRectangleOfTheTexture)
{
    const Ptr<Camera> camera = MakeCamera();
    auto sheet = Ptr<Texture2D>(New<Texture2D>(4, 2, TextureFormat::ARGB32, false));
    // Bottom row red, top row: two white then two yellow.
    sheet->SetPixels(std::vector<Color>{Color::Red(), Color::Red(), Color::Red(), Color::Red(), Color::White(),
                                        Color::White(), Color::Black(), Color::Black()});
    sheet->SetFilterMode(FilterMode::Point);
    // The top-right 2 x 1 pixels (from the top-left corner), one unit per pixel.
    const Ptr<Sprite> sprite = Sprite::Create(sheet, Rect(2, 0, 2, 1), Vector2(0.5f, 0.5f), 1.0f);
    const Ptr<SpriteRenderer> renderer = SceneObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    renderer->SetSprite(sprite);
    camera->Render();
    const RenderTarget& target = *camera->TargetTexture().Get();
    EXPECT_EQ(target.GetPixel(3, 4), Color::Black());
    EXPECT_EQ(target.GetPixel(4, 3), Color::Black());
    EXPECT_EQ(target.GetPixel(4, 5), Color(0, 0, 1, 1)) << "half a unit tall: one row of two pixels";
}

TEST_F(RenderTargetTest, TemporariesComeBackFromThePoolAndReadPixelsUsesTheActiveTarget)
{
    const Ptr<RenderTarget> a = RenderTarget::GetTemporary(4, 2, 24);
    RenderTarget::ReleaseTemporary(a);
    EXPECT_EQ(RenderTarget::PooledCount(), 1u);
    // The same object comes back and is in use again, so it may serve as the Blit target below.
    EXPECT_EQ(RenderTarget::GetTemporary(4, 2, 24), a);
    EXPECT_NE(RenderTarget::GetTemporary(4, 2, 16), a) << "another depth is another kind";
    // A target made with New does not belong to the pool; releasing it is reported in the log.
    RenderTarget::ReleaseTemporary(Ptr<RenderTarget>(New<RenderTarget>(1, 1, 0)));
    EXPECT_TRUE(m_Log.Contains("is not a temporary target"));

    // Blit a gradient into the target, make it active and read a part of it back.
    auto source = Ptr<Texture2D>(New<Texture2D>(4, 2, TextureFormat::ARGB32, false));
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            source->SetPixel(x, y, Color(x / 4.0f, y / 2.0f, 0, 1));
    source->SetFilterMode(FilterMode::Point);
    // Source and target are both 4 x 2, so with point filtering each pixel is copied one to one.
    Graphics::Blit(source, a);
    RenderTarget::SetActive(a);
    Texture2D copy(3, 3, TextureFormat::RGB24, false);
    // Reads the right 2 x 2 block and writes it from (1, 1) on: source (2, 0) goes to (1, 1) and
    // (3, 1) goes to (2, 2). Row and column 0 of the copy are not written.
    copy.ReadPixels(Rect(2, 0, 2, 2), 1, 1);
    EXPECT_EQ(copy.GetPixel(1, 1), source->GetPixel(2, 0));
    EXPECT_EQ(copy.GetPixel(2, 2), source->GetPixel(3, 1));
    EXPECT_EQ(copy.GetPixel(0, 0), Color(0, 0, 0, 1)) << "untouched";
    // Reset first, or the next ReadPixels would read the temporary target again.
    RenderTarget::SetActive(nullptr);

    // Without an active target the screen frame is read.
    Texture2D screen(2, 2, TextureFormat::ARGB32, false);
    screen.ReadPixels(Rect(0, 0, 2, 2), 0, 0);
    // No camera exists in this case, so the screen frame is opaque black.
    EXPECT_EQ(screen.GetPixel(0, 0), Color(0, 0, 0, 1));
}

} // namespace
