/*
 * Checks how UI images become triangles and how canvases become an ordered draw list. The first
 * two tests call BuildMesh on an image directly and measure the vertices, so they need no canvas
 * update. The third builds a small scene, runs Canvas::ForceUpdateCanvases and reads the lists
 * that CanvasDrawList shares statically: groups give the order of the canvases, and a group's
 * index range picks its items. An update fills those lists, so the scene must be complete before
 * it runs.
 */
#include "engine/ui/CanvasDrawList.h"

#include "engine/render/Camera.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlainTextLabel.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiBuilder.h"
#include "tests/support/VectorExpect.h"

#include <gtest/gtest.h>

using namespace Engine;
using QuorvaneTest::ExpectNear;
using QuorvaneTest::Ui::MakeCanvas;
using QuorvaneTest::Ui::MakeImage;
using QuorvaneTest::Ui::MakeRect;

namespace
{

class CanvasDrawListTest : public QuorvaneTest::PlayerTest
{
protected:
    CanvasDrawListTest() { Screen::SetResolution(800, 600); }

    // Sums the triangles of a mesh that lists three vertices per triangle, without indices. The
    // absolute value makes the winding irrelevant, but overlapping triangles would count twice.
    static float Area(const std::vector<Image::Vertex>& mesh)
    {
        float area = 0;
        for (size_t i = 0; i + 2 < mesh.size(); i += 3)
        {
            const Vector2 a = mesh[i + 1].position - mesh[i].position;
            const Vector2 b = mesh[i + 2].position - mesh[i].position;
            area += Mathf::Abs(a.x * b.y - a.y * b.x) / 2;
        }
        return area;
    }
    // The plain mean of the vertices, not weighted by area: it tells which side a shape leans to,
    // not its exact centre. An empty mesh returns the zero sum instead of dividing by zero.
    static Vector2 Centroid(const std::vector<Image::Vertex>& mesh)
    {
        Vector2 sum;
        for (const auto& v : mesh)
            sum += v.position;
        return mesh.empty() ? sum : sum / static_cast<float>(mesh.size());
    }
    static std::vector<std::string> ItemNames(const UiDrawGroup& group)
    {
        std::vector<std::string> names;
        for (size_t i = group.firstItem; i < group.firstItem + group.itemCount; ++i)
            names.push_back(CanvasDrawList::Items()[i].graphic->Name());
        return names;
    }
};

TEST_F(CanvasDrawListTest, ImagesFillTheirRectangleAsTheFillSays)
{
    const auto canvas = MakeCanvas()->GetSceneObject();
    const auto image = MakeImage("Gauge", canvas, {0, 0}, {100, 100});
    struct Case
    {
        const char* what;
        ImageType type;
        FillMethod method;
        int origin;
        float amount;
        bool clockwise;
        float area;
        Vector2 centroidSign; // -1, 0 or 1 per axis
    };
    // The areas are the amount times 100 x 100, so 0.3 gives 3000; the simple image ignores its
    // amount and stays at 10000. The radial 360 fill of origin 0 starts at the bottom, and
    // clockwise from there leads to the left, hence the negative x. The radial 90 half is the
    // triangle above the diagonal from the bottom-left corner, which leans left and up.
    const Case cases[] = {
        {"simple", ImageType::Simple, FillMethod::Horizontal, 0, 0.3f, true, 10000, {0, 0}},
        {"horizontal from the left", ImageType::Filled, FillMethod::Horizontal, 0, 0.3f, true, 3000, {-1, 0}},
        {"horizontal from the right", ImageType::Filled, FillMethod::Horizontal, 1, 0.3f, true, 3000, {1, 0}},
        {"vertical from the top", ImageType::Filled, FillMethod::Vertical, 1, 0.5f, true, 5000, {0, 1}},
        {"empty", ImageType::Filled, FillMethod::Vertical, 0, 0.0f, true, 0, {0, 0}},
        {"radial 360, an eighth", ImageType::Filled, FillMethod::Radial360, 0, 0.125f, true, 1250, {-1, -1}},
        {"radial 360, a quarter clockwise", ImageType::Filled, FillMethod::Radial360, 0, 0.25f, true, 2500, {-1, -1}},
        {"radial 360, a quarter the other way",
         ImageType::Filled,
         FillMethod::Radial360,
         0,
         0.25f,
         false,
         2500,
         {1, -1}},
        {"radial 360, most", ImageType::Filled, FillMethod::Radial360, 2, 0.75f, true, 7500, {0, 0}},
        {"radial 180 from the bottom, half", ImageType::Filled, FillMethod::Radial180, 0, 0.5f, true, 5000, {-1, 0}},
        {"radial 90 from the bottom-left, half", ImageType::Filled, FillMethod::Radial90, 0, 0.5f, true, 5000, {-1, 1}},
    };
    // One vector serves all the cases, so BuildMesh has to replace what it finds: the empty case
    // follows one of area 5000 and must still measure 0.
    std::vector<Image::Vertex> mesh;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        image->SetType(c.type);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        image->SetFillClockwise(c.clockwise);
        image->BuildMesh(mesh);
        EXPECT_NEAR(Area(mesh), c.area, 0.5f);
        const Vector2 centroid = Centroid(mesh);
        for (int axis = 0; axis < 2; ++axis)
        {
            // A 0 in the table leaves the axis unchecked, as the comparison below knows no third
            // sign.
            if (c.centroidSign[axis] != 0)
            {
                EXPECT_EQ(centroid[axis] > 0 ? 1.0f : -1.0f, c.centroidSign[axis]) << "axis " << axis;
            }
        }
    }
    image->SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
}

