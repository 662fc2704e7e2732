#pragma once
// NetData: an envelope, the values one send carries to its recipients. For the context manager it holds one object
// list per message (MessageBase) and always has the reference "GameRef".
//
// Byte form: the tagged binary form of the buffer with type tags (the list tag, the element count as a tagged int,
// then every element tagged). Any bytes may come back to Unserialize: it never reads outside them nor throws.

#include "engine/base/Array.h"
#include "engine/base/ArrayList.h"
#include "engine/base/Ptr.h"
#include "framework/context/NetEnums.h"
#include "framework/core/QBObject.h"

#include <string>

namespace QBTools
{

class INetworkable;

class NetData : public QBObject
{
public:
    QB_NESTED_ENUM(ESendType, int, WaitForSyncTime = 0, Immediate = 1)

    // An empty reference is reported ("NetData.Reference is invalid") and becomes "Error".
    explicit NetData(const std::string& reference, Net::ERPCMode rpcMode = Net::ERPCMode::All,
                     ESendType sendType = ESendType::Immediate, const Engine::Ptr<INetworkable>& target = nullptr);

    // Appends a value; an enumeration value goes in as its int.
    void PushData(const Engine::Value& value);
    // The tagged binary form of the buffer.
    Engine::ByteArray Serialize() const;
    // The list at the start of the bytes; a null list when they do not parse or hold something else.
    static Engine::ArrayList Unserialize(const Engine::ByteArray& bytes);
    // `res` becomes the envelope's list. Bytes that give none are an "Error" line and false; an empty list is a
    // "Warning" line and true.
    static bool ExtractListFromMessage(const std::string& reference, const Engine::ByteArray& buffer,
                                       Engine::ArrayList& res);

    const std::string& Reference() const { return m_Reference; }
    const Engine::ArrayList& Buffer() const { return m_Buffer; }
    ESendType SendType() const { return m_SendType; }
    void SetSendType(ESendType sendType) { m_SendType = sendType; }
    // Time value of the WaitForSyncTime send type.
    float SyncTime() const { return m_SyncTime; }
    void SetSyncTime(float syncTime) { m_SyncTime = syncTime; }
    Net::ERPCMode RPCMode() const { return m_RPCMode; }
    void SetRPCMode(Net::ERPCMode rpcMode) { m_RPCMode = rpcMode; }
    // A single recipient; none for the RPC mode's recipients.
    const Engine::Ptr<INetworkable>& Target() const { return m_Target; }
    void SetTarget(const Engine::Ptr<INetworkable>& target) { m_Target = target; }
    bool Reliable() const { return m_Reliable; }
    void SetReliable(bool reliable) { m_Reliable = reliable; }

private:
    std::string m_Reference;
    Engine::ArrayList m_Buffer;
    float m_SyncTime = 0.1f;
    ESendType m_SendType = ESendType::Immediate;
    Net::ERPCMode m_RPCMode = Net::ERPCMode::All;
    Engine::Ptr<INetworkable> m_Target;
    bool m_Reliable = true;
};

} // namespace QBTools
