/*
 * Runs a state that owns a GUI through a real state machine, canvas and pointer, with templates
 * written to a temporary content folder. Entering the state loads the template named after it and
 * registers its active buttons; a press goes to the state's renderers first and then to the state
 * itself. Another state pushed on top makes the GUI follow its background behaviour until that
 * state ends. The folder mapping, the canvas and the event system must exist before a state is
 * entered.
 */
#include "game/app/GenericAppState.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/scene/Lifetime.h"
#include "engine/ui/Button.h"
#include "framework/assets/AssetManager.h"
#include "framework/assets/EResourcePath.h"
#include "framework/core/FSM.h"
#include "framework/input/Uninput.h"
#include "game/app/Const.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiBuilder.h"
#include "tests/support/UiPointer.h"

#include <gmock/gmock.h>

namespace
{

using Engine::Ptr;
using Engine::SceneObject;
using VUDaza::GenericAppState;

// A screen: a "Scalable" node scaled (2, 2, 1) holding the button "Play" and the inactive button "Later".
constexpr const char* c_Screen = R"([{
    "name": "Screen",
    "layer": 5,
    "node": { "type": "Engine.RectNode", "fields": { "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1] } },
    "children": [{
        "name": "ScalableBox",
        "layer": 5,
        "node": { "type": "Engine.RectNode", "scale": [2, 2, 1], "fields": { "m_SizeDelta": [400, 200] } },
        "children": [
            { "name": "Play", "layer": 5,
              "node": { "type": "Engine.RectNode", "fields": { "m_SizeDelta": [100, 50], "m_AnchoredPosition": [-100, 0] } },
              "components": [ { "type": "Engine.Image" }, { "type": "Engine.Button" } ] },
            { "name": "Later", "layer": 5, "active": false,
              "node": { "type": "Engine.RectNode", "fields": { "m_SizeDelta": [100, 50], "m_AnchoredPosition": [100, 0] } },
              "components": [ { "type": "Engine.Image" }, { "type": "Engine.Button" } ] }
        ]
    }]
}])";

// Records the buttons that reach it.
class ScreenState : public GenericAppState
{
public:
    // The path is joined with the state's name, so the state "Screen" loads Test/Screen from the
    // UI folder.
    explicit ScreenState(const Engine::Value& reference) : GenericAppState(reference) { m_GuiPath = "Test/"; }
    void Enter() override
    {
        // The base class enters first, and only then is the GUI loaded, so a state without a
        // template is already running when the load fails.
        GenericAppState::Enter();
        LoadGui();
    }
    void Exit() override
    {
        GenericAppState::Exit();
        UnloadGui();
    }
    bool OnUIButton(const Ptr<Engine::Button>& button) override
    {
        // A true result means the base class has dealt with the press, for instance through a
        // renderer, so it is not recorded here.
        if (GenericAppState::OnUIButton(button)) return true;
        pressed.push_back(button->GetSceneObject()->Name());
        return true;
    }
    void SetBackground(EBackBehaviour behaviour) { m_BackgroundBehaviour = behaviour; }
    // Registers the whole GUI a second time, which LoadGui has already done once for the buttons
    // active at that moment.
    void RegisterAgain() { RegisterUICallback(m_GuiRoot, true); }
    void SetOver() { m_IsOver = true; }

    std::vector<std::string> pressed;
};

// A renderer that handles every button.
class RecordingRenderer : public VUDaza::StateRenderer
{
public:
    bool OnUIButton(const Ptr<Engine::Button>& button) override
    {
        handled.push_back(button->GetSceneObject()->Name());
        // Returning true claims the button and keeps it from the state.
        return true;
    }
    std::vector<std::string> handled;
};

class GenericAppStateTest : public QuorvaneTest::PlayerTest
{
protected:
    GenericAppStateTest()
    {
        m_Content.Write("Resources/UI/Test/Screen.json", c_Screen);
        m_Content.Write("Resources/UI/Test/Cover.json", R"([{ "name": "Cover" }])");
        // The templates are written before the content path is set, and both precede any state
        // that loads them.
        Engine::Application::SetContentPath(m_Content.Path());
        QBTools::AssetManager::AddFolder(Engine::Value(QBTools::EResourcePath::UI), "UI");
        QuorvaneTest::Ui::MakeCanvas("Canvas");
        QuorvaneTest::Ui::MakeEventSystem();
        // The size is fixed and a frame run before any GUI loads, because the scale of the
        // scalable node depends on the ratio 1280/720.
        Backend().SetScreenSize(1280, 720);
        RunFrames(1);
        m_Fsm = Ptr<QBTools::FSM>(Engine::New<QBTools::FSM>(Engine::Value("Test")));
        // In this mode SetState enters the state within the call, so tests can use the GUI
        // straight after EnterScreen without running a frame.
        m_Fsm->SetStateChangeMode(QBTools::FSM::EMode::Immediate);
        m_State = Ptr<ScreenState>(Engine::New<ScreenState>(Engine::Value("Screen")));
        m_Cover = Ptr<ScreenState>(Engine::New<ScreenState>(Engine::Value("Cover")));
        m_Fsm->RegisterState(m_State);
        m_Fsm->RegisterState(m_Cover);
    }
    ~GenericAppStateTest() override { GenericAppState::ResetForTests(); }

