// The GUI views on plain scene objects: the pooled rows of a procedural list, the control registration of a view and
// the toggled groups of a toggle view.

#include "engine/ui/Button.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Toggle.h"
#include "game/app/ProceduralViewUI.h"
#include "game/app/ViewUI.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using Engine::Ptr;
using Engine::SceneObject;
using testing::ElementsAre;
using VUDaza::ProceduralViewUI;

// PlayerTest supplies the pieces these tests lean on: m_Log, which captures the log lines, and
// RunFrames, which advances the player. A view is exercised by building its object tree in code,
// activating it, then checking child names and captured lines.
class GuiViewsTest : public QuorvaneTest::PlayerTest
{
protected:
    static Ptr<SceneObject> Child(const std::string& name, const Ptr<SceneObject>& parent)
    {
        return SceneObject::Create(name, &parent->GetNode());
    }
    // A view object holding "Content" and "Templates" with a title and a button template.
    static Ptr<SceneObject> ListObject()
    {
        const Ptr<SceneObject> root = SceneObject::Create("List");
        // The tree is built inactive, and the tests add their view before calling SetActive(true),
        // so the view wakes up with its content and templates already in place.
        root->SetActive(false);
        Child("Content", root);
        const Ptr<SceneObject> templates = Child("Templates", root);
        Child("Title", templates)->AddComponent<Engine::RichTextLabel>();
        const Ptr<SceneObject> button = Child("Button", templates);
        button->AddComponent<Engine::Button>();
        Child("Label", button)->AddComponent<Engine::RichTextLabel>();
        return root;
    }
    // Lists the children of "Content" by name in child order, without looking at their active
    // flag. A recycled row therefore has to leave the content, not merely be hidden, for the list
    // to come back empty.
    static std::vector<std::string> Rows(const Ptr<SceneObject>& root)
    {
        std::vector<std::string> rows;
        for (const auto& child : QBTools::Finder::FindSceneObject(root, "Content")->GetNode().Children())
            rows.push_back(child->Name());
        return rows;
    }
};

TEST_F(GuiViewsTest, RecycledRowsComeBackInCreationOrderUnderTheContent)
{
    const Ptr<SceneObject> root = ListObject();
    const auto view = root->AddComponent<ProceduralViewUI>();
    root->SetActive(true);
    const auto first = view->CreateTitle("A", false);
    const auto second = view->CreateTitle("B", false);
    // The third argument is appended to the label: "Go" with "!" gives a row named "Go!" whose
    // text is "Go!" as well.
    const auto button = view->CreateButton("Go", false, "!");
    ASSERT_TRUE(first && second && button);
    EXPECT_THAT(Rows(root), ElementsAre("A", "B", "Go!"));
    EXPECT_EQ(button->GetSceneObject()->GetComponentInChildren<Engine::RichTextLabel>()->Text(), "Go!");
    EXPECT_FALSE(view->CreateSpace()) << "no space template: no row";

    // After recycling, the two title rows wait in the pool. The next CreateTitle must hand back
    // the same object as `first`, now renamed and relabelled "C", and the one after it `second`.
    // The recycled button row does not reappear, because titles are asked for.
    view->RecycleUIElements();
    EXPECT_THAT(Rows(root), ElementsAre());
    EXPECT_EQ(view->CreateTitle("C", false), first) << "the first recycled row is reused first";
    EXPECT_EQ(view->CreateTitle("D", false), second);
    EXPECT_THAT(Rows(root), ElementsAre("C", "D"));
    EXPECT_EQ(first->Text(), "C");
    view->CreateProperty("Count", Engine::Value(3), false, false);
    EXPECT_TRUE(m_Log.Contains("Property.")) << "a missing template is reported";
}

TEST_F(GuiViewsTest, ASecondRegistrationIsReportedOnceAndAddsNoListener)
{
    const Ptr<SceneObject> root = ListObject();
    const auto view = root->AddComponent<ProceduralViewUI>();
    root->SetActive(true);
    // Drops whatever the activation logged, so the single double-registration line counted below
    // comes from the explicit call that follows.
    m_Log.Clear();
    view->RegisterUICallback(root, true);
    EXPECT_EQ(m_Log.Count("RegisterButtonsCallback() - Double button registration detected on: Button"), 1)
        << "the inactive template button was registered at creation";
    EXPECT_EQ(view->RegisteredButtons().size(), 1u);
    const auto button = QBTools::Finder::FindComponent<Engine::Button>(root, "Button");
    // With no handler for this button, each attached listener logs one failure line when the click
    // fires. Counting the lines thus counts the listeners: a second registration that added
    // another would give 2.
    button->OnClick().Invoke();
    EXPECT_EQ(m_Log.Count("OnButtonInternal() failed - A Button got hit but no one listened to it! - Button"), 1)
        << "one listener";
}

