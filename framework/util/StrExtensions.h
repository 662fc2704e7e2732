#pragma once
// StrExtensions: small text functions. Indices and lengths count UTF-16 units, as the runtime's strings do; the texts
// themselves are UTF-8.

#include <string>
#include <string_view>

namespace QBTools
{

class StrExtensions
{
public:
    // A copy with the unit at `index` replaced by `character`. An index outside the text throws
    // ArgumentOutOfRangeException.
    static std::string ReplaceAt(std::string_view text, int index, char16_t character);
    // A copy with the one unit at `index` removed and `text2` inserted there.
    static std::string ReplaceAt(std::string_view text, int index, std::string_view text2);
    // The text when it is at most `maxLength` units long; otherwise "{first h}..{last h}" with h = maxLength / 2, so
    // 2h + 2 units ("abcdefghij" with 6 or 7 gives "abc..hij"). A negative length throws
    // ArgumentOutOfRangeException.
    static std::string Shorten(std::string_view text, int maxLength);
    // Same length, not empty, and at every position the units are equal or one of them is `matchChar`.
    static bool Matches(std::string_view text1, std::string_view text2, char16_t matchChar);
};

} // namespace QBTools
