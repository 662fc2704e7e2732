/*
 * Runs the animators on small scene objects, advancing frames of a chosen length and comparing
 * scale, colour, active state and end actions with values worked out by hand. A bump goes through
 * a static call that adds an animator to the object, plays it and removes it, while authored
 * animators are added and started directly. The heartbeat tests share a button whose countdown and
 * pulse advance with the frames. They depend on the default frame of 1/64 s, so their frame counts
 * are times: 64 frames make one second.
 */
#include "game/app/UI_AnimationTester.h"
#include "game/app/UI_BaseAnimator.h"
#include "game/app/UI_BumpAnim.h"
#include "game/app/UI_HeartBeat.h"

#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using Engine::Color;
using Engine::Keyframe;
using Engine::KeyframeCurve;
using Engine::SceneObject;
using Engine::Vector3;
using VUDaza::UI_BaseAnimator;
using VUDaza::UI_BumpAnim;
using VUDaza::UI_HeartBeat;

class UiAnimatorsTest : public QuorvaneTest::PlayerTest
{
protected:
    // An object of scale 2 with a red image and a label below it.
    Engine::Ptr<SceneObject> MakeIcon(const std::string& name = "Icon", Engine::Node* parent = nullptr)
    {
        const auto icon = SceneObject::Create(name, parent);
        // A start scale other than 1 tells a curve that multiplies the start scale from one that
        // replaces it: the peak reads 2 x 1.2 = 2.4, not 1.2.
        icon->GetNode().SetLocalScale(Vector3(2, 2, 2));
        icon->AddComponent<Engine::Image>()->SetColor(Color(1, 0, 0, 0.5f));
        const auto label = SceneObject::Create("Label", &icon->GetNode());
        label->AddComponent<Engine::RichTextLabel>()->SetColor(Color(0, 0, 1, 1));
        return icon;
    }

    static float ScaleX(const Engine::Ptr<SceneObject>& obj) { return obj->GetNode().LocalScale().x; }
};

// The bump's scale curve (strength s gives the magic value 0.2 s), checked against the cubic Hermite values worked
// out by hand: h00 = 2x^3 - 3x^2 + 1, h10 = x^3 - 2x^2 + x, h01 = -2x^3 + 3x^2, h11 = x^3 - x^2 over each half.
TEST_F(UiAnimatorsTest, TheDefaultBumpCurvesAreHermiteSwellsAndAConstantAlpha)
{
    const auto obj = SceneObject::Create("Obj");
    // While the object is inactive the component's creation hook does not run, so the curves come
    // from the direct call alone.
    obj->SetActive(false);
    const auto anim = obj->AddComponent<UI_BumpAnim>();
    anim->CreateDefaultCurves(0.2f);
    ASSERT_TRUE(anim->m_Alpha && anim->m_Scale);
    struct Case
    {
        float t, scale;
    };
    // The strength 0.2 puts the middle key at 1 + 0.2 = 1.2 with a flat tangent; the outer keys
    // are 1 with slopes 0.12 and -0.12. At t = 2, past the last key, the curve holds its end
    // value.
    const Case cases[] = {{0, 1},
                          // x = 0.2 of the first half (0.5 long): 0.896 + 0.128 x 0.5 x 0.12 + 0.104 x 1.2
                          {0.1f, 1.02848f},
                          // x = 0.5: 0.5 + 0.125 x 0.5 x 0.12 + 0.5 x 1.2
                          {0.25f, 1.1075f},
                          {0.5f, 1.2f},
                          // second half, x = 0.5: 0.5 x 1.2 + 0.5 + (-0.125) x 0.5 x (-0.12)
                          {0.75f, 1.1075f},
                          {1, 1},
                          {2, 1}};
    for (const Case& c : cases)
    {
        EXPECT_NEAR(anim->m_Scale->Evaluate(c.t), c.scale, 1e-5f) << "t " << c.t;
        EXPECT_EQ(anim->m_Alpha->Evaluate(c.t), 1.0f) << "t " << c.t;
    }
    EXPECT_EQ(anim->m_Scale->Keys()[1], Keyframe(0.5f, 1.2f, 0, 0, 0.33f, 0.33f)) << "weights kept";

    // Curves that exist are kept (and logged when asked).
    anim->m_Scale = KeyframeCurve{Keyframe(0, 3)};
    anim->m_LogCurves = true;
    anim->CreateDefaultCurves(0.5f);
    // A rebuilt curve would read 1.5 here, while the single key reads 3 at any time.
    EXPECT_EQ(anim->m_Scale->Evaluate(0.5f), 3.0f);
    EXPECT_TRUE(m_Log.Contains("alpha - kf.time: 0 - kf.value: 1 - kf.inTangent: 0 - kf.outTangent: 0 - "
                               "kf.inWeight: 0 - kf.outWeight: 0 - kf.weightedMode: None"));
    EXPECT_TRUE(m_Log.Contains("scale : kf.time: 0 - kf.value: 3 - "));
    // A keyless curve counts as absent.
    anim->m_Scale = KeyframeCurve{};
    anim->CreateDefaultCurves(0.5f);
    EXPECT_EQ(anim->m_Scale->Evaluate(0.5f), 1.5f);
}

