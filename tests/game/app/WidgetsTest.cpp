// The GUI widgets and the UI hooks the game installs.

#include "engine/resources/Resources.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/data/localization/UIWrapper.h"
#include "game/app/ButtonActivator.h"
#include "game/app/QBDropdown.h"
#include "game/app/RichTextLinkHandler.h"
#include "game/app/SpriteSelector.h"
#include "game/app/UIWrapperInitializer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiBuilder.h"
#include "tests/support/UiPointer.h"

#include <gmock/gmock.h>

namespace
{

using Engine::Ptr;
using Engine::SceneObject;
using namespace VUDaza;

class WidgetsTest : public QuorvaneTest::PlayerTest
{
protected:
    ~WidgetsTest() override
    {
        // The installer stores its hooks in the static UIWrapper, so both are cleared; a hook left
        // behind would answer in the next test.
        UIWrapperInitializer::ResetForTests();
        QBTools::UI::UIWrapper::ResetForTests();
    }

    // A component T on a new object that is created inactive so that `setUp` runs before its creation hook.
    template <class T>
    Ptr<T> Make(const Ptr<SceneObject>& object, const std::function<void(T&)>& setUp = {})
    {
        object->SetActive(false);
        const Ptr<T> component = object->AddComponent<T>();
        if (setUp) setUp(*component);
        // Activation runs the creation hook after setUp. The object ends up active whatever state
        // it was passed in, while the component may have disabled itself in the hook.
        object->SetActive(true);
        return component;
    }
};

TEST_F(WidgetsTest, SpriteSelectorShowsAnIndexInRangeAndDisablesOnlyWhenAsked)
{
    const Ptr<SceneObject> object = Engine::RectNode::CreateObject("Page");
    const Ptr<Engine::Image> image = object->AddComponent<Engine::Image>();
    std::vector<Ptr<Engine::Sprite>> sprites;
    for (const char* path : {"Art/UI/Star", "Art/UI/StarOn", "Art/UI/StarOff"})
        sprites.push_back(Engine::Resources::Load<Engine::Sprite>(path));
    ASSERT_TRUE(sprites[2]);
    const Ptr<SpriteSelector> selector = Make<SpriteSelector>(object,
                                                              [&](SpriteSelector& s)
                                                              {
                                                                  s.m_Sprites = sprites;
                                                                  // Three sprites but one colour: entry 0 has both,
                                                                  // while entry 2 is selected below without a colour
                                                                  // of its own.
                                                                  s.m_SpritesColors = {Engine::Color(1, 0, 0, 1)};
                                                              });
    // -1 stands for no selection until the first SetSprite.
    EXPECT_EQ(selector->SelectedImage(), -1);
    selector->SetSprite(0);
    EXPECT_EQ(image->Sprite(), sprites[0]);
    EXPECT_EQ(image->Color(), Engine::Color(1, 0, 0, 1)) << "the colour of its entry";

    // Valid indices are 0 to 2, so 3 is the first one out of range. Without the third argument the
    // call leaves image and selection alone; with it the image is disabled.
    selector->SetSprite(3);
    EXPECT_TRUE(image->Enabled());
    EXPECT_EQ(selector->SelectedImage(), 0) << "out of range: nothing changes";
    selector->SetSprite(3, std::nullopt, true);
    EXPECT_FALSE(image->Enabled());

    // Selecting again, even the sprite it already shows, brings the image back.
    selector->SetSprite(0);
    EXPECT_TRUE(image->Enabled());
    selector->SetSprite(2);
    EXPECT_EQ(image->Sprite(), sprites[2]);
    EXPECT_EQ(selector->SelectedImage(), 2);
}

TEST_F(WidgetsTest, ButtonActivatorSwitchesTheButtonOfItsObject)
{
    const Ptr<SceneObject> object = Engine::RectNode::CreateObject("Next");
    const Ptr<Engine::Button> button = object->AddComponent<Engine::Button>();
    const Ptr<ButtonActivator> activator = Make<ButtonActivator>(object);
    // Being disabled concerns frame calls: ActivateButton is called directly and still switches
    // the button.
    EXPECT_FALSE(activator->Enabled()) << "it needs no frame calls";
    activator->ActivateButton(false);
    EXPECT_FALSE(button->Enabled());
    activator->ActivateButton(true);
    EXPECT_TRUE(button->Enabled());

    // On an object without a button the call logs the missing reference and returns.
    Make<ButtonActivator>(Engine::RectNode::CreateObject("Bare"))->ActivateButton(true);
    EXPECT_TRUE(m_Log.Contains("TutorialButton.Button is invalid"));
}

TEST_F(WidgetsTest, QBDropdownReachesOpenedAndClosedAndAnImmediateCloseBeforeStartKeepsItClosed)
{
    const Ptr<SceneObject> object = Engine::RectNode::CreateObject("Dropdown");
    const Ptr<SceneObject> list = Engine::RectNode::CreateObject("List", object);
    list->AddComponent<Engine::VerticalLayoutGroup>();
    const Ptr<SceneObject> holder = SceneObject::Create("Installer");
    // The installer fills the hook that looks up a vertical layout group's container, so it has to
    // be there before the frame in which the dropdown resolves its list.
    holder->AddComponent<UIWrapperInitializer>();

    const Ptr<QBDropdown> dropdown = Make<QBDropdown>(object, [](QBDropdown& d) { d.m_StartOpened = true; });
    // The component exists but has not had its first frame, so the immediate close clears the
    // start flag and that frame leaves the list hidden.
    dropdown->Close(true);
    EXPECT_FALSE(dropdown->StartOpened());
    RunFrames(1);
    ASSERT_EQ(dropdown->Container(), list->NodePtr()) << "the vertical layout group's node";
    EXPECT_EQ(dropdown->State(), QBDropdown::EDropState::Closed);
    EXPECT_FALSE(list->ActiveSelf());

    dropdown->Open();
    EXPECT_TRUE(list->ActiveSelf());
    // 120 frames are 1.875 s, time enough for the easing. It must end on exactly 1, as the
    // comparison below allows no tolerance.
    RunFrames(120);
    EXPECT_EQ(dropdown->State(), QBDropdown::EDropState::Opened) << "the easing snaps to its end";
    EXPECT_EQ(list->GetNode().LocalScale().y, 1.0f);

    dropdown->Toggle();
    RunFrames(120);
    EXPECT_EQ(dropdown->State(), QBDropdown::EDropState::Closed);
    EXPECT_FALSE(list->ActiveSelf());

    // An immediate open needs no frame to reach its final state.
    dropdown->Open(true);
    EXPECT_EQ(dropdown->State(), QBDropdown::EDropState::Opened);
}

TEST_F(WidgetsTest, TheInstallerAnswersTheFiveHooksFromTheEventSystem)
{
    using QBTools::UI::UIWrapper;
    SceneObject::Create("Installer")->AddComponent<UIWrapperInitializer>();
    // Each accessor returns the stored function: first all five must be set, then the second pair
    // of brackets below calls one.
    ASSERT_TRUE(UIWrapper::CurrentEventSystemIsNull());
    ASSERT_TRUE(UIWrapper::IsPointerOverUi());
    ASSERT_TRUE(UIWrapper::IsPointerOverUiWithParam());
    ASSERT_TRUE(UIWrapper::GetVerticalLayoutGroupContainer());
    ASSERT_TRUE(UIWrapper::LocalizeText());
    // With no event system in the scene, the null check answers true and the pointer test answers
    // false instead of failing.
    EXPECT_TRUE(UIWrapper::CurrentEventSystemIsNull()());
    EXPECT_FALSE(UIWrapper::IsPointerOverUi()());

    QuorvaneTest::Ui::MakeEventSystem();
    QuorvaneTest::Ui::MakeImage("Panel", QuorvaneTest::Ui::MakeCanvas()->GetSceneObject(), {0, 0}, {400, 400});
    RunFrames(1);
    EXPECT_FALSE(UIWrapper::CurrentEventSystemIsNull()());
    // Finger 0 goes down on the screen's centre, which the 400 x 400 panel covers. Finger 3 is
    // never put down, so the hook must tell the fingers apart by id.
    Backend().TouchDown(0, Engine::Vector2(Engine::Screen::Width() / 2.0f, Engine::Screen::Height() / 2.0f));
    RunFrames(1);
    EXPECT_TRUE(UIWrapper::IsPointerOverUiWithParam()(0));
    EXPECT_FALSE(UIWrapper::IsPointerOverUiWithParam()(3));

    // An object without the layout group yields a null result and a log line.
    EXPECT_FALSE(UIWrapper::GetVerticalLayoutGroupContainer()(SceneObject::Create("Flat")));
    EXPECT_TRUE(m_Log.Contains("gameObject.VerticalLayoutGroup is invalid"));
}

} // namespace

