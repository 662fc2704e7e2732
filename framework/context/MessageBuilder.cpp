/*
 * Turns a received object list back into a message and converts enumeration values to and from the
 * integers such lists carry. The one-argument RecreateMessage picks a factory by category, and the
 * four-argument form then checks one id per step while factories call it again with a higher
 * index. Once a factory has returned a message, its values are filled in by a single Rebuild at
 * the outermost call. Factories and formats live in one process-wide state, so factories must be
 * installed before the first list arrives.
 */
#include "framework/context/MessageBuilder.h"

#include "engine/runtime/Console.h"
#include "framework/context/MessageBase.h"
#include "framework/core/QBLog.h"
#include "framework/data/forms/CollectionSerializer.h"
#include "framework/util/SystemExtensions.h"

#include <string>

namespace QBTools
{

using Engine::ArrayList;
using Engine::Value;
using Engine::ValueKind;

namespace
{

struct Settings
{
    MessageBuilder::RecreateMessageDlg common;
    MessageBuilder::RecreateMessageDlg game;
    MessageBuilder::RecreateMessageDlg sync;
    EIntType defaultEnumType = EIntType::Int;
    EBinaryFormat binaryFormat = EBinaryFormat::Typed;
};

// The function-local static is built on first use, so code that runs during static initialisation
// can already install a factory.
Settings& State()
{
    static Settings settings;
    return settings;
}

// Declared ahead because AppendCompact and AppendItems call each other: a list inside a list
// recurses through both.
template <class Items>
void AppendItems(std::string& out, const Items& items);

// The compact form of ListText for values JSON cannot write: lists and arrays in brackets, texts quoted, any other
// value as it prints itself.
void AppendCompact(std::string& out, const Value& value)
{
    switch (value.Kind())
    {
    case ValueKind::None:
        out += "null";
        break;
    case ValueKind::List:
        AppendItems(out, value.As<ArrayList>());
        break;
    case ValueKind::ByteArray:
        AppendItems(out, value.As<Engine::ByteArray>());
        break;
    case ValueKind::IntArray:
        AppendItems(out, value.As<Engine::IntArray>());
        break;
    case ValueKind::FloatArray:
        AppendItems(out, value.As<Engine::FloatArray>());
        break;
    case ValueKind::String:
    case ValueKind::StringUtf16:
        // Quotes and control characters inside the text are not escaped, so this form suits log
        // lines and not a parser.
        out += '"' + value.ToString() + '"';
        break;
    default:
        out += value.ToString();
        break;
    }
}

template <class Items>
void AppendItems(std::string& out, const Items& items)
{
    out += '[';
    bool first = true;
    for (const auto& item : items)
    {
        if (!first) out += ", ";
        first = false;
        AppendCompact(out, Value(item));
    }
    out += ']';
}

} // namespace

MessageBuilder::RecreateMessageDlg& MessageBuilder::RecreateCommonMessage()
{
    return State().common;
}

MessageBuilder::RecreateMessageDlg& MessageBuilder::RecreateGameMessage()
{
    return State().game;
}

MessageBuilder::RecreateMessageDlg& MessageBuilder::RecreateSyncMessage()
{
    return State().sync;
}

EIntType MessageBuilder::DefaultEnumType()
{
    return State().defaultEnumType;
}

// Receivers need not use the same width for values popped from the list, because
// TryUncastEnumAsInt takes all three. A narrower width does limit the range: as Byte, 300 is sent
// as 255.
void MessageBuilder::SetDefaultEnumType(EIntType type)
{
    State().defaultEnumType = type;
}

EBinaryFormat MessageBuilder::BinaryFormat()
{
    return State().binaryFormat;
}

void MessageBuilder::SetBinaryFormat(EBinaryFormat format)
{
    State().binaryFormat = format;
}

Engine::Ptr<MessageBase> MessageBuilder::RecreateMessage(const ArrayList& vals)
{
    if (vals.IsNull() || vals.Count() == 0)
    {
        QBLog::Log("Error", "MessageBuilder.RecreateMessage - vals is null or empty");
        return nullptr;
    }
    // An ids part that is not a list counts as empty.
    ArrayList ids(nullptr);
    if (!vals[0].TryGet(ids) || ids.Count() == 0) return nullptr;

    const RecreateMessageDlg* factory = nullptr;
    // An id that is no integer is logged by UncastEnumAsInt and becomes -1, which ends in the
    // default branch.
    switch (UncastEnum<ENetMessage>(ids[0]))
    {
    case ENetMessage::Game:
        factory = &RecreateGameMessage();
        break;
    case ENetMessage::Sync:
        factory = &RecreateSyncMessage();
        break;
    case ENetMessage::Common:
        factory = &RecreateCommonMessage();
        break;
    default:
        return nullptr;
    }
    if (!*factory) return nullptr;
    // Index 0 was the category, so the class path starts at 1. With ids {Game, 3} the game factory
    // is called with index 1 and reads the 3.
    Engine::Ptr<MessageBase> message = RecreateMessage(vals, ids, 1, *factory);
    // Nested four-argument calls do not rebuild, so a factory only has to construct the object;
    // its values are read here once.
    if (message) message->Rebuild(vals);
    return message;
}

Engine::Ptr<MessageBase> MessageBuilder::RecreateMessage(const ArrayList& vals, const ArrayList& ids, int idsIdx,
                                                         const RecreateMessageDlg& onSuccess)
{
    // A null ids list counts as length 0 and so takes the "No new Id" path below.
    const int count = ids.IsNull() ? 0 : ids.Count();
    if (idsIdx >= 0 && idsIdx < count)
    {
        const Value& id = ids[idsIdx];
        // The id is only checked for being 0 or above; whether it names a known class is up to the
        // factory. A non-integer id logs twice, once in UncastEnumAsInt and once below.
        if (UncastEnumAsInt(id) >= 0) return onSuccess ? onSuccess(vals, ids, idsIdx) : nullptr;
        QBLog::Log("Error", "MessageBuilder.RecreateMessage - the given ID is not an enum value (" + id.TypeName() +
                                ") at idx(" + std::to_string(idsIdx) + ")\n" + ListText(vals));
        return nullptr;
    }
    QBLog::Log("Error", "MessageBuilder.RecreateMessage - No new Id to read, unable to rebuild message: " +
                            std::to_string(idsIdx) + " / " + std::to_string(count) + " - " + ListText(vals));
    Engine::Console::Break();
    return nullptr;
}

Value MessageBuilder::CastEnum(const Value& value)
{
    return CastEnum(value, DefaultEnumType());
}

Value MessageBuilder::CastEnum(const Value& value, EIntType type)
{
    const std::optional<int64_t> number = value.ToInt64();
    if (!number) throw Engine::InvalidCastException("CastEnum: " + value.TypeName() + " is not an enumeration value");
    // Enumeration numbers beyond 32 bits wrap, as an unchecked cast does.
    const auto asInt = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(*number)));
    switch (type)
    {
    case EIntType::Int:
        return Value(asInt);
    case EIntType::Short:
        return Value(SystemExtensions::ToShort(asInt));
    case EIntType::Byte:
        return Value(SystemExtensions::ToByte(asInt));
    default:
        QBLog::Log("Error", "CastEnum: unhandled type - " + Engine::EnumName(type) + " - " + value.ToString());
        // PushObject appends nothing for None, so the reader would find the following values one
        // position early.
        return {};
    }
}

