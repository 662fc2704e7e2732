/*
 * Sends touches, mouse moves and wheel steps through the player and checks which UI object
 * receives them and what it does in response. Small behaviours at the top record what they see
 * during a frame or a click, and the tests read their fields afterwards. A canvas position is an
 * offset from the screen's centre at (400, 300) with y upwards, so a button at (100, 0) is tapped
 * at (500, 300). Input and layout take effect when frames run, so a test that needs laid-out
 * content runs one before it taps.
 */
#include "engine/ui/EventSystem.h"

#include "engine/base/TypeRegistry.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiBuilder.h"
#include "tests/support/UiPointer.h"

#include <gtest/gtest.h>

using namespace Engine;
using QuorvaneTest::Ui::MakeButton;
using QuorvaneTest::Ui::MakeCanvas;
using QuorvaneTest::Ui::MakeImage;
using QuorvaneTest::Ui::MakeRect;

namespace
{

// Asks, in its frame, whether the first touch (or the mouse) is over the UI, as the input manager does.
class OverUiProbe : public Behaviour
{
public:
    // Reads touch 0 after testing the count, and passes on its finger id, not its index. The call
    // without an id asks about the mouse. With no event system both answers are false.
    void OnFrame() override
    {
        EventSystem* events = EventSystem::Current();
        touchOver = events && Input::TouchCount() > 0 && events->IsPointerOverUi(Input::GetTouch(0).fingerId);
        mouseOver = events && events->IsPointerOverUi();
    }
    bool touchOver = false;
    bool mouseOver = false;
};

// A handler of clicks on a label: the link under the pointer, as a link handler of the game asks it.
class LinkProbe : public Behaviour, public IPointerClickHandler
{
public:
    // Needs a RichTextLabel on the same object. The camera of the press lets the label turn the
    // screen position into its own space, and a negative index means that no link is there.
    void OnPointerClick(PointerEventData& eventData) override
    {
        const auto label = GetComponent<RichTextLabel>();
        const int index = label->FindIntersectingLink(eventData.position, eventData.pressEventCamera.Get());
        clicked = index < 0 ? "none" : label->LinkId(index);
    }
    // Stays empty until a click arrives, which tells a click beside the links, "none", from no
    // click at all.
    std::string clicked;
};

// A behaviour whose method a file binds to a click.
class ClickHandler : public Behaviour
{
public:
    // Takes the button that raised the click, while Ring takes nothing: a binding has to cope with
    // both forms.
    void OnUIButton(Ptr<Button> button) { pressed.push_back(button ? button->Name() : "null"); }
    void Ring() { ++rings; }
    std::vector<std::string> pressed;
    int rings = 0;
};

class EventSystemTest : public QuorvaneTest::PlayerTest
{
protected:
    EventSystemTest()
    {
        Screen::SetResolution(800, 600);
        QuorvaneTest::Ui::MakeEventSystem();
        m_Canvas = MakeCanvas()->GetSceneObject();
    }

    // The listener keeps a reference to the counter, so the counter must live as long as clicks
    // can still arrive.
    static std::function<void()> Count(int& counter)
    {
        return [&counter] { ++counter; };
    }
    void Tap(const Vector2& at) { QuorvaneTest::Tap(*m_Player, at); }

