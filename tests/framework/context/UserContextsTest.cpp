// Users of the context manager: creation, ids, colours, controllers, readiness, game state machines, leaving.

#include "framework/context/ContextBaseState.h"
#include "framework/context/ContextViewer.h"
#include "framework/core/FSMState.h"
#include "tests/framework/context/ContextFixture.h"

#include <gmock/gmock.h>

using namespace QBTools;
using Engine::Value;

namespace ContextTests
{

namespace
{

using UsersTest = ContextFixture;

// A user that counts its pings, made through the manager's factory.
class PingCountingUser : public UserContext
{
public:
    // Counts the calls, so a test can tell that a change of ping reached this user and how often.
    void OnPingUpdated() override { ++m_Pings; }
    int m_Pings = 0;
};

} // namespace

TEST_F(UsersTest, DefaultUsersOnOneDevice)
{
    const Engine::Ptr<ContextManager> manager = Manager();
    // Has to be stored before the users are made, because the second user looks up its controller
    // on creation; the number in the key is the player's.
    manager->GetControllerManager()->GetSaveFile()->SetValue("1-Controller", 2);
    std::vector<std::pair<int, bool>> created;
    // Added ahead of the first user, or that user's creation would go unrecorded.
    manager->OnUserContextCreated().Add([&](const Engine::Ptr<UserContext>& user, bool local)
                                        { created.emplace_back(user->Id(), local); });

    // Naming two types makes two users on this device: the first is local user and server at once,
    // the second a further local player who is no server.
    manager->AddDefaultUserContext(EPlayerType::Human, EPlayerType::Human);
    ASSERT_EQ(manager->Contextes().size(), 2u);
    const Engine::Ptr<UserContext> first = manager->Contextes()[0];
    const Engine::Ptr<UserContext> second = manager->Contextes()[1];
    EXPECT_EQ(manager->LocalUser(), first);
    EXPECT_EQ(manager->ServerUser(), first);
    EXPECT_TRUE(manager->Server());
    EXPECT_TRUE(manager->SingleDevice());
    EXPECT_FALSE(manager->Solo());
    EXPECT_TRUE(first->IsLocalServer());
    EXPECT_TRUE(second->IsLocalPlayer()) << "local multiplayer";
    EXPECT_FALSE(second->IsServer());
    EXPECT_EQ(first->PlayerDatas().Name(), "Local 0");
    EXPECT_EQ(second->PlayerDatas().Name(), "Local 1");
    EXPECT_EQ(second->PlayerDatas().GUID(), "1");
    EXPECT_EQ(second->Id(), 1);
    EXPECT_EQ(second->Player(), 1);
    EXPECT_EQ(second->Controller(), EController::ArcadeStick) << "the controller saved for player 1";
    EXPECT_TRUE(second->HasEntered());
    EXPECT_EQ(manager->LocalHumanPlayerCount(), 2);
    EXPECT_EQ(created, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}}));
    EXPECT_TRUE(m_Log.Contains("NetSync - CreatePlayerCB - isLocalPlayer: True - isServer: True - users: 1"));
    EXPECT_TRUE(m_Log.Contains("NetSync - CreatePlayerCB - isLocalPlayer: True - isServer: False - users: 2"));
    // The context state machine serves the local user.
    ASSERT_TRUE(manager->ContextFsm());
    // The state hands back the local user, which shows that the context machine was bound to that
    // user and not to the one made last.
    EXPECT_EQ(manager->GetState(EContextState::Common)->GetUserContext(), first);

    // Without local multiplayer the second user lives elsewhere; default users may be added again.
    manager->ClearContextes();
    // The false turns local multiplayer off. The second user keeps the type Human but no longer
    // counts as a local player.
    manager->AddDefaultUserContext({EPlayerType::Human, EPlayerType::Human}, false);
    ASSERT_EQ(manager->Contextes().size(), 2u);
    EXPECT_FALSE(manager->Contextes()[1]->IsLocalPlayer());
    EXPECT_EQ(manager->Contextes()[1]->PlayerType(), EPlayerType::Human);
    // Default users are already present here, and adding another appends it with the next id, 2,
    // instead of starting afresh.
    manager->AddDefaultUserContext(EPlayerType::LocalAI);
    EXPECT_EQ(manager->Contextes().size(), 3u);
    EXPECT_EQ(manager->Contextes()[2]->ToString(), "Id(2), Server(False), Local(True)");

    // Users made otherwise keep default users out.
    manager->ClearContextes();
    // One user made directly is enough for AddDefaultUserContext to do nothing, so the count stays
    // at 1.
    manager->CreateUserContext(true, EPlayerType::Human);
    manager->AddDefaultUserContext();
    EXPECT_EQ(manager->Contextes().size(), 1u);
}

