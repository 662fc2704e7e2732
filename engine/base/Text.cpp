/*
 * Converts text between UTF-8, UTF-16 and ASCII, and offers comparing, trimming and cutting on
 * UTF-8 strings. The conversions out of UTF-8, the UTF-16 length and Trim step through the text
 * with DecodeUtf8, so they agree on where characters begin and how malformed bytes count. Bad
 * input does not raise an error: it turns into the replacement character, or '?' in ASCII. The
 * functions share no mutable state.
 */
#include "engine/base/Text.h"

#include <cstring>

namespace Engine::Text
{

namespace
{
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
} // namespace

char32_t DecodeUtf8(std::string_view s, size_t i, size_t& length)
{
    // Set before any check so that each failure consumes one byte and the callers' loops keep
    // moving. A three-byte character cut to E2 82 therefore decodes as two replacements. A genuine
    // U+FFFD returns the same value, but with length 3.
    length = 1;
    if (i >= s.size())
        return kReplacement;
    const auto c0 = static_cast<unsigned char>(s[i]);
    if (c0 < 0x80)
        return c0;
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((c0 & 0xE0) == 0xC0)
    {
        extra = 1;
        cp = c0 & 0x1F;
        // The smallest value that needs this many bytes; anything lower is an overlong form and is
        // refused below, such as C0 80 for zero.
        min = 0x80;
    }
    else if ((c0 & 0xF0) == 0xE0)
    {
        extra = 2;
        cp = c0 & 0x0F;
        min = 0x800;
    }
    else if ((c0 & 0xF8) == 0xF0)
    {
        extra = 3;
        cp = c0 & 0x07;
        min = 0x10000;
    }
    else
        return kReplacement;
    // The last continuation byte must lie inside the text, or the loop would read past its end.
    if (i + static_cast<size_t>(extra) >= s.size())
        return kReplacement;
    for (int k = 1; k <= extra; ++k)
    {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(c))
            return kReplacement;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    length = static_cast<size_t>(extra) + 1;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    // Keeps the output valid UTF-8 whatever number is passed in.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        // U+20AC, for example, splits into 2, 02 and 2C (hex) and is written as E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string Utf8ToUtf16(std::string_view s)
{
    std::u16string out;
    // Enough for any input: a character of one to three bytes, or a bad byte, gives one unit, and
    // four bytes give two.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();)
    {
        size_t len = 1;
        const char32_t cp = DecodeUtf8(s, i, len);
        i += len;
        if (cp >= 0x10000)
        {
            // U+1F600 leaves F600 here, whose upper ten bits give D83D and lower ten DE00.
            const char32_t v = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
        else
            out += static_cast<char16_t>(cp);
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i)
    {
        const char16_t u = s[i];
        // Only a high surrogate directly followed by a low one forms a pair. A lone surrogate
        // becomes U+FFFD, so such text does not survive a round trip.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
        {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            ++i;
        }
        else if (u >= 0xD800 && u <= 0xDFFF)
            AppendUtf8(out, kReplacement);
        else
            AppendUtf8(out, u);
    }
    return out;
}

size_t Utf16Length(std::string_view s)
{
    // Gives the size Utf8ToUtf16 would return without building the string, so both must count
    // malformed bytes alike.
    size_t count = 0;
    for (size_t i = 0; i < s.size();)
    {
        size_t len = 1;
        const char32_t cp = DecodeUtf8(s, i, len);
        i += len;
        count += cp >= 0x10000 ? 2 : 1;
    }
    return count;
}

bool IsAscii(std::string_view s)
{
    // Eight bytes a step: the texts of keys and saves are read and written through this test.
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    const char* p = s.data();
    size_t n = s.size();
    for (; n >= 8; p += 8, n -= 8)
    {
        uint64_t word;
        // Copying avoids a misaligned read, as the text may start at any address. The mask tests
        // the top bit of all eight bytes, so byte order does not matter.
        std::memcpy(&word, p, 8);
        if (word & kHigh) return false;
    }
    for (; n > 0; ++p, --n)
        if (static_cast<unsigned char>(*p) >= 0x80) return false;
    return true;
}

std::string ToAscii(std::string_view s)
{
    if (IsAscii(s))
        return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();)
    {
        size_t len = 1;
        const char32_t cp = DecodeUtf8(s, i, len);
        i += len;
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else
            out.append(cp >= 0x10000 ? 2 : 1, '?');
    }
    return out;
}

std::string ToUtf16LE(std::string_view utf8)
{
    const std::u16string units = Utf8ToUtf16(utf8);
    std::string out;
    out.reserve(units.size() * 2);
    for (char16_t u : units)
    {
        // Low byte first and no byte-order mark: "A" becomes 41 00.
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

std::string FromUtf16LE(std::string_view bytes)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // An odd last byte is dropped. The unsigned casts stop a byte such as E9 from being
    // sign-extended over the high byte.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return Utf16ToUtf8(units);
}

std::string ToUpperInvariant(std::string_view text)
{
    std::string out(text);
    // Changes ASCII letters only. Bytes of multi-byte characters are 0x80 or above, so they stay
    // intact and the length is kept.
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string ToLowerInvariant(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // ASCII folding never changes the length, so differing sizes settle the answer; this also
    // keeps b[i] in range.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view text, std::string_view suffix)
{
    // The size test must come first: the unsigned subtraction would wrap for a longer suffix and
    // substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

namespace
{
// Takes decoded characters, not bytes, since 85 and A0 (hex) also occur as continuation bytes
// inside other characters.
bool IsWhite(char32_t cp)
{
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}
} // namespace

std::string Excerpt(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes) return std::string(text);
    // text[cut] exists because the text is longer than maxBytes. Cutting "aéb" at 2 lands inside
    // the é and backs up to give "a...". The dots come on top of maxBytes.
    size_t cut = maxBytes;
    // Back to the start of the character the cut falls in (continuation bytes are 10xxxxxx).
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(text[cut])))
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::string Trim(std::string_view text)
{
    size_t begin = 0;
    while (begin < text.size())
    {
        size_t len = 1;
        if (!IsWhite(DecodeUtf8(text, begin, len)))
            break;
        begin += len;
    }
    // Marks the end of the last non-white character. The scan runs forward because DecodeUtf8
    // needs a lead byte; inner spaces are kept once a later character moves the mark past them.
    // All-white text leaves begin at the end and gives "".
    size_t end = begin;
    for (size_t i = begin; i < text.size();)
    {
        size_t len = 1;
        const char32_t cp = DecodeUtf8(text, i, len);
        i += len;
        if (!IsWhite(cp))
            end = i;
    }
    return std::string(text.substr(begin, end - begin));
}

} // namespace Engine::Text