// Leaves out untouched on failure. PopObjectNonBatched relies on the bool to tell a genuine -1
// from a value that is no integer, which UncastEnumAsInt's result cannot show.
bool MessageBuilder::TryUncastEnumAsInt(const Value& obj, int& out)
{
    switch (obj.Kind())
    {
    case ValueKind::Byte:
        out = std::get<uint8_t>(obj.Raw());
        return true;
    case ValueKind::Short:
        out = std::get<int16_t>(obj.Raw());
        return true;
    case ValueKind::Int:
        out = std::get<int32_t>(obj.Raw());
        return true;
    default:
        return false;
    }
}

int MessageBuilder::UncastEnumAsInt(const Value& obj)
{
    int value = -1;
    if (TryUncastEnumAsInt(obj, value)) return value;
    QBLog::Log("Error", "UncastEnumAsInt: argument's type is neither byte, nor short, nor int - " + obj.ToString() +
                            " - " + obj.TypeName());
    return -1;
}

std::string MessageBuilder::ListText(const ArrayList& list, int decimalPrecision)
{
    if (list.IsNull()) return "null";
    const Value value(list);
    // ToJson gives no text when a value has no JSON form; the fallback below then ignores
    // decimalPrecision.
    if (auto json = CollectionSerializer::ToJson(value, false, decimalPrecision)) return std::move(*json);
    std::string text;
    AppendCompact(text, value);
    return text;
}

void MessageBuilder::ResetForTests()
{
    // Assigns into the same object, so references handed out earlier stay valid and now see empty
    // factories and default formats.
    State() = Settings{};
}

} // namespace QBTools