TEST_F(CanvasDrawListTest, SpritesMapIntoTheirTextureAndKeepTheirShapeWhenAsked)
{
    const auto canvas = MakeCanvas()->GetSceneObject();
    const auto image = MakeImage("Icon", canvas, {0, 0}, {100, 100});
    auto texture = Ptr<Texture2D>(New<Texture2D>(100, 100));
    // The sprite covers columns 10 to 50 and rows 20 to 40, counted from the top of a 100 x 100
    // texture. So u runs from 0.1 to 0.5, and v from 0.2 at the top edge to 0.4 at the bottom.
    image->SetSprite(Sprite::Create(texture, Rect(10, 20, 40, 20)));
    std::vector<Image::Vertex> mesh;
    image->BuildMesh(mesh);
    ASSERT_EQ(mesh.size(), 6u);
    EXPECT_EQ(mesh[0].position, Vector2(-50, -50));
    ExpectNear(mesh[0].uv, {0.1f, 0.4f}, "the bottom-left corner: the sprite's bottom row is 40 from the top");
    ExpectNear(mesh[2].uv, {0.5f, 0.2f});

    // The 40 x 20 sprite is twice as wide as high, so it gets the full width of 100 and a height
    // of 50, centred from -25 to 25.
    image->SetPreserveAspect(true);
    EXPECT_EQ(image->DrawRect(), Rect(-50, -25, 100, 50));
    image->SetNativeSize();
    EXPECT_EQ(RectNode::Of(*image->GetSceneObject())->Size(), Vector2(40, 20));
}

TEST_F(CanvasDrawListTest, GroupsFollowTheCanvasesSortingAndItemsTheHierarchy)
{
    const auto top = MakeCanvas("Top", 5)->GetSceneObject();
    const auto bottom = MakeCanvas("Bottom", 0)->GetSceneObject();
    auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    // Sorting order 100 is the highest here, yet this canvas must come first: the render mode
    // counts before the order.
    auto world = MakeCanvas("World", 100);
    world->SetRenderMode(RenderMode::ScreenSpaceCamera);
    world->SetWorldCamera(camera);
    MakeImage("Seen", world->GetSceneObject(), {0, 0}, {10, 10});

    MakeImage("Back", bottom, {0, 0}, {10, 10});
    const auto panel = MakeRect("Panel", bottom, {0, 0}, {200, 100});
    panel->AddComponent<RectMask>();
    // The image spans x from 100 to 200 while the panel ends at 100. It still gets an item, as the
    // mask adds a clip rectangle and does not drop it.
    MakeImage("Clipped", panel, {150, 0}, {100, 100});
    MakeImage("Off", panel, {0, 0}, {10, 10})->SetEnabled(false);
    const auto greyed = MakeImage("Greyed", panel, {0, 0}, {10, 10});
    greyed->GetSceneObject()->SetLayer(20);
    const auto popup = MakeRect("Popup", bottom, {0, 0}, {50, 50});
    auto nested = popup->AddComponent<Canvas>();
    // With its own sorting the nested canvas leaves its parent's place: order 10 puts it after Top
    // with 5, though its root stays Bottom.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(10);
    MakeImage("InPopup", popup, {0, 0}, {10, 10});
    RectNode::CreateObject("Label", bottom)->AddComponent<PlainTextLabel>()->SetText("x");
    MakeImage("Front", top, {0, 0}, {10, 10});

    Canvas::ForceUpdateCanvases();
    const auto& groups = CanvasDrawList::Groups();
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].canvas->Name(), "World") << "camera canvases draw under the overlays";
    EXPECT_EQ(groups[0].camera, camera.Get());
    EXPECT_EQ(groups[1].canvas->Name(), "Bottom");
    EXPECT_EQ(groups[2].canvas->Name(), "Top");
    EXPECT_EQ(groups[3].canvas->Name(), "Popup");
    EXPECT_EQ(groups[3].root->Name(), "Bottom");
    // Off is disabled and has no item. InPopup comes before Label in the hierarchy but belongs to
    // the nested canvas's group.
    EXPECT_EQ(ItemNames(groups[1]), (std::vector<std::string>{"Back", "Clipped", "Greyed", "Label"}));
    EXPECT_EQ(ItemNames(groups[3]), (std::vector<std::string>{"InPopup"}));

    const UiDrawItem& clipped = CanvasDrawList::Items()[groups[1].firstItem + 1];
    EXPECT_TRUE(clipped.clipped);
    EXPECT_EQ(clipped.clip, Rect(-100, -50, 200, 100)) << "the mask's rectangle in canvas space";
    EXPECT_FALSE(CanvasDrawList::Items()[groups[1].firstItem].clipped);
    EXPECT_TRUE(CanvasDrawList::Items()[groups[1].firstItem + 2].greyed);
    EXPECT_TRUE(CanvasDrawList::Items()[groups[1].firstItem + 3].text);
    // Overlay canvas space sits on the screen's centre, in pixels.
    EXPECT_EQ(groups[1].canvasToWorld.MultiplyPoint3x4(Vector3(0, 0, 0)), Vector3(400, 300, 0));

    // The scene is unchanged, so the second update needs no more room than the first. The
    // references taken above are not used after it, since it fills the lists anew.
    const size_t capacity = CanvasDrawList::Items().capacity();
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(CanvasDrawList::Items().capacity(), capacity) << "a stable UI reuses the lists";
}

} // namespace
