/*
 * Turns a message into a list of four parts (ids, routing, body, debug), reads it back, and hands
 * received data to a user's game state. ToObjectList and Rebuild mirror each other, so a value
 * pushed on one side needs a pop at the same place on the other. In the NonTyped format the body's
 * numbers pass through m_BatchingList, whose arrays are placed in front of the body;
 * m_ProcessingMessageData marks the span in which this applies. Reading goes on after a bad pop,
 * with m_PopFailed recording past-end, null and batch errors.
 */
#include "framework/context/MessageBase.h"

#include "framework/context/ContextManager.h"
#include "framework/context/UserContext.h"
#include "framework/core/FSMState.h"
#include "framework/core/Singleton.h"
#include "framework/util/EngineExtensions.h"

namespace QBTools
{

using Engine::ArrayList;
using Engine::Value;
using Engine::ValueKind;

namespace
{
// One switch shared by all messages, off at the start. As a function-local static it is
// initialised on first use, whatever the order of other static objects.
bool& ChecksumSwitch()
{
    static bool on = false;
    return on;
}

// Keeps the low 32 bits: -1 stays -1, while 4294967297 becomes 1. The value must be of kind Enum,
// since the result of AsEnum is used unchecked.
int32_t EnumNumber(const Value& value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value.AsEnum()->value)));
}
} // namespace

// The manager is looked up once, at construction, and held weakly, so a message does not keep it
// alive and GetContextManager can return null.
MessageBase::MessageBase() : m_ContextManager(Singleton<ContextManager>::Instance()) {}

bool MessageBase::Checksum()
{
    return ChecksumSwitch();
}

// Writer and reader need the same setting: the debug part does not say whether it holds a
// checksum.
void MessageBase::SetChecksum(bool on)
{
    ChecksumSwitch() = on;
}

Engine::Ptr<ContextManager> MessageBase::GetContextManager() const
{
    return m_ContextManager.Lock();
}

// ---- object list ----------------------------------------------------------------------------------------------

ArrayList MessageBase::ToObjectList()
{
    const ArrayList list, ids, routing, body, debug;
    PushRecreationIds(ids);
    list.Add(ids);
    PushRouting(routing);
    list.Add(routing);
    PreMessagePush();
    PushMessage(body);
    PostMessagePush(body);
    list.Add(body);
    // Comes after PostMessagePush so that the checksum covers the body with its side arrays in
    // place, which is the form the reader sums.
    PushDebug(debug, body);
    list.Add(debug);
    return list;
}

void MessageBase::Rebuild(const ArrayList& list)
{
    m_PopFailed = false;
    // Starts as passed, so a message read with checksums off does not look damaged.
    m_SumChecked = true;
    m_PopIdx = 0;
    PopObject<ArrayList>(list); // the ids part, read by the factories only
    // The parts are all taken out before any is rebuilt, because they share m_PopIdx and the
    // rebuild steps set it back to 0.
    const ArrayList routing = PopObject<ArrayList>(list);
    const ArrayList body = PopObject<ArrayList>(list);
    const ArrayList debug = PopObject<ArrayList>(list);
    RebuildRouting(routing);
    PreMessagePop(body);
    RebuildMessage(body);
    PostMessagePop();
    RebuildDebug(debug, body);
}

bool MessageBase::PushObject(const ArrayList& list, const Value& value)
{
    Value pushed = GetObjectToPush(value);
    // A none value takes no place in the list, so the reader must not pop for it; true is returned
    // either way.
    if (!pushed.IsNone()) list.Add(std::move(pushed));
    return true;
}

bool MessageBase::CanUseBatchingList() const
{
    return m_ProcessingMessageData && MessageBuilder::BinaryFormat() == EBinaryFormat::NonTyped;
}

// Outside the body every value follows the Typed rules. Values nested in a pushed list or table are left as they are.
Value MessageBase::GetObjectToPush(const Value& value)
{
    const bool batching = CanUseBatchingList();
    Value result;
    switch (value.Kind())
    {
    case ValueKind::None:
        return {};
    case ValueKind::Byte:
        result = batching ? Value(static_cast<int32_t>(std::get<uint8_t>(value.Raw()))) : value;
        break;
    case ValueKind::Short:
        result = batching ? Value(static_cast<int32_t>(std::get<int16_t>(value.Raw()))) : value;
        break;
    case ValueKind::Bool:
    {
        const bool b = std::get<bool>(value.Raw());
        // Outside batching a bool travels as a byte, which is why RebuildDebug pops
        // m_SequenceIdSet as uint8_t.
        result = batching ? Value(static_cast<int32_t>(b)) : Value(static_cast<uint8_t>(b));
        break;
    }
    case ValueKind::Double:
        // Doubles are narrowed in both formats and lose precision: 16777217.0 arrives as 16777216.
        result = Value(static_cast<float>(std::get<double>(value.Raw())));
        break;
    case ValueKind::Enum:
        result = batching ? Value(EnumNumber(value)) : MessageBuilder::CastEnum(value);
        break;
    default:
        // Ints, floats, texts, vectors, arrays, lists, tables and everything else as they are.
        result = value;
        break;
    }
    return batching ? m_BatchingList.Add(result) : result;
}