TEST_F(GuiViewsTest, UnregisteringLeavesTheInactiveControlsRegistered)
{
    const Ptr<SceneObject> root = ListObject();
    // This button sits directly under the root and is active once the root is, unlike the template
    // button. That contrast lets one unregister call treat the two differently.
    Child("Shown", root)->AddComponent<Engine::Button>();
    const auto view = root->AddComponent<ProceduralViewUI>();
    root->SetActive(true);
    ASSERT_EQ(view->RegisteredButtons().size(), 2u);
    m_Log.Clear();
    // Both buttons are in the list at this point. The call removes "Shown" and leaves "Button", so
    // the size goes from 2 to 1.
    view->UnregisterCallback(root, true);
    ASSERT_EQ(view->RegisteredButtons().size(), 1u) << "the inactive template button stays";
    EXPECT_EQ(view->RegisteredButtons()[0]->GetSceneObject()->Name(), "Button");
    QBTools::Finder::FindComponent<Engine::Button>(root, "Shown")->OnClick().Invoke();
    EXPECT_FALSE(m_Log.Contains("OnButtonInternal()")) << "the active button's listener went";
    // "Shown" is no longer in the list, so this second pass reports it. The log was cleared before
    // the first pass, so a count of 1 also proves that the first pass reported nothing for it.
    view->UnregisterCallback(root, true);
    EXPECT_EQ(m_Log.Count("UnregisterButtonsCallback() - Unregistered button detected on: Shown"), 1);
}

// Builds on the list fixture's helpers but makes its own tree. m_Root keeps that tree reachable
// for Shown() and Toggle(), so MakeView must run before either of them.
class ToggleViewTest : public GuiViewsTest
{
protected:
    // A view with its toggle "Toggle", a stray toggle, and the groups A, B (shown when on) and C (shown when off).
    Ptr<VUDaza::ViewUI> MakeView(bool onAtStart)
    {
        m_Root = SceneObject::Create("View");
        m_Root->SetActive(false);
        Child("Toggle", m_Root)->AddComponent<Engine::Toggle>();
        Child("Stray", m_Root)->AddComponent<Engine::Toggle>();
        const auto view = m_Root->AddComponent<VUDaza::ViewUI>();
        // The fields are filled while the root is still inactive, and one frame runs after
        // activation, so the start state has been applied when MakeView returns. The null entry in
        // the group list checks that an empty slot is skipped.
        view->m_ToggleOnAtStart = onAtStart;
        view->m_ToActivateOnToggle = {Child("A", m_Root), Child("B", m_Root), nullptr};
        view->m_ComplementaryList = {Child("C", m_Root)};
        m_Root->SetActive(true);
        RunFrames(1);
        return view;
    }
    // Joins the names of the groups whose own active flag is set, in the fixed order A, B, C. "AB"
    // means the on state and "C" the off state; a mix such as "ABC" would reveal a group that was
    // not switched.
    std::string Shown() const
    {
        std::string shown;
        for (const char* name : {"A", "B", "C"})
            if (QBTools::Finder::FindSceneObject(m_Root, name)->ActiveSelf()) shown += name;
        return shown;
    }
    Ptr<Engine::Toggle> Toggle(const std::string& name) const
    {
        return QBTools::Finder::FindComponent<Engine::Toggle>(m_Root, name);
    }
    Ptr<SceneObject> m_Root;
};

TEST_F(ToggleViewTest, TheToggleShowsOneGroupAndHidesTheOther)
{
    const auto view = MakeView(false);
    EXPECT_EQ(Shown(), "C");
    EXPECT_FALSE(Toggle("Toggle")->IsOn());
    Toggle("Toggle")->SetIsOn(true);
    EXPECT_EQ(Shown(), "AB");
    Toggle("Toggle")->SetIsOn(false);
    EXPECT_EQ(Shown(), "C");
    m_Log.Clear();
    // Inverting the current value guarantees a real change whatever state the toggle starts in.
    Toggle("Stray")->SetIsOn(!Toggle("Stray")->IsOn());
    EXPECT_EQ(Shown(), "C") << "only the toggle named Toggle switches the groups";
    EXPECT_TRUE(m_Log.Contains("OnToggleInternal() failed - A Toggle got hit but no one listened to it! - Stray"));
}

TEST_F(ToggleViewTest, TheStartStateComesFromTheView)
{
    MakeView(true);
    EXPECT_EQ(Shown(), "AB");
    EXPECT_TRUE(Toggle("Toggle")->IsOn());
}

} // namespace