    Ptr<SceneObject> m_Canvas;
};

TEST_F(EventSystemTest, ATapClicksTheTopmostControl)
{
    // Low covers x 250 to 550 and y 150 to 450 on the screen, so it lies under both other buttons.
    // A tap that reached more than the topmost one would raise its count as well.
    const auto low = MakeButton("Low", m_Canvas, {0, 0}, {300, 300});
    const auto sibling = MakeButton("Sibling", m_Canvas, {100, 0}, {100, 100}); // later sibling: drawn over Low
    const auto high = MakeButton("High", MakeCanvas("Popup", 1)->GetSceneObject(), {0, 0}, {100, 100});
    int lows = 0, siblings = 0, highs = 0;
    low->OnClick().Add(Count(lows));
    sibling->OnClick().Add(Count(siblings));
    high->OnClick().Add(Count(highs));

    Tap({400, 300});
    EXPECT_EQ(highs, 1) << "the canvas of the higher sorting order is over the other";
    Tap({500, 300});
    EXPECT_EQ(siblings, 1) << "of two siblings the later one is on top";
    Tap({300, 200});
    EXPECT_EQ(lows, 1);
    Tap({700, 500});
    EXPECT_EQ(lows + siblings + highs, 3) << "a tap beside every control clicks nothing";

    std::vector<UiRaycastHit> hits;
    // The hits come topmost first. High ends at x 450 and is not among them, while Low is listed
    // although Sibling covers it there.
    EventSystem::Current()->RaycastAll({500, 300}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object->Name(), "Sibling");
    EXPECT_EQ(hits[1].object->Name(), "Low");

    low->SetInteractable(false);
    Tap({300, 200});
    EXPECT_EQ(lows, 1) << "a control that is not interactable does not click";
    EXPECT_EQ(low->TargetGraphic()->TintColor(), low->DisabledColor());
}

TEST_F(EventSystemTest, PointerOverUiIsKnownInTheFrameATouchBegins)
{
    auto probe = SceneObject::Create("Probe")->AddComponent<OverUiProbe>();
    MakeImage("Panel", m_Canvas, {-200, 0}, {200, 200});
    const auto greyed = MakeImage("Greyed", m_Canvas, {200, 0}, {200, 200});
    greyed->GetSceneObject()->SetLayer(Graphic::c_InactiveLayer);
    // The mask shows x 350 to 450 of an image that spans 100 to 700. The point (200, 550) is
    // therefore on the image but cut off by the mask, and must not count as over the UI.
    const auto masked = MakeRect("Masked", m_Canvas, {0, 250}, {100, 50});
    masked->AddComponent<RectMask>();
    MakeImage("Wide", masked, {0, 0}, {600, 50});
    MakeImage("Quiet", m_Canvas, {0, -250}, {100, 50})->SetRaycastTarget(false);

    struct Case
    {
        const char* what;
        Vector2 at;
        bool over;
    };
    const Case cases[] = {
        {"over the panel", {200, 300}, true},       {"over nothing", {400, 100}, false},
        {"over a greyed panel", {600, 300}, false}, {"inside the mask", {400, 550}, true},
        {"outside the mask", {200, 550}, false},    {"over a graphic that takes no hits", {400, 50}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Finger 3 is the first touch, so a mix-up of index and id would show.
        Backend().TouchDown(3, c.at);
        // A single frame has to both begin the touch and answer the probe, so the event system
        // must know the pointer before the behaviour asks.
        RunFrames(1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        EXPECT_EQ(probe->touchOver, c.over);
        Backend().TouchUp(3, c.at);
        // The touch must be gone before the next case, which again expects its own touch at index
        // 0 in the Began phase.
        RunFrames(2);
    }
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverUi(7)) << "no touch of that finger";
    Backend().MouseMove({200, 300});
    RunFrames(1);
    EXPECT_TRUE(probe->mouseOver);
}

TEST_F(EventSystemTest, ADragFromARowButtonScrollsAndNeverClicks)
{
    const auto view = MakeRect("View", m_Canvas, {0, 0}, {200, 200});
    view->AddComponent<RectMask>();
    auto scroll = view->AddComponent<ScrollView>();
    scroll->SetHorizontal(false);
    // The content hangs from the view's top edge by its own top, so growing adds height at the
    // bottom. Ten rows of 50 make it 500 high in a view of 200, which leaves 300 to scroll.
    const auto content = MakeRect("Content", view, {0, 0}, {200, 0}, {0.5f, 1});
    RectNode::Of(*content)->SetPivot({0.5f, 1});
    // Without forced expansion the rows keep their preferred height of 50, which the fitter adds
    // up.
    content->AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
    content->AddComponent<ContentFitter>()->SetVerticalFit(ContentFitter::FitMode::PreferredSize);
    scroll->SetContent(RectNode::Of(content));
    int clicks = 0;
    for (int i = 0; i < 10; ++i)
    {
        const auto row = MakeButton("Row" + std::to_string(i), content, {0, 0}, {200, 50});
        row->GetComponent<Image>()->SetColor(Color(1, 1, 1, 0.5f));
        row->OnClick().Add(Count(clicks));
        row->GetSceneObject()->AddComponent<LayoutElement>()->SetPreferredHeight(50);
    }
    std::vector<Vector2> changes;
    scroll->OnValueChanged().Add([&](const Vector2& v) { changes.push_back(v); });
    RunFrames(1);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f) << "the list starts at its top";

    // The finger moves up by 120 in eight steps, so the content moves up as far and shows lower
    // rows. The press began on a row's button, which must lose it to the scroll view.
    QuorvaneTest::Drag(*m_Player, {400, 250}, {400, 370}, 8);
    EXPECT_EQ(clicks, 0) << "the drag took the press over";
    const float afterDrag = RectNode::Of(*content)->AnchoredPosition().y;
    EXPECT_GE(afterDrag, 120) << "the content followed the finger, then glides on";
    EXPECT_LT(afterDrag, 140);
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 1.0f);
    EXPECT_FALSE(changes.empty());
    // Enough frames for the glide to die out; the content may travel further but not past its
    // scroll range.
    RunFrames(320);
    EXPECT_EQ(scroll->Velocity(), Vector2(0, 0)) << "the glide slows down and stops";
    EXPECT_GT(RectNode::Of(*content)->AnchoredPosition().y, afterDrag);
    EXPECT_LE(RectNode::Of(*content)->AnchoredPosition().y, 300.01f) << "within the content's end";

