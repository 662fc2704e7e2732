#pragma once
// UserContext: one user of a multi-user game (a local human or AI player, a server-simulated AI, a simulation, a
// replay or a remote player): its player data, id, colour, controller, difficulty, readiness flags and the game state
// machine that plays for it. The ContextManager creates, numbers and colours users (CreatePlayerCallback) and owns
// them; a user links back to the manager weakly.
//
// Messages reach a user through ReceiveData (the bytes of an envelope, handed to the manager) and come back through
// ReceiveMessage once the context state machine has routed them. Main thread only.

#include "engine/base/Color.h"
#include "engine/base/Hashtable.h"
#include "framework/context/EDifficulty.h"
#include "framework/context/EPlayerType.h"
#include "framework/context/INetworkable.h"
#include "framework/context/PlayerData.h"
#include "framework/core/FSM.h"
#include "framework/core/QBObject.h"
#include "framework/input/EController.h"

#include <optional>
#include <string>
#include <vector>

namespace QBTools
{

class ContextManager;
class MessageBase;

class UserContext : public QBObject, public INetworkable
{
public:
    // The reference every envelope of the context manager carries.
    static constexpr const char* s_GameReference = "GameRef";

    // Takes the context manager from the singleton (which creates it when needed).
    UserContext();

    // ---- INetworkable ----
    // Sets HasEntered.
    void OnEnter() override;
    // A local or server user ends the whole multi-user game: it clears its shared game state machine (or every
    // user's), then the manager's users (ClearContextes). Any other user unlinks and clears its own machine and is
    // unregistered. Nothing without a manager.
    void OnLeave() override;
    void OnError(const std::string& error) override { (void)error; }
    void SetLocalServer(bool local, bool server) override;
    // Unpacks an envelope (reference "GameRef") and hands each message list to the manager, in order. A foreign
    // reference or bytes that do not parse are "Error" lines and deliver nothing. Never throws.
    void ReceiveData(const std::string& reference, const Engine::ByteArray& buffer,
                     const Engine::Ptr<INetworkable>& from) override;
    using QBObject::ReceiveData;
    bool IsLocalPlayer() const override { return m_Local; }
    bool IsServer() const override { return m_Server; }
    PlayerData PlayerDatas() const override { return m_PlayerDatas; }
    // Attaches the player data: OnPingUpdated follows its PingUpdated event (and no longer the previous one's).
    void SetPlayerDatas(const PlayerData& playerDatas) override;

    // ---- messages ----
    // Stamps the message (sender id = this user's id; direction ClientToServer when it needs the server's
    // validation or storing, ServerToClient otherwise) and hands it to the manager. None is an "Error" line.
    void SendMessage(const Engine::Ptr<MessageBase>& message, bool needServerValidationOrStoring);
    // A Stored message waits in the pending list; any other runs at once (Execute). A Stored message for a user
    // without a pending list runs at once too, with a "NetSync" warning.
    virtual void ReceiveMessage(const Engine::Ptr<MessageBase>& msg);
    // Runs the pending messages in order and empties the list; messages stored meanwhile wait for the next call.
    // Without a pending list, an "Error" line.
    virtual void ReadPendingAsyncMessages();
    // Gives the user a pending list (users of an asynchronous mode); nothing when it has one.
    void CreatePendingAsyncMessages();
    bool HasPendingAsyncMessages() const { return m_PendingAsyncMessages.has_value(); }
    // The pending list; empty without one. Transient: it changes as messages arrive and run.
    const std::vector<Engine::Ptr<MessageBase>>& PendingAsyncMessages() const;
    // Raised when the player data's ping changes. Empty in the base.
    virtual void OnPingUpdated() {}

    // ---- game state machine ----
    // When gameFsm exists and is not over: its change mode becomes Immediate and it is emptied (ClearStates(false)).
    virtual void ClearFsm(const Engine::Ptr<FSM>& gameFsm);
    // ClearFsm under the same guard.
    void ClearFsmInternal(const Engine::Ptr<FSM>& gameFsm);

    // The player data's name shortened to maxCharCount (StrExtensions::Shorten).
    std::string ShortUserName(int maxCharCount) const;
    bool IsLocalServer() const { return m_Local && m_Server; }
    // "Id(0), Server(True), Local(True)".
    std::string ToString() const override;
    // The base shutdown; a returnable colour goes back to the palette; the links to the manager, the game state
    // machine and the player data's event are dropped, and so is the pending list.
    void Shutdown() override;

