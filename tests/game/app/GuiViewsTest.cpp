// The GUI views on plain scene objects: the pooled rows of a procedural list and the control registration of a view.

#include "engine/ui/Button.h"
#include "engine/ui/RichTextLabel.h"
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
        root->SetActive(false);
        Child("Content", root);
        const Ptr<SceneObject> templates = Child("Templates", root);
        Child("Title", templates)->AddComponent<Engine::RichTextLabel>();
        const Ptr<SceneObject> button = Child("Button", templates);
        button->AddComponent<Engine::Button>();
        Child("Label", button)->AddComponent<Engine::RichTextLabel>();
        return root;
    }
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
    const auto button = view->CreateButton("Go", false, "!");
    ASSERT_TRUE(first && second && button);
    EXPECT_THAT(Rows(root), ElementsAre("A", "B", "Go!"));
    EXPECT_EQ(button->GetSceneObject()->GetComponentInChildren<Engine::RichTextLabel>()->Text(), "Go!");
    EXPECT_FALSE(view->CreateSpace()) << "no space template: no row";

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
    m_Log.Clear();
    view->RegisterUICallback(root, true);
    EXPECT_EQ(m_Log.Count("RegisterButtonsCallback() - Double button registration detected on: Button"), 1)
        << "the inactive template button was registered at creation";
    EXPECT_EQ(view->RegisteredButtons().size(), 1u);
    const auto button = QBTools::Finder::FindComponent<Engine::Button>(root, "Button");
    button->OnClick().Invoke();
    EXPECT_EQ(m_Log.Count("OnButtonInternal() failed - A Button got hit but no one listened to it! - Button"), 1)
        << "one listener";
}

} // namespace
