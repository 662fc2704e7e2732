#pragma once
// TBLConverterAOT: the sheet reader's converter, over a fixed set of member types:
//   empty text              nothing, whatever the type
//   std::string             the text unchanged
//   enumeration             the member of that name in any letter case, or a decimal number; else nothing
//   bool                    "True" / "False" in any case, white space around ignored; anything else false
//   8- to 64-bit integers   decimal, white space and a leading sign allowed; text that does not parse or overflows: 0
//   float, double           invariant culture, every number style: '.' is the decimal point and ',' a group
//                           separator that is ignored ("1,5" reads 15); failure: 0
//   std::vector<E>          the text split at every ','; each part converted as E and added unless it gives nothing
//   Byte/Int/FloatArray     one slot per ','-separated part, each the part's conversion (nothing leaves it 0)
//   anything else           nothing

#include "framework/data/sheets/ITBLConverter.h"

namespace Lib::Tablora
{

class TBLConverterAOT : public ITBLConverter
{
public:
    using ITBLConverter::Convert;
    std::optional<Engine::Value> Convert(std::string_view cellText, const Engine::FieldType& memberType,
                                         bool& wellFormed) const override;
};

} // namespace Lib::Tablora
