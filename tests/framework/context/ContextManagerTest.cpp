#include "framework/context/ContextManager.h"

#include "framework/core/FSMState.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace QBTools;

namespace ContextManagerTests
{

class ContextManagerTest : public QuorvaneTest::TestEnvironment
{
};

TEST_F(ContextManagerTest, TheContextMachineStartsWithWaitForSyncPushedOnCommon)
{
    const Engine::Ptr<ContextManager> manager = Engine::New<ContextManager>();
    const Engine::Ptr<FSM> fsm = manager->CreateContextFsm();
    EXPECT_EQ(fsm->Name(), "CtxFsm");
    EXPECT_EQ(fsm->Reference(), Engine::Value("CtxFsm"));
    EXPECT_EQ(fsm->StateChangeMode(), FSM::EMode::Immediate);
    EXPECT_EQ(fsm->DefaultChange().Stack(), FSM::EStack::Replace);
    EXPECT_EQ(fsm->States().Count(), 3);
    // Immediate mode: both changes went through inside their SetState calls.
    ASSERT_EQ(fsm->StateStackCount(), 2);
    EXPECT_EQ(fsm->GetStackState(0)->Reference(), Engine::Value(EContextState::WaitForSync));
    EXPECT_EQ(fsm->GetStackState(1)->Reference(), Engine::Value(EContextState::Common));
    fsm->Shutdown();
}

} // namespace ContextManagerTests
