#pragma once
// Invariant-culture number text, as the managed runtime writes and reads it. Never depends on the C locale.
// Float prints with 7 significant digits ("G7"), double with 15 ("G15"); exponents are upper case with a sign and at
// least two digits ("1E-05", "1.234568E+07"); infinities and NaN print "Infinity", "-Infinity" and "NaN".
//
// Digits: a float or double is first turned into 7 (float) or 15 (double) significant digits, correctly rounded from
// its binary value (an exact tie rounds away from zero); "G" with more than 7/15 digits and "E" with more than 6/14
// decimals use 9/17. Every format then rounds that digit string half away from zero, as the runtime does, so 0.125 and
// 1.005 with "F2" give "0.13" and "1.01", and 0.1 with "F20" gives "0.10000000000000000000".
// A value that is zero after rounding prints without a sign: -0.0 gives "0", -0.001 with "F2" gives "0.00".
// "R" gives the 7/15-digit text when it reads back to the same value, else the 9/17-digit text ("0.333333343" for
// 1/3f): the runtime's round trip form, not the shortest one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{

// The managed runtime's NumberStyles flags.
enum class NumberStyles : uint32_t
{
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowLeadingSign = 4,
    AllowTrailingSign = 8,
    AllowParentheses = 16,
    AllowDecimalPoint = 32,
    AllowThousands = 64,
    AllowExponent = 128,
    AllowCurrencySymbol = 256,
    AllowHexSpecifier = 512,
    Integer = 7,
    HexNumber = 515,
    Number = 111,
    Float = 167,
    Currency = 383,
    Any = 511,
};

constexpr NumberStyles operator|(NumberStyles a, NumberStyles b)
{
    return static_cast<NumberStyles>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasStyle(NumberStyles set, NumberStyles flag)
{
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

namespace Number
{

// Default text forms (ToString() with no format).
std::string ToString(int32_t v);
std::string ToString(int64_t v);
std::string ToString(uint32_t v);
std::string ToString(uint64_t v);
std::string ToString(float v);  // "G7"
std::string ToString(double v); // "G15"

// The same default forms written at `out`, which has room for c_MaxChars characters; the answer is the end of the text.
// For writers of long texts, which then make no string per number.
inline constexpr size_t c_MaxChars = 32;
char* Write(char* out, int32_t v);
char* Write(char* out, uint32_t v);
char* Write(char* out, int64_t v);
char* Write(char* out, double v); // "G15"

// Standard and custom numeric format strings of the managed runtime, invariant culture.
// Standard: a letter and an optional precision of 0 to 99: "G[n]", "F[n]", "N[n]" (',' groups), "E[n]"/"e[n]" (at
// least three exponent digits, "1.234568E+007"), "P[n]" ("12.50 %"), "C[n]" (currency sign U+00A4 first, negative in
// parentheses), "R", and for integers "D[n]" and "X[n]"/"x[n]" (two's complement of the argument's width). Integers
// print "G" as plain digits.
// Custom: '0', '#', '.', ',' (grouping and scaling), '%', U+2030 per mille, "E0"/"E+0"/"e-0" exponents, literals in
// quotes, '\\' escapes, ';' sections (positive;negative;zero; a value that rounds to zero takes the zero section).
// An empty format is the default form. An unsupported standard format ("X" for a float, an unknown letter) gives the
// default form.
std::string Format(int32_t v, std::string_view format);
std::string Format(int64_t v, std::string_view format);
std::string Format(uint64_t v, std::string_view format);
std::string Format(float v, std::string_view format);
std::string Format(double v, std::string_view format);
inline std::string Format(uint32_t v, std::string_view format)
{
    return Format(static_cast<uint64_t>(v), format);
}

// Parsing as the managed runtime's TryParse with the given styles and the invariant culture: white space 0x09-0x0D and
// 0x20, '-'/'+' signs (leading or trailing), parentheses for negative, '.' decimal point, ',' thousands separator
// (after the first digit, before the point), 'e'/'E' exponent, the currency sign U+00A4 once, hex digits for
// AllowHexSpecifier (which takes white space only). A sign may not be followed by white space unless a currency sign
// comes too. Integers accept a decimal point only when every digit after it is 0 (and an exponent when the result is
// whole): "1.0" and "1e3" parse, "1.5" fails. Out-of-range integers fail; hex text gives the two's complement bits
// ("FFFFFFFF" is -1 as int32). Unsigned types refuse negative values; a negative zero is 0.
// Floating point is correctly rounded from the decimal text straight to the target type. Out-of-range magnitudes give
// +/-Infinity (too large) or +/-0 (too small) instead of failing. "-0" gives +0 and "-0.0" gives -0.0, as the runtime.
// When the text is not a number, the exact, case-sensitive symbols "Infinity", "-Infinity" and "NaN" are accepted with
// surrounding white space, whatever the styles. Styles the runtime refuses (hex for floats, unknown bits) fail.
// On failure `out` is set to 0 and false is returned.
bool TryParse(std::string_view text, int32_t& out, NumberStyles styles = NumberStyles::Integer);
bool TryParse(std::string_view text, int64_t& out, NumberStyles styles = NumberStyles::Integer);
bool TryParse(std::string_view text, uint32_t& out, NumberStyles styles = NumberStyles::Integer);
bool TryParse(std::string_view text, uint8_t& out, NumberStyles styles = NumberStyles::Integer);
bool TryParse(std::string_view text, int16_t& out, NumberStyles styles = NumberStyles::Integer);
bool TryParse(std::string_view text, float& out,
              NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands);
bool TryParse(std::string_view text, double& out,
              NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands);

// Float to int conversion that never reaches undefined behaviour: NaN gives 0, values beyond the range clamp to it.
// Fractions are cut toward zero, as a cast in the managed runtime.
int32_t ToInt32(double v);
int64_t ToInt64(double v);

} // namespace Number
} // namespace Engine