    void EnterScreen()
    {
        // Pushing keeps the states below on the stack, which the background test needs when it
        // covers the screen.
        m_Fsm->SetState(Engine::Value("Screen"), QBTools::FSM::EQueue::Push, QBTools::FSM::EStack::Push);
    }
    Ptr<SceneObject> Find(std::string_view name) const
    {
        // The search starts at the state's own GUI and also finds inactive objects, as the tests
        // rely on for "Later".
        return QBTools::Finder::FindSceneObject(m_State->GuiRoot(), name);
    }

    QuorvaneTest::TempDir m_Content;
    Ptr<QBTools::FSM> m_Fsm;
    Ptr<ScreenState> m_State;
    Ptr<ScreenState> m_Cover;
};

TEST_F(GenericAppStateTest, TheGuiLoadsUnderCanvasNamedAfterTheStateAndScalesItsScalableNode)
{
    EnterScreen();
    const Ptr<SceneObject> gui = m_State->GuiRoot();
    ASSERT_TRUE(gui);
    EXPECT_EQ(gui->Name(), "Screen");
    ASSERT_TRUE(gui->GetNode().Parent());
    EXPECT_EQ(gui->GetNode().Parent()->Name(), "Canvas");
    const Engine::Node& scalable = Find("ScalableBox")->GetNode();
    // The authored scale of 2 is multiplied by the screen ratio: 2 * 1280/720 is about 3.56.
    EXPECT_FLOAT_EQ(scalable.LocalScale().x, 2 * 1280.0f / 720.0f);

    // Each change scales from the authored (2, 2, 1), never from the last result.
    for (const auto& [width, height] : {std::pair{3000, 1000}, std::pair{720, 1280}, std::pair{3000, 1000}})
    {
        Backend().SetScreenSize(width, height);
        RunFrames(1);
        // The resize event is raised by hand, after a frame has made the new size current.
        QBTools::Uninput::OnScreenResolutionChanged().Invoke();
        // At 3000x1000 the ratio is 3 but the factor is 2, so x becomes 4; at 720x1280 the ratio
        // is about 0.56 but the factor is 1, so x is 2 again. Scaling from the last result would
        // make the third step 8.
        EXPECT_FLOAT_EQ(scalable.LocalScale().x, width > height ? 4.0f : 2.0f) << width << "x" << height;
        EXPECT_FLOAT_EQ(scalable.LocalScale().z, width > height ? 2.0f : 1.0f);
    }

    // The GUI from EnterScreen is still loaded under this name, so a second load is refused and
    // returns nothing.
    EXPECT_FALSE(m_State->LoadGui("Screen"));
    EXPECT_TRUE(m_Log.Contains("You're trying to load two Gui prefabs 'Screen'"));
}

TEST_F(GenericAppStateTest, OnlyActiveButtonsReachTheStateAndNeverWhileItIsOver)
{
    EnterScreen();
    ASSERT_TRUE(QuorvaneTest::PressButton(*m_Player, "Play"));
    EXPECT_THAT(m_State->pressed, testing::ElementsAre("Play"));

    // Shown later, the button that was inactive at load was never registered.
    Find("Later")->SetActive(true);
    ASSERT_TRUE(QuorvaneTest::PressButton(*m_Player, "Later"));
    EXPECT_THAT(m_State->pressed, testing::ElementsAre("Play"));

    // A second registration is one error per control (Later is active now, and new to the set).
    m_Log.Clear();
    m_State->RegisterAgain();
    EXPECT_EQ(m_Log.Count("RegisterButtonsCallback() - Double button registration detected on: Play"), 1);
    // The total is also one: "Later" is registered for the first time here and raises no error.
    EXPECT_EQ(m_Log.Count("Double button registration"), 1);
    ASSERT_TRUE(QuorvaneTest::PressButton(*m_Player, "Play"));
    EXPECT_THAT(m_State->pressed, testing::ElementsAre("Play", "Play")) << "one listener per control";

    std::vector<std::string> sounds;
    // The recorder refers to a local list, so the hook is cleared at the end of the test, before
    // that list goes away.
    GenericAppState::PlayButtonSound() = [&](std::string_view name) { sounds.emplace_back(name); };
    m_State->SetOver();
    // The pointer still reaches the button, so the press itself succeeds; it is the state being
    // over that stops both the callback and the sound.
    ASSERT_TRUE(QuorvaneTest::PressButton(*m_Player, "Play"));
    EXPECT_THAT(m_State->pressed, testing::ElementsAre("Play", "Play"));
    EXPECT_THAT(sounds, testing::IsEmpty()) << "no click sound either";
    GenericAppState::PlayButtonSound() = nullptr;
}

