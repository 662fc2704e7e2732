#pragma once
// MessageBuilder: rebuilds messages from their object lists through the factories the game installs, and casts
// enumeration values to and from the integers that message lists carry.
//
// The ids part of a list is a path from the category to the concrete class: ids[0] is the ENetMessage category, which
// picks one of the three factories; a factory reads the id at the index it is given and either builds the message or
// calls the four-argument RecreateMessage with the next index and a narrower factory:
//
//   MessageBuilder::RecreateGameMessage() = [](const ArrayList& vals, const ArrayList& ids, int idx)
//   {
//       switch (MessageBuilder::UncastEnum<EMyGameMessage>(ids[idx])) { case EMyGameMessage::Move: ... }
//   };
//
// Main thread only. Nothing in the game installs a factory.

#include "engine/base/ArrayList.h"
#include "engine/base/Delegate.h"
#include "engine/base/Value.h"
#include "framework/context/ContextConst.h"
#include "framework/context/EBinaryFormat.h"

#include <string>
#include <type_traits>

namespace QBTools
{

class MessageBase;

class MessageBuilder
{
public:
    using RecreateMessageDlg = Engine::Delegate<Engine::Ptr<MessageBase>(const Engine::ArrayList& vals,
                                                                         const Engine::ArrayList& ids, int idsIdx)>;

    // The factories of the three categories; none at start.
    static RecreateMessageDlg& RecreateCommonMessage();
    static RecreateMessageDlg& RecreateGameMessage();
    static RecreateMessageDlg& RecreateSyncMessage();

    // The width of enumeration values pushed outside a NonTyped body; Int at start.
    static EIntType DefaultEnumType();
    static void SetDefaultEnumType(EIntType type);
    // How message bodies carry their values; Typed at start. Sender and receiver must agree.
    static EBinaryFormat BinaryFormat();
    static void SetBinaryFormat(EBinaryFormat format);

    // The message of a four-part object list, rebuilt (Rebuild) from it; none for a null or empty list (an "Error"
    // line), an empty or missing ids part, a category other than Common, Sync or Game, a category without factory,
    // or what the four-argument form refuses.
    static Engine::Ptr<MessageBase> RecreateMessage(const Engine::ArrayList& vals);
    // onSuccess(vals, ids, idsIdx) when ids[idsIdx] reads as an integer 0 or above (none without a factory). A
    // negative id, or no id left at idsIdx, is an "Error" line with the list's JSON text, and none.
    static Engine::Ptr<MessageBase> RecreateMessage(const Engine::ArrayList& vals, const Engine::ArrayList& ids,
                                                    int idsIdx, const RecreateMessageDlg& onSuccess);

    // An enumeration value (or an integer) as the integer of DefaultEnumType or of `type`: Int as is, Short and Byte
    // clamped with a "Warning" line ("byte overflow - 300"). An EIntType outside the three gives None with an "Error"
    // line. A value that is neither an enumeration value nor an integer throws Engine::InvalidCastException.
    static Engine::Value CastEnum(const Engine::Value& value);
    static Engine::Value CastEnum(const Engine::Value& value, EIntType type);
    static Engine::Value CastEnumToByte(const Engine::Value& value) { return CastEnum(value, EIntType::Byte); }
    static Engine::Value CastEnumToShort(const Engine::Value& value) { return CastEnum(value, EIntType::Short); }
    static Engine::Value CastEnumToInt(const Engine::Value& value) { return CastEnum(value, EIntType::Int); }

    // A byte, a short or an int gives its value; anything else is an "Error" line and -1.
    static int UncastEnumAsInt(const Engine::Value& obj);
    // True (and `out` set) when `obj` is a byte, a short or an int; no line otherwise.
    static bool TryUncastEnumAsInt(const Engine::Value& obj, int& out);
    // UncastEnumAsInt as a T; below -1 the default (0) member, -1 itself passes through.
    template <class T>
    requires std::is_enum_v<T>
    static T UncastEnum(const Engine::Value& obj) { return ToEnum<T>(UncastEnumAsInt(obj)); }
    template <class T>
    requires std::is_enum_v<T>
    static T ToEnum(int value) { return value < -1 ? T{} : static_cast<T>(value); }

    // The compact JSON text of a message list for log lines ("null" for none); a list holding values that JSON has
    // no form for (vectors) is written in the same shape with those values as they print themselves.
    static std::string ListText(const Engine::ArrayList& list, int decimalPrecision = -1);

    static void ResetForTests();
};

} // namespace QBTools