    // ---- properties ----
    // The manager taken at construction; none once the user is shut down or the manager is gone.
    Engine::Ptr<ContextManager> GetContextManager() const;
    // The Id of the player data, given at creation.
    int Id() const { return m_Id; }
    bool HasEntered() const { return m_HasEntered; }
    const Engine::Ptr<FSM>& GameFsm() const { return m_GameFsm; }
    void SetGameFsm(const Engine::Ptr<FSM>& fsm) { m_GameFsm = fsm; }
    bool GameFsmShared() const { return m_GameFsmShared; }
    void SetGameFsmShared(bool shared) { m_GameFsmShared = shared; }
    EPlayerType PlayerType() const { return m_PlayerType; }
    void SetPlayerType(EPlayerType type) { m_PlayerType = type; }
    // Index among the local human players; -1 for others.
    int Player() const { return m_PlayerId; }
    void SetPlayer(int index) { m_PlayerId = index; }
    EController Controller() const { return m_Controller; }
    void SetController(EController controller) { m_Controller = controller; }
    EDifficulty Difficulty() const { return m_Difficulty; }
    void SetDifficulty(EDifficulty difficulty) { m_Difficulty = difficulty; }
    // A free table for device synchronisation.
    const Engine::Hashtable& DeviceSyncIdxToState() const { return m_DeviceSyncIdxToState; }
    void SetDeviceSyncIdxToState(const Engine::Hashtable& table) { m_DeviceSyncIdxToState = table; }
    // Cyclic: stored modulo 10 (23 reads 3).
    int DeviceSyncIdx() const { return m_DeviceSyncIdx; }
    void SetDeviceSyncIdx(int index) { m_DeviceSyncIdx = index % 10; }
    int Victories() const { return m_Victories; }
    void SetVictories(int victories) { m_Victories = victories; }
    int MatchesPlayed() const { return m_MatchesPlayed; }
    void SetMatchesPlayed(int matches) { m_MatchesPlayed = matches; }
    const Engine::Color& Color() const { return m_Color; }
    void SetColor(const Engine::Color& color) { m_Color = color; }
    // Index of the colour in the manager's palette, -1 for none. A new index frees the old one and takes the new one
    // in the manager's availability table; the same index does nothing.
    int ColorIdx() const { return m_ColorIdx; }
    void SetColorIdx(int index);
    // The colour goes back to the palette when the user shuts down.
    bool ReturnColor() const { return m_ReturnColor; }
    void SetReturnColor(bool returnColor) { m_ReturnColor = returnColor; }
    bool Ready() const { return m_Ready; }
    void SetReady(bool ready) { m_Ready = ready; }
    // A fake user counts as ready and is removed by ContextManager::ClearFakeUsers.
    bool Fake() const { return m_Fake; }
    void SetFake(bool fake) { m_Fake = fake; }
    bool Ended() const { return m_Ended; }
    void SetEnded(bool ended) { m_Ended = ended; }

private:
    friend class ContextManager;

    // The handler this user adds to its player data's PingUpdated event (equal for every call).
    Engine::Delegate<void()> PingHandler();

    Engine::WeakPtr<ContextManager> m_ContextManager;
    Engine::Ptr<FSM> m_GameFsm;
    bool m_GameFsmShared = true;
    int m_Id = -1;
    bool m_Local = true;
    bool m_Server = false;
    EPlayerType m_PlayerType = EPlayerType::Human;
    int m_PlayerId = 0;
    EController m_Controller = EController::Keyboard;
    EDifficulty m_Difficulty = EDifficulty::Medium;
    Engine::Hashtable m_DeviceSyncIdxToState;
    int m_DeviceSyncIdx = 0;
    bool m_Ended = false;
    bool m_HasEntered = false;
    PlayerData m_PlayerDatas = nullptr;
    int m_Victories = 0;
    int m_MatchesPlayed = 0;
    Engine::Color m_Color = Engine::Color(0, 0, 0, 1);
    int m_ColorIdx = -1;
    bool m_ReturnColor = false;
    bool m_Ready = false;
    bool m_Fake = false;
    // Exists only for users of an asynchronous mode.
    std::optional<std::vector<Engine::Ptr<MessageBase>>> m_PendingAsyncMessages;
};

} // namespace QBTools
