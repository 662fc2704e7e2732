#include "framework/util/Str.h"

#include "engine/base/Exception.h"
#include "engine/base/Number.h"
#include "engine/base/Text.h"
#include "framework/core/QBLog.h"
#include "framework/util/EngineExtensions.h"

#include <algorithm>

namespace QBTools
{

namespace
{
using Units = std::u16string;

// Empty pieces are kept, so "1,,2" gives three parts and an empty text gives one; callers use this
// count to refuse a wrong shape. The parts are views into the given text, which must outlive them.
std::vector<std::string_view> SplitAtCommas(std::string_view text)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', start))
    {
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string Two(int32_t value)
{
    return Engine::Number::Format(value, "00");
}

// "{n}" items of a format filled with texts; "{{" and "}}" are braces.
std::string FillFormat(std::string_view format, std::initializer_list<std::string_view> args)
{
    std::string out;
    for (size_t i = 0; i < format.size(); ++i)
    {
        const char c = format[i];
        // A closing brace is valid here only when doubled, because the one that ends an item is
        // consumed below together with its opening brace.
        if (c == '}')
        {
            if (i + 1 < format.size() && format[i + 1] == '}')
            {
                out += '}';
                ++i;
                continue;
            }
            throw Engine::FormatException("Input string was not in a correct format.");
        }
        if (c != '{')
        {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{')
        {
            out += '{';
            ++i;
            continue;
        }
        const size_t close = format.find('}', i);
        if (close == std::string_view::npos) throw Engine::FormatException("Input string was not in a correct format.");
        int32_t index = -1;
        // Only a bare index may stand between the braces: "{0:00}" fails to parse and throws, as
        // does "{2}" with two arguments.
        if (!Engine::Number::TryParse(format.substr(i + 1, close - i - 1), index, Engine::NumberStyles::None) ||
            index < 0 || static_cast<size_t>(index) >= args.size())
            throw Engine::FormatException("Index (zero based) must be greater than or equal to zero and less than the "
                                          "size of the argument list.");
        out += *(args.begin() + index);
        i = close;
    }
    return out;
}

// --- The e-mail pattern, on UTF-16 units ---

bool IsWide(char16_t u)
{
    // The gaps leave out surrogates and the private use area, so a character beyond U+FFFF is
    // refused wherever this test decides: U+1F600 becomes D83D DE00, and neither unit passes.
    return (u >= 0xA0 && u <= 0xD7FF) || (u >= 0xF900 && u <= 0xFDCF) || (u >= 0xFDF0 && u <= 0xFFEF);
}
bool IsLetter(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}
bool IsDigit(char16_t u)
{
    return u >= u'0' && u <= u'9';
}

bool IsAtomChar(char16_t u)
{
    return IsLetter(u) || IsDigit(u) || IsWide(u) ||
           std::u16string_view(u"!#$%&'*+-/=?^_`{|}~").find(u) != std::u16string_view::npos;
}

bool IsQuotedText(char16_t u)
{
    // Tab, CR, LF and space are left out because they are handled as folding white space, and 34
    // and 92, the double quote and the backslash, because they need a backslash before them.
    return (u >= 1 && u <= 8) || u == 11 || u == 12 || (u >= 14 && u <= 31) || u == 127 || u == 33 ||
           (u >= 35 && u <= 91) || (u >= 93 && u <= 126) || IsWide(u);
}

bool IsQuotedPairChar(char16_t u)
{
    return (u >= 1 && u <= 9) || u == 11 || u == 12 || (u >= 13 && u <= 127) || IsWide(u);
}
bool IsWhite(char16_t u)
{
    return u == u' ' || u == u'\t';
}
bool IsLabelEnd(char16_t u)
{
    return IsLetter(u) || IsDigit(u) || IsWide(u);
}
bool IsLabelChar(char16_t u)
{
    return IsLabelEnd(u) || u == u'-' || u == u'.' || u == u'_' || u == u'~';
}
bool IsTopLabelEnd(char16_t u)
{
    return IsLetter(u) || IsWide(u);
}

// Atoms joined by single dots.
bool IsDotAtom(std::u16string_view local)
{
    if (local.empty() || local.front() == u'.' || local.back() == u'.') return false;
    for (size_t i = 0; i < local.size(); ++i)
    {
        if (local[i] == u'.')
        {
            // The next unit exists: a dot in last place was refused above.
            if (local[i + 1] == u'.') return false;
        }
        else if (!IsAtomChar(local[i]))
            return false;
    }
    return true;
}

// Folding white space: empty, blanks and tabs, or blanks and tabs, a CR LF and at least one blank or tab.
bool IsFoldingWhiteSpace(std::u16string_view gap)
{
    const size_t crlf = gap.find(u"\r\n");
    const auto allWhite = [](std::u16string_view s) { return std::all_of(s.begin(), s.end(), IsWhite); };
    // Only the first CR LF is cut out; a second one, or a lone CR or LF, fails as not blank.
    if (crlf == std::u16string_view::npos) return allWhite(gap);
    const std::u16string_view after = gap.substr(crlf + 2);
    return allWhite(gap.substr(0, crlf)) && !after.empty() && allWhite(after);
}

// A double quote, items (quoted text or a backslash pair) each after optional folding white space, optional folding
// white space, a double quote.
bool IsQuotedString(std::u16string_view local)
{
    // The size test keeps a lone quote character from serving as both the opening and the closing
    // one.
    if (local.size() < 2 || local.front() != u'"' || local.back() != u'"') return false;
    const std::u16string_view inner = local.substr(1, local.size() - 2);
    // Start of the white space run not yet checked. A run is judged when the next item begins, or
    // after the loop when it is the trailing one.
    size_t gapStart = 0;
    for (size_t i = 0; i < inner.size();)
    {
        const char16_t u = inner[i];
        if (IsWhite(u) || u == u'\r' || u == u'\n')
        {
            ++i;
            continue;
        }
        if (!IsFoldingWhiteSpace(inner.substr(gapStart, i - gapStart))) return false;
        if (u == u'\\')
        {
            // A backslash as the last inner unit would escape the closing quote, so such a text is
            // refused.
            if (i + 1 >= inner.size() || !IsQuotedPairChar(inner[i + 1])) return false;
            i += 2;
        }
        else if (IsQuotedText(u))
            ++i;
        else
            return false;
        gapStart = i;
    }
    return IsFoldingWhiteSpace(inner.substr(gapStart));
}

// Labels each followed by '.', then a top label whose ends are letters, then an optional '.'. Labels may hold dots,
// so this holds exactly when every unit is a label unit, the first is a label end, the last a top-label end, and
// some '.' stands between a label end and a top-label end.
bool IsDomain(std::u16string_view domain)
{
    if (!domain.empty() && domain.back() == u'.') domain.remove_suffix(1);
    if (domain.size() < 3 || !IsLabelEnd(domain.front()) || !IsTopLabelEnd(domain.back())) return false;
    if (!std::all_of(domain.begin(), domain.end(), IsLabelChar)) return false;
    // The bounds keep both neighbours inside the text. One fitting dot is enough: "a-.b.c" passes
    // on its second dot, while "a.2b" fails because a digit follows its only one.
    for (size_t dot = 1; dot + 1 < domain.size(); ++dot)
        if (domain[dot] == u'.' && IsLabelEnd(domain[dot - 1]) && IsTopLabelEnd(domain[dot + 1])) return true;
    return false;
}

bool HexValue(char16_t u, int& value)
{
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    else
        return false;
    return true;
}

const Str::EmailValidityRegex& EmailRegex()
{
    static const Str::EmailValidityRegex s_EmailRegex = Str::CreateEmailValidityRegex();
    return s_EmailRegex;
}

const Str::UnicodeDecoderRegex& UnicodeRegex()
{
    static const Str::UnicodeDecoderRegex s_UnicodeRegex = Str::CreateUnicodeDecoderRegex();
    return s_UnicodeRegex;
}
} // namespace

bool Str::EmailValidityRegex::IsMatch(std::string_view text) const
{
    const Units units = Engine::Text::Utf8ToUtf16(text);
    // The last @ divides the address, since no domain unit can be @ while a quoted local part may
    // hold one, as in "a@b".
    const size_t at = units.rfind(u'@');
    if (at == Units::npos) return false;
    const std::u16string_view all(units);
    const std::u16string_view local = all.substr(0, at);
    return (IsDotAtom(local) || IsQuotedString(local)) && IsDomain(all.substr(at + 1));
}

std::string Str::UnicodeDecoderRegex::Replace(std::string_view text) const
{
    if (text.find("\\u") == std::string_view::npos) return std::string(text);
    const Units units = Engine::Text::Utf8ToUtf16(text);
    Units out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size();)
    {
        int code = 0;
        // Six units must remain from i on; a shorter or malformed escape is copied unit by unit.
        bool found = units[i] == u'\\' && i + 5 < units.size() && units[i + 1] == u'u';
        for (size_t k = 2; found && k < 6; ++k)
        {
            int digit = 0;
            found = HexValue(units[i + k], digit);
            code = code * 16 + digit;
        }
        if (found)
        {
            out += static_cast<char16_t>(code);
            i += 6;
        }
        else
            out += units[i++];
    }
    return Engine::Text::Utf16ToUtf8(out);
}

// A wrong number of parts gives the whole default, whereas each part of a list of the right size
// is parsed with its own component as fallback.
Engine::Vector2 Str::FromString(std::string_view str, const Engine::Vector2& defaultValue)
{
    const auto parts = SplitAtCommas(str);
    if (parts.size() != 2) return defaultValue;
    return {EngineExtensions::ParseFloat(parts[0], defaultValue.x),
            EngineExtensions::ParseFloat(parts[1], defaultValue.y)};
}

Engine::Vector3 Str::FromString(std::string_view str, const Engine::Vector3& defaultValue)
{
    const auto parts = SplitAtCommas(str);
    if (parts.size() != 3) return defaultValue;
    return {EngineExtensions::ParseFloat(parts[0], defaultValue.x),
            EngineExtensions::ParseFloat(parts[1], defaultValue.y),
            EngineExtensions::ParseFloat(parts[2], defaultValue.z)};
}

Engine::Quaternion Str::FromString(std::string_view str, const Engine::Quaternion& defaultValue)
{
    const auto parts = SplitAtCommas(str);
    if (parts.size() != 4) return defaultValue;
    return {
        EngineExtensions::ParseFloat(parts[0], defaultValue.x), EngineExtensions::ParseFloat(parts[1], defaultValue.y),
        EngineExtensions::ParseFloat(parts[2], defaultValue.z), EngineExtensions::ParseFloat(parts[3], defaultValue.w)};
}

int32_t Str::FromString(std::string_view str, int32_t defaultValue)
{
    int32_t value = 0;
    return Engine::Number::TryParse(str, value, Engine::NumberStyles::Integer) ? value : defaultValue;
}

int64_t Str::FromString(std::string_view str, int64_t defaultValue)
{
    int64_t value = 0;
    return Engine::Number::TryParse(str, value, Engine::NumberStyles::Integer) ? value : defaultValue;
}

float Str::FromString(std::string_view str, float defaultValue)
{
    return EngineExtensions::ParseFloat(str, defaultValue);
}

std::optional<DateTime> Str::FromString(std::string_view str, const std::optional<DateTime>& defaultValue)
{
    if (str.empty()) return defaultValue;
    if (str.back() == 'Z') str.remove_suffix(1);
    // "yyyy-MM-ddTHH:mm:ss", exactly.
    static constexpr std::string_view c_Shape = "dddd-dd-ddTdd:dd:dd";
    // Length comes first, so that the loop and the fixed offsets below stay inside the text.
    if (str.size() != c_Shape.size()) return defaultValue;
    for (size_t i = 0; i < c_Shape.size(); ++i)
        if (c_Shape[i] == 'd' ? !(str[i] >= '0' && str[i] <= '9') : str[i] != c_Shape[i]) return defaultValue;
    // Needs no digit test after the shape check: the month digits "07" give 0, then 0 x 10 + 7 =
    // 7.
    const auto number = [&](size_t at, size_t length)
    {
        int value = 0;
        for (size_t i = at; i < at + length; ++i)
            value = value * 10 + (str[i] - '0');
        return value;
    };
    const auto date =
        DateTime::FromParts(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2));
    // The shape check lets digits such as month 13 through, so an empty result from FromParts
    // falls back too.
    return date ? date : defaultValue;
}

// Writes the shape that the date overload of FromString reads, with a Z at the end; a missing date
// gives an empty text, for which that overload answers its default.
std::string Str::ToString(const std::optional<DateTime>& dateTime)
{
    if (!dateTime) return {};
    const DateTime& d = *dateTime;
    return Engine::Number::Format(d.Year(), "0000") + "-" + Two(d.Month()) + "-" + Two(d.Day()) + "T" + Two(d.Hour()) +
           ":" + Two(d.Minute()) + ":" + Two(d.Second()) + "Z";
}

std::string Str::ToString(const Engine::Vector2& v)
{
    return Engine::Number::ToString(v.x) + ", " + Engine::Number::ToString(v.y);
}

std::string Str::ToString(const Engine::Vector3& v)
{
    return Engine::Number::ToString(v.x) + ", " + Engine::Number::ToString(v.y) + ", " + Engine::Number::ToString(v.z);
}

std::string Str::ToString(const Engine::Quaternion& q)
{
    return Engine::Number::ToString(q.x) + ", " + Engine::Number::ToString(q.y) + ", " + Engine::Number::ToString(q.z) +
           ", " + Engine::Number::ToString(q.w);
}

std::string Str::ToStringTimer(int32_t seconds)
{
    return ToStringTimer(seconds, "{0}:{1}");
}

// Minutes are not wrapped into hours, so 3725 seconds fill {0} with 62 and {1} with 05. A
// malformed format throws from FillFormat.
std::string Str::ToStringTimer(int32_t seconds, std::string_view format)
{
    return FillFormat(format, {Two(seconds / 60), Two(seconds % 60)});
}

// 3725 seconds give 1 hour, 62 - 60 = 2 minutes and 5 seconds, "01:02:05"; 125 seconds give
// "02:05", or "00:02:05" with forceHours.
std::string Str::ToStringTimerHMS(int32_t seconds, bool forceHours)
{
    const int32_t hours = seconds / 3600;
    const int32_t minutes = seconds / 60 - hours * 60;
    const int32_t rest = seconds % 60;
    if (seconds >= 3600 || forceHours) return Two(hours) + ":" + Two(minutes) + ":" + Two(rest);
    return Two(minutes) + ":" + Two(rest);
}

std::vector<std::string> Str::RetrieveFlags(std::string_view str)
{
    // The delimiters are ASCII, so byte positions cut the UTF-8 text where the units would.
    std::vector<std::string> flags;
    // Start of the name being read, or -1 outside one. A second '<' starts the name afresh, so
    // "<a<b>" yields only "b", and a name still open at the end of the text is dropped.
    std::ptrdiff_t start = -1;
    for (size_t i = 0; i < str.size(); ++i)
    {
        const char c = str[i];
        if (c == '<')
            start = static_cast<std::ptrdiff_t>(i) + 1;
        else if ((c == ' ' || c == '/' || c == '>') && start >= 0)
        {
            // The first blank, '/' or '>' ends the name, so attributes are left out: "<size 3>"
            // gives "size". A closing tag such as "</b>" gives an empty name, as its '/' comes
            // straight after '<'.
            std::string flag(str.substr(static_cast<size_t>(start), i - static_cast<size_t>(start)));
            if (std::find(flags.begin(), flags.end(), flag) == flags.end()) flags.push_back(std::move(flag));
            start = -1;
        }
    }
    return flags;
}

// Writes three digits per UTF-16 unit, so "AB" becomes "065066". FormatNumericToChar can read this
// back only while every unit is at most 999.
std::string Str::FormatCharToNumeric(std::string_view text)
{
    std::string out;
    for (const char16_t u : Engine::Text::Utf8ToUtf16(text))
        out += Engine::Number::Format(static_cast<int32_t>(u), "000");
    return out;
}

std::string Str::FormatNumericToChar(std::string_view text)
{
    const Units units = Engine::Text::Utf8ToUtf16(text);
    if (units.size() % 3 != 0) throw Engine::ArgumentException("The length of the text must be a multiple of 3");
    Units out;
    for (size_t i = 0; i < units.size(); i += 3)
    {
        int32_t code = 0;
        // A group that does not parse is logged and left out while the rest still decodes, so the
        // result may hold fewer units than there are groups.
        if (Engine::Number::TryParse(Engine::Text::Utf16ToUtf8(units.substr(i, 3)), code,
                                     Engine::NumberStyles::Integer))
            out += static_cast<char16_t>(static_cast<uint32_t>(code) & 0xFFFFu);
        else
            QBLog::LogYellow("Error", "The given text is not only composed of numeric characters");
    }
    return Engine::Text::Utf16ToUtf8(out);
}

Str::EmailValidityRegex Str::CreateEmailValidityRegex()
{
    return {};
}

bool Str::CheckEmailValidity(std::string_view email)
{
    return !email.empty() && EmailRegex().IsMatch(email);
}

Str::UnicodeDecoderRegex Str::CreateUnicodeDecoderRegex()
{
    return {};
}

std::string Str::DecodeUnicode(std::string_view value)
{
    return UnicodeRegex().Replace(value);
}

std::string Str::AlphabeticalSort(std::string_view str)
{
    Units units = Engine::Text::Utf8ToUtf16(str);
    // Orders by unit value, not by language rules, so ASCII capitals come before small letters:
    // "baC" becomes "Cab".
    std::sort(units.begin(), units.end());
    return Engine::Text::Utf16ToUtf8(units);
}

} // namespace QBTools
