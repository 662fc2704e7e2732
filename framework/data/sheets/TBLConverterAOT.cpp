/*
 * Turns one cell's text into a value by switching on the member type's kind and leaving most
 * parsing to the TBLCells helpers. Lists and arrays come back into Convert for each part, so a
 * part obeys the same rules as a whole cell.
 */
#include "framework/data/sheets/TBLConverterAOT.h"

#include "engine/base/Text.h"
#include "framework/data/sheets/TBLCells.h"

namespace Lib::Tablora
{

std::optional<Engine::Value> TBLConverterAOT::Convert(std::string_view cellText, const Engine::FieldType& memberType,
                                                      bool& wellFormed) const
{
    using Engine::NumberStyles;
    using Engine::ValueKind;
    // Returns before wellFormed is touched, so an empty cell counts as absent rather than
    // malformed.
    if (cellText.empty()) return std::nullopt;
    switch (memberType.kind)
    {
    case ValueKind::String:
        return Engine::Value(std::string(cellText));
    case ValueKind::Enum:
    {
        std::optional<Engine::Value> member =
            memberType.enumInfo ? TBLCells::ParseEnum(cellText, *memberType.enumInfo) : std::nullopt;
        if (!member) wellFormed = false;
        return member;
    }
    case ValueKind::Bool:
    case ValueKind::Byte:
    case ValueKind::Short:
    case ValueKind::Int:
    case ValueKind::UInt:
    case ValueKind::Long:
        return TBLCells::ParseBoolOrInteger(cellText, memberType.kind, wellFormed);
    case ValueKind::Float:
        return TBLCells::ParseNumber<float>(cellText, NumberStyles::Any, wellFormed);
    case ValueKind::Double:
        return TBLCells::ParseNumber<double>(cellText, NumberStyles::Float | NumberStyles::AllowThousands, wellFormed);
    default:
        // The split comes before any number is read: "1,5" gives 15 for a float member but 1 and 5
        // for a list of floats.
        if (TBLCells::IsSequence(memberType))
            return TBLCells::ConvertSequence(
                cellText, memberType,
                [this](std::string_view part, const Engine::FieldType& type, bool& wf)
                { return Convert(part, type, wf); },
                wellFormed);
        wellFormed = false;
        return std::nullopt;
    }
}

} // namespace Lib::Tablora
