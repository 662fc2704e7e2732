/*
 * Drives the manager's setters and getters through the save file, then the controllers that turn
 * keys, axes and gestures into callbacks. ScriptedController writes each callback down as text, so
 * a test compares a list of strings for one frame. Input goes in through the headless backend, the
 * gesture component or a list of custom keys, and it reaches the callbacks when FrameUpdate is
 * called on the controller or on the manager that holds it. The list of heard lines grows until a
 * test clears it, so clearing has to come before the step being checked.
 */
#include "engine/base/Exception.h"
#include "engine/runtime/HeadlessBackend.h"
#include "framework/core/Singleton.h"
#include "framework/input/ContinuousGesture.h"
#include "framework/input/ControllerManager.h"
#include "framework/input/HumanController.h"
#include "framework/input/Uninput.h"
#include "tests/framework/input/ControllersFixture.h"

#include <gmock/gmock.h>

using namespace QBTools;
using Engine::KeyCode;
using Engine::Value;

namespace ControllerTests
{

class ControllersTest : public ControllersFixture
{
protected:
    // A derived destructor runs before its base, so Uninput is reset while the singleton and
    // finder tables that the fixture clears afterwards are still in place.
    ~ControllersTest() override { Uninput::ResetForTests(); }

    static Engine::Ptr<ControllerManager> StartManager()
    {
        const auto manager = Engine::New<ControllerManager>();
        manager->Initialize();
        return manager;
    }
};

// Writes what it hears as "<action>:<event>" lines.
class ScriptedController : public HumanController
{
public:
    // Declaring the constructor below removes the implicit default one, so it is asked for here. A
    // controller made this way lets CheckCustomKey decide its touch keys, which the test of the
    // manager's stepping relies on.
    ScriptedController() = default;
    explicit ScriptedController(ETouchStyle style) : HumanController(style) {}

    std::vector<std::string> heard;
    // Key numbers that count as touched. They stay so frame after frame until a test changes the
    // list.
    std::vector<int> customKeys;

    void RegisterInputs() override {}
    // "pressed" is the state in this frame and "transit" tells whether it has just changed. An
    // enumeration action prints by name, so EButton::A going down gives "A:key pressed transit".
    void OnKey(const Value& action, bool pressed, bool transit) override
    {
        heard.push_back(action.ToString() + ":key " + Flags(pressed, transit));
    }
    void OnTouch(const Value& action) override { heard.push_back(action.ToString() + ":touch"); }
    void OnAxis(const Value& action, bool pressed, bool transit) override
    {
        heard.push_back(action.ToString() + ":axis " + Flags(pressed, transit));
    }
    // Decides a touch key when no continuous gesture is attached. The argument is the number given
    // to RegisterKey, not the action.
    bool CheckCustomKey(const Value& key) override
    {
        return std::find(customKeys.begin(), customKeys.end(), key.As<int>()) != customKeys.end();
    }

