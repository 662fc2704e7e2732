/*
 * Edits and compares UTF-8 texts by UTF-16 position: each function widens its input to units,
 * works on that private copy and converts the result back. Both replacements go through one shared
 * index check, so neither touches a unit before the index is known to be valid.
 */
#include "framework/util/StrExtensions.h"

#include "engine/base/Exception.h"
#include "engine/base/Text.h"

namespace QBTools
{

namespace
{
std::u16string CheckedUnits(std::string_view text, int index, const char* operation)
{
    std::u16string units = Engine::Text::Utf8ToUtf16(text);
    // The sign is tested first because a negative index cast to size_t would become a huge number.
    if (index < 0 || static_cast<size_t>(index) >= units.size())
        throw Engine::ArgumentOutOfRangeException(std::string("StrExtensions.") + operation +
                                                  "() - index is outside the text");
    return units;
}
} // namespace

std::string StrExtensions::ReplaceAt(std::string_view text, int index, char16_t character)
{
    std::u16string units = CheckedUnits(text, index, "ReplaceAt");
    units[static_cast<size_t>(index)] = character;
    return Engine::Text::Utf16ToUtf8(units);
}

std::string StrExtensions::ReplaceAt(std::string_view text, int index, std::string_view text2)
{
    std::u16string units = CheckedUnits(text, index, "ReplaceAt");
    // Exactly one unit goes out, whatever the length of text2: "abc", 1, "XY" gives "aXYc", and an
    // empty text2 just deletes the unit.
    units.replace(static_cast<size_t>(index), 1, Engine::Text::Utf8ToUtf16(text2));
    return Engine::Text::Utf16ToUtf8(units);
}

std::string StrExtensions::Shorten(std::string_view text, int maxLength)
{
    if (maxLength < 0) throw Engine::ArgumentOutOfRangeException("StrExtensions.Shorten() - maxLength is negative");
    const std::u16string units = Engine::Text::Utf8ToUtf16(text);
    if (static_cast<size_t>(maxLength) >= units.size()) return std::string(text);
    // With 0 or 1 the half is 0, both pieces are empty and the result is "..".
    const size_t half = static_cast<size_t>(maxLength / 2);
    return Engine::Text::Utf16ToUtf8(units.substr(0, half)) + ".." +
           Engine::Text::Utf16ToUtf8(units.substr(units.size() - half));
}

bool StrExtensions::Matches(std::string_view text1, std::string_view text2, char16_t matchChar)
{
    const std::u16string a = Engine::Text::Utf8ToUtf16(text1);
    const std::u16string b = Engine::Text::Utf8ToUtf16(text2);
    // Two empty texts do not match either.
    if (a.empty() || b.empty() || a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != matchChar && b[i] != matchChar && a[i] != b[i]) return false;
    return true;
}

} // namespace QBTools
