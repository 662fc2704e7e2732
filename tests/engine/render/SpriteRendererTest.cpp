/*
 * Pins down two things about sprite renderers: the box a sprite occupies, and the order in which a
 * camera draws renderers. The bounds tests build sprites whose pixel size, pivot and pixels per
 * unit give round numbers, then compare local bounds, world bounds and the size a new box collider
 * takes from them. The draw order test gives each renderer a different mix of layer, order and
 * depth, so a single expected list of names shows which rule wins over which.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

class SpriteRendererTest : public QuorvaneTest::PlayerTest
{
protected:
    // The rectangle covers the whole texture, so the size in units is the pixel size divided by
    // `ppu`. Widths and heights are cut to whole pixels for the texture but not for the rectangle,
    // so pass whole numbers.
    static Ptr<Sprite> MakeSprite(float width, float height, Vector2 pivot, float ppu)
    {
        auto texture = Ptr<Texture2D>(New<Texture2D>(static_cast<int>(width), static_cast<int>(height)));
        return Sprite::Create(texture, Rect(0, 0, width, height), pivot, ppu);
    }
    // 100 pixels at 100 per unit make a 1 x 1 sprite with a central pivot, so its world size
    // equals the node's scale and its world centre equals `position`.
    static Ptr<SpriteRenderer> MakeRenderer(const std::string& name, const Vector3& position)
    {
        auto renderer = SceneObject::Create(name)->AddComponent<SpriteRenderer>();
        renderer->GetNode().SetPosition(position);
        renderer->SetSprite(MakeSprite(100, 100, Vector2(0.5f, 0.5f), 100));
        return renderer;
    }
};

TEST_F(SpriteRendererTest, LocalBoundsAreTheSpriteAboutItsPivot)
{
    struct Case
    {
        const char* what;
        Vector2 pivot;
        bool flipX;
        Vector3 center;
    };
    // A 200 x 100 pixel sprite at 50 pixels per unit is 4 x 2 units.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, false, {0, 0, 0}},
        {"bottom-left pivot", {0, 0}, false, {2, 1, 0}},
        {"bottom-left pivot, mirrored", {0, 0}, true, {-2, 1, 0}},
        {"pivot at a quarter", {0.25f, 1}, false, {1, -1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto renderer = SceneObject::Create("Sprite")->AddComponent<SpriteRenderer>();
        renderer->SetSprite(MakeSprite(200, 100, c.pivot, 50));
        renderer->SetFlipX(c.flipX);
        // With the pivot at (0.25, 1), x runs from -1 to 3 and y from -2 to 0, which puts the
        // centre at (1, -1). Mirroring turns the x range 0 to 4 into -4 to 0, so the centre moves
        // to -2 while the size stays the same.
        const Bounds b = renderer->LocalBounds();
        EXPECT_EQ(b.Center(), c.center);
        EXPECT_EQ(b.Size(), Vector3(4, 2, 0));
    }

    auto scaled = MakeRenderer("Scaled", Vector3(10, 0, 5));
    scaled->GetNode().SetLocalScale(Vector3(2, 3, 1));
    EXPECT_EQ(scaled->Bounds().Center(), Vector3(10, 0, 5));
    EXPECT_EQ(scaled->Bounds().Size(), Vector3(2, 3, 0));
    // Without a sprite the bounds have no size.
    EXPECT_EQ(SceneObject::Create("Empty")->AddComponent<SpriteRenderer>()->LocalBounds().Size(), Vector3(0, 0, 0));
}

TEST_F(SpriteRendererTest, ABoxMadeOnASpriteFitsItsRectangle)
{
    auto renderer = SceneObject::Create("Objective")->AddComponent<SpriteRenderer>();
    renderer->SetSprite(MakeSprite(200, 100, Vector2(0, 0), 50));
    // The sprite must be set before the collider is added, because the collider takes its size and
    // centre from the sprite at that moment.
    auto box = renderer->GetSceneObject()->AddComponent<BoxCollider>();
    EXPECT_EQ(box->Size(), Vector3(4, 2, 0));
    EXPECT_EQ(box->Center(), Vector3(2, 1, 0));

    box->SetSize(Vector3(1, 1, 1));
    // If cloning fitted the box again, the clone would come out as 4 x 2 x 0.
    const Ptr<SceneObject> clone = Instantiate(renderer->GetSceneObject());
    EXPECT_EQ(clone->GetComponent<BoxCollider>()->Size(), Vector3(1, 1, 1)) << "a clone keeps the size it was given";
    EXPECT_EQ(SceneObject::Create("Bare")->AddComponent<BoxCollider>()->Size(), Vector3(1, 1, 1));
}

TEST_F(SpriteRendererTest, DrawOrderIsLayerThenOrderThenFartherFirst)
{
    // Layers are listed from the one drawn first to the one drawn last.
    SortingLayer::SetLayers({"Background", "Default", "Foreground"});
    auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->GetNode().SetPosition(Vector3(0, 0, -10)); // looking along +z

    auto nearDefault = MakeRenderer("NearDefault", {0, 0, 1});
    auto farDefault = MakeRenderer("FarDefault", {0, 0, 20});
    auto front = MakeRenderer("Front", {0, 0, 50});
    front->SetSortingLayerName("Foreground");
    auto back = MakeRenderer("Back", {0, 0, -5});
    back->SetSortingLayerName("Background");
    auto ordered = MakeRenderer("Ordered", {0, 0, 100});
    ordered->SetSortingOrder(1);
    auto unknownLayer = MakeRenderer("UnknownLayer", {0, 0, 10});
    // A name that is not in the list sorts as "Default", so this renderer competes with the others
    // there by distance.
    unknownLayer->SetSortingLayerName("NoSuchLayer");
    auto hidden = MakeRenderer("Hidden", {0, 0, 0});
    hidden->SetEnabled(false);
    auto mesh = SceneObject::Create("Mesh")->AddComponent<MeshRenderer>();

    std::vector<Renderer*> order;
    Renderer::CollectDrawOrder(*camera, order);
    std::vector<std::string> names;
    for (Renderer* r : order)
        names.push_back(r->Name());
    // Depths from the camera within "Default" at order 0 are 30, 20, 11 and 10, drawn in that
    // sequence. "Ordered" is farthest at 110 but comes after them because of its order of 1, and
    // "Front" follows because its layer outranks any order.
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "FarDefault", "UnknownLayer", "NearDefault", "Mesh", "Ordered",
                                               "Front"}));

    const size_t capacity = order.capacity();
    Renderer::CollectDrawOrder(*camera, order);
    EXPECT_EQ(order.capacity(), capacity) << "a stable scene reuses the list";
    // The last argument is a bit mask of object layers, and a call that finds nothing must still
    // empty the list left by the call before.
    Renderer::CollectDrawOrder(*camera, order, 1 << 3);
    EXPECT_TRUE(order.empty()) << "no renderer is on layer 3";
}

} // namespace
