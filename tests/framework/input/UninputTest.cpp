/*
 * Checks the touch-count event by calling FrameUpdate on a manager built by hand, with no player
 * or root. CountedInput writes the live count, and the pass compares it with the count of the pass
 * before. In the key test, reported keys are followed by BeginFrame before FrameUpdate reads them.
 */
#include "framework/input/Uninput.h"

#include "engine/input/Input.h"
#include "engine/runtime/Application.h"

#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace QBTools;

namespace UninputTests
{

// Stands in for the touch table: sets the live count the frame pass reads.
class CountedInput : public Uninput
{
public:
    void SetLiveTouches(int count) { m_TouchCount = count; }
};

class UninputTest : public QuorvaneTest::TestEnvironment
{
protected:
    // The handlers live in static events and capture locals of the test, so they have to go before
    // the next test.
    ~UninputTest() override { Uninput::ResetForTests(); }
};

TEST_F(UninputTest, TheFramePassReportsEachChangeOfTheTouchCountOnce)
{
    std::vector<std::pair<int, int>> reported;
    Uninput::OnTouchCountChanged().Add(
        Uninput::TouchCountChanger(this, [&](int from, int to) { reported.emplace_back(from, to); }));
    const auto input = Engine::New<CountedInput>();
    // The first 0 equals the starting count and the repeated 2 and 0 change nothing, which leaves
    // three reports for six passes.
    for (int count : {0, 2, 2, 1, 0, 0})
    {
        input->SetLiveTouches(count);
        input->FrameUpdate();
    }
    EXPECT_THAT(reported, testing::ElementsAre(std::pair(0, 2), std::pair(2, 1), std::pair(1, 0)));
}

TEST_F(UninputTest, InTheEditorADigitKeyStandsInForThatManyTouches)
{
    std::vector<std::pair<int, int>> reported;
    Uninput::OnTouchCountChanged().Add(
        Uninput::TouchCountChanger(this, [&](int from, int to) { reported.emplace_back(from, to); }));
    const auto input = Engine::New<CountedInput>();
    Engine::Input::ReportKey(Engine::KeyCode::Alpha3, true);
    Engine::Input::BeginFrame();
    input->FrameUpdate(); // not the editor: nothing
    Engine::Application::SetIsEditor(true);
    Engine::Input::ReportKey(Engine::KeyCode::Alpha3, false);
    Engine::Input::ReportKey(Engine::KeyCode::Alpha4, true);
    Engine::Input::ReportKey(Engine::KeyCode::Alpha1, true); // 1 is not one of the keys
    Engine::Input::BeginFrame();
    input->FrameUpdate();
    Engine::Input::BeginFrame(); // still held next frame: no new change
    input->FrameUpdate();
    Engine::Application::SetIsEditor(false);
    // SetLiveTouches is not called here; the pair comes from key 4 alone.
    EXPECT_THAT(reported, testing::ElementsAre(std::pair(3, 4)));
}

} // namespace UninputTests
