#pragma once
// MessageBase: what one user sends to the others (a move, a synchronisation step, a common event), turned into an
// object list that the tagged binary form can carry and rebuilt from it on every receiving device.
//
// The object list holds four lists, in this order:
//   0 ids      the category (ENetMessage), then the ids that derived classes push after it (naming the class)
//   1 routing  the sender id (int), the direction (ENetDirection)
//   2 body     NonTyped only: the int side buffer as an int array and the float side buffer as a float array, each
//              when not empty; then the values the message pushed that stayed in the list, in push order
//   3 debug    the sequence-id flag (byte 0 or 1); the sequence id (byte) when the flag is 1; the body's checksum
//              (int) when Checksum() is on
// Enumeration values are integers of MessageBuilder::DefaultEnumType; booleans outside the side buffers are bytes.
//
// A derived message pushes its values in PushMessage and pops them back in the same order in RebuildMessage, and
// adds the ids of its class in PushRecreationIds after its category's:
//
//   void PushMessage(const ArrayList& list) override { PushObject(list, m_Cell); PushObject(list, m_Colour); }
//   void RebuildMessage(const ArrayList& list) override { m_Cell = PopObject<int>(list); m_Colour = ...; }
//
// A NonTyped body whose own first value is an int or float array gets an empty float array in front of it (when no
// float was batched), so the reader never takes that value for a side buffer.

