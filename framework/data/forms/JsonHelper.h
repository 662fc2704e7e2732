#pragma once
// JsonHelper: indents JSON text for the sheet-data cache file.

#include <string>
#include <string_view>

namespace Lib::Tablora
{

class JsonHelper
{
public:
    static constexpr std::string_view INDENT_STRING = "    ";

    // Character by character: a line break and the new depth's indent after each '{', '[' and ',' and before each
    // '}' and ']', one blank after each ':', all outside strings (a quote preceded by an odd number of backslashes
    // stays inside its string); every other character, white space included, is copied as it is.
    static std::string FormatJson(std::string_view json);
};

} // namespace Lib::Tablora