TEST_F(GenericAppStateTest, AnActiveStateRendererGetsTheButtonBeforeTheState)
{
    EnterScreen();
    // The renderer gets "Later" as its root, which is inactive at this point, so the first press
    // passes it by.
    const Ptr<RecordingRenderer> renderer =
        m_State->AddStateRenderer<RecordingRenderer>(m_State->GuiRoot()->NodePtr(), "Later");
    ASSERT_EQ(renderer->Root(), Find("Later")->NodePtr());
    ASSERT_TRUE(QuorvaneTest::PressButton(*m_Player, "Play"));
    EXPECT_THAT(m_State->pressed, testing::ElementsAre("Play")) << "a renderer whose root is hidden is skipped";
    EXPECT_THAT(renderer->handled, testing::IsEmpty());

    Find("Later")->SetActive(true);
    ASSERT_TRUE(QuorvaneTest::PressButton(*m_Player, "Play"));
    // The renderer receives "Play" although that button lies outside its root: the root only
    // decides whether the renderer takes part.
    EXPECT_THAT(renderer->handled, testing::ElementsAre("Play"));
    EXPECT_THAT(m_State->pressed, testing::ElementsAre("Play"));

    // With the renderers removed, the next press reaches the state again and adds a second "Play".
    m_State->RemoveStateRenderers();
    EXPECT_TRUE(m_State->StateRenderers().empty());
    ASSERT_TRUE(QuorvaneTest::PressButton(*m_Player, "Play"));
    EXPECT_THAT(m_State->pressed, testing::ElementsAre("Play", "Play"));
}

TEST_F(GenericAppStateTest, TheBackgroundBehaviourDecidesWhatTheGuiDoesUnderAnotherState)
{
    using EBack = GenericAppState::EBackBehaviour;
    // Layer 5 is the one authored in the template. Active leaves the GUI as it is, Inactive keeps
    // it shown but moves it to layer 20, and Hidden deactivates it and leaves the layer alone.
    const struct
    {
        EBack behaviour;
        bool activeBehind;
        int layerBehind;
    } cases[] = {{EBack::Active, true, 5}, {EBack::Inactive, true, 20}, {EBack::Hidden, false, 5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Engine::EnumName(c.behaviour));
        m_State->SetBackground(c.behaviour);
        EnterScreen();
        // Both objects are kept from before the cover arrives, so the checks after it show that
        // the same GUI was changed and restored, not loaded anew.
        const Ptr<SceneObject> gui = m_State->GuiRoot();
        const Ptr<SceneObject> play = Find("Play");
        m_Fsm->SetState(Engine::Value("Cover"), QBTools::FSM::EQueue::Push, QBTools::FSM::EStack::Push);
        EXPECT_EQ(gui->ActiveSelf(), c.activeBehind);
        EXPECT_EQ(gui->Layer(), c.layerBehind);
        EXPECT_EQ(play->Layer(), c.layerBehind) << "every node";

        // Ending the cover only marks it as over; processing the changes takes it off the stack
        // and brings the screen back to the top, where its active flag and layers are restored.
        m_Cover->EndState();
        m_Fsm->ProceedStateChanges(true, true);
        EXPECT_TRUE(gui->ActiveSelf());
        EXPECT_EQ(play->Layer(), 5);
        // The screen must leave too, so that its GUI is unloaded and the next case can load it
        // again under the same name.
        m_State->EndState();
        m_Fsm->ProceedStateChanges(true, true);
        ASSERT_FALSE(m_State->GuiRoot());
    }
}

TEST_F(GenericAppStateTest, AMissingTemplateIsReportedAndTheStateRunsWithoutGui)
{
    // The constructor writes templates for "Screen" and "Cover" only, so this name has none to
    // load.
    const Ptr<ScreenState> lost(Engine::New<ScreenState>(Engine::Value("Lost")));
    m_Fsm->RegisterState(lost);
    m_Fsm->SetState(Engine::Value("Lost"), QBTools::FSM::EQueue::Push, QBTools::FSM::EStack::Push);
    // The failed load does not stop the change of state: it is entered as usual and simply has no
    // GUI root.
    EXPECT_TRUE(lost->Active());
    EXPECT_FALSE(lost->GuiRoot());
    EXPECT_TRUE(m_Log.Contains(lost->GetFullTypeName() + ".Lost is invalid"));
}

} // namespace
