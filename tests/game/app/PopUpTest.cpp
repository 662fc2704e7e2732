// The popup interface of the root on the shipped core scene: generic popups and the error popup.

#include "game/app/PopUp.h"
#include "engine/base/Exception.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RichTextLabel.h"
#include "framework/assets/AssetManager.h"
#include "framework/assets/EResourcePath.h"
#include "framework/core/FSM.h"
#include "game/app/AdaptativePerfComp.h"
#include "game/app/ErrorPopUp.h"
#include "game/app/GameAppState.h"
#include "game/app/Main.h"
#include "game/data/MainSave.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiPointer.h"

#include <gmock/gmock.h>

namespace
{

using namespace VUDaza;
using Engine::Ptr;

// Throws from its frame pass while armed.
class Thrower : public QBTools::QBObject
{
public:
    void FrameUpdate() override
    {
        if (armed) throw Engine::InvalidOperationException("boom");
    }
    // Armed from construction, so the component throws in its first frame pass and in each later
    // one until a test clears the flag.
    bool armed = true;
};

class PopUpTest : public QuorvaneTest::PlayerTest
{
protected:
    PopUpTest()
    {
        Engine::SceneManager::LoadScene("CoreSystems");
        // The map menu fades in from black first; presses reach the popups once the screen is clear.
        RunFrames(40);
        m_Root = FindRoot();
    }
    // Both classes keep static state that would carry over into the next test, so it is reset
    // here, before the base fixture takes the player down.
    ~PopUpTest() override
    {
        Main::ResetForTests();
        AdaptativePerfComp::ResetForTests();
    }

    // Answers null when the scene has no active "CoreSystems" object, so a failed load shows up as
    // a failed check on m_Root and not as a crash in the fixture.
    static Ptr<Main> FindRoot()
    {
        const Ptr<Engine::SceneObject> core = QuorvaneTest::FindActiveObject("CoreSystems");
        return core ? core->GetComponent<Main>() : nullptr;
    }
    // The reference is an enum value for the game and error states but a string such as "PopUp0"
    // for a popup, hence the untyped Value.
    static Engine::Value Top() { return Main::ApplicationFsm()->TopStateReference(); }
    // The "(none)" fallback makes a comparison fail with a readable text when no popup is up,
    // where a null dereference would end the run.
    static std::string ShownText()
    {
        const Ptr<Engine::SceneObject> text = QuorvaneTest::FindActiveObject("PopUpText");
        return text ? text->GetComponent<Engine::RichTextLabel>()->Text() : "(none)";
    }
    // Looks the buttons up by object name in the fixed order Cancel, Retry, Validate, Close.
    // Expected lists must follow that order, whatever the layout on screen.
    static std::vector<std::string> ShownButtons()
    {
        std::vector<std::string> shown;
        for (const char* name : {"Cancel", "Retry", "Validate", "Close"})
            if (QuorvaneTest::FindActiveObject(name)) shown.emplace_back(name);
        return shown;
    }

