#pragma once
// The escaping of quoted strings shared by the JSON form (CollectionSerializer) and the value text form
// (StringSerializer). The written form is pure ASCII: '"' and '\\' are escaped, 8, 9, 10, 12 and 13 become \b \t \n
// \f \r, and every other UTF-16 unit below 32 or above 126 becomes \u and four lower-case hexadecimal digits (a
// character beyond U+FFFF is written as its two surrogates). '/' is written as it is.

#include <cstdint>
#include <string>
#include <string_view>

namespace QBTools::TextEscape
{

// Appends `text` (UTF-8) between double quotes, escaped as above.
void AppendQuoted(std::string& out, std::string_view text);
// Whether any character of `text` is escaped by AppendQuoted (a text without one is written as it is).
bool NeedsEscape(std::string_view text);

// Appends the character of a one-letter escape (\" \\ \/ \b \f \n \r \t) after its backslash; any other letter
// is dropped with its backslash, as the lenient readers do.
void AppendSimpleEscape(std::string& out, char letter);

// The four hexadecimal digits at `text`, or -1 when one is not a hexadecimal digit.
int HexUnit(std::string_view fourDigits);

// Turns the UTF-16 units of \u escapes into UTF-8: a high surrogate waits for the low one that follows it; a lone
// surrogate becomes U+FFFD.
class UnitDecoder
{
public:
    void Push(std::string& out, uint16_t unit);
    // Ends a run of escapes (before a plain character and at the end of the text).
    void Flush(std::string& out)
    {
        if (m_High != 0) FlushLoneSurrogate(out);
    }

private:
    void FlushLoneSurrogate(std::string& out);
    uint16_t m_High = 0;
};

} // namespace QBTools::TextEscape
