#pragma once
// Cell reading shared by the sheet-data converters and serializers.

#include "engine/base/Number.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/Value.h"

#include <functional>
#include <optional>
#include <string_view>

namespace Lib::Tablora::TBLCells
{

// The zero, false or empty value of a member type (None for lists, arrays and references).
Engine::Value ZeroValue(const Engine::FieldType& type);
// A member of the enumeration by name (any case, white space around ignored) or by decimal number.
std::optional<Engine::Value> ParseEnum(std::string_view text, const Engine::EnumInfo& info);

using ElementDlg =
    std::function<std::optional<Engine::Value>(std::string_view part, const Engine::FieldType& type, bool& wellFormed)>;
// A list or array member from the ','-separated parts of `text`, each read by `element`; nothing for other kinds.
// Lists drop parts that give nothing; arrays keep a zero slot for them.
std::optional<Engine::Value> ConvertSequence(std::string_view text, const Engine::FieldType& type,
                                             const ElementDlg& element, bool& wellFormed);
// True for the list and array kinds ConvertSequence reads.
bool IsSequence(const Engine::FieldType& type);

// A number of type N read with `styles`; text that does not parse gives 0 and clears `wellFormed`.
template <class N>
Engine::Value ParseNumber(std::string_view text, Engine::NumberStyles styles, bool& wellFormed)
{
    N n{};
    if (!Engine::Number::TryParse(text, n, styles))
    {
        wellFormed = false;
        n = N{};
    }
    return Engine::Value(n);
}

// The cell read as a bool ("True"/"False", any case, blanks around; anything else false and not well formed) or as an
// integer kind in the integer style; nullopt for every other kind. Both converters read these kinds alike.
std::optional<Engine::Value> ParseBoolOrInteger(std::string_view text, Engine::ValueKind kind, bool& wellFormed);

} // namespace Lib::Tablora::TBLCells
