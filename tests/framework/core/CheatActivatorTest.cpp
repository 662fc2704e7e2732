/*
 * Drives cheat matchers with simulated touch-count changes and checks when the mode switches on.
 * Each change travels as an old and a new count through one shared event, to which the singleton
 * and a matcher added to a state both listen. SequenceIndex shows the progress: it grows with each
 * matching change, falls back to 0 on a mismatch and becomes -1 on completion. Sequence, flag and
 * event are static, so the fixture resets them after each test.
 */
#include "framework/core/CheatActivator.h"

#include "framework/core/Singleton.h"
#include "framework/input/Uninput.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace QBTools;
using Engine::Ptr;

namespace CheatActivatorTests
{

class CheatActivatorTest : public QuorvaneTest::PlayerTest
{
protected:
    CheatActivatorTest()
    {
        // Five counts give four changes to match: (0, 1), (1, 2), (2, 1) and (1, 0).
        CheatActivator::ConfigureSequence({0, 1, 2, 1, 0});
        // The instance has to exist before a test sends changes, because it is the listener that
        // matches them.
        m_Singleton = Singleton<CheatActivator>::Instance();
        CheatActivator::OnCheatActivated().Add(Engine::Delegate<void()>(this, [this] { ++m_Activations; }));
    }
    ~CheatActivatorTest() override
    {
        CheatActivator::ResetForTests();
        Uninput::ResetForTests();
        SingletonConstructor::ResetForTests();
        Finder::ResetForTests();
    }

    // Reports each change from one count to the next, as the input manager does.
    static void Touch(const std::vector<int>& counts)
    {
        // {0, 1, 2} sends (0, 1) and (1, 2). Starting at 1 means that a list with fewer than two
        // counts sends nothing.
        for (size_t k = 1; k < counts.size(); ++k)
            Uninput::OnTouchCountChanged().Invoke(counts[k - 1], counts[k]);
    }

    Ptr<CheatActivator> m_Singleton;
    int m_Activations = 0;
};

TEST_F(CheatActivatorTest, TheRightSequenceSwitchesTheModeOnOnce)
{
    Touch({0, 1, 2, 1});
    EXPECT_FALSE(CheatActivator::CheatEnabled());
    // Starts from the count where the previous call stopped, so only (1, 0), the fourth change, is
    // sent.
    Touch({1, 0});
    EXPECT_TRUE(CheatActivator::CheatEnabled());
    EXPECT_TRUE(CheatActivator::HasCheated());
    EXPECT_EQ(m_Singleton->SequenceIndex(), -1);
    // At -1 the matcher is finished: a full replay leaves the activation count at 1.
    Touch({0, 1, 2, 1, 0});
    EXPECT_EQ(m_Activations, 1);
}

TEST_F(CheatActivatorTest, AWrongCountRestartsTheMatchWithoutCountingAsAFirstChange)
{
    // (0, 1) breaks the match at (2, 1) and is not taken as the first change: (1, 2) then breaks again.
    Touch({0, 1, 2});
    Uninput::OnTouchCountChanged().Invoke(0, 1);
    EXPECT_EQ(m_Singleton->SequenceIndex(), 0);
    Uninput::OnTouchCountChanged().Invoke(1, 2);
    EXPECT_EQ(m_Singleton->SequenceIndex(), 0);
    Touch({0, 1, 2, 1, 0});
    EXPECT_TRUE(CheatActivator::CheatEnabled());
    EXPECT_EQ(m_Activations, 1);
}

TEST_F(CheatActivatorTest, AMatcherAddedByAStateFollowsTheSameEventUntilTheStateRemovesIt)
{
    const Ptr<QBObject> state = Engine::New<QBObject>();
    const Ptr<CheatActivator> child = state->AddQBComponent<CheatActivator>();
    EXPECT_EQ(Uninput::OnTouchCountChanged().Count(), 2u);
    // Both listeners would otherwise advance together, and the activation below could not be
    // credited to the child.
    m_Singleton->SetQBActive(false); // only the child matches now
    Touch({0, 1, 2, 1});
    EXPECT_EQ(child->SequenceIndex(), 3);
    EXPECT_EQ(m_Singleton->SequenceIndex(), 0);
    // A matcher inactive in its hierarchy ignores every change.
    state->SetQBActive(false);
    // The child itself was not switched off; its inactive parent is enough to hold it at 3. The
    // same change counts as the fourth once the parent is active again.
    Touch({1, 0});
    EXPECT_EQ(child->SequenceIndex(), 3);
    state->SetQBActive(true);
    Touch({1, 0});
    EXPECT_EQ(child->SequenceIndex(), -1);
    EXPECT_TRUE(CheatActivator::CheatEnabled()); // the singleton's flag
    EXPECT_EQ(m_Activations, 1);

    // Removal has to detach the listener as well, which the count shows by dropping from 2 to 1.
    state->RemoveQBComponents<CheatActivator>();
    EXPECT_EQ(Uninput::OnTouchCountChanged().Count(), 1u);
    EXPECT_TRUE(child->SceneObject().IsNull());
}

TEST_F(CheatActivatorTest, AnUnusableSequenceNeverMatches)
{
    // A shorter sequence installed mid-match: the position past its end restarts the match.
    Touch({0, 1, 2, 1});
    CheatActivator::ConfigureSequence({3, 4});
    // The index is 3, but {3, 4} holds one change. This (3, 4) is used up by the restart, so it
    // does not match although it equals the first change.
    Uninput::OnTouchCountChanged().Invoke(3, 4);
    EXPECT_EQ(m_Singleton->SequenceIndex(), 0);
    EXPECT_FALSE(CheatActivator::CheatEnabled());
    for (const std::vector<int>& unusable : {std::vector<int>{}, std::vector<int>{3}})
    {
        CheatActivator::ConfigureSequence(unusable);
        // Neither an empty nor a one-count sequence contains a change, so the index cannot leave
        // 0.
        Touch({3, 4, 3});
        EXPECT_EQ(m_Singleton->SequenceIndex(), 0);
    }
    // With a usable sequence the same matcher works again; here the single change (3, 4) completes
    // it.
    CheatActivator::ConfigureSequence({3, 4});
    Touch({3, 4});
    EXPECT_EQ(m_Activations, 1);
}

} // namespace CheatActivatorTests
