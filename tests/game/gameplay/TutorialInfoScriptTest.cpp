/*
 * Builds the tutorial info script on a headless player and steps frames to see when its button
 * appears, when it pulses and what a press does. MakeScript comes first in most tests: it writes
 * the two times into small sheets, sets the map and wires holder, button and script. The tests
 * then count frames of 1/64 s until a state is reached, so a time in seconds is checked as 64
 * frames per second, give or take one.
 */
#include "game/gameplay/TutorialInfoScript.h"

#include "engine/runtime/HeadlessBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/app/UI_HeartBeat.h"
#include "tests/game/data/GameDataFixture.h"
#include "tests/support/UiBuilder.h"
#include "tests/support/UiPointer.h"

#include <gmock/gmock.h>

#include <functional>

namespace GameDataTests
{

using nlohmann::json;
using VUDaza::TutorialInfoScript;
using VUDaza::UI_HeartBeat;
using VUDaza::Const::EMap;

class TutorialInfoScriptTest : public GameDataFixture
{
protected:
    // MakeScript adds a handler capturing this fixture to an event that belongs to the class, so
    // the script's static state is reset before the fixture goes.
    ~TutorialInfoScriptTest() override { TutorialInfoScript::ResetForTests(); }

    // Basilique is the tutorial map, Calanques an ordinary one; the script is made on `map`, on the object "Bar" of
    // that scale, with the button below it.
    void MakeScript(EMap map, float displayTime, float heartBeatTime,
                    const Engine::Vector3& authoredScale = Engine::Vector3(1, 1, 1))
    {
        UseSheets(json{
            {"LevelDesign", {{{"Map", "Basilique"}, {"Tutorial", true}}, {{"Map", "Calanques"}}}},
            {"Settings", {{{"TutorialInfoDisplayTime", displayTime}, {"TutorialInfoHeartBeatTime", heartBeatTime}}}}}
                      .dump());
        m_Log.Clear(); // the maps the short sheet leaves out
        VUDaza::BaseSceneManager::SetMap(map);
        QuorvaneTest::Ui::MakeEventSystem();
        const auto canvas = QuorvaneTest::Ui::MakeCanvas()->GetSceneObject();
        m_Holder = QuorvaneTest::Ui::MakeRect("Bar", canvas, Engine::Vector2(0, 0), Engine::Vector2(400, 400));
        m_Button =
            QuorvaneTest::Ui::MakeButton("TutorialInfo", m_Holder, Engine::Vector2(0, 0), Engine::Vector2(100, 100));
        m_Holder->GetNode().SetLocalScale(authoredScale);
        // The holder is off while the script is added, so the button is assigned before the script
        // starts. Added to an active object without it, the script logs an error, as the last test
        // shows.
        m_Holder->SetActive(false);
        m_Script = m_Holder->AddComponent<TutorialInfoScript>();
        m_Script->m_TutorialInfo = m_Button;
        m_Holder->SetActive(true);
        TutorialInfoScript::OnTutorialInfoButton().Add([this] { ++m_Presses; });
    }