namespace
{

TEST_F(WidgetsTest, RichTextLinkHandlerReportsTheLinkUnderAClick)
{
    QuorvaneTest::Ui::MakeEventSystem();
    const Ptr<SceneObject> canvas = QuorvaneTest::Ui::MakeCanvas()->GetSceneObject();
    const Ptr<SceneObject> text = QuorvaneTest::Ui::MakeRect("Text", canvas, {0, 0}, {600, 200});
    const Ptr<Engine::RichTextLabel> label = text->AddComponent<Engine::RichTextLabel>();
    label->SetFontSize(40);
    label->SetAlignment(Engine::TextAnchor::UpperLeft);
    label->SetText("<link=\"https://example.org/a\">Partners</link>");
    const Ptr<RichTextLinkHandler> handler = text->AddComponent<RichTextLinkHandler>();
    std::vector<std::string> clicked;
    handler->OnLinkClicked = [&](const std::string& link) { clicked.push_back(link); };
    RunFrames(1);

    // The first word of the label, then a point of the label far from any link.
    const Engine::Vector2 centre = QuorvaneTest::ScreenCenter(*Engine::RectNode::Of(*text));
    QuorvaneTest::Tap(*m_Player, centre + Engine::Vector2(-280, 80));
    QuorvaneTest::Tap(*m_Player, centre + Engine::Vector2(250, -80));
    // Both taps hit the label, so one reported link shows that a click beside the text is dropped.
    EXPECT_THAT(clicked, testing::ElementsAre("https://example.org/a"));
}

} // namespace
