/*
 * Turns one cell's text into a value by the member type's kind, answering with a zero value in
 * several cases where TBLConverterAOT answers nothing. Lists and arrays are split by
 * TBLCells::ConvertSequence, which calls Convert again for each part.
 */
#include "framework/data/sheets/TBLConverterDefault.h"

#include "engine/base/Text.h"
#include "engine/runtime/Console.h"
#include "framework/data/sheets/TBLCells.h"

namespace Lib::Tablora
{

std::optional<Engine::Value> TBLConverterDefault::Convert(std::string_view cellText,
                                                          const Engine::FieldType& memberType, bool& wellFormed) const
{
    using Engine::NumberStyles;
    using Engine::ValueKind;
    const bool sequence = TBLCells::IsSequence(memberType);
    // An empty list or array cell gives nothing, but an empty part does not: in a list of ints,
    // "1,,3" reads as 1, 0, 3 because the middle part converts to 0 instead of being dropped.
    if (cellText.empty())
    {
        if (sequence) return std::nullopt;
        Engine::Value zero = TBLCells::ZeroValue(memberType);
        return zero.IsNone() ? std::nullopt : std::optional<Engine::Value>(zero);
    }
    switch (memberType.kind)
    {
    case ValueKind::String:
        return Engine::Value(std::string(cellText));
    case ValueKind::Enum:
    {
        int64_t value = 0;
        if (memberType.enumInfo && memberType.enumInfo->TryParse(Engine::Text::Trim(cellText), true, value))
            return Engine::Value(Engine::EnumValue{value, memberType.enumInfo});
        wellFormed = false;
        return TBLCells::ZeroValue(memberType);
    }
    case ValueKind::Bool:
    case ValueKind::Byte:
    case ValueKind::Short:
    case ValueKind::Int:
    case ValueKind::UInt:
    case ValueKind::Long:
        return TBLCells::ParseBoolOrInteger(cellText, memberType.kind, wellFormed);
    case ValueKind::Float:
        // Without AllowThousands a comma is an error: "1,5" gives 0 and clears wellFormed.
        return TBLCells::ParseNumber<float>(cellText, NumberStyles::Float, wellFormed);
    case ValueKind::Double:
        return TBLCells::ParseNumber<double>(cellText, NumberStyles::Float, wellFormed);
    default:
        if (sequence)
            return TBLCells::ConvertSequence(
                cellText, memberType,
                [this](std::string_view part, const Engine::FieldType& type, bool& wf)
                { return Convert(part, type, wf); },
                wellFormed);
        // wellFormed stays as it was, so a serializer that warns on a cleared flag adds no second
        // message.
        Engine::Console::LogWarning("[TBLConverter] ConvertValue : Failed to find converter for '" +
                                    memberType.Describe() + "'");
        Engine::Value zero = TBLCells::ZeroValue(memberType);
        return zero.IsNone() ? std::nullopt : std::optional<Engine::Value>(zero);
    }
}

} // namespace Lib::Tablora
