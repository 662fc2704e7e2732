#pragma once
// The enumerations of the multi-user contexts and their messages. The numbers travel inside message lists (as
// integers): never renumber a member.

#include "engine/base/Enum.h"

namespace QBTools::Context::Const
{

// The category of a message, first id of its ids part; it decides which context state accepts it. Transit has no
// factory.
QB_ENUM(ENetMessage, int, Common = 0, Sync = 1, Game = 2, Transit = 3)
// Where a message travels: ClientToServer and Stored go to the server, ServerToClient and NotStored to everybody;
// a Stored message waits in the receiving user's pending list.
QB_ENUM(ENetDirection, int, ClientToServer = 0, ServerToClient = 1, NotStored = 2, Stored = 3)
// The width of an enumeration value in a message list.
QB_ENUM(EIntType, int, Byte = 0, Short = 1, Int = 2)
// Steps of a synchronisation, for message classes built on the framework (the framework itself uses none).
QB_ENUM(ESyncMessage, int, LoadGame = 0, GameLoaded = 1, StartGame = 2, LoadNextGame = 3, StopGame = 4)
// For message classes built on the framework.
QB_ENUM(EMsgFormat, int, RecreationIds = 0)
// The states of the context state machine.
QB_ENUM(EContextState, int, Common = 0, WaitForSync = 1, Gaming = 2)
// References of the data handed to the context states (GamingState::ReceiveData).
QB_ENUM(EContextData, int, GameState = 0)
// Declared for users of the framework; nothing reads it.
QB_ENUM(EContextFormat, int, Portrait = 0, Landscape = 1)

} // namespace QBTools::Context::Const

namespace QBTools
{
using Context::Const::EContextData;
using Context::Const::EContextFormat;
using Context::Const::EContextState;
using Context::Const::EIntType;
using Context::Const::EMsgFormat;
using Context::Const::ENetDirection;
using Context::Const::ENetMessage;
using Context::Const::ESyncMessage;
} // namespace QBTools
