/*
 * Tests two small labels: a frame counter that refreshes its text every half second and can be
 * switched on and off, and a label that shows the revision once. The counter works on the label of
 * its own object, so MakeCounter adds the label first and the component second. Input reaches the
 * counter through the headless backend and takes effect only as frames are run.
 */
#include "game/app/Fps.h"
#include "game/app/Revision.h"
#include "game/app/RevisionSetter.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RichTextLabel.h"
#include "tests/support/TestEnvironment.h"

namespace
{

using Engine::SceneObject;

class FpsTest : public QuorvaneTest::PlayerTest
{
protected:
    Engine::Ptr<Engine::RichTextLabel> MakeCounter()
    {
        const auto obj = SceneObject::Create("Fps");
        const auto label = obj->AddComponent<Engine::RichTextLabel>();
        // A text set beforehand makes it visible that adding the counter empties the label.
        label->SetText("authored");
        m_Fps = obj->AddComponent<VUDaza::Fps>();
        return label;
    }
    void Fingers(int count)
    {
        // Sends only the difference from the last call: going from 5 fingers to 6 presses id 5 and
        // leaves the others down. Ids run from 0 to 5, so six is the highest count it can produce.
        for (int id = 0; id < 6; ++id)
        {
            if (id < count && id >= m_Fingers)
                Backend().TouchDown(id, Engine::Vector2(100.0f + 50 * id, 100));
            else if (id >= count && id < m_Fingers)
                Backend().TouchUp(id, Engine::Vector2(100.0f + 50 * id, 100));
        }
        m_Fingers = count;
    }

    Engine::Ptr<VUDaza::Fps> m_Fps;
    int m_Fingers = 0;
};

TEST_F(FpsTest, TheRateIsShownEveryHalfSecondOfScaledTime)
{
    const auto label = MakeCounter();
    EXPECT_EQ(label->Text(), "") << "emptied at creation";
    // 31 frames of 1/64 s make about 0.48 s, one frame short of the first refresh.
    RunFrames(31);
    EXPECT_EQ(label->Text(), "");
    RunFrames(1);
    EXPECT_EQ(label->Text(), "64 Fps") << "32 frames in 0.5 s";
    // One second in frames of 1/32 s holds two refreshes, each counting 16 frames in 0.5 s.
    RunFrames(32, 1.0f / 32);
    EXPECT_EQ(label->Text(), "32 Fps");

    // Half the time scale: twice as many frames make half a second.
    Engine::Time::SetTimeScale(0.5f);
    // Each frame now adds 1/128 s of scaled time, so the 63rd still shows the old text, and the
    // 64th completes 0.5 s with 64 frames, or 128 a second.
    RunFrames(63);
    EXPECT_EQ(label->Text(), "32 Fps");
    RunFrames(1);
    EXPECT_EQ(label->Text(), "128 Fps");
}

TEST_F(FpsTest, SixFingersOrF1SwitchTheDisplay)
{
    const auto label = MakeCounter();
    RunFrames(32);
    ASSERT_EQ(label->Text(), "64 Fps");
    struct Step
    {
        const char* what;
        int fingers;
        bool f1;
        bool active;
    };
    // The display switches only when the count rises to six. Holding six or dropping to five
    // changes nothing, so the next switch needs a finger lifted and put down again.
    const Step steps[] = {{"five fingers", 5, false, true}, {"a sixth", 6, false, false},
                          {"six held", 6, false, false},    {"back to five", 5, false, false},
                          {"six again", 6, false, true},    {"all lifted", 0, false, true},
                          {"F1", 0, true, false},           {"F1 again", 0, true, true}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        Fingers(step.fingers);
        if (step.f1) Backend().TapKey(Engine::KeyCode::F1);
        // A lifted finger still counts in the frame it ends.
        RunFrames(2);
        EXPECT_EQ(m_Fps->m_Active, step.active);
        EXPECT_EQ(m_Fps->m_LastFingerCount, step.fingers);
    }
    // Turned off directly, the counter runs for a full second, twice the refresh time, and must
    // leave the emptied label alone.
    m_Fps->m_Active = false;
    label->SetText("");
    RunFrames(64);
    EXPECT_EQ(label->Text(), "") << "nothing shown while off";
}

TEST_F(FpsTest, WithoutALabelTheCounterReportsItAndDoesNothing)
{
    const auto fps = SceneObject::Create("Fps")->AddComponent<VUDaza::Fps>();
    EXPECT_TRUE(m_Log.Contains("Fps.TextMesh is invalid"));
    // F1 would switch a working counter off; here it stays active and counts no frames, because
    // without a label it skips its update.
    Backend().TapKey(Engine::KeyCode::F1);
    RunFrames(40);
    EXPECT_TRUE(fps->m_Active);
    EXPECT_EQ(fps->m_FrameCount, 0);
}

TEST_F(FpsTest, TheRevisionLabelShowsTheRevisionOnce)
{
    const auto obj = SceneObject::Create("RevLabel");
    const auto label = obj->AddComponent<Engine::RichTextLabel>();
    const auto setter = obj->AddComponent<VUDaza::RevisionSetter>();
    EXPECT_EQ(label->Text(), "Rev: Git2987");
    // The text is written when the component is added, and the component then disables itself,
    // having nothing left to do.
    EXPECT_FALSE(setter->Enabled());

    SceneObject::Create("Bare")->AddComponent<VUDaza::RevisionSetter>();
    EXPECT_TRUE(m_Log.Contains("Bare.Text is invalid"));

    EXPECT_EQ(VUDaza::Revision::CompleteRevision(), Engine::Application::Version() + ".2987");
    EXPECT_EQ(VUDaza::Revision::RevisionAsNumber, 2987);
}

} // namespace