TEST_F(UsersTest, AUserWithoutASingleDeviceOrServerStaysAClient)
{
    const Engine::Ptr<ContextManager> manager = Manager();
    const Engine::Ptr<UserContext> ai = manager->CreateUserContext(false, false, EPlayerType::NetworkableAI, false);
    // AI users are numbered from 200, apart from the humans, who start at 0.
    EXPECT_EQ(ai->Id(), 200);
    EXPECT_EQ(ai->PlayerType(), EPlayerType::Network) << "no server here";
    EXPECT_FALSE(manager->SingleDevice());
    // With no local user there is nobody for a context machine to serve, so none is made.
    EXPECT_FALSE(manager->LocalUser());
    EXPECT_FALSE(manager->ContextFsm());
    // Solo holds although one user exists, so it must not be read as "there is a local player".
    EXPECT_TRUE(manager->Solo());
}

TEST_F(UsersTest, WithoutAPaletteAUserIsBlack)
{
    const Engine::Ptr<UserContext> user = SingleDeviceServer();
    EXPECT_TRUE(m_Log.Contains("ContextManager.AttributeColor - Unable to attribute a color, userId: 0 | "
                               "m_ColorsAvailability.Length: 0"));
    // Opaque black stands in when no colour can be given, and the index -1 records that the user
    // holds no entry. For that reason ReturnColor has nothing to give back and answers false.
    EXPECT_EQ(user->Color(), Engine::Color(0, 0, 0, 1));
    EXPECT_EQ(user->ColorIdx(), -1);
    EXPECT_FALSE(user->ReturnColor());
}

TEST_F(UsersTest, UsersTakePaletteColoursAndGiveThemBack)
{
    const Engine::Ptr<ContextManager> manager = Manager();
    const Engine::Array<Engine::Color> palette{Engine::Color(2, 0, 0), Engine::Color(0, 0.25f, 0),
                                               Engine::Color(0, 0, 1)};
    // The two numbers bound the brightness. In this palette the largest component decides: 2 comes
    // down to 1, 0.25 is raised to 0.5, and the blue, already at 1, stays as it is.
    manager->SetAvailableColors(palette, 0.5f, 1.0f);
    // The array is a handle, so the manager's adjustment is visible in the caller's palette. A
    // caller that needs the old colours has to copy them first.
    EXPECT_EQ(palette[0], Engine::Color(1, 0, 0)) << "adjusted in place";
    EXPECT_EQ(palette[1], Engine::Color(0, 0.5f, 0));

    manager->AddDefaultUserContext(EPlayerType::Human, EPlayerType::Human);
    const Engine::Ptr<UserContext> ai = manager->AddFakeUserContext(EPlayerType::NetworkableAI);
    EXPECT_EQ(manager->Contextes()[1]->Color(), Engine::Color(0, 0.5f, 0));
    EXPECT_EQ(ai->Id(), 200);
    // Users 0 and 1 hold entries 0 and 1, which leaves 2 as the first free one. The AI's id, 200,
    // could not serve as an index into a table of three.
    EXPECT_EQ(ai->ColorIdx(), 2) << "an AI takes the first free colour";
    EXPECT_EQ(*manager->ColorsAvailability(), (std::vector<bool>{false, false, false}));

    // A fourth user finds its colour taken; a fake user gives its colour back when it goes.
    m_Log.Clear();
    const Engine::Ptr<UserContext> late = manager->AddFakeUserContext(EPlayerType::Human);
    // The AI's 200 doesn't count for the human ids, so the next human gets 2.
    EXPECT_EQ(late->Id(), 2);
    EXPECT_EQ(late->ColorIdx(), -1);
    EXPECT_TRUE(m_Log.Contains("userId: 2 | m_ColorsAvailability.Length: 3"));
    manager->ClearFakeUsers();
    // Both fake users are gone, but just the AI held a colour, at entry 2. The late one had -1 and
    // gives nothing back.
    EXPECT_EQ(*manager->ColorsAvailability(), (std::vector<bool>{false, false, true}));

    // Moving a user's colour index moves its entry in the table.
    manager->Contextes()[1]->SetColorIdx(2);
    EXPECT_EQ(*manager->ColorsAvailability(), (std::vector<bool>{false, true, false}));
    // Entry 2 is already taken, so setting it to false again changes nothing and is reported.
    manager->SetColorAvailability(2, false);
    EXPECT_TRUE(m_Log.Contains("SetColorAvailability failed, the colorIdx '2' was already set on 'False'"));
    // Index 7 lies outside the table of three; the call must neither write there nor make the
    // table grow, as the three entries read after the clearing confirm.
    manager->SetColorAvailability(7, true);

    // Clearing frees every colour and keeps the palette; none clears the table.
    manager->ClearContextes();
    EXPECT_EQ(*manager->ColorsAvailability(), (std::vector<bool>{true, true, true}));
    manager->SetAvailableColors(nullptr);
    // Without a palette the table itself is null, not empty, so readers have to check before they
    // dereference it.
    EXPECT_FALSE(manager->ColorsAvailability());
}