    void OnActivated() override { heard.push_back("activated"); }
    void OnDeactivated() override { heard.push_back("deactivated"); }

private:
    static std::string Flags(bool pressed, bool transit)
    {
        return std::string(pressed ? "pressed" : "up") + (transit ? " transit" : "");
    }
};

// ---- the save file's setters ----

TEST_F(ControllersTest, EverySetterWritesTheFileAndANewStartReadsItBack)
{
    const Engine::Ptr<ControllerManager> manager = StartManager();
    manager->SetInputAsGesture(0, EController::TouchScreen, EButton::A, EContinuousGesture::LongTap);
    EXPECT_EQ(SaveJson()["0-TouchScreen-A-Key"]["Value"], 8) << "written at once";
    manager->SetController(4, EController::ArcadeStick);
    manager->SetInputAsKeyCode(1, EController::Keyboard, EButton::Start, static_cast<int>(KeyCode::Tab));
    manager->SetInputAsAxis(2, EController::GamePad, EButton::Left, "L_XAxis_3", -1);
    // Player 3's default for this button is 351 + 3 * 20 = 411, so the 412 expected below can only
    // come from this call.
    manager->SetInputData(3, EController::GamePad, EButton::B, Value(KeyCode::Joystick4Button2));
    const nlohmann::ordered_json save = SaveJson();
    // Setters replace the values of existing entries and add none, so the count is that of a
    // default file.
    EXPECT_EQ(save.size(), 465u);
    EXPECT_EQ(save["4-Controller"]["Value"], 2);
    EXPECT_EQ(save["1-Keyboard-Start-Key"]["Value"], 9);
    EXPECT_EQ(save["2-GamePad-Left-Key"]["Value"], nlohmann::ordered_json::array({"L_XAxis_3", -1}));
    EXPECT_EQ(save["3-GamePad-B-Key"]["Value"], 412) << "an enumeration value is stored as its number";

    // The second manager shares nothing with the first but the file, so its answers show what was
    // really stored.
    const Engine::Ptr<ControllerManager> again = StartManager();
    EXPECT_EQ(again->GetInputAsGesture(0, EController::TouchScreen, EButton::A),
              static_cast<int>(EContinuousGesture::LongTap));
    EXPECT_EQ(again->GetController(4), EController::ArcadeStick);
    EXPECT_EQ(again->GetInputAsKeyCode(1, EController::Keyboard, EButton::Start), 9);
    const Engine::ArrayList axis = again->GetInputAsAxis(2, EController::GamePad, EButton::Left);
    ASSERT_FALSE(axis.IsNull());
    EXPECT_EQ(axis[0], Value("L_XAxis_3"));
    EXPECT_EQ(axis[1], Value(-1));
    EXPECT_TRUE(m_Log.Errors().empty());

    // A player beyond the sixteenth has no key: nothing changes, nothing is written.
    const std::string before = SaveText();
    again->SetController(16, EController::GamePad);
    EXPECT_EQ(SaveText(), before);
    EXPECT_TRUE(m_Log.Contains("SaveFile.SaveTable does not contain key: 16-Controller"));
}

TEST_F(ControllersTest, AHandEditedValueReadsAsTheKeysDefaultWithALineNamingTheKey)
{
    StartManager();
    nlohmann::ordered_json save = SaveJson();
    save["1-GamePad-Up-Key"]["Value"] = "abc";
    save["0-Keyboard-A-Key"]["Value"] = 1.5;
    // Kinds run from 0 to 3, so 7 and the -1 below lie on either side of the range.
    save["5-Controller"]["Value"] = 7;
    save["6-Controller"]["Value"] = -1;
    save["0-Keyboard-B-Key"]["Value"] = nlohmann::ordered_json::array({"R_YAxis_1", 1});
    const std::string edited = save.dump();
    m_DataDir.Write("Saves/Controllers.json", edited);
    // On a phone the default kind is 3. On the desktop it would be 0, and a getter that merely
    // fell back to zero could not be told from one that uses the default.
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    const Engine::Ptr<ControllerManager> manager = StartManager();
    m_Log.Clear();

    // A text or a decimal fits no form of binding and gives the key's own default, 383 and 97. An
    // axis list is a binding of another form, so read as a gesture it gives the neutral 0 and not
    // the default 113, and an integer read as an axis gives a null list, shown here as -1.
    const struct
    {
        const char* what;
        // The read is deferred so that it runs inside the loop, after the log has been cleared;
        // each case then sees its own error line and no other.
        std::function<int()> read;
        int expected;
        const char* key;
    } cases[] = {
        {"a text for a key code", [&] { return manager->GetInputAsKeyCode(1, EController::GamePad, EButton::Up); }, 383,
         "'1-GamePad-Up-Key'"},
        {"a decimal", [&] { return manager->GetInputAsKeyCode(0, EController::Keyboard, EButton::A); }, 97,
         "'0-Keyboard-A-Key'"},
        {"an axis read as a gesture", [&] { return manager->GetInputAsGesture(0, EController::Keyboard, EButton::B); },
         0, "'0-Keyboard-B-Key'"},
        {"a kind out of range", [&] { return static_cast<int>(manager->GetController(5)); }, 3, "'5-Controller'"},
        {"a negative kind", [&] { return static_cast<int>(manager->GetController(6)); }, 3, "'6-Controller'"},
        {"an integer read as an axis",
         [&] { return manager->GetInputAsAxis(1, EController::Keyboard, EButton::Up).IsNull() ? -1 : 1; }, -1,
         "'1-Keyboard-Up-Key'"},
    };
    for (const auto& c : cases)
    {
        m_Log.Clear();
        EXPECT_EQ(c.read(), c.expected) << c.what;
        ASSERT_EQ(m_Log.Errors().size(), 1u) << c.what;
        EXPECT_THAT(m_Log.Errors()[0], testing::HasSubstr(c.key)) << c.what;
    }
    EXPECT_EQ(SaveText(), edited) << "nothing is rewritten until a setter writes";
}

TEST_F(ControllersTest, KeyNamesOfAxesAndBindings)
{
    // Axis names count players from 1, so index 0 gives L_XAxis_1 and index 15 gives TriggersR_16,
    // while the save keys count them from 0.
    EXPECT_EQ(ControllerManager::GetAxisName(EAxis::L_XAxis, 0), "L_XAxis_1");
    EXPECT_EQ(ControllerManager::GetAxisName(EAxis::TriggersR, 15), "TriggersR_16");
    // 0x7fffffff + 1 does not fit in a 32-bit int, so the number has to be formed in a wider type
    // to read 2147483648 and not a negative value.
    EXPECT_EQ(ControllerManager::GetAxisName(EAxis::A, 0x7fffffff), "A_2147483648");
    EXPECT_EQ(ControllerManager::GetSaveAxis(2, EController::ArcadeStick, EButton::Start), "2-ArcadeStick-Start-Axis");
}

// ---- controllers ----

TEST_F(ControllersTest, ReactionsRunInRegistrationOrderAndLeaveByIdentity)
{
    ScriptedController controller;
    std::vector<std::string> ran;
    const Controller::Reaction first([&](const std::vector<Value>& args)
                                     { ran.push_back("first " + args.at(0).ToString()); });
    const Controller::Reaction second([&](const std::vector<Value>& args)
                                      { ran.push_back("second " + args.at(0).ToString()); });
    controller.RegisterListener(Value(EButton::A), first);
    controller.RegisterListener(Value(EButton::A), second);
    controller.RegisterListener(Value("other"), first);
    controller.TrigAction(Value(EButton::A), {Value(1)});
    // Removal goes by action and by reaction object: first leaves the list of A, second stays, and
    // the trigger with 2 is heard once.
    controller.UnRegisterListener(Value(EButton::A), first);
    controller.TrigAction(Value(EButton::A), {Value(2)});
    // Nothing listens to B, so this trigger passes without effect and without an error.
    controller.TrigAction(Value(EButton::B), {Value(3)});
    EXPECT_THAT(ran, testing::ElementsAre("first 1", "second 1", "second 2"));

    // An empty Value names no action. Both calls log an error and return without throwing.
    controller.RegisterListener(Value(), first);
    controller.UnRegisterListener(Value(), first);
    EXPECT_THAT(m_Log.Errors(),
                testing::ElementsAre(testing::HasSubstr("Controller.RegisterListener.action is invalid"),
                                     testing::HasSubstr("Controller.UnRegisterListener.action is invalid")));
}

TEST_F(ControllersTest, TheManagerStepsOnlyEnabledControllersInRegistrationOrder)
{
    const Engine::Ptr<ControllerManager> manager = Singleton<ControllerManager>::Instance();
    const auto a = Engine::New<ScriptedController>();
    const auto b = Engine::New<ScriptedController>();
    a->SetCtrl(EController::TouchScreen);
    b->SetCtrl(EController::TouchScreen);
    a->RegisterKey(Value("a"), 1);
    b->RegisterKey(Value("b"), 1);
    // Key 1 now counts as touched in every frame, so a controller that is stepped is bound to be
    // heard. That gives the empty list after the first FrameUpdate its meaning.
    a->customKeys = b->customKeys = {1};
    manager->RegisterController(a, true);
    manager->RegisterController(b, true);
    EXPECT_EQ(manager->Controllers().size(), 2u);

    manager->FrameUpdate();
    EXPECT_TRUE(a->heard.empty()) << "controllers start disabled";
    a->SetEnabled(true);
    // Enabling an enabled controller does nothing more: the list below holds a single "activated".
    a->SetEnabled(true);
    b->SetEnabled(true);
    manager->FrameUpdate();
    EXPECT_THAT(a->heard, testing::ElementsAre("activated", "a:touch"));
    EXPECT_THAT(b->heard, testing::ElementsAre("activated", "b:touch"));

    // The test keeps its own pointer, so the controller outlives its removal from the manager's
    // list and can still be disabled.
    manager->UnRegisterController(a);
    EXPECT_THAT(manager->Controllers(), testing::ElementsAre(b));
    a->SetEnabled(false);
    EXPECT_EQ(a->heard.back(), "deactivated");
}

TEST_F(ControllersTest, AnAxisIsPressedBeyondItsThresholdOnTheSideOfItsSign)
{
    const auto controller = Engine::New<ScriptedController>();
    // The list holds the axis name and the side, here -1. Registration scales the side by the
    // threshold, and -1 * 0.5 gives the stored -0.5.
    controller->RegisterAxis(Value("left"), Engine::ArrayList{Value("L_XAxis_1"), Value(-1)}, 0.5f);
    const Value binding = controller->Axis().Get(Value("left"));
    EXPECT_EQ(binding.As<Engine::ArrayList>()[1], Value(-0.5f)) << "the threshold takes the sign";

    // The rows form one sequence, since a transition is measured against the row before. The limit
    // itself does not count as pressed: -0.5 is up and -0.51 is pressed. 0.9 is far out but on the
    // other side, so it stays up without a transition.
    const struct
    {
        float value;
        const char* heard;
    } frames[] = {{-0.7f, "left:axis pressed transit"},
                  {-0.7f, "left:axis pressed"},
                  {-0.5f, "left:axis up transit"},
                  {0.9f, "left:axis up"},
                  {-0.51f, "left:axis pressed transit"}};
    for (const auto& f : frames)
    {
        controller->heard.clear();
        Backend().SetAxis("L_XAxis_1", f.value);
        // The controller is registered with no manager, so running a frame does not step it and
        // FrameUpdate has to be called by hand.
        RunFrames(1);
        controller->FrameUpdate();
        EXPECT_THAT(controller->heard, testing::ElementsAre(f.heard)) << f.value;
    }

    // The action is already bound, and a duplicate throws instead of replacing the binding.
    EXPECT_THROW(controller->RegisterAxis(Value("left"), Engine::ArrayList{Value("R_XAxis_1"), Value(1)}, 0.1f),
                 Engine::ArgumentException);
    EXPECT_EQ(controller->Axis().Get(Value("left")), binding) << "the first binding stays";
    // A single number instead of a name and a side is logged, not thrown, and the action stays
    // unbound.
    controller->RegisterAxis(Value("bad"), Engine::ArrayList{Value(3)}, 0.1f);
    EXPECT_FALSE(controller->Axis().ContainsKey(Value("bad")));
    EXPECT_THAT(m_Log.Errors(),
                testing::ElementsAre(testing::HasSubstr("HumanController.RegisterAxis() failed - 'bad'")));
}

TEST_F(ControllersTest, KeysReportEveryFrameWithTheirTransitions)
{
    const auto controller = Engine::New<ScriptedController>();
    controller->RegisterKey(Value(EButton::A), static_cast<int>(KeyCode::A));
    // Start is not pressed in this test, yet it is expected in each frame: a bound key reports its
    // up state as well.
    controller->RegisterKey(Value(EButton::Start), static_cast<int>(KeyCode::Space));
    EXPECT_THROW(controller->RegisterKey(Value(EButton::A), static_cast<int>(KeyCode::Q)), Engine::ArgumentException);
    EXPECT_EQ(controller->Keys().Get(Value(EButton::A)), Value(static_cast<int>(KeyCode::A)));

    // Runs the frame, clears the list, then steps the controller, so the returned copy holds the
    // callbacks of one step.
    const auto frame = [&]
    {
        RunFrames(1);
        controller->heard.clear();
        controller->FrameUpdate();
        return controller->heard;
    };
    // The key stays down until it is released, so the first frame has the transition and the
    // second only the state.
    Backend().PressKey(KeyCode::A);
    EXPECT_THAT(frame(), testing::ElementsAre("A:key pressed transit", "Start:key up"));
    EXPECT_THAT(frame(), testing::ElementsAre("A:key pressed", "Start:key up"));
    Backend().ReleaseKey(KeyCode::A);
    EXPECT_THAT(frame(), testing::ElementsAre("A:key up transit", "Start:key up"));
    // Once removed, the action falls silent with no closing line of its own.
    controller->UnRegisterKey(Value(EButton::A));
    EXPECT_THAT(frame(), testing::ElementsAre("Start:key up"));
}

TEST_F(ControllersTest, TheTouchStyleAttachesAndDetachesItsGesture)
{
    Uninput::SetUseRemoteTestDevice(true);
    const Engine::Ptr<Uninput> input = Uninput::Instance();
    // With this style the controller gets a gesture component, attached to the Uninput instance
    // where the check below finds it.
    const auto controller = Engine::New<ScriptedController>(ETouchStyle::ContinuousGesture);
    const Engine::Ptr<ContinuousGesture> gesture = controller->GetContinuousGesture();
    ASSERT_TRUE(gesture);
    EXPECT_THAT(input->GetQBComponents<ContinuousGesture>(), testing::ElementsAre(gesture));
    controller->SetCtrl(EController::TouchScreen);
    // For a touch key the number is a gesture, matched against the one the component currently
    // holds. With RightMove set below, "tap" stays silent.
    controller->RegisterKey(Value("right"), static_cast<int>(EContinuousGesture::RightMove));
    controller->RegisterKey(Value("tap"), static_cast<int>(EContinuousGesture::ShortTap));

    gesture->SetGesture(EContinuousGesture::RightMove);
    controller->FrameUpdate();
    EXPECT_THAT(controller->heard, testing::ElementsAre("right:touch"));

    // Leaving the gesture style clears the controller's pointer and takes the component out of
    // Uninput. From here CheckCustomKey decides, so ShortTap in customKeys makes "tap" heard and
    // "right" silent.
    controller->SetTouchStyle(ETouchStyle::Custom);
    EXPECT_FALSE(controller->GetContinuousGesture());
    EXPECT_TRUE(input->GetQBComponents<ContinuousGesture>().empty());
    controller->heard.clear();
    controller->customKeys = {static_cast<int>(EContinuousGesture::ShortTap)};
    controller->FrameUpdate();
    EXPECT_THAT(controller->heard, testing::ElementsAre("tap:touch")) << "the subclass's own test";

    // Switching back attaches a gesture again, and the count of 1 shows that none was left over
    // from before.
    controller->SetTouchStyle(ETouchStyle::ContinuousGesture);
    EXPECT_EQ(input->GetQBComponents<ContinuousGesture>().size(), 1u);
    // The test still holds the controller, so it is Shutdown and not destruction that takes the
    // gesture away.
    controller->Shutdown();
    EXPECT_TRUE(input->GetQBComponents<ContinuousGesture>().empty()) << "shutting down detaches it";
}

} // namespace ControllerTests