    bool Shown() const { return m_Button->GetSceneObject()->ActiveSelf(); }
    // True only once the beat runs: an enabled heartbeat still inside its own delay does not
    // count. The pointer is tested first because no heartbeat is made when the display time is 0.
    bool Pulsing() const
    {
        return m_Script->m_TutorialInfoHeartBeat && m_Script->m_TutorialInfoHeartBeat->m_HeartBeat->IsBeating();
    }
    // Frames run until `condition` holds (at most `limit`).
    int FramesUntil(const std::function<bool()>& condition, int limit = 1000)
    {
        // The condition is tested before the first frame, so one that already holds gives 0; one
        // that never holds gives `limit`.
        int frames = 0;
        while (!condition() && frames < limit)
        {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }
    void Press() { ASSERT_TRUE(QuorvaneTest::PressButton(*m_Player, "TutorialInfo")); }

    Engine::Ptr<Engine::SceneObject> m_Holder;
    Engine::Ptr<Engine::Button> m_Button;
    Engine::Ptr<TutorialInfoScript> m_Script;
    int m_Presses = 0;
};

TEST_F(TutorialInfoScriptTest, TheButtonShowsThenPulsesAndAPressRestartsThePulseDelay)
{
    MakeScript(EMap::Basilique, 1.0f, 2.0f);
    EXPECT_FALSE(Shown());
    ASSERT_TRUE(m_Script->m_TutorialInfoHeartBeat);
    EXPECT_FALSE(m_Script->m_TutorialInfoHeartBeat->Enabled());

    // 1 s of 1/64 s frames, give or take the frame in which the timer passes its end.
    EXPECT_NEAR(FramesUntil([this] { return Shown(); }), 64, 1);
    EXPECT_FALSE(Pulsing());
    // The heartbeat is enabled 2 s later and starts after its own 2 s delay.
    EXPECT_NEAR(FramesUntil([this] { return m_Script->m_TutorialInfoHeartBeat->Enabled(); }), 128, 1);
    EXPECT_NEAR(FramesUntil([this] { return Pulsing(); }), 128, 1);

    Press();
    EXPECT_EQ(m_Presses, 1);
    EXPECT_FALSE(Pulsing());
    EXPECT_FALSE(m_Script->m_TutorialInfoHeartBeat->Enabled());
    EXPECT_TRUE(Shown());
    ASSERT_TRUE(m_Script->m_TutorialInfoTimer->IsRunning());

    // A press while the delay runs starts it again.
    RunFrames(100);
    Press();
    EXPECT_EQ(m_Presses, 2);
    // 100 of the 128 frames had passed before the press. Without a restart only about 28 would be
    // left, so a full 128 proves the delay began again.
    EXPECT_NEAR(FramesUntil([this] { return m_Script->m_TutorialInfoHeartBeat->Enabled(); }), 128, 1);
}

TEST_F(TutorialInfoScriptTest, OffTheTutorialMapTheButtonStaysHiddenWithoutAction)
{
    MakeScript(EMap::Calanques, 1.0f, 2.0f);
    // 400 frames are 6.25 s, past the 5 s in which the button would have shown and pulsed on the
    // tutorial map.
    RunFrames(400);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(m_Script->m_TutorialInfoTimer);
    EXPECT_FALSE(m_Button->GetSceneObject()->GetComponent<UI_HeartBeat>());
    m_Button->GetSceneObject()->SetActive(true);
    m_Button->Press();
    EXPECT_EQ(m_Presses, 0) << "no click action";
}

TEST_F(TutorialInfoScriptTest, WithoutADisplayTimeTheButtonNeverShows)
{
    MakeScript(EMap::Basilique, 0.0f, 2.0f);
    RunFrames(400);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(m_Script->m_TutorialInfoTimer);
    EXPECT_FALSE(m_Script->m_TutorialInfoHeartBeat);
    // Shown by someone else, a press only raises the event.
    m_Button->GetSceneObject()->SetActive(true);
    Press();
    EXPECT_EQ(m_Presses, 1);
    EXPECT_THAT(m_Log.Errors(), testing::IsEmpty());
}

TEST_F(TutorialInfoScriptTest, WithoutAPulseTimeTheButtonShowsAndNeverPulses)
{
    MakeScript(EMap::Basilique, 0.5f, 0.0f);
    EXPECT_NEAR(FramesUntil([this] { return Shown(); }), 32, 1);
    // 600 frames are over 9 s. The heartbeat component exists here but stays disabled, and the
    // press below must not start a delay either.
    RunFrames(600);
    EXPECT_FALSE(m_Script->m_TutorialInfoHeartBeat->Enabled());
    Press();
    EXPECT_EQ(m_Presses, 1);
    RunFrames(600);
    EXPECT_FALSE(Pulsing());
}

TEST_F(TutorialInfoScriptTest, TheScriptsObjectTakesItsAuthoredScaleTimesTheScreenRatioEveryFrame)
{
    Backend().SetScreenSize(1500, 1000);
    RunFrames(1);
    MakeScript(EMap::Basilique, 1.0f, 2.0f, Engine::Vector3(2, 2, 1));
    RunFrames(3);
    // 2 x 1.5 = 3 and 1 x 1.5 = 1.5. Multiplying the current scale on each of the three frames
    // would give 6.75 instead of 3.
    EXPECT_EQ(m_Holder->GetNode().LocalScale(), Engine::Vector3(3, 3, 1.5f)) << "ratio 1.5, never compounded";
}

TEST_F(TutorialInfoScriptTest, AScriptWithoutButtonReportsIt)
{
    const auto holder = Engine::SceneObject::Create("Holder");
    holder->AddComponent<TutorialInfoScript>();
    EXPECT_TRUE(m_Log.Contains("TutorialInfo is invalid"));
    RunFrames(2);
}

} // namespace GameDataTests