TEST_F(UsersTest, IdsAreReusedAndAiIdsStartAgainAfterClearingFakes)
{
    const Engine::Ptr<ContextManager> manager = Manager();
    manager->AddDefaultUserContext(EPlayerType::Human, EPlayerType::Human);
    // Leaves user 1 in place and id 0 free. The next human fills that gap, and the one after it
    // gets 2 because 1 is still in use.
    manager->UnregisterUserContext(manager->Contextes()[0]);
    EXPECT_EQ(manager->CreateUserContext(false, EPlayerType::Human)->Id(), 0);
    EXPECT_EQ(manager->CreateUserContext(false, EPlayerType::Human)->Id(), 2);

    EXPECT_EQ(manager->AddFakeUserContext(EPlayerType::NetworkableAI)->Id(), 200);
    EXPECT_EQ(manager->AddFakeUserContext(EPlayerType::NetworkableAI)->Id(), 201);
    manager->ClearFakeUsers();
    // Not a fake user, yet it draws from the same AI numbers: 200 and 201 were in use until
    // ClearFakeUsers, and the count begins at 200 again.
    const Engine::Ptr<UserContext> ai = manager->CreateUserContext(false, false, EPlayerType::NetworkableAI, true);
    EXPECT_EQ(ai->Id(), 200);
    EXPECT_EQ(ai->PlayerType(), EPlayerType::NetworkableAI) << "this device is the server";
}

TEST_F(UsersTest, ALocalAiIsNoLocalHuman)
{
    const Engine::Ptr<ContextManager> manager = Manager();
    SingleDeviceServer();
    const Engine::Ptr<UserContext> ai = manager->CreateUserContext(false, EPlayerType::LocalAI);
    // -1 says that the user is no local player. The number 1 therefore remains for the next human,
    // although the AI was created before it.
    EXPECT_EQ(ai->Player(), -1);
    EXPECT_EQ(manager->LocalHumanPlayerCount(), 1);
    EXPECT_EQ(manager->CreateUserContext(false, EPlayerType::Human)->Player(), 1);
}

TEST_F(UsersTest, UserFieldsKeepTheirRules)
{
    const Engine::Ptr<UserContext> user = SingleDeviceServer();
    user->SetDeviceSyncIdx(23);
    // The index given is not kept as it is: 23 reads back as 3.
    EXPECT_EQ(user->DeviceSyncIdx(), 3);
    user->PlayerDatas().SetName("Marguerite Belsunce");
    // The 8 counts the letters kept, four from the front and four from the back; the two dots come
    // on top, so the result is 10 characters long.
    EXPECT_EQ(user->ShortUserName(8), "Marg..unce");
    EXPECT_EQ(user->ToString(), "Id(0), Server(True), Local(True)");
}

