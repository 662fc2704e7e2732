#pragma once
// INetworkable: a user as a network layer sees it. A transport would call OnEnter and OnLeave when a player joins and
// leaves and ReceiveData with the bytes of every envelope it receives; the system itself has no transport.

#include "engine/base/Array.h"
#include "engine/base/Ptr.h"
#include "framework/context/PlayerData.h"

#include <string>

namespace QBTools
{

class INetworkable
{
public:
    virtual ~INetworkable() = default;

    virtual void OnEnter() = 0;
    virtual void OnLeave() = 0;
    virtual void OnError(const std::string& error) = 0;
    virtual void SetLocalServer(bool local, bool server) = 0;
    // The bytes of one envelope (see NetData), with the reference it was sent under and its sender (none when
    // unknown). Any bytes may arrive here.
    virtual void ReceiveData(const std::string& reference, const Engine::ByteArray& buffer,
                             const Engine::Ptr<INetworkable>& from) = 0;
    virtual bool IsLocalPlayer() const = 0;
    virtual bool IsServer() const = 0;
    virtual PlayerData PlayerDatas() const = 0;
    virtual void SetPlayerDatas(const PlayerData& playerDatas) = 0;
};

} // namespace QBTools
