#pragma once
// ITBLConverter: turns the text of one sheet cell into a value of a row member's declared type.

#include "engine/base/TypeRegistry.h"
#include "engine/base/Value.h"

#include <optional>
#include <string_view>

namespace Lib::Tablora
{

class ITBLConverter
{
public:
    virtual ~ITBLConverter() = default;

    // The cell as a value of exactly `memberType`'s kind, or nothing (the member then becomes zero, false or empty).
    // `wellFormed` turns false when the text did not read as that type (a number that does not parse, an unknown
    // enumeration name, a type the converter has no form for), so the reader can report the cell.
    virtual std::optional<Engine::Value> Convert(std::string_view cellText, const Engine::FieldType& memberType,
                                                 bool& wellFormed) const = 0;
    std::optional<Engine::Value> Convert(std::string_view cellText, const Engine::FieldType& memberType) const
    {
        bool wellFormed = true;
        return Convert(cellText, memberType, wellFormed);
    }
};

} // namespace Lib::Tablora
