/*
 * Checks how two self-registering component bases settle which instance counts: a second manager
 * is removed, and a manager or switch asked for while absent is created. The tests run a frame
 * after a duplicate or a destruction, then read the outcome from handles, static accessors and the
 * captured log. Registration is static, so the fixture clears it after each test.
 */
#include "framework/core/DebugComponent.h"
#include "framework/core/QBBehaviourManager.h"

#include "engine/scene/Lifetime.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace QBTools;
using Engine::Ptr;
using Engine::SceneObject;

namespace BehaviourSingletonTests
{

class Director : public QBBehaviourManager<Director>
{
};

class Switches : public DebugComponent<Switches>
{
public:
    bool m_Flag = true;
};

class BehaviourSingletonTest : public QuorvaneTest::PlayerTest
{
protected:
    // This body runs before the base fixture's destructor, so the resets happen while the test
    // environment still exists.
    ~BehaviourSingletonTest() override
    {
        Director::ResetForTests();
        Switches::ResetForTests();
        Finder::ResetForTests();
    }
};

TEST_F(BehaviourSingletonTest, ADuplicateManagerIsDestroyedAndLeavesTheRegisteredRootAlone)
{
    const auto first = SceneObject::Create("Director");
    const Ptr<Director> registered = first->AddComponent<Director>();
    EXPECT_EQ(Director::Instance(), registered);
    EXPECT_EQ(first->Parent()->Name(), "CoreSystems");

    // Alone on its object: the whole object goes; beside another behaviour: the component alone.
    const auto lone = SceneObject::Create("Director");
    lone->AddComponent<Director>();
    const auto shared = SceneObject::Create("Shared");
    shared->AddComponent<Switches>();
    const Ptr<Director> extra = shared->AddComponent<Director>();
    RunFrames(1);
    EXPECT_FALSE(lone);
    EXPECT_TRUE(shared);
    EXPECT_FALSE(extra);
    EXPECT_EQ(Director::Instance(), registered);

    // The lone duplicate had the same object name, yet the first root's entry survives: its
    // removal here logs no error.
    Finder::RemoveRoot("Director");
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(BehaviourSingletonTest, AManagerIsMadeOnDemandAndForgottenWithItsObject)
{
    const Ptr<Director> made = Director::Instance();
    ASSERT_TRUE(made);
    // A manager made on demand gets an object named after its qualified type, so the root removal
    // below needs that longer name.
    EXPECT_EQ(made->Name(), "BehaviourSingletonTests.Director");
    EXPECT_TRUE(Director::IsInstanciated());
    Engine::Destroy(made->GetSceneObject());
    RunFrames(1);
    EXPECT_FALSE(Director::IsInstanciated());
    // The entry has already gone with the object, so this removal finds nothing and logs the
    // message.
    Finder::RemoveRoot("BehaviourSingletonTests.Director");
    EXPECT_EQ(m_Log.Count("Root is not referenced"), 1);
}

TEST_F(BehaviourSingletonTest, AMissingSwitchIsAddedToCoreSystemsWithOneWarning)
{
    const Ptr<Switches> switches = Switches::Inst();
    EXPECT_TRUE(switches->m_Flag);
    EXPECT_EQ(switches->GetSceneObject()->Name(), "CoreSystems");
    // The second call finds the component added by the first, so the warning count below stays at
    // 1.
    EXPECT_EQ(Switches::Inst(), switches);
    EXPECT_EQ(m_Log.Count("Missing DebugComponent 'BehaviourSingletonTests.Switches'"), 1);
}

} // namespace BehaviourSingletonTests
