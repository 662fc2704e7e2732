/*
 * Converts the text of one cell into an Engine::Value of the kind its field asks for. Failure is
 * told in two ways: an empty optional means no value could be made, while clearing wellFormed
 * marks bad text for which a value may still come back. ConvertSequence splits a list at its
 * commas and hands each piece to the caller's element converter, so the rules for single cells
 * stay outside it.
 */
#include "framework/data/sheets/TBLCells.h"

#include "engine/base/Number.h"
#include "engine/base/Text.h"

namespace Lib::Tablora::TBLCells
{

Engine::Value ZeroValue(const Engine::FieldType& type)
{
    using Engine::ValueKind;
    switch (type.kind)
    {
    case ValueKind::Bool:
        return Engine::Value(false);
    case ValueKind::Byte:
        // The braced types matter here and below: a bare 0 is an int and would not state the
        // field's own width.
        return Engine::Value(uint8_t{0});
    case ValueKind::Short:
        return Engine::Value(int16_t{0});
    case ValueKind::Int:
        return Engine::Value(int32_t{0});
    case ValueKind::UInt:
        return Engine::Value(uint32_t{0});
    case ValueKind::Long:
        return Engine::Value(int64_t{0});
    case ValueKind::Float:
        return Engine::Value(0.0f);
    case ValueKind::Double:
        return Engine::Value(0.0);
    case ValueKind::String:
        return Engine::Value(std::string());
    case ValueKind::StringUtf16:
        return Engine::Value(Engine::StringUtf16());
    case ValueKind::Vector2:
        return Engine::Value(Engine::Vector2());
    case ValueKind::Vector3:
        return Engine::Value(Engine::Vector3());
    case ValueKind::Quaternion:
        // All four components are written out, so the result is zero whatever the default
        // constructor gives.
        return Engine::Value(Engine::Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
    case ValueKind::Color:
        return Engine::Value(Engine::Color());
    case ValueKind::Enum:
        // The value is 0 even if the enum has no member with that number.
        return Engine::Value(Engine::EnumValue{0, type.enumInfo});
    default:
        // Kinds not listed above, lists and arrays among them, get an empty Value.
        return Engine::Value();
    }
}

std::optional<Engine::Value> ParseEnum(std::string_view text, const Engine::EnumInfo& info)
{
    const std::string name = Engine::Text::Trim(text);
    // Names are tried before numbers. A number is not checked against the members, so "7" yields
    // the value 7 even for an enum of three members.
    if (const Engine::EnumMember* member = info.FindByName(name, true))
        return Engine::Value(Engine::EnumValue{member->value, &info});
    int64_t number = 0;
    if (Engine::Number::TryParse(name, number, Engine::NumberStyles::Integer))
        return Engine::Value(Engine::EnumValue{number, &info});
    return std::nullopt;
}

bool IsSequence(const Engine::FieldType& type)
{
    using Engine::ValueKind;
    // A list qualifies only with a known element type, because ConvertSequence dereferences
    // type.element without another check.
    return (type.kind == ValueKind::List && type.typedList && type.element) || type.kind == ValueKind::ByteArray ||
           type.kind == ValueKind::IntArray || type.kind == ValueKind::FloatArray;
}

namespace
{
template <class A, class E>
Engine::Value FillArray(const std::vector<std::optional<Engine::Value>>& parts)
{
    // One slot per piece, so positions hold: if the second of three pieces gives no value, its
    // slot keeps what the array was created with and the third stays at index 2.
    A array(parts.size());
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i]) parts[i]->TryGet(array[i]);
    return Engine::Value(array);
}

Engine::FieldType OfKind(Engine::ValueKind kind)
{
    Engine::FieldType t;
    t.kind = kind;
    return t;
}
} // namespace

std::optional<Engine::Value> ConvertSequence(std::string_view text, const Engine::FieldType& type,
                                             const ElementDlg& element, bool& wellFormed)
{
    using Engine::ValueKind;
    if (!IsSequence(type)) return std::nullopt;
    // Array kinds carry no element type of their own, so one is made from the kind; a list brings
    // its own.
    const Engine::FieldType itemType = type.kind == ValueKind::List        ? *type.element
                                       : type.kind == ValueKind::ByteArray ? OfKind(ValueKind::Byte)
                                       : type.kind == ValueKind::IntArray  ? OfKind(ValueKind::Int)
                                                                           : OfKind(ValueKind::Float);
    std::vector<std::optional<Engine::Value>> parts;
    // Every comma splits, with no quoting, and pieces are passed on untrimmed. "1,2," gives three
    // pieces, the last one empty, and an empty text gives a single empty piece.
    for (size_t start = 0;;)
    {
        const size_t comma = text.find(',', start);
        const std::string_view part = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        parts.push_back(element(part, itemType, wellFormed));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    switch (type.kind)
    {
    case ValueKind::ByteArray:
        return FillArray<Engine::ByteArray, uint8_t>(parts);
    case ValueKind::IntArray:
        return FillArray<Engine::IntArray, int32_t>(parts);
    case ValueKind::FloatArray:
        return FillArray<Engine::FloatArray, float>(parts);
    default:
    {
        // Unlike the arrays, a list drops pieces without a value: three pieces with one failure
        // give two items, and later items move up.
        Engine::ArrayList list;
        for (const auto& part : parts)
            if (part) list.Add(*part);
        return Engine::Value(list);
    }
    }
}

std::optional<Engine::Value> ParseBoolOrInteger(std::string_view text, Engine::ValueKind kind, bool& wellFormed)
{
    using Engine::NumberStyles;
    using Engine::ValueKind;
    switch (kind)
    {
    case ValueKind::Bool:
    {
        const std::string trimmed = Engine::Text::Trim(text);
        if (Engine::Text::EqualsIgnoreCase(trimmed, "True"))
            return Engine::Value(true);
        // Text that is neither word, the empty text included, still yields false but clears the
        // flag. The flag is never set to true here, so the caller must start it as true.
        if (!Engine::Text::EqualsIgnoreCase(trimmed, "False"))
            wellFormed = false;
        return Engine::Value(false);
    }
    case ValueKind::Byte:
        return ParseNumber<uint8_t>(text, NumberStyles::Integer, wellFormed);
    case ValueKind::Short:
        return ParseNumber<int16_t>(text, NumberStyles::Integer, wellFormed);
    case ValueKind::Int:
        return ParseNumber<int32_t>(text, NumberStyles::Integer, wellFormed);
    case ValueKind::UInt:
        return ParseNumber<uint32_t>(text, NumberStyles::Integer, wellFormed);
    case ValueKind::Long:
        return ParseNumber<int64_t>(text, NumberStyles::Integer, wellFormed);
    // Other kinds, such as floats and strings, are not handled here; the flag is left alone and
    // the caller has to convert them.
    default:
        return std::nullopt;
    }
}

} // namespace Lib::Tablora::TBLCells
