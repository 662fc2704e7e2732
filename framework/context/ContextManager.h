#pragma once
// ContextManager: the manager of the users of one game (local, AI or remote), a manager singleton of the creator
// table. It creates, numbers and colours the users (UserContext), knows the local user and the server user, waits
// until every user is ready before sending a message, owns the context state machine that routes incoming messages
// (Common, WaitForSync, Gaming) and carries messages between users: queued by direction and reliability, flushed once
// a frame into envelopes (NetData) and, with every user on this device, delivered to the local user. There is no
// transport: envelopes for users on other devices are built and dropped.
//
// Only its creation takes part in a run of this game: the first application state to register requests it, and its
// Initialize creates the controller manager, which loads the "Controllers" save file or writes it. Its frame pass runs
// only when a root lists it among its managers.
//
// Sections of the implementation: ContextManager.cpp (creation, users, ids, colours, leaving, passes),
// ContextReadiness.cpp (readiness waits, game state machines, the context state machine), ContextDelivery.cpp
// (sending, flushing, receiving). Main thread only.

#include "engine/base/Array.h"
#include "engine/base/ArrayList.h"
#include "engine/base/Color.h"
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "framework/context/ContextConst.h"
#include "framework/context/EPlayerType.h"
#include "framework/context/NetEnums.h"
#include "framework/context/PlayerData.h"
#include "framework/core/FSM.h"
#include "framework/core/QBManager.h"
#include "framework/input/ControllerManager.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QBTools
{

class ContextBaseState;
class INetworkable;
class MessageBase;
class NetData;
class UserContext;

class ContextManager : public QBManager<ContextManager>
{
public:
    // Log type of users and readiness.
    static constexpr const char* c_SyncTag = "NetSync";
    // Reference and name of the context state machine.
    static constexpr const char* c_FsmTag = "CtxFsm";
    // Log type of message traffic.
    static constexpr const char* c_NetTag = "CtxMsg";
    // First id of the networkable AI users.
    static constexpr int c_AiIdStart = 200;

    // The optional factory of user objects (a plain UserContext without one).
    using UserContextCreatorDlg = Engine::Delegate<Engine::Ptr<UserContext>()>;
    // Raised for every new user with whether it is a local player.
    using UserContextCreatedDlg = Engine::Event<const Engine::Ptr<UserContext>&, bool>;
    // Declared for network layers; nothing uses it.
    using RecreateMessageDlg = Engine::Delegate<Engine::Ptr<MessageBase>(const Engine::ArrayList& data)>;
    using MessageQueue = std::vector<Engine::ArrayList>;

    ContextManager();

    // Whether the manager takes the controller manager at Initialize (and so the saved controller kind of each
    // local player). On at start.
    static bool& s_UseControllerManager();
    static UserContextCreatorDlg& UserContextCreator();

    // The creator registered in the singleton table (see SingletonConstructor::StandardCreateInstance).
    static Engine::Ptr<QBObject> CreateInstance();

    // The manager's scene object "ContextManager" under "CoreSystems", then, when s_UseControllerManager is on, the
    // controller manager from the singleton tables (created on first request, with its save file); in the authoring
    // editor on its macOS and Windows platforms, a ContextViewer on the scene object.
    void Initialize() override;
    // The scene object goes (QBManager), then the context state machine is shut down and dropped.
    void Shutdown() override;
    // The base pass, each user's pass in list order, the context state machine's pass, the end of a readiness wait
    // whose users are all ready, then FlushData.
    void FrameUpdate() override;
    void DebugGui() override;

    // ---- users ----
    // CreateUserContext(server, true, playerType, true).
    Engine::Ptr<UserContext> CreateUserContext(bool server, EPlayerType playerType);
    // A new user named "Local <n>" (n the number of users before it) with the next free id (FindAvailableId),
    // made by CreatePlayerCallback; its type goes through ConfirmPlayerType, it enters, and a local user that is not
    // Human gets the player index -1 (and does not count as a local human). detectProps switches to single-device
    // mode.
    Engine::Ptr<UserContext> CreateUserContext(bool server, bool local, EPlayerType playerType, bool detectProps);
    // The entry of a network layer when a player joins: makes the user (UserContextCreator or a plain UserContext),
    // colours it, registers it (list, local and server users, id map; the id of a user already registered is taken
    // over with an "Error" line), builds a new context state machine when it became the local user, gives a local
    // user its player index and saved controller, raises OnUserContextCreated and logs under "NetSync".
    Engine::Ptr<INetworkable> CreatePlayerCallback(bool isLocalPlayer, bool isServer, const PlayerData& playerDatas,
                                                   bool detectProps = true);
    // NetworkableAI stays NetworkableAI on the server and becomes Network elsewhere; other types are unchanged.
    EPlayerType ConfirmPlayerType(EPlayerType playerType) const;
    // ai: the next networkable AI id (200, 201...); otherwise the smallest id from 0 that no user has.
    int FindAvailableId(bool ai);
    // Appends the user and sets Solo, the local user (none yet, or a server), the server mode (a local server made
    // with detectProps) and the server user.
    void ConfigureContext(const Engine::Ptr<UserContext>& user, bool isLocalPlayer, bool isServer, bool detectProps);
    // Default users on this device, in order (Count entries skipped): each is the server while there is no server
    // user, and local when localMultiplayer or while there is no local user; a local Human server follows when no
    // server exists. Nothing when users exist and default users were never added.
    void AddDefaultUserContext(const std::vector<EPlayerType>& players, bool localMultiplayer);
    // (Human); (player); (player1 (Count read as Human), player2 unless Count), all with localMultiplayer true.
    void AddDefaultUserContext();
    void AddDefaultUserContext(EPlayerType player);
    void AddDefaultUserContext(EPlayerType player1, EPlayerType player2);
    // A user that is neither server nor local, fake (it counts as ready) and whose colour goes back to the palette.
    Engine::Ptr<UserContext> AddFakeUserContext(EPlayerType playerType);
    // Removes and shuts down every fake user; the AI ids start again at 200.
    void ClearFakeUsers();
    // Removes the user from the list and the id map and shuts it down; an unknown user is an "Error" line. The id
    // map keeps a user that took the id over.
    void UnregisterUserContext(const Engine::Ptr<UserContext>& user);
    // Shuts every user down and puts the manager back to its constructed state (the palette and RetainMessages
    // stay; every palette colour is free again); the context state machine is shut down and dropped.
    void ClearContextes();
    // The user with that id, or none.
    Engine::Ptr<UserContext> GetContext(int id) const;
    // The user linked to that game state machine, or none with an "Error" line.
    Engine::Ptr<UserContext> GetContext(const Engine::Ptr<FSM>& fsm) const;

    // ---- colours ----
    // Stores the palette (none clears the availability table too), makes every colour free and adjusts each in place
    // to a brightness within [minBright, maxBright] (EngineExtensions::AdjustLit).
    void SetAvailableColors(const Engine::Array<Engine::Color>& colors);
    void SetAvailableColors(const Engine::Array<Engine::Color>& colors, float minBright, float maxBright);
    // An id of 200 or more takes the first free colour, another id the colour of its own index when it is free;
    // otherwise a logged failure and opaque black with index -1.
    void AttributeColor(const Engine::Ptr<UserContext>& user, int userId);
    // Ignored without a table or outside it; an entry that already holds b is a "Debug" line (and written anyway).
    void SetColorAvailability(int idx, bool b);
    // Frees an index inside the table.
    void ReturnColor(int colorIdx);
    void RefreshColorAvailability(int previousColorIdx, int colorIdx);

    // ---- readiness (only the server waits) ----
    // Starts a wait that sends waitForMsg once every user is ready. While both Gaming and WaitForSync are active,
    // every user with a game state machine is ready at once. A second wait is refused with an "Error" line.
    void WaitForOtherUsers(const Engine::Ptr<MessageBase>& waitForMsg);
    // Marks the user ready; true when that made every user ready (OnReadyUsers ran).
    bool AUserIsReady(int userId);
    // Marks every user ready and runs OnReadyUsers; true on the server.
    bool AllUsersAreReady();
    // Every user is ready, in list order; a fake user is marked ready on the way.
    bool UsersAreReady();
    // Ends the wait (ResetReadiness), then the local user sends the waiting message.
    void OnReadyUsers();
    void ResetReadiness();
    void StopWaitingForOtherUsers();
    bool IsWaitingForOthers() const { return m_Server && m_WaitingForUsers; }
    // Hands the values to the waiting message's ReceiveData.
    void SetUserReadyArguments(const Engine::Value& reference, const std::vector<Engine::Value>& args);

    // ---- game state machines ----
    // Every user gets fsm as its shared game state machine.
    void LinkFsmToUserContextes(const Engine::Ptr<FSM>& fsm);
    // The user gets fsm as its own game state machine; a machine already linked is a "Warning" line.
    void LinkFsmToUserContext(const Engine::Ptr<FSM>& fsm, const Engine::Ptr<UserContext>& user);
    void UnlinkFsm(const Engine::Ptr<FSM>& fsm);

    // ---- context state machine ----
    // Shuts the previous machine down and builds a new one "CtxFsm" for the local user (mode Immediate; defaults
    // Queue Push, Stack Replace, Exit DoNothing) with the states Common, WaitForSync and Gaming, Common queued with
    // the defaults and WaitForSync pushed on it; the manager keeps it and returns it.
    Engine::Ptr<FSM> CreateContextFsm();
    // Queues the state with the default options (or the given stack option); nothing without a machine or when the
    // top state already is that state.
    void SetState(EContextState state);
    void SetState(EContextState state, FSM::EStack stack);
    // The top state's reference (an EContextState value); None without a machine or a top state.
    Engine::Value GetTopStateReference() const;
    // The registered state; none without a machine.
    Engine::Ptr<ContextBaseState> GetState(EContextState state) const;

    // ---- messages ----
    // Numbers a server's ServerToClient message, builds its object list now, logs it under "CtxMsg" and queues it by
    // direction and reliability; flushes at once unless RetainMessages.
    void SendMessage(const Engine::Ptr<MessageBase>& msg);
    // The four queues in order: reliable then unreliable to the server, reliable then unreliable to everybody.
    void FlushData();
    // One queue in one envelope: dropped when throughNetwork, otherwise delivered to the local user as bytes.
    void FlushData(MessageQueue& messagesToSend, Net::ERPCMode rpcMode, bool throughNetwork, bool reliable);
    // A new "GameRef" envelope holding the queue's lists; the queue is emptied.
    Engine::Ptr<NetData> FillNetData(MessageQueue& messagesToSend, Net::ERPCMode rpcMode);
    // One message list from `from`: rebuilt, checked (checksum, a list that did not rebuild whole, sequence number
    // from the server) and offered to every state of the context state machine, top first; refused or unknown
    // messages are "Error" lines. Ignored without a context state machine.
    void OnMessage(const Engine::ArrayList& data, const Engine::Ptr<INetworkable>& from);
    Engine::Ptr<MessageBase> RecreateMessage(const Engine::ArrayList& vals);
    // A hook for network layers; empty.
    void ConfigureNetworkController() {}

    // ---- properties ----
    // The users in creation order (transient: it changes as users come and go).
    const std::vector<Engine::Ptr<UserContext>>& Contextes() const { return m_Contextes; }
    const Engine::Ptr<UserContext>& LocalUser() const { return m_LocalUser; }
    const Engine::Ptr<UserContext>& ServerUser() const { return m_ServerUser; }
    bool SingleDevice() const { return m_SingleDevice; }
    bool Server() const { return m_Server; }
    bool Solo() const { return m_Solo; }
    const Engine::Ptr<FSM>& ContextFsm() const { return m_ContextFsm; }
    bool WaitingForUsers() const { return m_WaitingForUsers; }
    // The next id a server gives; on a client, the last id received.
    uint8_t SequenceId() const { return m_SequenceId; }
    bool SequenceInitialized() const { return m_SequenceInitialized; }
    const Engine::Array<Engine::Color>& AvailableColors() const { return m_AvailableColors; }
    // True while the colour of that index is free; nullopt without a palette.
    const std::optional<std::vector<bool>>& ColorsAvailability() const { return m_ColorsAvailability; }
    int LocalHumanPlayerCount() const { return m_LocalHumanPlayerCount; }
    bool RetainMessages() const { return m_RetainMessages; }
    void SetRetainMessages(bool retain) { m_RetainMessages = retain; }
    UserContextCreatedDlg& OnUserContextCreated() { return m_OnUserContextCreated; }
    // The controller manager taken at Initialize; none before it or with s_UseControllerManager off.
    const Engine::Ptr<QBTools::ControllerManager>& GetControllerManager() const { return m_ControllerManager; }
    // Number of messages waiting in the four queues.
    size_t QueuedMessageCount() const;

    static void ResetForTests();

protected:
    Engine::Ptr<QBTools::ControllerManager> m_ControllerManager;

private:
    // The user of a list entry as an id-map entry: erased only while it still holds that user.
    void ForgetId(const Engine::Ptr<UserContext>& user);
    bool RemoveFromList(const Engine::Ptr<UserContext>& user);

    Engine::Ptr<UserContext> m_LocalUser;
    Engine::Ptr<UserContext> m_ServerUser;
    Engine::Ptr<FSM> m_ContextFsm;
    int m_LocalHumanPlayerCount = 0;
    UserContextCreatedDlg m_OnUserContextCreated;
    std::vector<Engine::Ptr<UserContext>> m_Contextes;
    bool m_SingleDevice = false;
    bool m_Solo = true;
    bool m_Server = false;
    bool m_RetainMessages = true;
    MessageQueue m_UnreliableMessagesToSendToAll;
    MessageQueue m_UnreliableMessagesToSendToServer;
    MessageQueue m_ReliableMessagesToSendToAll;
    MessageQueue m_ReliableMessagesToSendToServer;
    Engine::Ptr<MessageBase> m_WaitingForMsg;
    bool m_WaitingForUsers = false;
    // Game state machines owned by one user, in link order.
    std::vector<std::pair<Engine::Ptr<FSM>, Engine::Ptr<UserContext>>> m_FsmToUserContext;
    std::map<int, Engine::Ptr<UserContext>> m_IdToUserContext;
    int m_AiIdFinder = c_AiIdStart;
    Engine::Array<Engine::Color> m_AvailableColors = nullptr;
    std::optional<std::vector<bool>> m_ColorsAvailability;
    uint8_t m_SequenceId = 0;
    bool m_SequenceInitialized = false;
    bool m_AuthorizeDefaultUsers = false;
};

} // namespace QBTools
