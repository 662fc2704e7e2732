/*
 * Checks the components that put localized texts on labels in a scene. UIWrapperInitializer
 * installs a hook in UIWrapper that TextLocalizer calls when it is enabled; RichTextLocalizer
 * works without the hook, goes on following language loads, and flags a TextSizer for a resize at
 * the next frame. Unless overridden, the label's own text serves as the text id. Labelled() builds
 * its objects inactive, because activation starts the work and the components must be set up by
 * then.
 */
#include "framework/data/localization/Localization.h"
#include "framework/data/localization/RichTextLocalizer.h"
#include "framework/data/localization/TextLocalizer.h"
#include "framework/data/localization/TextSizer.h"
#include "framework/data/localization/UIWrapper.h"

#include "engine/runtime/Console.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/app/UIWrapperInitializer.h"
#include "tests/support/TestEnvironment.h"

namespace
{

using Engine::Ptr;
using Engine::SceneObject;
using Engine::TextLabel;
using QBTools::Localization;
using QBTools::UI::RichTextLocalizer;
using QBTools::UI::TextLocalizer;
using QBTools::UI::TextSizer;
using QBTools::UI::UIWrapper;
using VUDaza::UIWrapperInitializer;

class LocalizerTest : public QuorvaneTest::PlayerTest
{
protected:
    LocalizerTest() { Reset(); }
    ~LocalizerTest() override { Reset(); }
    static void Reset()
    {
        // The hook and the installer's state outlast a single scene, so they are reset along with
        // the texts; the test without a hook depends on none being left over.
        Localization::ResetForTests();
        UIWrapper::ResetForTests();
        UIWrapperInitializer::ResetForTests();
    }