TEST_F(UsersTest, ATakenIdPassesToTheNewUserAndStaysWithIt)
{
    const Engine::Ptr<ContextManager> manager = Manager();
    // Calls the creation callback with the id already set to 0 in the player data, so the manager
    // doesn't pick a free one. Calling it twice produces the clash.
    const auto make = [&]
    {
        PlayerData data;
        data.SetId(0);
        return manager->CreatePlayerCallback(false, false, data).As<UserContext>();
    };
    const Engine::Ptr<UserContext> first = make();
    const Engine::Ptr<UserContext> second = make();
    EXPECT_TRUE(m_Log.Contains("A user was already registered as id '0', replacing with the new guy"));
    // Users are held in two places, a lookup by id and a list. The newcomer takes over the lookup
    // while the list keeps both.
    EXPECT_EQ(manager->GetContext(0), second);
    EXPECT_EQ(manager->Contextes().size(), 2u) << "the old user stays in the list";

    // Removing the replaced user has to check whose entry the id leads to. Erasing id 0 blindly
    // would make the second user unreachable although it is still registered.
    manager->UnregisterUserContext(first);
    EXPECT_EQ(manager->GetContext(0), second) << "the new user is still reachable by its id";
    manager->UnregisterUserContext(second);
    EXPECT_FALSE(manager->GetContext(0));
    // A second removal of the same user is reported and otherwise has no effect.
    manager->UnregisterUserContext(second);
    EXPECT_TRUE(m_Log.Contains("UnregisterUserContext does not know the given UserContext"));
}

TEST_F(UsersTest, TheFactoryMakesTheUsersAndTheyFollowTheirPings)
{
    // Set before the first user is made, since the manager asks this function for the object. The
    // cast on the next line gives null if it made a plain UserContext instead.
    ContextManager::UserContextCreator() = [] { return Engine::Ptr<UserContext>(Engine::New<PingCountingUser>()); };
    const auto user = SingleDeviceServer().As<PingCountingUser>();
    ASSERT_TRUE(user);
    user->PlayerDatas().SetPing(40);
    EXPECT_EQ(user->m_Pings, 1);

    // A replaced player data no longer reaches the user, nor does one of a user shut down.
    const PlayerData old = user->PlayerDatas();
    user->SetPlayerDatas(PlayerData());
    old.SetPing(10);
    user->PlayerDatas().SetPing(10);
    // One call came from the ping of 40 and one from the new data's 10; the old data's 10 added
    // none.
    EXPECT_EQ(user->m_Pings, 2);
    const PlayerData current = user->PlayerDatas();
    // Shuts the user down while this test still holds it, so its counter can be read after the
    // clearing. The data is fetched beforehand because it must outlive the connection too.
    Manager()->ClearContextes();
    current.ResetPing();
    EXPECT_EQ(user->m_Pings, 2);
}

TEST_F(UsersTest, OnlyTheServerWaitsForReadyUsers)
{
    const Engine::Ptr<ContextManager> manager = Manager();
    // A client device: the server user lives elsewhere.
    manager->CreateUserContext(false, true, EPlayerType::Human, true);
    manager->CreateUserContext(true, false, EPlayerType::Human, true);
    // On a client the call is dropped: no wait begins and the message isn't kept. The readiness
    // questions below answer false for that reason, not because somebody is late.
    manager->WaitForOtherUsers(Engine::New<MoveMessage>());
    EXPECT_FALSE(manager->WaitingForUsers());
    EXPECT_FALSE(manager->AUserIsReady(0));
    EXPECT_FALSE(manager->AllUsersAreReady());
    EXPECT_FALSE(manager->IsWaitingForOthers());
}