void MessageBase::PreMessagePush()
{
    m_ProcessingMessageData = true;
    // Without this, a second ToObjectList on the same message would carry the numbers of the first
    // as well.
    if (MessageBuilder::BinaryFormat() == EBinaryFormat::NonTyped) m_BatchingList.Clear();
}

void MessageBase::PostMessagePush(const ArrayList& list)
{
    if (MessageBuilder::BinaryFormat() == EBinaryFormat::NonTyped)
    {
        // The reader recognises the side arrays by position: a body value that is itself a number array at the
        // front must not be taken for one, so an (empty) float array stands before it.
        const bool arrayFirst =
            list.Count() > 0 && (list[0].Kind() == ValueKind::IntArray || list[0].Kind() == ValueKind::FloatArray);
        // Both arrays go in at index 0, floats first, so the ints end up in front. Ints [7],
        // floats [1.5] and a body of one text give [7], [1.5], text, the order PreMessagePop
        // expects.
        if (!m_BatchingList.FloatBufferEmpty() || arrayFirst) list.Insert(0, m_BatchingList.FloatBuffer());
        if (!m_BatchingList.IntBufferEmpty()) list.Insert(0, m_BatchingList.IntBuffer());
    }
    m_ProcessingMessageData = false;
}

void MessageBase::PreMessagePop(const ArrayList& list)
{
    m_PopIdx = 0;
    m_ProcessingMessageData = true;
    if (MessageBuilder::BinaryFormat() != EBinaryFormat::NonTyped) return;
    m_BatchingList.Clear();
    if (list.IsNull()) return;
    // Each array is optional. With floats only, the int test fails at index 0 and the float array
    // moves m_PopIdx to 1, where RebuildMessage starts on the ordinary values.
    if (m_PopIdx < list.Count() && list[m_PopIdx].Kind() == ValueKind::IntArray)
        m_BatchingList.SetIntBuffer(list[m_PopIdx++].As<Engine::IntArray>());
    if (m_PopIdx < list.Count() && list[m_PopIdx].Kind() == ValueKind::FloatArray)
        m_BatchingList.SetFloatBuffer(list[m_PopIdx++].As<Engine::FloatArray>());
}

void MessageBase::PostMessagePop()
{
    m_ProcessingMessageData = false;
}

void MessageBase::PushRouting(const ArrayList& list)
{
    PushObject(list, m_SenderId);
    PushObject(list, m_NetDirection);
}

void MessageBase::RebuildRouting(const ArrayList& list)
{
    m_PopIdx = 0;
    m_SenderId = PopObject<int32_t>(list);
    m_NetDirection = PopObject<ENetDirection>(list);
}

void MessageBase::PushDebug(const ArrayList& list, const ArrayList& msg)
{
    // The flag goes first to tell the reader whether an id follows: a set id of 5 gives 1, 5, and
    // an unset one gives just 0. A checksum comes last.
    PushObject(list, m_SequenceIdSet);
    if (m_SequenceIdSet) PushObject(list, m_SequenceId);
    if (Checksum()) PushObject(list, SystemExtensions::Checksum(msg));
}

void MessageBase::RebuildDebug(const ArrayList& list, const ArrayList& msg)
{
    m_PopIdx = 0;
    if (PopObject<uint8_t>(list) != 0) SetSequenceId(PopObject<uint8_t>(list));
    // A mismatch is only recorded in m_SumChecked; the routing and body have been rebuilt by then.
    if (Checksum()) m_SumChecked = PopObject<int32_t>(list) == SystemExtensions::Checksum(msg);
}

// ---- pop reports ----------------------------------------------------------------------------------------------

void MessageBase::ReportPopPastEnd(const std::string& typeName, const ArrayList& list)
{
    m_PopFailed = true;
    QBLog::Log("Error",
               GetTypeName() + " - Trying to pop object of type '" + typeName + "' at idx " + std::to_string(m_PopIdx) +
                   " but list " +
                   (list.IsNull() ? std::string("is null") : "contains " + std::to_string(list.Count()) + " objects"));
}

void MessageBase::ReportNullObject(int index)
{
    m_PopFailed = true;
    QBLog::Log("Error", "Null object at index " + std::to_string(index));
}

void MessageBase::ReportBatchError(const std::string& typeName)
{
    m_PopFailed = true;
    QBLog::Log("Error", "PopObjectBatched: an error occured while reading from ints or floats buffer - " + typeName);
}