TEST_F(UiAnimatorsTest, ABumpSwellsTheScaleAndRemovesItsAnimator)
{
    const auto icon = MakeIcon();
    int ended = 0;
    UI_BaseAnimator::BumpOnceAndDelete(
        icon, nullptr, [&ended] { ++ended; }, 1.0f);
    EXPECT_TRUE(icon->ActiveSelf()) << "shown again by Animate in the same call";
    ASSERT_TRUE(icon->GetComponent<UI_BumpAnim>());

    // One frame of 0.1 s is half of the 0.2 s bump, where the curve peaks at 1.2; the second frame
    // reaches the end, which restores the scale, runs the action and removes the component.
    RunFrames(1, 0.1f);
    EXPECT_NEAR(ScaleX(icon), 2 * 1.2f, 1e-5f) << "mid-time of 0.2 s";
    EXPECT_EQ(ended, 0);
    RunFrames(1, 0.1f);
    EXPECT_FLOAT_EQ(ScaleX(icon), 2.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(icon->ActiveSelf()) << "a bump does not hide its object at the end";
    EXPECT_TRUE(icon->GetComponents<UI_BumpAnim>().empty());
    EXPECT_EQ(icon->Components().size(), 2u) << "the node and the image";
    EXPECT_EQ(icon->GetComponent<Engine::Image>()->Color(), Color(1, 0, 0, 0.5f)) << "alpha untouched";

    RunFrames(4, 0.1f);
    EXPECT_EQ(ended, 1) << "the action runs once";
}

TEST_F(UiAnimatorsTest, ASecondBumpIsRefusedWhileOneRunsAndAcceptedAfterwards)
{
    const auto icon = MakeIcon();
    int first = 0, refused = 0, again = 0;
    UI_BaseAnimator::BumpOnceAndDelete(icon, nullptr, [&first] { ++first; });
    RunFrames(1, 0.05f);
    UI_BaseAnimator::BumpOnceAndDelete(icon, nullptr, [&refused] { ++refused; });
    EXPECT_EQ(icon->GetComponents<UI_BumpAnim>().size(), 1u);
    // Ten frames of 0.05 s would leave time for a queued bump to finish as well: 0.15 s for the
    // rest of the first and 0.2 s for the other.
    RunFrames(10, 0.05f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(refused, 0) << "the refused bump's action never runs";
    EXPECT_FLOAT_EQ(ScaleX(icon), 2.0f);

    // A new bump, and one more from its end action.
    UI_BaseAnimator::BumpOnceAndDelete(icon, nullptr,
                                       [&]
                                       {
                                           ++again;
                                           UI_BaseAnimator::BumpOnceAndDelete(icon, nullptr, [&again] { again += 10; });
                                       });
    // Two frames finish the outer bump: its action sets the count to 1 and starts the inner bump,
    // whose action adds 10 for a total of 11. That start succeeds because a finished animator no
    // longer blocks a new one when its action runs.
    RunFrames(2, 0.1f);
    EXPECT_EQ(again, 1);
    const auto next = icon->GetComponent<UI_BumpAnim>();
    ASSERT_TRUE(next) << "bumped again from the end action";
    EXPECT_EQ(next->m_CurrentAnimationTime, 0.0f);
    RunFrames(2, 0.1f);
    EXPECT_EQ(again, 11);
    EXPECT_TRUE(icon->GetComponents<UI_BumpAnim>().empty());
}

TEST_F(UiAnimatorsTest, ABumpWaitsForAHiddenObjectAndLeavesItShown)
{
    for (const bool hideSelf : {false, true})
    {
        SCOPED_TRACE(hideSelf ? "the object hidden" : "its parent hidden");
        const auto bar = SceneObject::Create("Bar");
        const auto icon = MakeIcon("Icon", &bar->GetNode());
        (hideSelf ? icon : bar)->SetActive(false);
        int ended = 0;
        UI_BaseAnimator::BumpOnceAndDelete(icon, nullptr, [&ended] { ++ended; });
        RunFrames(3, 0.1f);
        // With the parent hidden the icon is active itself but not in the hierarchy, so its bump
        // makes no progress; with the icon itself hidden, 0.3 s is enough to finish the 0.2 s
        // bump.
        EXPECT_EQ(ended, hideSelf ? 1 : 0) << "Animate shows the object itself";
        bar->SetActive(true);
        RunFrames(3, 0.1f);
        EXPECT_EQ(ended, 1);
        EXPECT_TRUE(icon->ActiveInHierarchy());
        EXPECT_FLOAT_EQ(ScaleX(icon), 2.0f);
        EXPECT_TRUE(icon->GetComponents<UI_BumpAnim>().empty());
        Engine::Destroy(bar);
        RunFrames(1);
    }
}

TEST_F(UiAnimatorsTest, AnAuthoredAnimatorFadesItsGraphicsMovesToItsAnchorAndEnds)
{
    const auto icon = MakeIcon();
    // Inactive while the fields are set, since the creation hook reads m_DeactivateAtCreation;
    // activation then gathers the image and the child's label with their start colours.
    icon->SetActive(false);
    const auto anim = icon->AddComponent<UI_BaseAnimator>();
    anim->m_DeactivateAtCreation = false;
    anim->m_AnimationTime = 1.0f;
    anim->m_Alpha = KeyframeCurve{Keyframe(0, 1, -1, -1), Keyframe(1, 0, -1, -1)};
    icon->SetActive(true);
    ASSERT_EQ(anim->m_Images.size(), 1u);
    ASSERT_EQ(anim->m_Texts.size(), 1u);
    EXPECT_EQ(anim->m_ImagesColors[0], Color(1, 0, 0, 0.5f));
    EXPECT_EQ(anim->m_TextsColors[0], Color(0, 0, 1, 1));

    const auto anchor = SceneObject::Create("Anchor");
    anchor->GetNode().SetPosition(Vector3(5, 6, 0));
    int ended = 0;
    ASSERT_TRUE(anim->Animate(anchor->NodePtr(), [&ended] { ++ended; }));
    EXPECT_EQ(icon->GetNode().Position(), Vector3(5, 6, 0));
    RunFrames(1, 0.25f);
    // The refusal leaves the running animation's time and action alone, so the end still comes
    // after four frames of 0.25 s.
    EXPECT_FALSE(anim->Animate()) << "refused while running";
    RunFrames(1, 0.25f);
    EXPECT_NEAR(icon->GetComponent<Engine::Image>()->Color().a, 0.25f, 1e-6f) << "half of 0.5";
    EXPECT_NEAR(icon->GetComponentInChildren<Engine::RichTextLabel>()->Color().a, 0.5f, 1e-6f);
    EXPECT_EQ(icon->GetComponentInChildren<Engine::RichTextLabel>()->Color().b, 1.0f);
    RunFrames(2, 0.25f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(icon->ActiveSelf()) << "deactivated at the end";
    // -1 is the time of an idle animator; a running one counts up from 0.
    EXPECT_EQ(anim->m_CurrentAnimationTime, -1.0f);

    // Stop on an ended animator does not run the action a second time but puts back the colours
    // gathered at activation.
    anim->Stop();
    EXPECT_EQ(ended, 1) << "the action belongs to the animation that ended";
    EXPECT_EQ(icon->GetComponent<Engine::Image>()->Color(), Color(1, 0, 0, 0.5f)) << "start colours back";

    anim->SetText("Hi", 0);
    // One label was gathered, so 0 is the sole valid index; 1 and -1 are ignored.
    anim->SetText("Out", 1);
    anim->SetText("Out", -1);
    EXPECT_EQ(anim->m_Texts[0]->Text(), "Hi");
}

TEST_F(UiAnimatorsTest, AnAnimatorHidesItsObjectAtCreationAndCanDestroyItAtTheEnd)
{
    const auto icon = MakeIcon();
    // Here the object is active, so the creation hook runs inside AddComponent with the default
    // fields and hides the object at once; Animate has to show it again.
    const auto anim = icon->AddComponent<UI_BaseAnimator>();
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_TRUE(anim->m_Images.empty() && anim->m_Texts.empty()) << "nothing shown to gather";

    anim->m_DestroyAtAnimationEnd = true;
    anim->m_AnimationTime = 0.5f;
    ASSERT_TRUE(anim->Animate());
    EXPECT_TRUE(icon->ActiveSelf());
    RunFrames(2, 0.25f);
    EXPECT_FALSE(icon) << "destroyed with its object";
}

TEST_F(UiAnimatorsTest, TheTesterBumpsItsObjectOnDemand)
{
    const auto icon = MakeIcon();
    const auto tester = SceneObject::Create("Tester")->AddComponent<VUDaza::UI_AnimationTester>();
    tester->m_TestObject = icon;
    RunFrames(1, 0.1f);
    EXPECT_FALSE(icon->GetComponent<UI_BumpAnim>());
    tester->m_TestBump = true;
    RunFrames(1, 0.1f);
    EXPECT_FALSE(tester->m_TestBump);
    ASSERT_TRUE(icon->GetComponent<UI_BumpAnim>());
    // The frame that started the bump did not advance it, so this 0.1 s frame lands on the middle
    // of 0.2 s.
    RunFrames(1, 0.1f);
    EXPECT_NEAR(ScaleX(icon), 2 * 1.2f, 1e-5f);
}

// Adds a beating button to the animator fixture. MakeBeatingButton has to run first, since Beating
// and the tests read the pointers it fills.
class UiHeartBeatTest : public UiAnimatorsTest
{
protected:
    // A button of scale 1 with a heartbeat.
    void MakeBeatingButton()
    {
        m_Object = SceneObject::Create("Button");
        m_Object->AddComponent<Engine::Image>();
        m_Button = m_Object->AddComponent<Engine::Button>();
        // Added after the button, so that the heartbeat finds it on the object when its creation
        // hook runs.
        m_Beat = m_Object->AddComponent<UI_HeartBeat>();
    }
    bool Beating() const { return m_Beat->m_HeartBeat->IsBeating(); }

    Engine::Ptr<SceneObject> m_Object;
    Engine::Ptr<Engine::Button> m_Button;
    Engine::Ptr<UI_HeartBeat> m_Beat;
};

TEST_F(UiHeartBeatTest, TheDelayWaitsForAUsableButtonInUnscaledTime)
{
    MakeBeatingButton();
    ASSERT_EQ(m_Beat->m_Button, m_Button);
    m_Button->SetEnabled(false);
    RunFrames(300);
    EXPECT_FALSE(Beating());
    EXPECT_EQ(m_Beat->m_TimeBeforeHeartBeatInternal, 2.0f) << "no countdown while the button is disabled";

    m_Button->SetEnabled(true);
    Engine::Time::SetTimeScale(0.25f);
    // 2 s are 128 frames, so the pulse is due on the 128th. At a time scale of 0.25 a countdown in
    // scaled time would have used up just 0.5 s by then.
    RunFrames(127);
    EXPECT_FALSE(Beating());
    RunFrames(1);
    EXPECT_TRUE(Beating()) << "2 s of unscaled time";
    EXPECT_LT(m_Beat->m_TimeBeforeHeartBeatInternal, 0.0f) << "the delay runs once";
    EXPECT_EQ(m_Beat->m_HeartBeat->Timer()->DeltaTimeSource(), QBTools::EDeltaTime::Unscaled);
}

TEST_F(UiHeartBeatTest, DisablingStopsThePulseAndResetsTheScaleAndEnablingRestartsTheDelay)
{
    MakeBeatingButton();
    m_Beat->StartHeartBeat(0.5f);
    // 32 frames use up the 0.5 s delay and 20 more go about 0.31 s into the first cycle, while the
    // scale is above 1.
    RunFrames(32 + 20);
    ASSERT_TRUE(Beating());
    EXPECT_GT(m_Object->GetNode().LocalScale().x, 1.0f) << "swelling";

    m_Beat->SetEnabled(false);
    EXPECT_FALSE(Beating());
    EXPECT_EQ(m_Object->GetNode().LocalScale(), Vector3(1, 1, 1));
    m_Beat->SetEnabled(true);
    // The delay that restarts is the one last given to StartHeartBeat, 0.5 s, and not the initial
    // 2 s.
    EXPECT_EQ(m_Beat->m_TimeBeforeHeartBeatInternal, 0.5f);
    RunFrames(32);
    EXPECT_TRUE(Beating());

    // StopHeartBeat ends the pulse after its current cycle (1.3 s).
    m_Beat->StopHeartBeat();
    EXPECT_TRUE(Beating());
    // 84 frames are 1.3125 s, just past one cycle of 1.3 s, so the cycle under way is over.
    RunFrames(84);
    EXPECT_FALSE(Beating());
}

TEST_F(UiHeartBeatTest, ABumpOfItsObjectRestartsTheDelay)
{
    MakeBeatingButton();
    RunFrames(64);
    EXPECT_EQ(m_Beat->m_TimeBeforeHeartBeatInternal, 1.0f);
    // The bump hides and shows the object at once: the heartbeat is disabled and enabled again.
    UI_BaseAnimator::BumpOnceAndDelete(m_Object);
    EXPECT_EQ(m_Beat->m_TimeBeforeHeartBeatInternal, 2.0f);
    EXPECT_TRUE(m_Object->ActiveSelf());
}

TEST_F(UiHeartBeatTest, ABoostClosesSevenPercentOfTheGapAtEachPulseStep)
{
    MakeBeatingButton();
    std::vector<float> factors;
    m_Beat->SetOnUpdateLocalScale([&factors](float f) { factors.push_back(f); });
    m_Beat->BoostAmplitude(3.0f);
    m_Beat->StartHeartBeat(0);
    // Well inside the first beat of the cycle.
    RunFrames(20);
    ASSERT_TRUE(Beating());
    // Each step moves the coefficient 7 percent of the way to 3: from 1 to 1.14, then to 1.2702.
    // The listener is called once a step, so its calls give n without assuming on which frame the
    // pulse began.
    const int steps = static_cast<int>(factors.size());
    ASSERT_GT(steps, 15);
    // After n steps the coefficient is 3 - 2 x 0.93^n.
    EXPECT_NEAR(m_Beat->m_CurrentBoostAmplitudeCoef, 3.0f - 2.0f * std::pow(0.93f, static_cast<float>(steps)), 1e-4f);
    EXPECT_FLOAT_EQ(m_Object->GetNode().LocalScale().x, factors.back());
    EXPECT_GT(factors.back(), 1.0f);

    // Without scaling the transform the factor still reaches the listener.
    m_Beat->SetApplyScaleOnTransform(false);
    m_Object->GetNode().SetLocalScale(Vector3(1, 1, 1));
    RunFrames(5);
    EXPECT_EQ(m_Object->GetNode().LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(static_cast<int>(factors.size()), steps + 5);
}

TEST_F(UiHeartBeatTest, ALoopCountEndsThePulse)
{
    MakeBeatingButton();
    // A loop count of 1 means one repeat after the first cycle: 2.6 s, or 166.4 frames. 160 frames
    // fall short of it and 176 pass it.
    m_Beat->SetLoop(1);
    EXPECT_EQ(m_Beat->m_HeartBeat->Loop(), 1);
    m_Beat->StartHeartBeat(0);
    // Two cycles of 1.3 s.
    RunFrames(160);
    ASSERT_TRUE(Beating());
    RunFrames(16);
    EXPECT_FALSE(Beating());
    EXPECT_FLOAT_EQ(m_Object->GetNode().LocalScale().x, 1.0f);
}

} // namespace
