#include "engine/input/Input.h"

#include <gtest/gtest.h>

using Engine::Input;
using Engine::KeyCode;

namespace
{

struct Frame
{
    bool held, down, up;
};

Frame Read(KeyCode key) { return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)}; }

TEST(InputTest, KeyEdgesFollowTheFrameSnapshots)
{
    Input::ResetForTests();
    struct Step
    {
        const char* what;
        void (*before)();
        Frame expected;
    };
    const Step steps[] = {
        {"nothing", [] {}, {false, false, false}},
        {"pressed", [] { Input::ReportKey(KeyCode::Space, true); }, {true, true, false}},
        {"still held", [] {}, {true, false, false}},
        {"released", [] { Input::ReportKey(KeyCode::Space, false); }, {false, false, true}},
        {"idle", [] {}, {false, false, false}},
        {"tapped between frames", [] {
             Input::ReportKey(KeyCode::Space, true);
             Input::ReportKey(KeyCode::Space, false);
         },
         {false, true, true}},
        {"idle again", [] {}, {false, false, false}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.before();
        Input::BeginFrame();
        const Frame f = Read(KeyCode::Space);
        EXPECT_EQ(f.held, step.expected.held);
        EXPECT_EQ(f.down, step.expected.down);
        EXPECT_EQ(f.up, step.expected.up);
    }
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(100000)));
}

} // namespace
