#pragma once
// Str: text conversions: vectors, rotations, numbers and dates to and from text, timer texts, tag names of a rich
// text, characters as three-digit numbers, an e-mail check and the decoding of backslash-u escapes.
//
// Numbers are written and read in the invariant culture. Character positions and codes are UTF-16 units, as the
// runtime counts them; the texts themselves are UTF-8.

#include "engine/base/Quaternion.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "framework/util/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QBTools
{

class Str
{
public:
    // The e-mail pattern (see CreateEmailValidityRegex). Matching runs in linear time, whatever the text.
    class EmailValidityRegex
    {
    public:
        // True when the whole text is an address of the pattern (letters in either case).
        bool IsMatch(std::string_view text) const;
    };
    // The escape pattern: a backslash, a lower-case 'u' and four hexadecimal digits of either case.
    class UnicodeDecoderRegex
    {
    public:
        // Every find replaced by the character of that code; all other text kept.
        std::string Replace(std::string_view text) const;
    };

    // `str` split at every ','; exactly 2, 3 or 4 parts (x, y, z, w) else the default; each part read by
    // EngineExtensions::ParseFloat with the default's component (a part that does not read is logged).
    static Engine::Vector2 FromString(std::string_view str, const Engine::Vector2& defaultValue);
    static Engine::Vector3 FromString(std::string_view str, const Engine::Vector3& defaultValue);
    static Engine::Quaternion FromString(std::string_view str, const Engine::Quaternion& defaultValue);
    // A whole number (optional sign, surrounding blanks), else the default; nothing is logged.
    static int32_t FromString(std::string_view str, int32_t defaultValue);
    static int64_t FromString(std::string_view str, int64_t defaultValue);
    // EngineExtensions::ParseFloat (str, defaultValue).
    static float FromString(std::string_view str, float defaultValue);
    // An empty text gives the default; otherwise one trailing "Z" is cut and the rest must read exactly as
    // "yyyy-MM-ddTHH:mm:ss" (an unspecified reading), else the default.
    static std::optional<DateTime> FromString(std::string_view str, const std::optional<DateTime>& defaultValue);

    // "yyyy-MM-ddTHH:mm:ssZ" with the clock reading unchanged; empty for no date.
    static std::string ToString(const std::optional<DateTime>& dateTime);
    // "x, y", "x, y, z" and "x, y, z, w" in invariant general float text, read back by FromString.
    static std::string ToString(const Engine::Vector2& v);
    static std::string ToString(const Engine::Vector3& v);
    static std::string ToString(const Engine::Quaternion& q);

    // "{0}:{1}" filled with the minutes and the seconds left, each as "00" (6000 -> "100:00", -5 -> "00:-05").
    static std::string ToStringTimer(int32_t seconds);
    // The same into `format` ("{0}" and "{1}"; "{{" and "}}" for braces). A malformed format throws
    // FormatException.
    static std::string ToStringTimer(int32_t seconds, std::string_view format);
    // "{0}:{1}:{2}" (hours, minutes, seconds) from one hour on or with `forceHours`, else "{0}:{1}".
    static std::string ToStringTimerHMS(int32_t seconds, bool forceHours = false);

    // The tag names of a rich text, each once, in order of first appearance ("<b>x</b>" gives "b" and "", the
    // closing tag's '/' coming right after its '<').
    static std::vector<std::string> RetrieveFlags(std::string_view str);
    // Each unit's code as "000", concatenated ("A" -> "065").
    static std::string FormatCharToNumeric(std::string_view text);
    // The reverse, three characters at a time. A length that is not a multiple of 3 throws ArgumentException; a
    // group that is not a number adds nothing and logs "The given text is not only composed of numeric characters".
    static std::string FormatNumericToChar(std::string_view text);
    static EmailValidityRegex CreateEmailValidityRegex();
    // False for an empty text; else whether the whole text is an e-mail address of the pattern.
    static bool CheckEmailValidity(std::string_view email);
    static UnicodeDecoderRegex CreateUnicodeDecoderRegex();
    static std::string DecodeUnicode(std::string_view value);
    // The units sorted by code, ascending.
    static std::string AlphabeticalSort(std::string_view str);
};

} // namespace QBTools
