#pragma once
// UTF-8 <-> UTF-16 conversion and the text helpers that count or store UTF-16 units. Text is UTF-8 std::string
// everywhere else; malformed input never fails a conversion, each bad sequence becomes U+FFFD.

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::Text
{

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// Code point at `index` of a UTF-8 text and the number of bytes it takes (U+FFFD and 1 for a bad sequence).
char32_t DecodeUtf8(std::string_view utf8, size_t index, size_t& length);
void AppendUtf8(std::string& out, char32_t codePoint);

// Number of UTF-16 units of a UTF-8 text (the runtime's string length).
size_t Utf16Length(std::string_view utf8);
// True when every byte is in the 7-bit range.
bool IsAscii(std::string_view text);
// The runtime's ASCII encoding: each character outside 0..127 becomes '?' (one per UTF-16 unit, as the encoder does).
std::string ToAscii(std::string_view utf8);

// UTF-16 little-endian bytes without byte-order mark, and back (an odd last byte is dropped).
std::string ToUtf16LE(std::string_view utf8);
std::string FromUtf16LE(std::string_view bytes);

// Invariant upper/lower case of ASCII letters (other characters unchanged), and a case-insensitive ASCII compare.
std::string ToUpperInvariant(std::string_view text);
std::string ToLowerInvariant(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
bool Contains(std::string_view text, std::string_view part);
// The runtime's white space for Trim: 0x09-0x0D, 0x20, U+0085, U+00A0 and the Unicode space separators.
std::string Trim(std::string_view text);
// For error lines that quote outside data: the text when it has at most `maxBytes` bytes, else its first bytes (cut at
// a character boundary) followed by "...", so that a line never carries a whole hostile value.
std::string Excerpt(std::string_view text, size_t maxBytes = 64);

} // namespace Engine::Text
