#pragma once
// TBLStringExt: sheet names from the member names of the sheet-data JSON ("LevelDesign!A1:M13" -> "LevelDesign").

#include <string>
#include <string_view>

namespace Lib::Tablora
{

class TBLStringExt
{
public:
    // The text before the first "!"; a key without one is answered as it is, after the console information line
    // "NoNeed".
    static std::string GetCleanSheetName(std::string_view key);
};

} // namespace Lib::Tablora