#include "engine/base/ArrayList.h"
#include "engine/base/Value.h"
#include "framework/context/BatchingList.h"
#include "framework/context/ContextConst.h"
#include "framework/context/MessageBuilder.h"
#include "framework/core/QBObject.h"
#include "framework/util/IntPair.h"
#include "framework/util/SystemExtensions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace QBTools
{

class ContextManager;
class FSMState;
class UserContext;

namespace detail
{

// The runtime's name of T, as pop errors print it ("System.Int32", "System.Byte[]").
template <class T>
std::string ManagedNameOf()
{
    if constexpr (std::is_same_v<T, Engine::Value>)
        return "System.Object";
    else if constexpr (std::is_default_constructible_v<T> && std::is_constructible_v<Engine::Value, T>)
        return Engine::Value(T{}).TypeName();
    else
        return Engine::ManagedTypeName(typeid(T));
}

// What a failed pop gives: a null reference for lists, tables, arrays and objects, the zero value otherwise.
template <class T>
T DefaultOf()
{
    if constexpr (std::is_same_v<T, Engine::ArrayList> || std::is_same_v<T, Engine::Hashtable> ||
                  std::is_same_v<T, Engine::ByteArray> || std::is_same_v<T, Engine::IntArray> ||
                  std::is_same_v<T, Engine::FloatArray>)
        return T(nullptr);
    else
        return T{};
}

} // namespace detail

class MessageBase : public QBObject
{
public:
    // Takes the context manager from the singleton (which creates it when needed).
    MessageBase();

    // When on, the debug part carries the body's checksum and Rebuild compares it (SumChecked). Off at start;
    // sender and receiver must agree.
    static bool Checksum();
    static void SetChecksum(bool on);

    // ---- object list ----
    // The four-part list of the message as it is now; later changes to the message do not change it.
    Engine::ArrayList ToObjectList();
    // Reads a four-part list back into this message. A missing or malformed part is an "Error" line and leaves the
    // fields it holds at their defaults; PopFailed() then tells.
    void Rebuild(const Engine::ArrayList& list);

    // Appends GetObjectToPush(value) unless that is None (pushing None appends nothing). Always true.
    bool PushObject(const Engine::ArrayList& list, const Engine::Value& value);
    // The next value as a T: from the side buffers while CanUseBatchingList(), from the list otherwise.
    template <class T>
    T PopObject(const Engine::ArrayList& list)
    {
        return CanUseBatchingList() ? PopObjectBatched<T>(list) : PopObjectNonBatched<T>(list);
    }
    // bool, byte, short, int, enumerations, float, double, 2D and 3D vectors from the side buffers (bytes and shorts
    // clamped with a warning); any other T from the list. A buffer that runs out logs its error, then
    // "PopObjectBatched: an error occured while reading from ints or floats buffer - " and T's name.
    template <class T>
    T PopObjectBatched(const Engine::ArrayList& list);
    // The value at the read position, which moves on. Exactly a T is returned; an enumeration T also takes an
    // integer, a double a float, a bool a byte. The end of the list, a null list or a None value is an "Error" line
    // and T's default; a double or bool that finds another type logs it too; any other T gets its default silently.
    template <class T>
    T PopObjectNonBatched(const Engine::ArrayList& list);

    // The steps around PushMessage and RebuildMessage.
    void PreMessagePush();
    void PostMessagePush(const Engine::ArrayList& list);
    void PreMessagePop(const Engine::ArrayList& list);
    void PostMessagePop();
    // What PushObject stores for `value`: a bool becomes a byte 0 or 1, a double a float, an enumeration value the
    // integer of MessageBuilder::CastEnum; anything else stays as it is (values inside lists and tables too). In a
    // NonTyped body bytes, shorts, bools and enumeration values become ints instead, and the side buffers take every
    // int, float and vector (the answer is then None).
    Engine::Value GetObjectToPush(const Engine::Value& value);
    // NonTyped mode, while the body is pushed or popped.
    bool CanUseBatchingList() const;

    // ---- what derived messages override ----
    // Runs the message on the receiving user's device.
    virtual void Execute() {}
    // Whether the server accepts a client's request (serverCheck true there). True in the base.
    virtual bool CheckValidity(bool serverCheck)
    {
        (void)serverCheck;
        return true;
    }
    // The category's id, then the class's own ids. Empty in the base.
    virtual void PushRecreationIds(const Engine::ArrayList& list) { (void)list; }
    virtual void PushRouting(const Engine::ArrayList& list);
    virtual void RebuildRouting(const Engine::ArrayList& list);
    virtual void PushDebug(const Engine::ArrayList& list, const Engine::ArrayList& msg);
    virtual void RebuildDebug(const Engine::ArrayList& list, const Engine::ArrayList& msg);
    virtual void PushMessage(const Engine::ArrayList& list) { (void)list; }
    virtual void RebuildMessage(const Engine::ArrayList& list) { (void)list; }
    // A message that starts a new sequence: a client accepts its sequence id whatever the last one was.
    virtual bool ResetSequenceId() const { return false; }

    // ---- handing data to a user's game state (its ReceiveData with callbackReference and vals) ----
    // The sender's state registered under stateReference.
    Engine::Ptr<UserContext> SendDataToState(const Engine::Value& stateReference,
                                             const Engine::Value& callbackReference, bool skipLocalUser,
                                             const std::vector<Engine::Value>& vals);
    // The state of the user with that id, in its game state machine. A missing user, machine or state is reported
    // (EngineExtensions::IsValid) and gives none; a local user with skipLocalUser gets nothing and gives none;
    // otherwise the state receives the data and the user is returned.
    Engine::Ptr<UserContext> SendDataToState(int userId, const Engine::Value& stateReference,
                                             const Engine::Value& callbackReference, bool skipLocalUser,
                                             const std::vector<Engine::Value>& vals);
    Engine::Ptr<UserContext> SendDataToState(const Engine::Ptr<UserContext>& user, const Engine::Ptr<FSMState>& state,
                                             const Engine::Value& callbackReference, bool skipLocalUser,
                                             const std::vector<Engine::Value>& vals);
    // The same without reports: no user gives none; no state delivers nothing but still gives the user.
    Engine::Ptr<UserContext> SendDataToStateProcess(const Engine::Ptr<UserContext>& user,
                                                    const Engine::Ptr<FSMState>& state,
                                                    const Engine::Value& callbackReference, bool skipLocalUser,
                                                    const std::vector<Engine::Value>& vals);

    // ---- conversions for message values ----
    // A list of exactly three floats, else the zero vector.
    static Engine::Vector3 FromArrayListToVector3(const Engine::ArrayList& list);
    static Engine::ArrayList FromVector3ToArrayList(const Engine::Vector3& vector);
    // An array of exactly three, else the zero vector.
    static Engine::Vector3 FromFloatArrayToVector3(const Engine::FloatArray& array);
    static Engine::FloatArray FromVector3ToFloatArray(const Engine::Vector3& vector);
    // The items when the list holds exactly wantedCount items, all exactly T; nullopt otherwise.
    template <class T>
    static std::optional<std::vector<T>> FromArrayListToArray(const Engine::ArrayList& list, int wantedCount);
    template <class T>
    static Engine::ArrayList FromArrayToArrayList(const std::vector<T>& array);
    static Engine::ArrayList FromIntPairToArrayList(const IntPair& pair);
    // A new pair of the list's two ints; (0, 0) when the list is not two ints.
    static Engine::Ptr<IntPair> FromArrayListToIntPair(const Engine::ArrayList& list);

    // ---- properties ----
    int SenderId() const { return m_SenderId; }
    void SetSenderId(int id) { m_SenderId = id; }
    ENetDirection NetDirection() const { return m_NetDirection; }
    void SetNetDirection(ENetDirection direction) { m_NetDirection = direction; }
    // A free flag for derived classes.
    bool IsDirty() const { return m_IsDirty; }
    void SetIsDirty(bool dirty) { m_IsDirty = dirty; }
    // Goes through the reliable queues.
    bool Reliable() const { return m_Reliable; }
    uint8_t SequenceId() const { return m_SequenceId; }
    // Also marks the sequence id as set.
    void SetSequenceId(uint8_t id)
    {
        m_SequenceId = id;
        m_SequenceIdSet = true;
    }
    bool SequenceIdSet() const { return m_SequenceIdSet; }
    // The checksum matched at Rebuild (true when none was compared).
    bool SumChecked() const { return m_SumChecked; }
    // A pop of the last Rebuild found no value, a None, a value of another type or a side buffer too short: the
    // message does not hold what was sent, and the context manager drops it.
    bool PopFailed() const { return m_PopFailed; }
    // The manager taken at construction; none once it is gone.
    Engine::Ptr<ContextManager> GetContextManager() const;

protected:
    Engine::WeakPtr<ContextManager> m_ContextManager;
    int m_SenderId = -1;
    ENetDirection m_NetDirection = ENetDirection::ClientToServer;
    bool m_IsDirty = false;
    int m_PopIdx = 0;
    bool m_ProcessingMessageData = false;
    BatchingList m_BatchingList;
    bool m_Reliable = true;
    bool m_SequenceIdSet = false;
    uint8_t m_SequenceId = 0;
    bool m_SumChecked = true;
    bool m_PopFailed = false;

private:
    // The ends of the two pop forms that need no template.
    void ReportPopPastEnd(const std::string& typeName, const Engine::ArrayList& list);
    void ReportNullObject(int index);
    void ReportBatchError(const std::string& typeName);
    void ReportMismatch(const char* expected, const Engine::Value& value);
};

template <class T>
T MessageBase::PopObjectBatched(const Engine::ArrayList& list)
{
    bool error = false;
    T result = detail::DefaultOf<T>();
    if constexpr (std::is_same_v<T, bool>)
        result = m_BatchingList.GetInteger(error) != 0;
    else if constexpr (std::is_same_v<T, uint8_t>)
        result = SystemExtensions::ToByte(m_BatchingList.GetInteger(error));
    else if constexpr (std::is_same_v<T, int16_t>)
        result = SystemExtensions::ToShort(m_BatchingList.GetInteger(error));
    else if constexpr (std::is_same_v<T, int32_t> || std::is_enum_v<T>)
        result = static_cast<T>(m_BatchingList.GetInteger(error));
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
        result = static_cast<T>(m_BatchingList.GetFloat(error));
    else if constexpr (std::is_same_v<T, Engine::Vector2>)
        result = m_BatchingList.GetVector2(error);
    else if constexpr (std::is_same_v<T, Engine::Vector3>)
        result = m_BatchingList.GetVector3(error);
    else
        return PopObjectNonBatched<T>(list);
    if (error) ReportBatchError(detail::ManagedNameOf<T>());
    return result;
}

template <class T>
T MessageBase::PopObjectNonBatched(const Engine::ArrayList& list)
{
    if (list.IsNull() || m_PopIdx < 0 || m_PopIdx >= list.Count())
    {
        ReportPopPastEnd(detail::ManagedNameOf<T>(), list);
        return detail::DefaultOf<T>();
    }
    const int index = m_PopIdx++;
    const Engine::Value value = list[index];
    if (value.IsNone())
    {
        ReportNullObject(index);
        return detail::DefaultOf<T>();
    }
    if (value.Is<T>()) return value.As<T>();
    if constexpr (std::is_enum_v<T>)
    {
        int number = 0;
        if (MessageBuilder::TryUncastEnumAsInt(value, number)) return MessageBuilder::ToEnum<T>(number);
        // The builder's line for a value that is no integer, and its -1.
        m_PopFailed = true;
        return MessageBuilder::UncastEnum<T>(value);
    }
    else if constexpr (std::is_same_v<T, double>)
    {
        if (value.Is<float>()) return static_cast<double>(value.As<float>());
        ReportMismatch("double. Expected float", value);
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        if (value.Is<uint8_t>()) return value.As<uint8_t>() != 0;
        ReportMismatch("bool. Expected byte", value);
    }
    m_PopFailed = true;
    return detail::DefaultOf<T>();
}

template <class T>
std::optional<std::vector<T>> MessageBase::FromArrayListToArray(const Engine::ArrayList& list, int wantedCount)
{
    if (list.IsNull() || list.Count() != wantedCount) return std::nullopt;
    std::vector<T> items;
    items.reserve(static_cast<size_t>(wantedCount));
    for (const Engine::Value& item : list)
    {
        if (!item.Is<T>()) return std::nullopt;
        items.push_back(item.As<T>());
    }
    return items;
}

template <class T>
Engine::ArrayList MessageBase::FromArrayToArrayList(const std::vector<T>& array)
{
    Engine::ArrayList list;
    for (const T& item : array)
        list.Add(Engine::Value(item));
    return list;
}

} // namespace QBTools