TEST_F(UsersTest, TheWaitingMessageGoesOnceEveryRealUserIsReady)
{
    const Engine::Ptr<ContextManager> manager = Manager();
    SingleDeviceServer();
    manager->CreateUserContext(false, false, EPlayerType::Human, true);
    manager->AddFakeUserContext(EPlayerType::LocalAI);

    auto first = Engine::New<MoveMessage>();
    manager->WaitForOtherUsers(first);
    EXPECT_TRUE(manager->IsWaitingForOthers());
    // The second wait is refused while the first is open, and the message that goes out later is
    // still the first one.
    manager->WaitForOtherUsers(Engine::New<EveryKindMessage>());
    EXPECT_TRUE(m_Log.Contains("WaitForOtherUsers's been asked but previous waiting was not over, there an issue "
                               "with logic in here - ContextTests.EveryKindMessage"));

    manager->SetUserReadyArguments(Value("Go"), {1});
    // User 0 is ready but user 1 is not, so the wait goes on and the answer is false.
    EXPECT_FALSE(manager->AUserIsReady(0));
    EXPECT_TRUE(m_Log.Contains("NetSync - AUserIsReady - Local 0 Id:0"));
    // An unknown id is reported and must not count towards the wait, so nothing is queued yet.
    EXPECT_FALSE(manager->AUserIsReady(9));
    EXPECT_TRUE(m_Log.Contains("UserContext(9) is invalid"));
    EXPECT_EQ(manager->QueuedMessageCount(), 0u);

    // The fake user counts as ready once the last real one is.
    EXPECT_TRUE(manager->AUserIsReady(1));
    EXPECT_FALSE(manager->WaitingForUsers());
    // Messages are retained by default, so the one sent stays in the queue and hasn't run yet.
    EXPECT_EQ(manager->QueuedMessageCount(), 1u) << "the first message, sent by the local user";
    EXPECT_EQ(first->SenderId(), 0);
    EXPECT_EQ(first->NetDirection(), ENetDirection::ServerToClient);
    for (const auto& user : manager->Contextes())
        EXPECT_FALSE(user->Ready()) << "readiness is reset";

    manager->StopWaitingForOtherUsers();
    EXPECT_TRUE(m_Log.Contains("StopWaitingForOtherUsers's been asked but we were not waiting for others"));
    manager->WaitForOtherUsers(Engine::New<MoveMessage>());
    // Ends the wait without sending. The queue keeps its single message from before, so the
    // MoveMessage given to the second wait never went out.
    manager->StopWaitingForOtherUsers();
    EXPECT_FALSE(manager->IsWaitingForOthers());
    // With no wait open the answer is true, although no user has reported since the second wait
    // began.
    EXPECT_TRUE(manager->AllUsersAreReady());
    EXPECT_EQ(manager->QueuedMessageCount(), 1u) << "the stopped wait forgot its message";
}

// The waiting message runs inside the readiness pass (nothing retained, one device) and ends the game there.
TEST_F(UsersTest, AMessageRunByAReadinessPassMayClearTheUsers)
{
    const Engine::Ptr<ContextManager> manager = Manager();
    // With retaining off a message runs inside the call that sends it. That is what brings its
    // side effects into the middle of the manager's loops.
    manager->SetRetainMessages(false);
    const Engine::Ptr<UserContext> local = SingleDeviceServer();
    const Engine::Ptr<UserContext> other = manager->CreateUserContext(false, false, EPlayerType::Human, true);
    manager->AddFakeUserContext(EPlayerType::LocalAI);
    const auto board = Engine::New<FSM>("Board");
    const auto otherBoard = Engine::New<FSM>("OtherBoard");
    manager->LinkFsmToUserContext(board, local);
    manager->LinkFsmToUserContext(otherBoard, other);
    manager->SetState(EContextState::Gaming, FSM::EStack::Push);

    // The hook empties the user list while the readiness pass is walking over the users. The pass
    // therefore has to work on a list of its own and hold on to the users in it.
    MoveHook() = [&manager] { manager->ClearContextes(); };
    // No AUserIsReady and no frame is needed in this setup: the message has run by the time this
    // call returns, as the next check shows.
    manager->WaitForOtherUsers(Engine::New<MoveMessage>());
    EXPECT_EQ(Executed(), std::vector<std::string>{"Move 3 from 0"});
    EXPECT_TRUE(manager->Contextes().empty());
    EXPECT_FALSE(manager->ContextFsm());
    EXPECT_TRUE(m_Log.Contains("NetSync - Waiting for 1 users")) << "the fake user, left in the pass's own list";

    // Fake users cleared by a message that arrives in the middle of a frame pass.
    const Engine::Ptr<UserContext> server = SingleDeviceServer();
    // Two fake users, so that their removal shortens the list by more than one entry while the
    // pass is under way.
    manager->AddFakeUserContext(EPlayerType::LocalAI);
    manager->AddFakeUserContext(EPlayerType::LocalAI);
    manager->SetState(EContextState::Gaming, FSM::EStack::Push);
    // Replaces the first hook; left in place, it would remove the server as well.
    MoveHook() = [&manager] { manager->ClearFakeUsers(); };
    server->SendMessage(Engine::New<MoveMessage>(), false);
    EXPECT_EQ(manager->Contextes(), std::vector<Engine::Ptr<UserContext>>{server});
    EXPECT_EQ(Executed().size(), 2u);
    board->Shutdown();
    otherBoard->Shutdown();
}