// Only logs: unlike the other reports, it leaves m_PopFailed as it is.
void MessageBase::ReportMismatch(const char* expected, const Value& value)
{
    QBLog::Log("Error",
               std::string("PopObjectNonBatched: couldn't pop ") + expected + " value, got " + value.TypeName());
}

// ---- handing data to a user's game state ----------------------------------------------------------------------

Engine::Ptr<UserContext> MessageBase::SendDataToState(const Value& stateReference, const Value& callbackReference,
                                                      bool skipLocalUser, const std::vector<Value>& vals)
{
    // Uses the sender's id, so the data goes to the game machine of the user the message came
    // from.
    return SendDataToState(m_SenderId, stateReference, callbackReference, skipLocalUser, vals);
}

// Resolves the id to a user, its game machine and then the state. The first step that fails
// returns null before any data is handed over.
Engine::Ptr<UserContext> MessageBase::SendDataToState(int userId, const Value& stateReference,
                                                      const Value& callbackReference, bool skipLocalUser,
                                                      const std::vector<Value>& vals)
{
    const std::string name = GetFullTypeName();
    const Engine::Ptr<ContextManager> manager = GetContextManager();
    const Engine::Ptr<UserContext> user = manager ? manager->GetContext(userId) : nullptr;
    if (!EngineExtensions::IsValid(user, name + ".SendDataToState.UserContext(" + std::to_string(userId) + ")"))
        return nullptr;
    const Engine::Ptr<FSM> fsm = user->GameFsm();
    if (!EngineExtensions::IsValid(fsm, name + ".SendDataToState.GameFsm")) return nullptr;
    const Engine::Ptr<FSMState> state = fsm->GetState(stateReference);
    if (!EngineExtensions::IsValid(state, name + ".SendDataToState - Unable to retrive user's state (" +
                                              stateReference.ToString() + ")"))
        return nullptr;
    return SendDataToStateProcess(user, state, callbackReference, skipLocalUser, vals);
}

Engine::Ptr<UserContext> MessageBase::SendDataToState(const Engine::Ptr<UserContext>& user,
                                                      const Engine::Ptr<FSMState>& state,
                                                      const Value& callbackReference, bool skipLocalUser,
                                                      const std::vector<Value>& vals)
{
    const std::string name = GetFullTypeName();
    if (!EngineExtensions::IsValid(user, name + ".SendDataToState.UserContext")) return nullptr;
    if (!EngineExtensions::IsValid(state, name + ".SendDataToState.FSMState")) return nullptr;
    return SendDataToStateProcess(user, state, callbackReference, skipLocalUser, vals);
}

Engine::Ptr<UserContext> MessageBase::SendDataToStateProcess(const Engine::Ptr<UserContext>& user,
                                                             const Engine::Ptr<FSMState>& state,
                                                             const Value& callbackReference, bool skipLocalUser,
                                                             const std::vector<Value>& vals)
{
    if (!user) return nullptr;
    // A skipped local user also gives null, so a caller cannot tell it from a failed lookup by the
    // result alone.
    if (skipLocalUser && user->IsLocalPlayer()) return nullptr;
    if (state) state->ReceiveData(callbackReference, vals);
    return user;
}

// ---- conversions ----------------------------------------------------------------------------------------------

Engine::Vector3 MessageBase::FromArrayListToVector3(const ArrayList& list)
{
    const auto floats = FromArrayListToArray<float>(list, 3);
    // A list that does not yield three floats gives a default vector instead of an error.
    return floats ? Engine::Vector3((*floats)[0], (*floats)[1], (*floats)[2]) : Engine::Vector3();
}

ArrayList MessageBase::FromVector3ToArrayList(const Engine::Vector3& vector)
{
    return ArrayList{vector.x, vector.y, vector.z};
}

Engine::Vector3 MessageBase::FromFloatArrayToVector3(const Engine::FloatArray& array)
{
    // The length must match exactly: four floats give the default vector, not the first three.
    if (array.Length() != 3) return {};
    return Engine::Vector3(array[0], array[1], array[2]);
}

Engine::FloatArray MessageBase::FromVector3ToFloatArray(const Engine::Vector3& vector)
{
    return Engine::FloatArray{vector.x, vector.y, vector.z};
}

ArrayList MessageBase::FromIntPairToArrayList(const IntPair& pair)
{
    return ArrayList{pair.A(), pair.B()};
}

Engine::Ptr<IntPair> MessageBase::FromArrayListToIntPair(const ArrayList& list)
{
    if (const auto ints = FromArrayListToArray<int32_t>(list, 2)) return Engine::New<IntPair>((*ints)[0], (*ints)[1]);
    // The result is never null; a list that does not yield two ints gives a default pair.
    return Engine::New<IntPair>();
}

} // namespace QBTools
