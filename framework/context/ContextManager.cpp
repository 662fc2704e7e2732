// ContextManager: creation, users and their ids, colours, leaving and clearing, frame passes.

#include "framework/context/ContextManager.h"

#include "engine/runtime/Application.h"
#include "framework/context/ContextBaseState.h"
#include "framework/context/ContextViewer.h"
#include "framework/context/MessageBase.h"
#include "framework/context/UserContext.h"
#include "framework/util/EngineExtensions.h"
#include "framework/util/EngineExtensionsColors.h"

#include <algorithm>
#include <limits>

namespace QBTools
{

namespace
{
const char* TrueFalse(bool b)
{
    return b ? "True" : "False";
}
} // namespace

ContextManager::ContextManager() = default;

// A static inside the function is built on the first call, so other code can use the setting
// during start-up whatever the order of initialisation; the reference lets callers change it.
bool& ContextManager::s_UseControllerManager()
{
    static bool use = true;
    return use;
}

ContextManager::UserContextCreatorDlg& ContextManager::UserContextCreator()
{
    static UserContextCreatorDlg creator;
    return creator;
}

Engine::Ptr<QBObject> ContextManager::CreateInstance()
{
    return SingletonConstructor::StandardCreateInstance<ContextManager>("ContextManager",
                                                                        &ContextManager::CreateInstance);
}

void ContextManager::Initialize()
{
    QBManager<ContextManager>::Initialize();
    // Taken before any user is made, because CreatePlayerCallback reads each local player's saved
    // controller from it.
    if (s_UseControllerManager()) Singleton<QBTools::ControllerManager>::GetInstance(m_ControllerManager);
    // The inspector of the authoring editor, on the desktop editor platforms only (never on a device).
    const Engine::RuntimePlatform platform = Engine::Application::Platform();
    const bool desktopEditor =
        platform == Engine::RuntimePlatform::OSXEditor || platform == Engine::RuntimePlatform::WindowsEditor;
    if (Engine::Application::IsEditor() && desktopEditor && SceneObject()) SceneObject()->AddComponent<ContextViewer>();
}

void ContextManager::Shutdown()
{
    QBManager<ContextManager>::Shutdown();
    // The machine is shut down while the member still holds it, unlike in ClearContextes, which
    // clears the member first.
    if (m_ContextFsm) m_ContextFsm->Shutdown();
    m_ContextFsm = nullptr;
}

// ---- users ----------------------------------------------------------------------------------------------------

Engine::Ptr<UserContext> ContextManager::CreateUserContext(bool server, EPlayerType playerType)
{
    return CreateUserContext(server, true, playerType, true);
}

// The number in the name is the user count, not the id. With users 0 and 2 left in the list, the
// new user is called "Local 2" but gets the id 1.
Engine::Ptr<UserContext> ContextManager::CreateUserContext(bool server, bool local, EPlayerType playerType,
                                                           bool detectProps)
{
    PlayerData playerData;
    playerData.SetName("Local " + std::to_string(m_Contextes.size()));
    // The requested type decides the id range, not the confirmed one: a NetworkableAI made on a
    // client becomes Network but still has an id from 200 up.
    const int id = FindAvailableId(playerType == EPlayerType::NetworkableAI);
    playerData.SetId(id);
    playerData.SetGUID(std::to_string(id));

    const Engine::Ptr<UserContext> user =
        CreatePlayerCallback(local, server, playerData, detectProps).As<UserContext>();
    // Must follow CreatePlayerCallback. That call may switch m_Server on, which ConfirmPlayerType
    // reads, and it marks a user that is not local as Network, which the requested type replaces
    // here.
    user->SetPlayerType(ConfirmPlayerType(playerType));
    user->OnEnter();
    // CreatePlayerCallback gave every local user an index and counted it; this takes both back. A
    // local AI made first gets index 0 and raises the count to 1, then ends with -1 and a count of
    // 0, so the next human gets index 0.
    if (local && user->PlayerType() != EPlayerType::Human)
    {
        user->SetPlayer(-1);
        --m_LocalHumanPlayerCount;
    }
    if (detectProps) m_SingleDevice = true;
    return user;
}

// The order matters: the user is coloured, listed and entered in the id map before its own
// Initialize runs, and listeners hear of it last. When the call comes from CreateUserContext, they
// are told before the requested type is set and before OnEnter.
Engine::Ptr<INetworkable> ContextManager::CreatePlayerCallback(bool isLocalPlayer, bool isServer,
                                                               const PlayerData& playerDatas, bool detectProps)
{
    // NOTE: a factory that gives none is misuse; the user's first use throws Engine::NullReferenceException.
    const Engine::Ptr<UserContext> user =
        UserContextCreator() ? UserContextCreator()() : Engine::Ptr<UserContext>(Engine::New<UserContext>());
    // Takes the id from the player data because the user's own m_Id is set only further down.
    AttributeColor(user, playerDatas.Id());

    // Remembered because ConfigureContext may replace m_LocalUser. The context state machine is
    // built for one local user, so it is rebuilt only when that user has changed.
    const Engine::Ptr<UserContext> previousLocal = m_LocalUser;
    ConfigureContext(user, isLocalPlayer, isServer, detectProps);
    if (m_LocalUser == user && previousLocal != user) CreateContextFsm();

    user->SetLocalServer(isLocalPlayer, isServer);
    user->SetPlayerDatas(playerDatas);
    user->m_Id = playerDatas.Id();

    // try_emplace leaves an existing entry alone and reports it, which gives the chance to log
    // before replacing it. The former holder of the id stays in m_Contextes; only the lookup by id
    // moves to the new user.
    const auto [entry, added] = m_IdToUserContext.try_emplace(user->m_Id, user);
    if (!added)
    {
        QBLog::Log("Error", "A user was already registered as id '" + std::to_string(user->m_Id) +
                                "', replacing with the new guy");
        entry->second = user;
    }

    user->Initialize();

    if (isLocalPlayer)
    {
        // The post-increment hands out the old count, so the first local player gets index 0.
        const int index = m_LocalHumanPlayerCount++;
        user->SetPlayer(index);
        // An index at or beyond c_MaxPlayerCount is not looked up in the controller manager; such
        // a player falls back to the keyboard, as does everyone when there is no manager.
        const bool saved =
            s_UseControllerManager() && m_ControllerManager && index < QBTools::ControllerManager::c_MaxPlayerCount;
        user->SetController(saved ? m_ControllerManager->GetController(index) : EController::Keyboard);
    }
    else
        user->SetPlayerType(EPlayerType::Network);

    m_OnUserContextCreated.Invoke(user, isLocalPlayer);
    QBLog::Log(c_SyncTag, std::string("CreatePlayerCB - isLocalPlayer: ") + TrueFalse(isLocalPlayer) + " - isServer: " +
                              TrueFalse(isServer) + " - users: " + std::to_string(m_Contextes.size()));
    return user;
}

EPlayerType ContextManager::ConfirmPlayerType(EPlayerType playerType) const
{
    if (playerType == EPlayerType::NetworkableAI) return m_Server ? EPlayerType::NetworkableAI : EPlayerType::Network;
    return playerType;
}

// A user count of n is enough to bound the search: n users can't fill the ids 0 to n - 1 and leave
// n taken unless one of those is free. Users 0, 1 and 3 give 2; users 0 and 200 give 1.
int ContextManager::FindAvailableId(bool ai)
{
    // The counter moves on without looking at the list, so the id of an AI that left is not given
    // again until ClearFakeUsers or ClearContextes resets it.
    if (ai) return m_AiIdFinder++;
    const int count = static_cast<int>(m_Contextes.size());
    for (int id = 0; id < count; ++id)
        if (std::none_of(m_Contextes.begin(), m_Contextes.end(), [id](const auto& u) { return u->Id() == id; }))
            return id;
    return count;
}

void ContextManager::ConfigureContext(const Engine::Ptr<UserContext>& user, bool isLocalPlayer, bool isServer,
                                      bool detectProps)
{
    m_Contextes.push_back(user);
    // Counted after the new user was added, so the first user leaves Solo true and the second
    // clears it.
    m_Solo = m_Contextes.size() < 2;
    // A local server takes the place of an earlier local user, while a second local user that is
    // not a server leaves the first one in place.
    if (isLocalPlayer && (!m_LocalUser || isServer)) m_LocalUser = user;
    if (isLocalPlayer && isServer && detectProps) m_Server = true;
    if (isServer) m_ServerUser = user;
}

void ContextManager::AddDefaultUserContext(const std::vector<EPlayerType>& players, bool localMultiplayer)
{
    // Users made in another way block the defaults. Once this method has run through, the flag set
    // at its end lets later calls add more players to a list that is no longer empty.
    if (!m_Contextes.empty() && !m_AuthorizeDefaultUsers) return;
    for (const EPlayerType type : players)
    {
        if (type == EPlayerType::Count) continue;
        // Both conditions are read again for each player. For Human and NetworkableAI on an empty
        // manager with localMultiplayer, the first becomes the local server with id 0, and the
        // second is a local user with id 200 that is not the server.
        CreateUserContext(!m_ServerUser, localMultiplayer || !m_LocalUser, type, true);
    }
    // Reached without a server only when the loop created nobody, that is for an empty list or one
    // holding only Count.
    if (!m_ServerUser) CreateUserContext(true, true, EPlayerType::Human, true);
    m_AuthorizeDefaultUsers = true;
}

void ContextManager::AddDefaultUserContext()
{
    AddDefaultUserContext(EPlayerType::Human, EPlayerType::Count);
}

void ContextManager::AddDefaultUserContext(EPlayerType player)
{
    AddDefaultUserContext(player, EPlayerType::Count);
}

void ContextManager::AddDefaultUserContext(EPlayerType player1, EPlayerType player2)
{
    // Count stands for "no player" and is replaced only in the first place: (Count, Human) gives
    // two humans, (Count, Count) gives one.
    std::vector<EPlayerType> players{player1 == EPlayerType::Count ? EPlayerType::Human : player1};
    if (player2 != EPlayerType::Count) players.push_back(player2);
    AddDefaultUserContext(players, true);
}

Engine::Ptr<UserContext> ContextManager::AddFakeUserContext(EPlayerType playerType)
{
    // The first user of an empty manager switches it to single-device mode; added later, a fake
    // user leaves the mode as it was.
    const Engine::Ptr<UserContext> user =
        CreateUserContext(false, false, playerType, m_SingleDevice || m_Contextes.empty());
    // Set after creation, so listeners of OnUserContextCreated are told before the user is marked
    // as fake.
    user->SetFake(true);
    user->SetReturnColor(true);
    return user;
}

void ContextManager::ClearFakeUsers()
{
    // A snapshot: a user's shutdown may change the list.
    const std::vector<Engine::Ptr<UserContext>> users = m_Contextes;
    for (const Engine::Ptr<UserContext>& user : users)
    {
        if (!user->Fake()) continue;
        // Both registrations go before the shutdown, so code reached from there no longer finds
        // the user by id or in the list.
        ForgetId(user);
        RemoveFromList(user);
        user->Shutdown();
    }
    m_AiIdFinder = c_AiIdStart;
}

// The holder is compared as well as the id. If user B took over id 3 from user A, removing A
// leaves the entry for B in place.
void ContextManager::ForgetId(const Engine::Ptr<UserContext>& user)
{
    const auto entry = m_IdToUserContext.find(user->Id());
    if (entry != m_IdToUserContext.end() && entry->second == user) m_IdToUserContext.erase(entry);
}

bool ContextManager::RemoveFromList(const Engine::Ptr<UserContext>& user)
{
    const auto it = std::find(m_Contextes.begin(), m_Contextes.end(), user);
    if (it == m_Contextes.end()) return false;
    m_Contextes.erase(it);
    return true;
}

void ContextManager::UnregisterUserContext(const Engine::Ptr<UserContext>& user)
{
    // The condition itself removes the user; the steps after it run only for a user that was in
    // the list, so a second call for the same user does not shut it down twice.
    if (!user || !RemoveFromList(user))
    {
        QBLog::Log("Error", "UnregisterUserContext does not know the given UserContext");
        return;
    }
    ForgetId(user);
    user->Shutdown();
}

void ContextManager::ClearContextes()
{
    // A copy, because a shutdown may change the list. Here the users are shut down while still
    // registered, and the lists are emptied afterwards.
    const std::vector<Engine::Ptr<UserContext>> users = m_Contextes;
    for (const Engine::Ptr<UserContext>& user : users)
        user->Shutdown();
    // Runs after the shutdowns, so every colour ends up free whether or not its user gave it back.
    // The table keeps its length, since the palette stays.
    if (m_ColorsAvailability) std::fill(m_ColorsAvailability->begin(), m_ColorsAvailability->end(), true);
    m_Contextes.clear();
    m_FsmToUserContext.clear();
    m_IdToUserContext.clear();
    m_SingleDevice = false;
    m_Server = false;
    m_LocalUser = nullptr;
    m_ServerUser = nullptr;
    m_Solo = true;
    m_LocalHumanPlayerCount = 0;
    // Messages still queued are discarded, not flushed.
    m_UnreliableMessagesToSendToAll.clear();
    m_UnreliableMessagesToSendToServer.clear();
    m_ReliableMessagesToSendToAll.clear();
    m_ReliableMessagesToSendToServer.clear();
    m_WaitingForMsg = nullptr;
    m_WaitingForUsers = false;
    m_AiIdFinder = c_AiIdStart;
    m_SequenceId = 0;
    m_SequenceInitialized = false;
    // The machine may be running a message of its own right now; it stays alive until that returns.
    const Engine::Ptr<FSM> fsm = std::move(m_ContextFsm);
    // The member is empty before the shutdown starts, so code called from the shutdown finds no
    // current machine.
    m_ContextFsm = nullptr;
    if (fsm) fsm->Shutdown();
    m_AuthorizeDefaultUsers = false;
}

Engine::Ptr<UserContext> ContextManager::GetContext(int id) const
{
    // find is used because operator[] would add an empty entry for an unknown id.
    const auto entry = m_IdToUserContext.find(id);
    return entry == m_IdToUserContext.end() ? nullptr : entry->second;
}

Engine::Ptr<UserContext> ContextManager::GetContext(const Engine::Ptr<FSM>& fsm) const
{
    if (!EngineExtensions::IsValid(fsm, "ContextManager.GetContext.fsm")) return nullptr;
    for (const auto& [linked, user] : m_FsmToUserContext)
        if (linked == fsm) return user;
    QBLog::Log("Error", "No context is registered with fsm: " + fsm->Name());
    return nullptr;
}

// ---- colours --------------------------------------------------------------------------------------------------

void ContextManager::SetAvailableColors(const Engine::Array<Engine::Color>& colors)
{
    SetAvailableColors(colors, 0.0f, std::numeric_limits<float>::infinity());
}

void ContextManager::SetAvailableColors(const Engine::Array<Engine::Color>& colors, float minBright, float maxBright)
{
    m_AvailableColors = colors;
    if (colors.IsNull())
    {
        m_ColorsAvailability.reset();
        return;
    }
    // Builds a new table with one entry per palette colour, so that an index means the same colour
    // in both.
    m_ColorsAvailability.emplace(colors.Length(), true);
    for (Engine::Color& color : colors)
        color = EngineExtensions::AdjustLit(color, minBright, maxBright);
}

// With colour 0 taken and 1 and 2 free, id 200 gets colour 1, id 2 gets colour 2, and id 0 gets
// black because its own colour is not free. An ordinary id does not fall back to another free
// colour.
void ContextManager::AttributeColor(const Engine::Ptr<UserContext>& user, int userId)
{
    if (!m_AvailableColors.IsNull() && m_ColorsAvailability)
    {
        const std::vector<bool>& free = *m_ColorsAvailability;
        int index = -1;
        // Ids of this range are far from being palette indices, so they search the table instead
        // of using the id itself.
        if (userId >= c_AiIdStart)
        {
            const auto first = std::find(free.begin(), free.end(), true);
            if (first != free.end()) index = static_cast<int>(first - free.begin());
        }
        else if (userId >= 0 && static_cast<size_t>(userId) < free.size() && free[static_cast<size_t>(userId)])
            index = userId;
        // Stays false when no colour was found, as index is then still -1; the length is tested
        // against the palette because that is the array read below.
        if (index >= 0 && static_cast<size_t>(index) < m_AvailableColors.Length())
        {
            user->SetColorIdx(index);
            user->SetReturnColor(true);
            user->SetColor(m_AvailableColors[static_cast<size_t>(index)]);
            return;
        }
    }
    QBLog::LB(
        "Error", "ContextManager.AttributeColor - Unable to attribute a color, userId: ", userId,
        "m_ColorsAvailability.Length: ", static_cast<int>(m_ColorsAvailability ? m_ColorsAvailability->size() : 0));
    user->SetColor(Engine::Color(0, 0, 0, 1));
    user->SetColorIdx(-1);
    // Black did not come from the palette, so there is no index to give back.
    user->SetReturnColor(false);
}

void ContextManager::SetColorAvailability(int idx, bool b)
{
    // The test for a negative index comes before the cast, which would turn -1 into a huge value.
    // This also lets callers pass -1 for "no colour".
    if (!m_ColorsAvailability || idx < 0 || static_cast<size_t>(idx) >= m_ColorsAvailability->size()) return;
    // vector<bool> packs its entries into bits, so a proxy is needed to write one; a plain bool
    // would change only a copy.
    std::vector<bool>::reference entry = (*m_ColorsAvailability)[static_cast<size_t>(idx)];
    if (entry == b)
        QBLog::Log("Debug", "SetColorAvailability failed, the colorIdx '" + std::to_string(idx) +
                                "' was already set on '" + TrueFalse(b) + "'");
    entry = b;
}

void ContextManager::ReturnColor(int colorIdx)
{
    SetColorAvailability(colorIdx, true);
}

// Freed first, then taken: when both indices are the same, the colour ends up taken. An index of
// -1 on either side is ignored.
void ContextManager::RefreshColorAvailability(int previousColorIdx, int colorIdx)
{
    SetColorAvailability(previousColorIdx, true);
    SetColorAvailability(colorIdx, false);
}

// ---- passes ---------------------------------------------------------------------------------------------------

void ContextManager::FrameUpdate()
{
    QBManager<ContextManager>::FrameUpdate();
    // By index, re-reading the count: a user's pass may add or remove users.
    for (size_t i = 0; i < m_Contextes.size(); ++i)
    {
        // A copy of the pointer keeps the user alive when its own pass removes it from the list.
        const Engine::Ptr<UserContext> user = m_Contextes[i];
        user->FrameUpdate();
    }
    // Held locally for the same reason: a state may call ClearContextes during the pass and so
    // drop the member.
    if (const Engine::Ptr<FSM> fsm = m_ContextFsm) fsm->FrameUpdate();
    // Checked after the passes, so that users who became ready in this frame end the wait now.
    if (m_WaitingForUsers && UsersAreReady()) OnReadyUsers();
    // Last, so that messages queued by the steps above leave in the same frame.
    FlushData();
}

void ContextManager::DebugGui()
{
    QBManager<ContextManager>::DebugGui();
    if (m_ContextFsm) m_ContextFsm->DebugGui();
}

size_t ContextManager::QueuedMessageCount() const
{
    return m_UnreliableMessagesToSendToAll.size() + m_UnreliableMessagesToSendToServer.size() +
           m_ReliableMessagesToSendToAll.size() + m_ReliableMessagesToSendToServer.size();
}

// Resets only the two settings shared by all instances; the users and queues of a manager are left
// to ClearContextes.
void ContextManager::ResetForTests()
{
    s_UseControllerManager() = true;
    UserContextCreator() = nullptr;
}

} // namespace QBTools