TEST_F(UsersTest, GameMachinesLinkToUsers)
{
    const Engine::Ptr<ContextManager> manager = Manager();
    SingleDeviceServer();
    const Engine::Ptr<UserContext> remote = manager->CreateUserContext(false, false, EPlayerType::Human, true);
    const auto board = Engine::New<FSM>("Board");
    manager->LinkFsmToUserContext(board, remote);
    // The link works in both directions: the user knows its machine, and the manager finds the
    // user by the machine.
    EXPECT_EQ(manager->GetContext(board), remote);
    // A machine linked to one user is not marked as shared; the mark comes from
    // LinkFsmToUserContextes, as the end of this test shows.
    EXPECT_FALSE(remote->GameFsmShared());
    // A machine belongs to one link at a time. Linking it again is reported, even for the same
    // user.
    manager->LinkFsmToUserContext(board, remote);
    EXPECT_TRUE(m_Log.Contains("LinkFsmToData - A gameboard is already registered on this fsm: Board"));

    const auto other = Engine::New<FSM>("Other");
    // A machine that exists but was not linked and a null pointer both give null, each with a line
    // of its own, so the log tells the two mistakes apart.
    EXPECT_FALSE(manager->GetContext(other));
    EXPECT_TRUE(m_Log.Contains("No context is registered with fsm: Other"));
    EXPECT_FALSE(manager->GetContext(Engine::Ptr<FSM>()));
    EXPECT_TRUE(m_Log.Contains("ContextManager.GetContext.fsm is invalid"));
    manager->UnlinkFsm(other);
    EXPECT_TRUE(m_Log.Contains("UnlinkFsm - No context is registered with fsm: Other"));
    manager->LinkFsmToUserContextes(Engine::Ptr<FSM>());
    EXPECT_TRUE(m_Log.Contains("ContextManager.LinkFsmToUserContextes.fsm is invalid"));
    manager->LinkFsmToUserContextes(other);
    EXPECT_EQ(manager->LocalUser()->GameFsm(), other);
    EXPECT_TRUE(manager->LocalUser()->GameFsmShared());
}

TEST_F(UsersTest, ARemoteUserLeavesAloneTheLocalUserEndsTheGame)
{
    // The smallest state possible, there so that a machine has something running that IsOver can
    // see ended.
    struct Play : FSMState
    {
        Play() : FSMState(Value("Play")) {}
    };
    const Engine::Ptr<ContextManager> manager = Manager();
    manager->SetAvailableColors({Engine::Color(1, 0, 0), Engine::Color(0, 1, 0)});
    const Engine::Ptr<UserContext> local = SingleDeviceServer();
    const Engine::Ptr<UserContext> remote = manager->CreateUserContext(false, false, EPlayerType::Human, true);
    const auto board = Engine::New<FSM>("Board");
    // State changes take effect inside the call instead of waiting for a frame; no frames are run
    // here, so IsOver can be read straight after OnLeave.
    board->SetStateChangeMode(FSM::EMode::Immediate);
    board->RegisterState(Engine::New<Play>());
    board->SetState(Value("Play"));
    manager->LinkFsmToUserContext(board, remote);

    // A remote user takes along just what is its own: its machine, its entry by machine, its place
    // in the list and its colour. Entry 1 is free again while the local user keeps entry 0.
    remote->OnLeave();
    EXPECT_TRUE(board->IsOver()) << "its own machine is cleared";
    EXPECT_FALSE(manager->GetContext(board));
    EXPECT_EQ(manager->Contextes().size(), 1u);
    EXPECT_FALSE(remote->GetContextManager()) << "shut down";
    EXPECT_EQ(*manager->ColorsAvailability(), (std::vector<bool>{false, true}));

    const auto shared = Engine::New<FSM>("Shared");
    shared->RegisterState(Engine::New<Play>());
    shared->SetStateChangeMode(FSM::EMode::Immediate);
    shared->SetState(Value("Play"));
    manager->LinkFsmToUserContextes(shared);
    // Retaining is on by default, so switching it off here gives a setting whose survival can be
    // seen after everyone has left.
    manager->SetRetainMessages(false);
    // When the local user goes, the session ends for everyone on this device: the shared machine
    // is cleared, the users and the context machine go, and the server and single-device marks
    // fall back. Settings are not part of the session and stay.
    local->OnLeave();
    EXPECT_TRUE(shared->IsOver());
    EXPECT_TRUE(manager->Contextes().empty());
    EXPECT_FALSE(manager->LocalUser());
    EXPECT_FALSE(manager->ContextFsm());
    EXPECT_FALSE(manager->Server());
    EXPECT_FALSE(manager->SingleDevice());
    EXPECT_TRUE(manager->Solo());
    EXPECT_FALSE(manager->RetainMessages()) << "kept";
    EXPECT_EQ(manager->AvailableColors().Length(), 2u) << "kept";
    board->Shutdown();
    shared->Shutdown();
}