    Tap({400, 300});
    EXPECT_EQ(clicks, 1) << "a tap on a row still clicks it";

    // The normalized position runs from 1 at the top to 0 at the bottom, where the content has
    // moved up by 500 - 200 = 300.
    scroll->SetVerticalNormalizedPosition(0);
    RunFrames(1);
    EXPECT_NEAR(RectNode::Of(*content)->AnchoredPosition().y, 300, 1e-2f) << "500 of content in a 200 view";
    Backend().MouseMove({400, 300});
    // The wheel step waits for the next frame, so the sensitivity set after it still applies: 300
    // - 1 x 40 = 260. The mouse has to be over the view for the wheel to reach it.
    Backend().Scroll(1);
    scroll->SetScrollSensitivity(40);
    RunFrames(1);
    EXPECT_NEAR(RectNode::Of(*content)->AnchoredPosition().y, 260, 1e-2f) << "the wheel away shows what is above";
}

TEST_F(EventSystemTest, ClickBindingsOfAFileCallRegisteredMethods)
{
    // Registered before the file is parsed and instantiated, since the file refers to the type and
    // its methods by these names.
    TypeRegistry::Register<ClickHandler, Behaviour>("Tests.ClickHandler")
        .Method("OnUIButton", &ClickHandler::OnUIButton)
        .Method("Ring", &ClickHandler::Ring);
    std::string error;
    // Targets and methods pair up by index, so one click makes three calls on Bars. The last
    // method is not registered: it has to leave a log entry without stopping the other two.
    const auto description = SceneFile::Parse(R"([{
        "name": "Bars", "node": { "type": "Engine.RectNode" },
        "components": [{ "type": "Tests.ClickHandler" }],
        "children": [{
            "name": "Entry", "node": { "type": "Engine.RectNode", "fields": { "m_SizeDelta": [100, 100] } },
            "components": [{ "type": "Engine.Image" },
                           { "type": "Engine.Button", "fields": {
                               "m_OnClickTargets": ["Bars", "Bars", "Bars"],
                               "m_OnClickMethods": ["Tests.ClickHandler.OnUIButton", "Tests.ClickHandler.Ring",
                                                    "Tests.ClickHandler.Nope"] } }]
        }]
    }])",
                                              "Bars.json", error);
    ASSERT_TRUE(description) << error;
    const auto roots =
        SceneFile::Instantiate(*description, nullptr, m_Canvas.Get() ? &m_Canvas->GetNode() : nullptr, error);
    ASSERT_EQ(roots.size(), 1u) << error;
    RunFrames(1);

    ASSERT_TRUE(QuorvaneTest::PressButton(*m_Player, "Entry"));
    const auto handler = roots[0]->GetComponent<ClickHandler>();
    EXPECT_EQ(handler->pressed, (std::vector<std::string>{"Entry"})) << "the button that raised the click";
    EXPECT_EQ(handler->rings, 1);
    EXPECT_EQ(m_Log.Count("the call to 'Tests.ClickHandler.Nope' names no registered method"), 1);

    // A clone's bindings reach the clone's own handler.
    const auto clone = Instantiate(roots[0], &m_Canvas->GetNode());
    // With the original inactive, the Entry pressed next is the clone's. Its handler starts with
    // no rings and gets one, while the original's count stays at 1. The new name shows that the
    // binding does not depend on the target still being called Bars.
    clone->SetName("Clone");
    roots[0]->SetActive(false);
    RunFrames(1);
    ASSERT_TRUE(QuorvaneTest::PressButton(*m_Player, "Entry"));
    EXPECT_EQ(clone->GetComponent<ClickHandler>()->rings, 1);
    EXPECT_EQ(handler->rings, 1);
}

