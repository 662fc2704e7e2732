/*
 * Drives the root component through headless frames and checks its static queries and pop-up
 * helpers. Tests that need a live root create it with MakeRoot; the others call Main's static
 * methods without one, after setting the screen size, keys or launcher flags on the backend and
 * running a frame so that the new input is seen. The fixture's destructor resets Main's static
 * state between tests.
 */
#include "game/app/Main.h"

#include "engine/base/Exception.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "framework/data/localization/UIWrapper.h"
#include "game/app/DC_Launcher.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using Engine::KeyCode;
using VUDaza::Main;

// Throws from its frame pass while armed.
class Thrower : public QBTools::QBObject
{
public:
    void FrameUpdate() override
    {
        // Counted before the throw, so a frame that fails still counts as run.
        ++frames;
        if (armed) throw Engine::InvalidOperationException("boom");
    }
    bool armed = true;
    int frames = 0;
};

class MainTest : public QuorvaneTest::PlayerTest
{
protected:
    MainTest()
    {
        // Installed in the constructor, so the answer "no current event system" is in place before
        // a test body creates a root.
        QBTools::UI::UIWrapper::SetCurrentEventSystemIsNull([] { return true; });
    }
    ~MainTest() override { Main::ResetForTests(); }

    Engine::Ptr<Main> MakeRoot()
    {
        const Engine::Ptr<Engine::SceneObject> holder = Engine::SceneObject::Create("CoreSystems");
        return holder->AddComponent<Main>();
    }
};

TEST_F(MainTest, AnExceptionInTheFrameIsLoggedTwiceAndTheNextFrameRuns)
{
    const Engine::Ptr<Main> root = MakeRoot();
    RunFrames(1);
    // Added after the first frame, so the thrower sees exactly two passes: one that throws and one
    // that does not.
    const Engine::Ptr<Thrower> thrower = root->ComponentContainer()->AddQBComponent<Thrower>();
    m_Log.Clear();
    RunFrames(1);
    EXPECT_EQ(m_Log.Count("boom"), 1);
    EXPECT_TRUE(m_Log.Contains("  at ")) << "the stack trace is the second text";
    thrower->armed = false;
    RunFrames(1);
    EXPECT_EQ(thrower->frames, 2);
}

TEST_F(MainTest, ScreenSizeRatioIsWidthOverHeightWithinOneAndTwo)
{
    const struct
    {
        // The quotient is clamped to the range 1 to 2: 720/1280 is 0.5625 and becomes 1, while
        // 3000/1000 is 3 and becomes 2. 1280/720 lies inside and stays 1.7777778.
        int width, height;
        float ratio;
    } cases[] = {{1280, 720, 1.7777778f}, {720, 1280, 1.0f}, {3000, 1000, 2.0f}, {1000, 1000, 1.0f}};
    for (const auto& c : cases)
    {
        Backend().SetScreenSize(c.width, c.height);
        RunFrames(1);
        EXPECT_FLOAT_EQ(Main::ScreenSizeRatio(), c.ratio) << c.width << "x" << c.height;
    }
}

TEST_F(MainTest, DeveloperGatesNeedEasyCheatAndExactlyOneOfUAndC)
{
    const struct
    {
        // The first row holds U and shift without easy cheat and opens no gate. U alone opens the
        // UI gate and C alone the game gate, but both together cancel each other. Shift opens the
        // force gate.
        bool easyCheat, u, c, shift;
        bool ui, game, force;
    } cases[] = {
        {false, true, false, true, false, false, false}, {true, false, false, false, false, false, false},
        {true, true, false, false, true, false, false},  {true, false, true, false, false, true, false},
        {true, true, true, false, false, false, false},  {true, false, false, true, false, false, true},
    };
    for (const auto& c : cases)
    {
        VUDaza::DC_Launcher::Inst()->m_EasyCheat = c.easyCheat;
        // Each row presses or releases all three keys, because a key held by an earlier row would
        // otherwise still be down.
        auto set = [&](KeyCode key, bool down) { down ? Backend().PressKey(key) : Backend().ReleaseKey(key); };
        set(KeyCode::U, c.u);
        set(KeyCode::C, c.c);
        set(KeyCode::LeftShift, c.shift);
        RunFrames(1);
        SCOPED_TRACE(testing::Message() << "easy " << c.easyCheat << " U " << c.u << " C " << c.c);
        EXPECT_EQ(Main::CanCheatUI(), c.ui);
        EXPECT_EQ(Main::CanCheatGame(), c.game);
        EXPECT_EQ(Main::CanForceWorkflow(), c.force);
    }
}

TEST_F(MainTest, EasyCheatIsAlwaysOnInTheEditor)
{
    Engine::Application::SetIsEditor(true);
    Backend().PressKey(KeyCode::C);
    RunFrames(1);
    EXPECT_TRUE(Main::CanCheatGame());
    // The checks above are EXPECTs, which do not return on failure, so this static setting is put
    // back even when they fail.
    Engine::Application::SetIsEditor(false);
}

TEST_F(MainTest, PopUpWithoutARootRunsTheFirstPresentActionThenTheExitAction)
{
    std::vector<std::string> ran;
    // `what` is captured by value because the returned action outlives this call; `ran` is shared
    // by reference and cleared for each row.
    auto note = [&](std::string what) { return Main::Action([&ran, what] { ran.push_back(what); }); };
    const struct
    {
        // The order of preference differs from the parameter order: validate, close, cancel,
        // retry. In the third row retry, cancel and validate's absence meet, and cancel wins over
        // retry although it is passed after it.
        bool validate, retry, cancel, close;
        std::vector<std::string> expected;
    } cases[] = {
        {true, true, true, true, {"Validate", "Exit"}}, {false, true, true, true, {"Close", "Exit"}},
        {false, true, true, false, {"Cancel", "Exit"}}, {false, true, false, false, {"Retry", "Exit"}},
        {false, false, false, false, {"Exit"}},
    };
    for (const auto& c : cases)
    {
        ran.clear();
        Main::PopUp("text", c.validate ? note("Validate") : Main::Action(), c.retry ? note("Retry") : Main::Action(),
                    c.cancel ? note("Cancel") : Main::Action(), c.close ? note("Close") : Main::Action(), note("Exit"));
        EXPECT_EQ(ran, c.expected);
    }
    // Nothing logs without a root, not even an error line.
    Main::PopUpError("lost");
    EXPECT_FALSE(m_Log.Contains("lost"));
}

} // namespace