TEST_F(UsersTest, StoredMessagesWaitOnlyForUsersWithAPendingList)
{
    const Engine::Ptr<UserContext> user = SingleDeviceServer();
    auto stored = Engine::New<MoveMessage>();
    stored->SetNetDirection(ENetDirection::Stored);

    // Direction Stored asks for a later run, but without a pending list the message would be lost,
    // so it runs at once. The sender reads -1 because none was set.
    user->ReceiveMessage(stored);
    EXPECT_EQ(Executed(), std::vector<std::string>{"Move 3 from -1"});
    EXPECT_TRUE(m_Log.Contains("NetSync - UserContext.ReceiveMessage - no pending list to store "
                               "ContextTests.MoveMessage, run at once"));
    user->ReadPendingAsyncMessages();
    EXPECT_TRUE(m_Log.Contains("ReadPendingAsyncMessages is only used in async"));

    Executed().clear();
    // From here on a message marked Stored is kept instead of run. The same object is received
    // again to show the difference.
    user->CreatePendingAsyncMessages();
    user->ReceiveMessage(stored);
    auto now = Engine::New<MoveMessage>();
    // Another cell number, so the two messages can be told apart in the executed lines.
    now->m_Cell = 4;
    // NotStored goes past the pending list and runs immediately, even though a stored message is
    // already waiting.
    now->SetNetDirection(ENetDirection::NotStored);
    user->ReceiveMessage(now);
    EXPECT_EQ(Executed(), std::vector<std::string>{"Move 4 from -1"});
    EXPECT_EQ(user->PendingAsyncMessages().size(), 1u);
    // Runs what was kept and empties the list. "Move 4" stands before "Move 3" although it arrived
    // later, since the stored one had to wait for this call.
    user->ReadPendingAsyncMessages();
    EXPECT_EQ(Executed(), (std::vector<std::string>{"Move 4 from -1", "Move 3 from -1"}));
    EXPECT_TRUE(user->PendingAsyncMessages().empty());
}

TEST_F(UsersTest, TheViewerMirrorsTheManagerAndDrivesItsRetainSwitch)
{
    const Engine::Ptr<ContextManager> manager = Manager();
    manager->SetAvailableColors({Engine::Color(1, 0, 0)});
    SingleDeviceServer();
    const auto object = Engine::SceneObject::Create("Viewer");
    const auto viewer = object->AddComponent<ContextViewer>();
    // The viewer copies the manager's state in its frame update, so its fields mean nothing until
    // a frame has run.
    RunFrames(1);
    EXPECT_EQ(viewer->m_ContextManager, manager);
    EXPECT_TRUE(viewer->m_RetainMessages);
    EXPECT_EQ(viewer->m_UserContexts, manager->Contextes());
    EXPECT_EQ(viewer->m_ContextFsm, manager->ContextFsm());
    EXPECT_TRUE(viewer->m_Server);
    EXPECT_TRUE(viewer->m_SingleDevice);
    EXPECT_EQ(viewer->m_LocalHumanPlayerCount, 1);
    // The palette's single colour went to the server user, so the one entry is false, meaning
    // taken.
    EXPECT_EQ(viewer->m_ColorsAvailability, std::vector<bool>{false});

    // This field goes the other way from the rest: the viewer writes it to the manager on the next
    // frame.
    viewer->m_RetainMessages = false;
    RunFrames(1);
    EXPECT_FALSE(manager->RetainMessages()) << "the toggle drives the manager";
    // The viewer still holds false and writes it again on the next frame. While a viewer is
    // present, the setting has to be changed through the viewer.
    manager->SetRetainMessages(true);
    RunFrames(1);
    EXPECT_FALSE(manager->RetainMessages()) << "and sets a change made elsewhere back";

    // The manager's table becomes null here; the viewer has to turn that into an empty list rather
    // than read through it.
    manager->SetAvailableColors(nullptr);
    RunFrames(1);
    EXPECT_TRUE(viewer->m_ColorsAvailability.empty());
}

} // namespace ContextTests