TEST_F(EventSystemTest, AThrowingListenerIsLoggedAndTheOthersRun)
{
    const auto button = MakeButton("Fragile", m_Canvas, {0, 0}, {100, 100});
    int after = 0;
    // Added first, so that the counting listener runs after the exception and proves that the
    // click goes on.
    button->OnClick().Add([] { throw std::runtime_error("listener failed"); });
    button->OnClick().Add(Count(after));
    Tap({400, 300});
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(m_Log.Contains("listener failed"));
}

TEST_F(EventSystemTest, ACancelledTouchReleasesWithoutAClick)
{
    const auto button = MakeButton("Button", m_Canvas, {0, 0}, {100, 100});
    int clicks = 0;
    button->OnClick().Add(Count(clicks));
    Backend().TouchDown(0, {400, 300});
    RunFrames(1);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->TargetGraphic()->TintColor(), button->PressedColor());
    // A cancel ends the press at the same spot where a release would have clicked.
    Backend().TouchCancel(0);
    RunFrames(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());

    Backend().MouseMove({400, 300});
    Backend().MouseDown(0);
    RunFrames(1);
    Backend().MouseUp(0);
    RunFrames(1);
    EXPECT_EQ(clicks, 1) << "the left mouse button clicks as a finger does";
}

TEST_F(EventSystemTest, ClicksOnALabelFindTheLinkUnderThePointer)
{
    const auto object = MakeRect("Text", m_Canvas, {0, 0}, {400, 100});
    auto label = object->AddComponent<RichTextLabel>();
    label->SetFontSize(30);
    label->SetText("<link=\"mailto:team@example.org\">Mail</link> us");
    auto probe = object->AddComponent<LinkProbe>();
    // The text has to be laid out before a position can be matched to a link.
    RunFrames(1);
    Tap({210, 335}); // within "Mail", near the top-left corner at (200, 350)
    EXPECT_EQ(probe->clicked, "mailto:team@example.org");
    // This point is at the same height but near the right edge at 600, past the end of the short
    // text: inside the label, yet on no link.
    Tap({590, 335});
    EXPECT_EQ(probe->clicked, "none");
}

} // namespace
