/*
 * Collects values for one send in a list and turns that list into tagged bytes, or turns received
 * bytes back into a list. PushData fills the buffer and Serialize writes it; on the receiving side
 * ExtractListFromMessage calls Unserialize and reports the outcome in the log.
 */
#include "framework/context/NetData.h"

#include "framework/context/INetworkable.h"
#include "framework/data/forms/TypedBinarySerializer.h"
#include "framework/util/EngineExtensions.h"

namespace QBTools
{

NetData::NetData(const std::string& reference, Net::ERPCMode rpcMode, ESendType sendType,
                 const Engine::Ptr<INetworkable>& target)
    : m_Reference(reference), m_SendType(sendType), m_RPCMode(rpcMode), m_Target(target)
{
    if (m_Reference.empty())
    {
        EngineExtensions::IsValid(Engine::Value(), "NetData.Reference");
        m_Reference = "Error";
    }
}

void NetData::PushData(const Engine::Value& value)
{
    // An enumeration value keeps its low 32 bits, so a member numbered -1 goes in as the int -1.
    if (const Engine::EnumValue* e = value.AsEnum())
        m_Buffer.Add(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(e->value))));
    else
        m_Buffer.Add(value);
}

Engine::ByteArray NetData::Serialize() const
{
    return Engine::ByteArray(TypedBinarySerializer::ToBinary(m_Buffer, true));
}

Engine::ArrayList NetData::Unserialize(const Engine::ByteArray& bytes)
{
    int index = 0;
    bool error = false;
    const Engine::Value root = TypedBinarySerializer::ParseBinary(BinarySerializer::View(bytes), true, index, error);
    // Null means that parsing failed or the root is no list. It must stay distinct from an empty
    // list, which ExtractListFromMessage accepts with a warning.
    if (error || root.Kind() != Engine::ValueKind::List) return nullptr;
    return root.As<Engine::ArrayList>();
}

bool NetData::ExtractListFromMessage(const std::string& reference, const Engine::ByteArray& buffer,
                                     Engine::ArrayList& res)
{
    res = Unserialize(buffer);
    if (res.IsNull())
    {
        QBLog::Log("Error", "NetData.ExtractListFromMessage - error detected in byte buffer: " + reference);
        return false;
    }
    if (res.Count() == 0)
        QBLog::Log("Warning", "NetData.ExtractListFromMessage - a message without body was received as: " + reference);
    return true;
}

} // namespace QBTools
