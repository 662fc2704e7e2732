#include "framework/data/forms/TextEscape.h"

#include "engine/base/Text.h"

#include <array>
#include <cstring>

namespace QBTools::TextEscape
{

namespace
{
constexpr char kHex[] = "0123456789abcdef";

void AppendUnit(std::string& out, uint32_t unit)
{
    const char escape[6] = {
        '\\', 'u', kHex[(unit >> 12) & 15], kHex[(unit >> 8) & 15], kHex[(unit >> 4) & 15], kHex[unit & 15]};
    out.append(escape, 6);
}

// How each byte is written: 0 as it is, a letter after a backslash, 'u' as \u and four digits, 'U' as the \u
// escapes of the UTF-16 units of the UTF-8 sequence it starts.
constexpr std::array<char, 256> MakeEscapes()
{
    std::array<char, 256> table{};
    for (int c = 0; c < 32; ++c)
        table[c] = 'u';
    // The short letters replace the 'u' that the loop above gave these bytes, so they must be set
    // after it. Entries left at zero mean a plain byte.
    table[8] = 'b';
    table[9] = 't';
    table[10] = 'n';
    table[12] = 'f';
    table[13] = 'r';
    table['"'] = '"';
    table['\\'] = '\\';
    table[127] = 'u';
    for (int c = 128; c < 256; ++c)
        table[c] = 'U';
    return table;
}
constexpr std::array<char, 256> kEscape = MakeEscapes();

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

namespace
{
// Whether any byte of the word is below 32, '"', '\\', 127 or above 127 (each test is exact for the word as a whole).
bool Escapable(uint64_t word)
{
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    // A zero byte minus one borrows and sets its high bit. A borrow can also mark the byte above a
    // real match, so the result tells only whether there is a match, not where.
    const auto zeroByte = [](uint64_t x) { return (x - kOnes) & ~x & kHigh; };
    return ((word & kHigh) | ((word - kOnes * 32) & ~word & kHigh) | zeroByte(word ^ (kOnes * '"')) |
            zeroByte(word ^ (kOnes * '\\')) | zeroByte(word ^ (kOnes * 127))) != 0;
}
} // namespace

bool NeedsEscape(std::string_view text)
{
    // Eight bytes a step; the last loads overlap and never leave the text.
    const char* p = text.data();
    const size_t n = text.size();
    if (n >= 8)
    {
        uint64_t word;
        for (size_t i = 0; i + 8 <= n; i += 8)
        {
            std::memcpy(&word, p + i, 8);
            if (Escapable(word)) return true;
        }
        // For 11 bytes the loop tests 0 to 7 and this load tests 3 to 10.
        std::memcpy(&word, p + n - 8, 8);
        return Escapable(word);
    }
    if (n >= 4)
    {
        // Two overlapping loads fill the word with real bytes. Padding with zeros would not do, as
        // a zero byte counts as escapable.
        uint32_t first, last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        return Escapable(static_cast<uint64_t>(first) | static_cast<uint64_t>(last) << 32);
    }
    for (size_t i = 0; i < n; ++i)
        if (kEscape[static_cast<unsigned char>(p[i])] != 0) return true;
    return false;
}

void AppendQuoted(std::string& out, std::string_view text)
{
    out.push_back('"');
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end)
    {
        // Runs of plain characters are copied in one go.
        const char* run = p;
        while (run < end && kEscape[static_cast<unsigned char>(*run)] == 0)
            ++run;
        out.append(p, static_cast<size_t>(run - p));
        if (run == end) break;
        const auto c = static_cast<unsigned char>(*run);
        const char escape = kEscape[c];
        // One byte is taken by default; the UTF-8 case below moves on by the length of the decoded
        // sequence instead.
        p = run + 1;
        if (escape == 'u')
            AppendUnit(out, c);
        else if (escape != 'U')
        {
            const char pair[2] = {'\\', escape};
            out.append(pair, 2);
        }
        else
        {
            size_t length = 0;
            const char32_t cp = Engine::Text::DecodeUtf8(text, static_cast<size_t>(run - text.data()), length);
            p = run + length;
            if (cp > 0xFFFF)
            {
                // U+1F600 gives v = 0xF600, hence the units 0xD83D and 0xDE00.
                const uint32_t v = static_cast<uint32_t>(cp) - 0x10000;
                AppendUnit(out, 0xD800 + (v >> 10));
                AppendUnit(out, 0xDC00 + (v & 0x3FF));
            }
            else
                AppendUnit(out, static_cast<uint32_t>(cp));
        }
    }
    out.push_back('"');
}

int HexUnit(std::string_view fourDigits)
{
    // Digits after the fourth are ignored. A result lies between 0 and 65535, so -1 cannot be
    // mistaken for a unit.
    if (fourDigits.size() < 4) return -1;
    int v = 0;
    for (size_t k = 0; k < 4; ++k)
    {
        const int d = HexDigit(fourDigits[k]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

void UnitDecoder::Push(std::string& out, uint16_t unit)
{
    if (unit >= 0xDC00 && unit <= 0xDFFF && m_High != 0)
    {
        Engine::Text::AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(m_High) - 0xD800) << 10) + (unit - 0xDC00));
        m_High = 0;
        return;
    }
    // A waiting high surrogate that was not joined above is lone. After two high ones in a row,
    // the first becomes U+FFFD and the second waits.
    Flush(out);
    if (unit >= 0xD800 && unit <= 0xDBFF)
        m_High = unit;
    else if (unit >= 0xDC00 && unit <= 0xDFFF)
        Engine::Text::AppendUtf8(out, 0xFFFD);
    else
        Engine::Text::AppendUtf8(out, unit);
}

void UnitDecoder::FlushLoneSurrogate(std::string& out)
{
    Engine::Text::AppendUtf8(out, 0xFFFD);
    m_High = 0;
}

void AppendSimpleEscape(std::string& out, char letter)
{
    switch (letter)
    {
    case '"':
    case '\\':
    case '/':
        out += letter;
        break;
    case 'b':
        out += '\b';
        break;
    case 'f':
        out += '\f';
        break;
    case 'n':
        out += '\n';
        break;
    case 'r':
        out += '\r';
        break;
    case 't':
        out += '\t';
        break;
    default:
        break;
    }
}

} // namespace QBTools::TextEscape