    Ptr<Main> m_Root;
};

TEST_F(PopUpTest, ActionsDecideTheButtonsAndTheChosenOneRunsBeforeTheExitAction)
{
    ASSERT_TRUE(m_Root);
    std::vector<std::string> ran;
    // An empty action leaves its button out, while DoNothing() keeps the button and merely runs
    // nothing. Here that gives Cancel and Validate but no Retry, and Close is not added because
    // other buttons exist.
    Main::PopUp(
        "Reset the map?", [&] { ran.push_back("validate"); }, {}, Main::DoNothing(), {},
        [&] { ran.push_back("exit"); });
    EXPECT_EQ(Top(), Engine::Value(Const::EAppState::Game)) << "queued: shown from the next frame";
    RunFrames(1);
    EXPECT_EQ(Top(), Engine::Value("PopUp0"));
    EXPECT_EQ(ShownText(), "Reset the map?");
    EXPECT_THAT(ShownButtons(), testing::ElementsAre("Cancel", "Validate"));

    ASSERT_TRUE(QuorvaneTest::PressButton(*m_Player, "Validate"));
    RunFrames(1);
    // The press takes effect within the next frame: the button's own action comes first, then the
    // exit action, and the popup has already left the stack when the frame ends.
    EXPECT_THAT(ran, testing::ElementsAre("validate", "exit"));
    EXPECT_EQ(Top(), Engine::Value(Const::EAppState::Game));

    Main::PopUp("Nothing to do", {}, {}, {}, {});
    RunFrames(1);
    EXPECT_EQ(Top(), Engine::Value("PopUp0")) << "a popup that left is reused";
    EXPECT_THAT(ShownButtons(), testing::ElementsAre("Close")) << "every popup can be closed";
}

TEST_F(PopUpTest, UnderAnApplicationPopupTheGameVetoesTheFullFrameRate)
{
    ASSERT_TRUE(m_Root);
    MainSave::SetBattery(Const::EBattery::Adaptative);
    // The same request is made twice, first with the game on top and then with a popup over it, so
    // the popup accounts for the different answer.
    AdaptativePerfComp::NeedPerfs();
    RunFrames(1);
    EXPECT_TRUE(AdaptativePerfComp::CurrentPerfNeed()) << "the game in front: a request is granted";

    Main::PopUpInfo("covered");
    RunFrames(2);
    // Makes sure the popup really is on top before the second request; without this a refusal
    // could have another cause.
    ASSERT_EQ(Top(), Engine::Value("PopUp0"));
    AdaptativePerfComp::NeedPerfs();
    RunFrames(1);
    EXPECT_FALSE(AdaptativePerfComp::CurrentPerfNeed()) << "the game behind the popup vetoed it";
}

TEST_F(PopUpTest, TwoCallsInOneFrameFillOnePopupAndAShownOneGetsAnotherOnTop)
{
    // Both calls come before the queued popup is shown, so the second replaces the content of the
    // first. The action of "first" is dropped with it: only Close shows, not the button that
    // action would have brought.
    Main::PopUp("first", Main::DoNothing(), {}, {}, {});
    Main::PopUpInfo("second");
    RunFrames(1);
    EXPECT_EQ(ShownText(), "second");
    EXPECT_THAT(ShownButtons(), testing::ElementsAre("Close"));
    EXPECT_EQ(m_Root->PopUps().size(), 1u);

    // PopUp0 is on screen by now and can no longer be refilled, so this call creates PopUp1.
    Main::PopUpWatchAd("third", Main::DoNothing(), Main::DoNothing(), {});
    RunFrames(1);
    ASSERT_EQ(m_Root->PopUps().size(), 2u);
    EXPECT_EQ(Top(), Engine::Value("PopUp1"));
    // The first popup stays on the stack beneath the second; it is neither popped nor renamed.
    EXPECT_EQ(Main::ApplicationFsm()->GetStackState(1)->Reference(), Engine::Value("PopUp0"));
}

TEST_F(PopUpTest, AMissingVariantShowsThePlainPopupAndNoTemplateAtAllLetsThePopupGo)
{
    int exits = 0;
    // An unknown variant name is logged and the plain template is used, so the text still reaches
    // the player and the exit action still runs on Close.
    Main::PopUpInfo(
        "Cheating is not playing", [&] { ++exits; }, "NoSuchVariantPopUp");
    RunFrames(1);
    EXPECT_TRUE(m_Log.Contains("NoSuchVariantPopUp is invalid"));
    EXPECT_EQ(ShownText(), "Cheating is not playing") << "shown with the template PopUp";
    ASSERT_TRUE(QuorvaneTest::PressButton(*m_Player, "Close"));
    RunFrames(1);
    EXPECT_EQ(exits, 1);

    // Without any template the popup cannot be closed: it goes by itself and the game gets its frames back.
    QBTools::AssetManager::AddFolder(Engine::Value(QBTools::EResourcePath::UI), "Nowhere");
    // The UI folder now leads nowhere, so the plain template is missing too. The exit action must
    // run even so, taking exits from 1 to 2 without a press, or a caller waiting for it would
    // hang.
    Main::PopUpInfo("lost", [&] { ++exits; });
    RunFrames(3);
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(Top(), Engine::Value(Const::EAppState::Game));
}

TEST_F(PopUpTest, ALinkWithAMailAddressOpensTheMailComposer)
{
    PopUpRenderer::SendEmail("a@b");
    const Ptr<PopUpRenderer> renderer(Engine::New<PopUpRenderer>());
    // A clicked mail link is not opened as written: it gains the same subject and empty body as a
    // direct SendEmail call. A web link passes through unchanged.
    renderer->OnLinkClicked("mailto:a@b");
    renderer->OnLinkClicked("https://example.org/x");
    EXPECT_THAT(Engine::Application::OpenedUrls(),
                testing::ElementsAre(
                    "mailto:a@b?subject=Quorvane&body=", "mailto:a@b?subject=Quorvane&body=", "https://example.org/x"));
    // A space becomes %20 and not a plus sign, and the ampersand becomes %26, since a bare one
    // would start a new parameter in the link's query.
    EXPECT_EQ(PopUpRenderer::EscapeURL("Quai des Belges & co"), "Quai%20des%20Belges%20%26%20co");
}

TEST_F(PopUpTest, PopUpDataOfAnotherKindIsAnErrorLineAndNoThrow)
{
    const Ptr<QBTools::FSMState> state = m_Root->GetPopUpState();
    // The payload 12 is an int where a button expects an action, and 3.5f below is a float where a
    // text is expected. Each is logged with its System type name and otherwise ignored.
    EXPECT_NO_THROW(state->ReceiveData(Engine::Value(Const::EPopUpButton::Validate), {Engine::Value(12)}));
    EXPECT_NO_THROW(state->ReceiveData(Engine::Value("Info"), {Engine::Value(3.5f)}));
    EXPECT_TRUE(m_Log.Contains("an action was expected, not a System.Int32"));
    EXPECT_TRUE(m_Log.Contains("the text is a System.Single"));
}

TEST_F(PopUpTest, ACaughtExceptionShowsItsMessageThenItsTraceAndTheGameRunsOn)
{
    const Ptr<Thrower> thrower = m_Root->ComponentContainer()->AddQBComponent<Thrower>();
    RunFrames(1);
    // Disarmed after a single throw, so the text holds one message with its trace. The following
    // frame then brings the error state to the top.
    thrower->armed = false;
    RunFrames(1);
    EXPECT_EQ(Top(), Engine::Value(Const::ECommonState::Error));
    const Ptr<ErrorPopUp> error =
        Main::ApplicationFsm()->GetState(Engine::Value(Const::ECommonState::Error)).As<ErrorPopUp>();
    // The text is the message, then trace lines that start with "  at ", with a line break after
    // the last one, so further errors can be appended directly.
    EXPECT_THAT(error->Errors(), testing::StartsWith("boom\n  at "));
    EXPECT_THAT(error->Errors(), testing::EndsWith("\n"));
    EXPECT_EQ(ShownText(), error->Errors());
    EXPECT_EQ(m_Log.Count("boom"), 1) << "each text is logged";

    // The error popup refuses the game's displacement and closes with its one button.
    EXPECT_THAT(ShownButtons(), testing::ElementsAre("Close"));
    ASSERT_TRUE(QuorvaneTest::PressButton(*m_Player, "Close"));
    RunFrames(1);
    EXPECT_EQ(Top(), Engine::Value(Const::EAppState::Game));
    // Closing empties the text, so a later exception does not bring back errors already dismissed.
    EXPECT_TRUE(error->Errors().empty());
}

TEST_F(PopUpTest, AnExceptionInEveryFrameKeepsTheErrorTextUnderItsCap)
{
    constexpr int c_ThrowingFrames = 1000;
    // This thrower is never disarmed, so every one of the frames below throws once.
    m_Root->ComponentContainer()->AddQBComponent<Thrower>();
    // Each frame adds the message and a trace of some hundred bytes: the cap is passed many times over.
    for (int i = 0; i < c_ThrowingFrames; ++i)
        RunFrames(1);
    const Ptr<ErrorPopUp> error =
        Main::ApplicationFsm()->GetState(Engine::Value(Const::ECommonState::Error)).As<ErrorPopUp>();
    EXPECT_LE(error->Errors().size(), ErrorPopUp::c_MaxTextBytes);
    const std::string firstLine = error->Errors().substr(0, error->Errors().find('\n'));
    // Once old text is dropped from the front, the first line may be a message or a trace line,
    // but never the tail of one.
    EXPECT_TRUE(firstLine == "boom" || firstLine.rfind("  at ", 0) == 0) << "cut at a line break: " << firstLine;
    // The cap applies to the popup's text alone: the log still receives all 1000 messages.
    EXPECT_EQ(m_Log.Count("boom"), c_ThrowingFrames);
}

} // namespace
