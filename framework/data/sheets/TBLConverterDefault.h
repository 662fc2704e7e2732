#pragma once
// TBLConverterDefault: a converter on the types' own text readers: empty text gives the type's zero value; strings,
// lists and arrays as TBLConverterAOT; numbers in the invariant culture without group separators, bool "True" /
// "False", enumerations by name in any case or by number. A type without a text reader logs "[TBLConverter]
// ConvertValue : Failed to find converter for '<type>'" and gives its zero value. The sheet reader in use takes
// TBLConverterAOT; this one is the serializers' default.

#include "framework/data/sheets/ITBLConverter.h"

namespace Lib::Tablora
{

class TBLConverterDefault : public ITBLConverter
{
public:
    using ITBLConverter::Convert;
    std::optional<Engine::Value> Convert(std::string_view cellText, const Engine::FieldType& memberType,
                                         bool& wellFormed) const override;
};

} // namespace Lib::Tablora