    // An inactive object with a label showing `text`; activate it once its components are set up.
    static Ptr<SceneObject> Labelled(const std::string& name, const std::string& text, Engine::Node* parent = nullptr)
    {
        Ptr<SceneObject> object = SceneObject::Create(name, parent);
        object->SetActive(false);
        object->AddComponent<TextLabel>()->SetText(text);
        return object;
    }
    static std::string LabelText(const Ptr<SceneObject>& object) { return object->GetComponent<TextLabel>()->Text(); }
};

TEST_F(LocalizerTest, TextLocalizerGoesThroughTheInstalledHookOnce)
{
    const Ptr<SceneObject> installer = SceneObject::Create("UIRoot");
    installer->AddComponent<UIWrapperInitializer>();
    ASSERT_TRUE(UIWrapper::LocalizeText());
    // A second installer leaves the first one's hook in place.
    SceneObject::Create("Other")->AddComponent<UIWrapperInitializer>();

    const Ptr<SceneObject> plain = Labelled("Title", "Hello");
    const Ptr<TextLocalizer> localizer = plain->AddComponent<TextLocalizer>();
    plain->SetActive(true);
    EXPECT_EQ(LabelText(plain), "Hello!");
    EXPECT_FALSE(localizer->Enabled());

    const Ptr<SceneObject> overridden = Labelled("Button", "Hello");
    // The override has to be set before activation, and it then wins over the label's own "Hello".
    overridden->AddComponent<TextLocalizer>()->SetOverridenTextId("Language");
    overridden->SetActive(true);
    EXPECT_EQ(LabelText(overridden), "English");

    // Re-enabling localizes again, now in French.
    ASSERT_TRUE(Localization::LoadLanguage("French"));
    overridden->GetComponent<TextLocalizer>()->SetEnabled(true);
    // The override still supplies the id here, as the label itself was already showing "English".
    EXPECT_EQ(LabelText(overridden), "Fran\u00E7ais");

    const Ptr<SceneObject> bare = SceneObject::Create("Bare");
    bare->SetActive(false);
    bare->AddComponent<TextLocalizer>();
    bare->SetActive(true);
    // The object is called Bare, yet the message names UIRoot: the first installer's hook did the
    // work, not one from Other.
    EXPECT_TRUE(m_Log.Contains("UIRoot.Text is invalid"));
}

TEST_F(LocalizerTest, TextLocalizerWithoutHookOnlyDisablesItself)
{
    const Ptr<SceneObject> plain = Labelled("Title", "Hello");
    const Ptr<TextLocalizer> localizer = plain->AddComponent<TextLocalizer>();
    plain->SetActive(true);
    // With no hook installed the id stays on the label as it is, and no lookup takes its place.
    EXPECT_EQ(LabelText(plain), "Hello");
    EXPECT_FALSE(localizer->Enabled());
}

TEST_F(LocalizerTest, RichTextLocalizerFollowsLanguageLoadsAndRefreshesItsSizer)
{
    const Ptr<SceneObject> panel = SceneObject::Create("Panel");
    const Ptr<TextSizer> sizer = panel->AddComponent<TextSizer>();
    const Ptr<SceneObject> text = Labelled("PopUpText", "Hello", &panel->GetNode());
    sizer->SetText(text->GetComponent<TextLabel>());
    const Ptr<RichTextLocalizer> localizer = text->AddComponent<RichTextLocalizer>();
    text->SetActive(true);

    EXPECT_EQ(localizer->TextId(), "Hello");
    EXPECT_EQ(LabelText(text), "Hello!");
    EXPECT_FALSE(localizer->Enabled());
    // The test gives the localizer no reference to the sizer on the parent, yet the sizer is
    // flagged. The flag only requests the resize; the next frame carries it out and clears it.
    EXPECT_TRUE(sizer->ForceRefresh());
    RunFrames(1);
    EXPECT_FALSE(sizer->ForceRefresh()) << "the resize pass ran at the next frame";
    EXPECT_EQ(sizer->LastText(), "Hello!");

    ASSERT_TRUE(Localization::LoadLanguage("French"));
    // The localizer is disabled by now, so this update comes from its subscription to language
    // loads. It looks up the stored id "Hello", not the label's current text.
    EXPECT_EQ(LabelText(text), "Bonjour\xC2\xA0!");
    RunFrames(1);
    EXPECT_EQ(sizer->LastText(), "Bonjour\xC2\xA0!");

    // Once torn down it no longer listens.
    Engine::Destroy(text);
    RunFrames(1);
    // A listener left behind would be called by the next load after its object is gone, which is
    // why a load follows this check.
    EXPECT_EQ(Localization::OnLoadLanguage().Count(), 0u);
    EXPECT_TRUE(Localization::LoadLanguage("English"));
}

TEST_F(LocalizerTest, RichTextLocalizerWithoutLabelReportsIt)
{
    const Ptr<SceneObject> object = SceneObject::Create("Header");
    object->SetActive(false);
    const Ptr<RichTextLocalizer> localizer = object->AddComponent<RichTextLocalizer>();
    object->SetActive(true);
    // Without the hook the message names the localizer's own object, Header.
    EXPECT_TRUE(m_Log.Contains("Header.Text is invalid"));
    EXPECT_FALSE(localizer->Enabled());
    EXPECT_TRUE(Localization::LoadLanguage("French")) << "a language load passes it by";
}

TEST_F(LocalizerTest, TextSizerWaitsForALabel)
{
    const Ptr<SceneObject> object = SceneObject::Create("Sizer");
    const Ptr<TextSizer> sizer = object->AddComponent<TextSizer>();
    // A forced refresh with no label set measures nothing, and running frames does not change
    // that.
    sizer->Refresh(true);
    RunFrames(2);
    EXPECT_EQ(sizer->LastText(), "");

    const Ptr<TextLabel> label = object->AddComponent<TextLabel>();
    label->SetText("Measured");
    sizer->SetText(label);
    RunFrames(1);
    EXPECT_EQ(sizer->LastText(), "") << "idle until a Refresh finds the label";
    // This call measures at once, without waiting for a frame, and leaves the flag cleared. From
    // then on the sizer picks up changed texts by itself.
    sizer->Refresh(true);
    EXPECT_EQ(sizer->LastText(), "Measured");
    EXPECT_FALSE(sizer->ForceRefresh());
    label->SetText("Changed");
    RunFrames(1);
    EXPECT_EQ(sizer->LastText(), "Changed") << "a changed text is resized at the next frame";
}

} // namespace
