/*
 * Checks that the component gives the Animator on its own object one random speed in the first
 * frame and then disables itself. The speeds come from the engine's shared random state, so a test
 * seeds it, records the draws it expects, seeds it again and runs a frame. Nothing else may draw
 * between those steps, or the exact comparisons fail.
 */
#include "framework/toolkits/animation/AnimatorDesynchronizer.h"

#include "engine/render/Animator.h"
#include "engine/runtime/Random.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

using namespace QBTools;
using Engine::Animator;
using Engine::Ptr;
using Engine::SceneObject;

namespace
{

class AnimatorDesynchronizerTest : public QuorvaneTest::PlayerTest
{
protected:
    static constexpr uint32_t c_Seed = 17;

    // The draws a seeded run makes for `bounds`, in order.
    static std::vector<float> Draws(std::initializer_list<std::pair<float, float>> bounds)
    {
        Engine::Random::InitState(c_Seed);
        std::vector<float> draws;
        for (const auto& [min, max] : bounds)
            draws.push_back(Engine::Random::Range(min, max));
        // Rewinds the generator so that the components repeat the recorded draws. Without it they
        // would continue after them and get other speeds.
        Engine::Random::InitState(c_Seed);
        return draws;
    }

    // The bounds are set before a frame runs, because the component uses them in its first one.
    // The default arguments equal the component's own defaults, which the second gull in the scene
    // test relies on.
    static Ptr<AnimatorDesynchronizer> Make(const std::string& name, bool animator, float min = 0.5f, float max = 1.3f)
    {
        auto object = SceneObject::Create(name);
        if (animator) object->AddComponent<Animator>();
        auto desynchronizer = object->AddComponent<AnimatorDesynchronizer>();
        desynchronizer->SetMinSpeed(min);
        desynchronizer->SetMaxSpeed(max);
        return desynchronizer;
    }
    // Works only for objects made with an Animator.
    static float Speed(const Ptr<AnimatorDesynchronizer>& desynchronizer)
    {
        return desynchronizer->GetComponent<Animator>()->Speed();
    }
};

TEST_F(AnimatorDesynchronizerTest, CopiesAuthoredInASceneGetSeededSpeedsThenStop)
{
    std::string error;
    auto description = Engine::SceneFile::Parse(
        R"([{ "name": "Gull", "components": [ { "type": "Engine.Animator" },
               { "type": "QBTools.AnimatorDesynchronizer", "fields": { "m_MinSpeed": 0.8, "m_MaxSpeed": 1.2 } } ] },
            { "name": "Gull", "components": [ { "type": "Engine.Animator" },
               { "type": "QBTools.AnimatorDesynchronizer" } ] }])",
        "Gulls.json", error);
    ASSERT_TRUE(description) << error;
    // The first gull has authored bounds and the second keeps the defaults 0.5 and 1.3. Their
    // order here must match the order in which the components run, since they share one sequence
    // of draws.
    const std::vector<float> expected = Draws({{0.8f, 1.2f}, {0.5f, 1.3f}});
    auto built = Engine::SceneFile::Instantiate(*description, Engine::World::Get().ActiveScene().Get(), nullptr, error);
    ASSERT_EQ(built.size(), 2u) << error;
    auto first = built[0]->GetComponent<AnimatorDesynchronizer>();
    auto second = built[1]->GetComponent<AnimatorDesynchronizer>();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Speed(first), 1.0f); // nothing before the first frame

    RunFrames();
    // Exact equality is right here: the same seed and the same bounds give the same float.
    EXPECT_EQ(Speed(first), expected[0]);
    EXPECT_EQ(Speed(second), expected[1]);
    EXPECT_NE(Speed(first), Speed(second));
    EXPECT_GE(Speed(first), 0.8f);
    EXPECT_LE(Speed(first), 1.2f);
    EXPECT_FALSE(first->Enabled());
    EXPECT_FALSE(second->Enabled());

    // Disabled: a later frame draws nothing more.
    first->GetComponent<Animator>()->SetSpeed(2.0f);
    RunFrames();
    EXPECT_EQ(Speed(first), 2.0f);
    EXPECT_FALSE(m_Log.Contains("Error"));
}

TEST_F(AnimatorDesynchronizerTest, WithoutAnAnimatorItReportsAndStillStops)
{
    auto desynchronizer = Make("Still", false);
    RunFrames();
    // A count of 1 also rules out a second report of the missing Animator.
    EXPECT_EQ(m_Log.Count("AnimatorDesynchronizer.Animator is invalid"), 1);
    EXPECT_FALSE(desynchronizer->Enabled());
}

TEST_F(AnimatorDesynchronizerTest, BadBounds)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Swapped bounds draw within them the right way round; non-finite ones leave the speed alone.
    const std::vector<float> expected = Draws({{0.9f, 1.4f}});
    // Made first so that it takes the first draw after the seed, which keeps its expected speed
    // independent of the two non-finite cases.
    auto swapped = Make("Swapped", true, 1.4f, 0.9f);
    auto notANumber = Make("NaN", true, nan, 1.0f);
    auto infinite = Make("Infinite", true, 0.5f, inf);
    RunFrames();
    EXPECT_EQ(Speed(swapped), expected[0]);
    // The message shows the bounds as they were set, before the swap. The other two cases do not
    // add to this count: NaN > 1.0 and 0.5 > infinity are both false.
    EXPECT_EQ(m_Log.Count("m_MinSpeed above m_MaxSpeed - m_MinSpeed: 1.4 - m_MaxSpeed: 0.9 - the bounds are swapped"),
              1);
    // 1.0 is the speed an Animator starts with.
    EXPECT_EQ(Speed(notANumber), 1.0f);
    EXPECT_EQ(Speed(infinite), 1.0f);
    EXPECT_EQ(m_Log.Count("the speeds must be finite"), 2);
    for (const auto& desynchronizer : {swapped, notANumber, infinite})
        EXPECT_FALSE(desynchronizer->Enabled());
}

} // namespace
