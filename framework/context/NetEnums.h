#pragma once
// The enumerations of a network layer built on the framework. The context manager uses only ERPCMode Server and All;
// the others are declared for such layers. Never renumber a member.

#include "engine/base/Enum.h"

namespace QBTools::Net
{

// The recipients of an envelope (no 3 or 4).
QB_ENUM(ERPCMode, int, Server = 0, Others = 1, All = 2, OthersBuffered = 5, AllBuffered = 6)
QB_ENUM(ENetState, int, MainMenu = 0, JoinMenu = 1, HostMenu = 2, WaitServer = 3, WaitClient = 4, Processing = 5,
        Playing = 6, Count = 7, None = -1)
QB_ENUM(EConnectionMessage, int, ConnectionAccepted = 0, ExistingPlayer = 1, JoinPlayer = 2, ForceDisconnection = 3,
        RequestSendAllPlayers = 4, ReceiveNetDataFrom = 5, ReceiveNetData = 6)
QB_ENUM(EDisconnectionReason, int, ConnectionFailed_JoinServerFailed = 0, ConnectionFailed_GameStarted = 1,
        ConnectionFailed_GameFinished = 2, ConnectionFailed_SyncError = 3, ConnectionFailed_Checksum = 4,
        ConnectionFailed_INetworkable = 5, ConnectionFailed_UnknownPlayer = 6, ConnectionFailed_NullGuid = 7,
        ConnectionFailed = 8, TimeOut = 9, BadVersion = 10, Kicked = 11, Banned = 12, NoUserName = 13, NoGameName = 14,
        NewVersionAvailable = 15, Full = 16, ClosedGame = 17, CreateServerFailed = 18, LobbyOwnerLeft = 19,
        LobbyMemberLeft = 20, AllLobbyMembersLeft = 21, MaxCcuReached = 22, NoGameFound = 23, Count = 24, None = 25)
QB_ENUM(EChatEvent, int, ReceiveMessage = 0, SendMessage = 1, ChangeChannel = 2, Count = 3)
QB_ENUM(ERegion, int, Worldwide = 0, Europe = 1, America = 2, Africa = 3, Asia = 4, Oceania = 5, Australia = 6,
        Canada = 7, Chinese = 8, India = 9, Japan = 10, Russia = 11, RussiaEast = 12, SouthAmerica = 13,
        SouthKorea = 14, USAEast = 15, USAWest = 16, Count = 17)
QB_ENUM(EPlayType, int, FastPlay = 0, AdvancedPlay = 1)

} // namespace QBTools::Net
