// The context state machine: which state accepts which category, routing by direction, the ends of the
// synchronisation and playing phases.

#include "framework/context/CommonState.h"
#include "framework/context/GamingState.h"
#include "framework/context/WaitForSyncState.h"
#include "tests/framework/context/ContextFixture.h"

#include <gmock/gmock.h>

using namespace QBTools;
using Engine::ArrayList;
using Engine::Value;

namespace ContextTests
{

namespace
{

// Has no behaviour of its own: the gaming test needs just a state that can be active, shut down or
// released.
class Play : public FSMState
{
public:
    Play() : FSMState(Value("Play")) {}
};

// The tests send messages along the real receive path and judge the outcome by Executed, the log
// and the state stack. A local user must exist before Deliver or Stack is called, since both reach
// through the manager to what was made with that user.
class ContextStatesTest : public ContextFixture
{
protected:
    // The stack of the context state machine, top first.
    static std::vector<Value> Stack()
    {
        std::vector<Value> references;
        for (const auto& state : Manager()->ContextFsm()->GetStates())
            references.push_back(state->Reference());
        return references;
    }

    // A message list as the local user receives it from itself, going to everybody.
    static void Deliver(const Engine::Ptr<MessageBase>& msg, ENetDirection direction = ENetDirection::ServerToClient)
    {
        // The direction is written into the list by ToObjectList, so it has to be set first. What
        // runs in the end is a message rebuilt from the bytes, not this object.
        msg->SetNetDirection(direction);
        const Engine::Ptr<UserContext> local = Manager()->LocalUser();
        local->ReceiveData(UserContext::s_GameReference, Envelope({msg->ToObjectList()}), local);
    }
};

} // namespace

TEST_F(ContextStatesTest, AGameMessageIsRefusedUntilTheGamingState)
{
    SingleDeviceServer();
    // With this type on, a refused message also logs the state stack, which is checked below.
    QBLog::EnableLogType("FSMDump", true);
    Deliver(Engine::New<MoveMessage>());
    // The list reads: category 2 and id 0, sender -1 because none was set, direction 1 for
    // ServerToClient, the body, and a 0 for "no sequence id".
    EXPECT_TRUE(m_Log.Contains("Unhandled message: [[2, 0], [-1, 1], [3, 1.5, \"a\", 1, (1.0, 2.0, 3.0)], [0]] - "
                               "message: ContextTests.MoveMessage"));
    EXPECT_TRUE(m_Log.Contains("FSMDump - WaitForSync at 0 - in Stack\nCommon at 1 - in Stack"));
    EXPECT_TRUE(Executed().empty());

    m_Log.Clear();
    // Push keeps WaitForSync beneath Gaming; the top state now takes the category refused before.
    Manager()->SetState(EContextState::Gaming, FSM::EStack::Push);
    Deliver(Engine::New<MoveMessage>());
    EXPECT_EQ(Executed(), std::vector<std::string>{"Move 3 from -1"});
    EXPECT_FALSE(m_Log.Contains("Unhandled message"));
}

TEST_F(ContextStatesTest, AnInvalidClientRequestIsAcceptedButNeitherRunNorSent)
{
    SingleDeviceServer();
    RequestMessage::Valid() = false;
    Deliver(Engine::New<RequestMessage>(), ENetDirection::ClientToServer);
    EXPECT_TRUE(Executed().empty());
    // The three checks together tell acceptance from refusal: nothing ran, nothing was queued to
    // be sent on, and yet no state reported the message as unhandled.
    EXPECT_EQ(Manager()->QueuedMessageCount(), 0u);
    EXPECT_FALSE(m_Log.Contains("Unhandled message"));

    // A client device does not validate: the request is accepted and dropped there too.
    RequestMessage::Valid() = true;
    Manager()->ClearContextes();
    // The local user is not the server this time, which makes this a client device.
    Manager()->CreateUserContext(false, true, EPlayerType::Human, true);
    Deliver(Engine::New<RequestMessage>(), ENetDirection::ClientToServer);
    EXPECT_EQ(Manager()->QueuedMessageCount(), 0u);
    EXPECT_FALSE(m_Log.Contains("Unhandled message"));
}

TEST_F(ContextStatesTest, TheEndFlagEndsTheSynchronisationWait)
{
    SingleDeviceServer();
    const auto wait = Manager()->GetState(EContextState::WaitForSync).As<WaitForSyncState>();
    EXPECT_EQ(wait->FrameBeforeDisplay(), WaitForSyncState::c_FrameBeforeDisplay);
    Manager()->FrameUpdate();
    EXPECT_EQ(wait->FrameBeforeDisplay(), 5);

    Deliver(Engine::New<EndSyncTestMessage>());
    EXPECT_EQ(Executed(), std::vector<std::string>{"EndSync"});
    EXPECT_TRUE(wait->IsOver());
    // The end comes in two steps: the message makes IsOver true, and the following frame pass
    // takes the state off the stack, which uncovers Common.
    Manager()->FrameUpdate();
    EXPECT_EQ(Stack(), std::vector<Value>{EContextState::Common});
    EXPECT_EQ(Manager()->GetTopStateReference(), Value(EContextState::Common));
}

TEST_F(ContextStatesTest, SetStateOnTheTopStateQueuesNothing)
{
    SingleDeviceServer();
    // WaitForSync is already on top, so the stack stays as it was.
    Manager()->SetState(EContextState::WaitForSync);
    EXPECT_EQ(Stack(), (std::vector<Value>{EContextState::WaitForSync, EContextState::Common}));
    Manager()->SetState(EContextState::Gaming);
    EXPECT_EQ(Stack(), (std::vector<Value>{EContextState::Gaming, EContextState::Common})) << "Replace";
    // Even Push does not stack a second Gaming over the first, or the size would be 3.
    Manager()->SetState(EContextState::Gaming, FSM::EStack::Push);
    EXPECT_EQ(Stack().size(), 2u);
    EXPECT_EQ(Manager()->ContextFsm()->NextStatesCount(), 0);

    Manager()->ClearContextes();
    // With the users cleared there is no state to reach: SetState has no effect, and the two
    // queries answer with an empty reference and a null state.
    Manager()->SetState(EContextState::Gaming);
    EXPECT_TRUE(Manager()->GetTopStateReference().IsNone());
    EXPECT_FALSE(Manager()->GetState(EContextState::Gaming));
}

TEST_F(ContextStatesTest, GamingEndsWhenItsWatchedGameStateStopsBeingActive)
{
    SingleDeviceServer();
    Manager()->SetState(EContextState::Gaming, FSM::EStack::Push);
    const auto gaming = Manager()->GetState(EContextState::Gaming).As<GamingState>();
    const auto game = Engine::New<FSM>("Game");
    // Immediate mode makes Play active inside the SetState call below, without a frame pass of
    // this machine.
    game->SetStateChangeMode(FSM::EMode::Immediate);
    const auto play = Engine::New<Play>();
    game->RegisterState(play);
    game->SetState(Value("Play"));

    // A watch starts only if the reference is GameState and the value is a state; this call fails
    // the first condition and the next one the second.
    gaming->ReceiveData(Value("Other"), {Value(play)});
    EXPECT_FALSE(gaming->WatchesGameState()) << "a foreign reference";
    gaming->ReceiveData(Value(EContextData::GameState), {Value(5)});
    EXPECT_FALSE(gaming->WatchesGameState()) << "not a state";
    gaming->ReceiveData(Value(EContextData::GameState), {Value(play)});
    EXPECT_EQ(gaming->GameState(), play);
    Manager()->FrameUpdate();
    EXPECT_FALSE(gaming->IsOver());

    // A watched state shut down counts as not active.
    play->Shutdown();
    Manager()->FrameUpdate();
    EXPECT_TRUE(gaming->IsOver());
    // The pass before marked the phase as over; this one removes Gaming and uncovers WaitForSync,
    // which Push had left in place.
    Manager()->FrameUpdate();
    EXPECT_EQ(Stack(), (std::vector<Value>{EContextState::WaitForSync, EContextState::Common}));
    EXPECT_FALSE(gaming->WatchesGameState()) << "forgotten on exit";

    // A state that left its stack, or is gone altogether, ends the phase too.
    Manager()->SetState(EContextState::Gaming, FSM::EStack::Push);
    auto transient = Engine::New<Play>();
    gaming->ReceiveData(Value(EContextData::GameState), {Value(transient)});
    // This state was never on a stack, and the test gives up its own pointer before the frame
    // pass, so the check must cope with a watched state that no longer exists.
    transient = nullptr;
    Manager()->FrameUpdate();
    EXPECT_TRUE(gaming->IsOver());
    game->Shutdown();
}

TEST_F(ContextStatesTest, ReadyUsersAreDeclaredAtOnceWhileSyncingAndPlaying)
{
    SingleDeviceServer();
    // The second user is not local, so nothing here makes it ready until the test does so itself.
    Manager()->CreateUserContext(false, false, EPlayerType::Human, true);
    const auto board = Engine::New<FSM>("Board");
    Manager()->LinkFsmToUserContext(board, Manager()->LocalUser());
    Manager()->SetState(EContextState::Gaming, FSM::EStack::Push);
    Manager()->WaitForOtherUsers(Engine::New<MoveMessage>());
    EXPECT_TRUE(m_Log.Contains("NetSync - Waiting for 1 users"));
    EXPECT_TRUE(Manager()->LocalUser()->Ready());
    EXPECT_FALSE(Manager()->Contextes()[1]->Ready());

    // Once the other user is ready, the frame pass sends the message and delivers it.
    Manager()->Contextes()[1]->SetReady(true);
    Manager()->FrameUpdate();
    EXPECT_FALSE(Manager()->WaitingForUsers());
    // The sender is 0, the local user, because the message was really sent; messages from Deliver
    // never get a sender and show -1.
    EXPECT_EQ(Executed(), std::vector<std::string>{"Move 3 from 0"});
    board->Shutdown();
}

TEST_F(ContextStatesTest, ADirectionOutsideTheFourIsRefusedByEveryState)
{
    SingleDeviceServer();
    // The value 9 survives the trip through the bytes, so it is met on receipt, and the message
    // then also counts as unhandled.
    Deliver(Engine::New<RequestMessage>(), static_cast<ENetDirection>(9));
    EXPECT_TRUE(m_Log.Contains("Unhandled NetDirection: 9"));
    EXPECT_TRUE(m_Log.Contains("Unhandled message: "));
    EXPECT_TRUE(Executed().empty());
}

TEST_F(ContextStatesTest, ANewLocalUserGetsANewMachineAndTheOldOneIsShutDown)
{
    const Engine::Ptr<ContextManager> manager = Manager();
    const Engine::Ptr<UserContext> client = manager->CreateUserContext(false, true, EPlayerType::Human, true);
    const Engine::Ptr<FSM> first = manager->ContextFsm();
    ASSERT_TRUE(first);
    // A local user that is the server takes over as LocalUser, and the machine is built again so
    // that its states belong to it.
    const Engine::Ptr<UserContext> server = manager->CreateUserContext(true, true, EPlayerType::Human, true);
    EXPECT_EQ(manager->LocalUser(), server);
    const Engine::Ptr<FSM> second = manager->ContextFsm();
    EXPECT_NE(second, first);
    EXPECT_EQ(first->States().Count(), 0) << "shut down";
    EXPECT_EQ(first->StateStackCount(), 0);
    EXPECT_EQ(manager->GetState(EContextState::Gaming)->GetUserContext(), server);
    EXPECT_NE(client, server);

    // Another local user that is not the server leaves the machine alone.
    manager->CreateUserContext(false, true, EPlayerType::Human, true);
    EXPECT_EQ(manager->ContextFsm(), second);
}

} // namespace ContextTests
