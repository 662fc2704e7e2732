// Sections: digit buffer (binary and integer values to decimal digits, rounding), standard formats, custom formats,
// public formatting, parsing (number text, integers, floating point), float-to-int conversion.

#include "engine/base/Number.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace Engine
{
namespace
{

// A multi-byte UTF-8 sequence, as is the per mille sign below, so the parser and the format
// scanner match it with starts_with and step over it by its size() rather than by one character.
constexpr std::string_view kCurrencySign = "\xC2\xA4";
constexpr std::string_view kPerMilleSign = "\xE2\x80\xB0";

// --- Digit buffer -----------------------------------------------------------------------------------------------

// A number as the runtime's formatter sees it: value = 0.d1d2...dn * 10^scale, significant digits only.
struct DigitBuffer
{
    // BinaryDigits asks for one digit more than the precision, at most 18, and a uint64 needs at
    // most 20, so both fit. The array has one element more for the terminator that Round writes at
    // digits[count].
    static constexpr int kCapacity = 24; // 20 digits of a uint64, 18 of a double's digits plus the tie digit
    char digits[kCapacity + 1] = {};
    int count = 0;
    // The decimal point sits before the first digit: 1200 is digits "12" with scale 4, and 0.005
    // is digit "5" with scale -2. It is 64 bits wide because percent, scaling commas and
    // precisions are added to it.
    int64_t scale = 0;
    bool negative = false;

    // Zero is the empty digit string, not a '0' digit, so code that reads a first digit has to
    // test this or compare its index with count.
    bool IsZero() const { return count == 0; }
};

// The runtime's rounding of the digit string: keep `pos` digits, half away from zero. A result of zero drops the sign,
// which is why negative zero and values that round to zero print without '-'.
void Round(DigitBuffer& n, int64_t pos)
{
    // `pos` may be zero or negative when the value is smaller than the last kept place. A negative
    // `pos` never equals i, so nothing rounds up and the result is zero; with `pos` 0 the first
    // digit still decides, so 0.5 kept to no decimals becomes 1.
    int i = 0;
    while (i < pos && i < n.count)
        ++i;
    if (i == pos && i < n.count && n.digits[i] >= '5')
    {
        // A carry drops the trailing nines, since they would turn into zeros that the buffer does
        // not hold: 9.96 kept to two digits is "996" with scale 1, both nines go, and the result
        // is "1" with scale 2, which is 10.
        while (i > 0 && n.digits[i - 1] == '9')
            --i;
        if (i > 0)
            ++n.digits[i - 1];
        else
        {
            ++n.scale;
            n.digits[0] = '1';
            i = 1;
        }
    }
    else
    {
        // Without a carry, the kept part may now end in zeros; removing them keeps the rule that
        // the last stored digit is not '0'.
        while (i > 0 && n.digits[i - 1] == '0')
            --i;
    }
    if (i == 0)
    {
        // Zero gets scale 0 here, and the writers rely on it: they print a single '0' for the
        // integer part and no stray leading places.
        n.scale = 0;
        n.negative = false;
    }
    n.count = i;
    n.digits[i] = '\0';
}

// Turns an integer into the shared digit form. Trailing zeros are cut after the scale is taken, so
// 1200 becomes "12" with scale 4.
DigitBuffer IntegerDigits(uint64_t magnitude, bool negative)
{
    DigitBuffer n;
    // Zero leaves early with an empty buffer; the loop that cuts trailing zeros below needs a
    // non-zero digit to stop at.
    if (magnitude == 0) return n;
    n.negative = negative;
    const auto end = std::to_chars(n.digits, n.digits + DigitBuffer::kCapacity, magnitude).ptr;
    n.count = static_cast<int>(end - n.digits);
    n.scale = n.count;
    while (n.digits[n.count - 1] == '0')
        --n.count;
    n.digits[n.count] = '\0';
    return n;
}

// Reads "d.ddde+XX" from to_chars into the buffer, trailing zeros included.
void ReadScientific(const char* text, const char* end, DigitBuffer& n)
{
    n.count = 0;
    const char* p = text;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.' && n.count < DigitBuffer::kCapacity) n.digits[n.count++] = *p;
    int exponent = 0;
    // std::from_chars does not accept a leading '+', so it is stepped over, while a '-' is kept.
    // For "1.25e+03" the digits are 125 and the scale is 3 + 1 = 4, because the buffer's point
    // sits before the first digit.
    if (p < end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    n.scale = exponent + 1;
}

// Whether the decimal digits in `n` are exactly the positive binary value `a`. The digits end in 5, so their integer N
// is odd: N * 10^k equals m * 2^e (m odd) only when k == e and the odd parts N * 5^k and m agree.
bool IsExact(double a, const DigitBuffer& n)
{
    int e = 0;
    // frexp gives a fraction in [0.5, 1), and scaling it by 2^53 makes the whole significand an
    // integer. The value must be positive: a zero would keep the loop below running forever.
    uint64_t m = static_cast<uint64_t>(std::ldexp(std::frexp(a, &e), 53));
    e -= 53;
    while ((m & 1) == 0)
    {
        m >>= 1;
        ++e;
    }
    uint64_t digits = 0;
    // At most 18 digits come from BinaryDigits, so their integer fits in a uint64.
    for (int i = 0; i < n.count; ++i)
        digits = digits * 10 + static_cast<uint64_t>(n.digits[i] - '0');
    const int64_t k = n.scale - n.count;
    if (k != e) return false;
    // The factor 5^|k| goes on the side that lacks it. For 2.5 with digits "25", k is -1 and m *
    // 2^e is 5 * 2^-1, so 5 * 5 is compared with 25 and the value is exact.
    uint64_t x = k >= 0 ? digits : m;
    const uint64_t target = k >= 0 ? m : digits;
    for (int64_t i = 0; i < (k >= 0 ? k : -k); ++i)
    {
        // Stopping before the product passes the target also keeps the multiplication from
        // overflowing.
        if (x > target / 5) return false;
        x *= 5;
    }
    return x == target;
}

// `precision` significant digits of a finite value, correctly rounded, an exact tie away from zero. to_chars rounds an
// exact tie to even, so one more digit is asked for: unless it is a 5 that is not exact, rounding that string half up
// is the correct result.
DigitBuffer BinaryDigits(double v, int precision)
{
    DigitBuffer n;
    n.negative = std::signbit(v);
    const double a = std::fabs(v);
    // Zero returns with its sign still set; Round, which the writers call first, clears it.
    if (a == 0) return n;
    char text[48];
    // In scientific form to_chars counts digits after the point, so passing `precision` yields
    // precision + 1 significant digits, the last of them the tie digit.
    ReadScientific(text, std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, precision).ptr, n);
    // A last '5' that is not exact was itself rounded and could lie just below the tie, so
    // rounding it again could go the wrong way. The second call asks for exactly `precision`
    // digits from the binary value, and Round then just strips zeros.
    if (n.digits[precision] == '5' && !IsExact(a, n))
        ReadScientific(text,
                       std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, precision - 1).ptr, n);
    Round(n, precision);
    return n;
}

// Digit counts of the two binary types: the default and the one used for long precisions and round trips.
struct BinaryKind
{
    // Decimal digits that survive a trip through the type (7 for float, 15 for double), against
    // `extended`, the count that identifies each binary value (9 and 17).
    int precision;
    int extended;
    bool isFloat;
};
constexpr BinaryKind kFloat{7, 9, true};
constexpr BinaryKind kDouble{15, 17, false};

// Tells whether the rounded digits identify `v` again, which lets "R" use the short form. Signs
// are ignored on both sides; the digits are rebuilt as an integer with an exponent, such as
// "12e-1" for 1.2.
bool ReadsBack(const DigitBuffer& n, double v, const BinaryKind& kind)
{
    if (n.IsZero()) return true;
    char text[48];
    std::memcpy(text, n.digits, static_cast<size_t>(n.count));
    char* end = text + n.count;
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, n.scale - n.count).ptr;
    // A float is parsed straight to float, because going through double first would round twice
    // and could give a different neighbour.
    if (kind.isFloat)
    {
        float f = 0;
        return std::from_chars(text, end, f).ec == std::errc{} && f == static_cast<float>(std::fabs(v));
    }
    double d = 0;
    return std::from_chars(text, end, d).ec == std::errc{} && d == std::fabs(v);
}

// --- Standard formats -------------------------------------------------------------------------------------------

struct StandardFormat
{
    char letter;
    int digits; // -1 when the format has none
};

// A letter and at most two digits is a standard format; anything else is custom.
std::optional<StandardFormat> ParseStandard(std::string_view f)
{
    // An empty format means "G" without a precision, which is how the plain ToString of float and
    // double reaches FormatBinary.
    if (f.empty()) return StandardFormat{'G', -1};
    const char c = f[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
    size_t i = 1;
    int n = -1;
    if (i < f.size() && f[i] >= '0' && f[i] <= '9')
    {
        n = f[i++] - '0';
        while (i < f.size() && f[i] >= '0' && f[i] <= '9')
        {
            n = n * 10 + (f[i++] - '0');
            // The loop ends once the number has two significant digits, so the largest precision
            // is 99. "F005" is F with 5, but "F100" stops at 10 with a character left over and so
            // counts as a custom format.
            if (n >= 10) break;
        }
    }
    if (i != f.size()) return std::nullopt;
    return StandardFormat{c, n};
}

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Characters written straight into a caller's buffer, with the appending operations of a string.
struct CharSink
{
    // The next free position. Nothing checks the end of the buffer, so the caller must provide
    // room for the longest text, and no terminator is written.
    char* at;
    CharSink& operator+=(char c)
    {
        *at++ = c;
        return *this;
    }
    void append(const char* text, size_t count)
    {
        std::memcpy(at, text, count);
        at += count;
    }
    void append(const char* first, const char* last) { append(first, static_cast<size_t>(last - first)); }
};

// A template so that the same code fills a std::string or a CharSink. The zeros pad the digits but
// not the sign: -5 with three digits gives "E-005".
template <class Out>
void AppendExponent(Out& out, int64_t value, char letter, int minDigits, bool plusSign)
{
    out += letter;
    if (value < 0)
    {
        out += '-';
        value = -value;
    }
    else if (plusSign)
        out += '+';
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    for (int64_t pad = minDigits - (end - text); pad > 0; --pad)
        out += '0';
    out.append(text, end);
}

// "G": fixed when -5 < exponent < maxDigits, else d.dddE+XX.
template <class Out>
void AppendGeneral(Out& out, DigitBuffer n, int maxDigits, char expLetter)
{
    // The digits come in by value, so rounding here leaves the caller's copy as it was.
    Round(n, maxDigits);
    if (n.negative) out += '-';
    int64_t digPos = n.scale;
    // The scale is one more than the printed exponent. 0.0001 has scale -3 and stays fixed,
    // 0.00001 has scale -4 and prints as "1E-05"; 1234567 with three digits has scale 7 and prints
    // as "1.23E+06".
    const bool scientific = digPos > maxDigits || digPos < -3;
    if (scientific) digPos = 1;
    int di = 0;
    if (digPos > 0)
    {
        // The buffer holds no trailing zeros, so integer places beyond the stored digits are
        // filled with '0' here: "12" with scale 4 prints 1200.
        for (; digPos > 0; --digPos)
            out += di < n.count ? n.digits[di++] : '0';
    }
    else
        out += '0';
    if (di < n.count || digPos < 0)
    {
        out += '.';
        // A negative scale counts the zeros between the point and the first digit.
        for (; digPos < 0; ++digPos)
            out += '0';
        out.append(n.digits + di, static_cast<size_t>(n.count - di));
    }
    if (scientific) AppendExponent(out, n.scale - 1, expLetter, 2, true);
}

// "E": one digit, `decimals` more, exponent of at least three digits.
void AppendScientific(std::string& out, DigitBuffer n, int decimals, char expLetter)
{
    // Rounding comes before the sign and exponent are written because a carry can change both:
    // 9.99 with one decimal becomes "1.0E+001".
    Round(n, decimals + 1);
    if (n.negative) out += '-';
    int di = 0;
    out += n.IsZero() ? '0' : n.digits[di++];
    if (decimals > 0)
    {
        out += '.';
        for (int i = 0; i < decimals; ++i)
            out += di < n.count ? n.digits[di++] : '0';
    }
    // Zero has no leading digit to take an exponent from; scale - 1 would print -1, so 0 is given
    // instead.
    AppendExponent(out, n.IsZero() ? 0 : n.scale - 1, expLetter, 3, true);
}

// The digits of an already rounded value with `decimals` places, optionally in groups of three.
void AppendFixedBody(std::string& out, const DigitBuffer& n, int decimals, bool group)
{
    // Expects a value already rounded to `decimals` places: digits beyond them would be cut off
    // here, not rounded.
    int di = 0;
    int64_t digPos = n.scale;
    if (digPos > 0)
    {
        for (; digPos > 0; --digPos)
        {
            out += di < n.count ? n.digits[di++] : '0';
            // digPos - 1 integer digits are still to come, and a comma goes in when they form
            // whole groups. For 1234 it follows the '1', when three are left; none follows the
            // last digit.
            if (group && digPos > 1 && (digPos - 1) % 3 == 0) out += ',';
        }
    }
    else
        out += '0';
    if (decimals <= 0) return;
    out += '.';
    int left = decimals;
    if (n.scale < 0)
    {
        // Leading zeros of a small fraction are limited to the places asked for. 0.05 with two
        // decimals has scale -1, so one zero is written and then the '5'.
        const int zeros = static_cast<int>(std::min<int64_t>(-n.scale, left));
        out.append(static_cast<size_t>(zeros), '0');
        left -= zeros;
    }
    for (; left > 0; --left)
        out += di < n.count ? n.digits[di++] : '0';
}

// "F", "N", "P" and "C" in the invariant culture's patterns: "-n", "-n", "-n %" and the currency sign in parentheses.
void AppendFixedFamily(std::string& out, DigitBuffer n, char letter, int digits)
{
    const char upper = Upper(letter);
    const int decimals = digits >= 0 ? digits : 2;
    // Percent moves the point by two places before rounding, so the decimals apply to the printed
    // number: 0.1234 becomes 12.34 %.
    if (upper == 'P' && !n.IsZero()) n.scale += 2;
    // scale is the number of integer digits, so scale + decimals is how many digits to keep. For
    // -0.004 with two decimals that is 0, the '4' rounds down, and the sign goes with it: the text
    // is "0.00".
    Round(n, n.scale + decimals);
    if (upper == 'C')
    {
        if (n.negative) out += '(';
        out += kCurrencySign;
        AppendFixedBody(out, n, decimals, true);
        if (n.negative) out += ')';
        return;
    }
    if (n.negative) out += '-';
    AppendFixedBody(out, n, decimals, upper != 'F');
    if (upper == 'P') out += " %";
}

// --- Custom formats ---------------------------------------------------------------------------------------------

// Start of section `section` (0 positive, 1 negative, 2 zero); a missing or empty section is the first one.
size_t FindSection(std::string_view f, int section)
{
    // The offset found here also tells the caller whether a section exists: 0 means the first one
    // is used in its place. In "0;(0)" section 1 starts at offset 2 and section 2 gives 0.
    if (section == 0) return 0;
    size_t i = 0;
    while (i < f.size())
    {
        const char c = f[i++];
        // Quoted and escaped characters are skipped so that a ';' inside them does not end a
        // section. ScanSection and AppendCustom apply the same rules, and the three must agree.
        if (c == '\'' || c == '"')
        {
            while (i < f.size() && f[i++] != c)
            {
            }
        }
        else if (c == '\\')
        {
            if (i < f.size()) ++i;
        }
        else if (c == ';')
        {
            if (--section != 0) continue;
            if (i < f.size() && f[i] != ';') return i;
            break;
        }
    }
    return 0;
}

// What a section asks for, read before any digit is written.
struct CustomLayout
{
    int64_t digitCount = 0;                                  // '0' and '#' placeholders
    int64_t decimalPos = -1;                                 // placeholders before the '.'
    int64_t firstZero = std::numeric_limits<int64_t>::max(); // index of the first '0'
    int64_t lastZero = 0;                                    // index after the last '0'
    int64_t scaleAdjust = 0;                                 // '%' +2, per mille +3, each scaling ',' -3
    bool groups = false;
    bool scientific = false;
};

// Collects the layout in one pass up to the section's ';', because rounding and the width of the
// integer part depend on placeholders that come later in the text.
CustomLayout ScanSection(std::string_view f, size_t start)
{
    CustomLayout l;
    int64_t commaPos = -1;
    int64_t commaCount = 0;
    size_t i = start;
    while (i < f.size())
    {
        const char c = f[i++];
        if (c == ';') break;
        switch (c)
        {
        case '#':
            ++l.digitCount;
            break;
        case '0':
            if (l.firstZero == std::numeric_limits<int64_t>::max()) l.firstZero = l.digitCount;
            ++l.digitCount;
            l.lastZero = l.digitCount;
            break;
        case '.':
            if (l.decimalPos < 0) l.decimalPos = l.digitCount;
            break;
        // "#,##0" groups, "0,," divides by a million, and "#,##0," does both: its second comma
        // sits at another placeholder count, which settles the first as grouping and starts a new
        // run. Commas before the first placeholder or after the point have no effect.
        case ',':
            // A run of commas right before the point (or the end) scales; any earlier run means grouping.
            if (l.digitCount > 0 && l.decimalPos < 0)
            {
                if (commaPos >= 0)
                {
                    if (commaPos == l.digitCount)
                    {
                        ++commaCount;
                        break;
                    }
                    l.groups = true;
                }
                commaPos = l.digitCount;
                commaCount = 1;
            }
            break;
        case '%':
            l.scaleAdjust += 2;
            break;
        case '\'':
        case '"':
            while (i < f.size() && f[i++] != c)
            {
            }
            break;
        case '\\':
            if (i < f.size()) ++i;
            break;
        case 'E':
        case 'e':
            // An 'E' is an exponent just when a '0' follows, directly or after a sign.
            // AppendCustom repeats this test, and the two have to stay in step, since the layout
            // decides how the digits are rounded.
            if (i < f.size() && (f[i] == '0' || ((f[i] == '+' || f[i] == '-') && i + 1 < f.size() && f[i + 1] == '0')))
            {
                ++i;
                while (i < f.size() && f[i] == '0')
                    ++i;
                l.scientific = true;
            }
            break;
        default:
            if (f.substr(i - 1).starts_with(kPerMilleSign))
            {
                l.scaleAdjust += 3;
                // The first byte of the sign was already taken as `c`, so one less than its length
                // is skipped.
                i += kPerMilleSign.size() - 1;
            }
            break;
        }
    }
    // Without a point, every placeholder belongs to the integer part. This must be settled before
    // the last comma run is compared with the point's position.
    if (l.decimalPos < 0) l.decimalPos = l.digitCount;
    if (commaPos >= 0)
    {
        if (commaPos == l.decimalPos)
            l.scaleAdjust -= commaCount * 3;
        else
            l.groups = true;
    }
    return l;
}

// Picks a section, scales and rounds the value for it, then walks the section again and replaces
// placeholders with digits. Rounding can change the choice of section, hence the loop before
// anything is written.
void AppendCustom(std::string& out, DigitBuffer n, std::string_view f)
{
    size_t section = FindSection(f, n.IsZero() ? 2 : n.negative ? 1 : 0);
    CustomLayout l;
    while (true)
    {
        l = ScanSection(f, section);
        // Reached at once for zero, or on a second pass after rounding to zero, so the loop runs
        // at most twice.
        if (n.IsZero())
        {
            n.negative = false;
            n.scale = 0;
            break;
        }
        n.scale += l.scaleAdjust;
        // Scientific layouts keep one significant digit per placeholder; others keep the integer
        // digits plus one per placeholder after the point. 1.256 with "0.00" has scale 1, so 1 + 3
        // - 1 = 3 digits stay and the result is 1.26.
        Round(n, l.scientific ? l.digitCount : n.scale + l.digitCount - l.decimalPos);
        if (!n.IsZero()) break;
        // Rounded to zero: the zero section formats it, if there is one.
        const size_t zeroSection = FindSection(f, 2);
        if (zeroSection == section) break;
        section = zeroSection;
    }

    // A separate negative section supplies its own sign or brackets; the minus is added when the
    // first section formats a negative value.
    if (n.negative && section == 0) out += '-';
    // For "#00.0#" the point follows three placeholders and the first '0' has index 1, so two
    // integer digits are forced; the last '0' ends at 4, so lastZero is -1 and one decimal is
    // forced.
    const int64_t firstZero = l.firstZero < l.decimalPos ? l.decimalPos - l.firstZero : 0; // forced integer digits
    const int64_t lastZero = l.lastZero > l.decimalPos ? l.decimalPos - l.lastZero : 0;    // -forced decimals
    int64_t digPos = l.scientific ? l.decimalPos : std::max(n.scale, l.decimalPos);        // integer places left
    // Negative when the format has more integer places than the value: 5 with "000" gives -2, so
    // the first two placeholders print padding instead of digits.
    int64_t adjust = l.scientific ? 0 : n.scale - l.decimalPos; // > 0: more digits than places
    bool scientific = l.scientific;
    bool decimalWritten = false;
    int di = 0;
    // Reads digPos before the caller lowers it, so it must be called ahead of that step for the
    // commas to fall in the right places.
    const auto emitDigit = [&](char ch)
    {
        out += ch;
        if (l.groups && digPos > 1 && (digPos - 1) % 3 == 0) out += ',';
    };

    size_t i = section;
    while (i < f.size())
    {
        const char c = f[i++];
        if (c == ';') break;
        // Surplus integer digits come out before the first placeholder: 12345 with "0" has an
        // adjust of 4, so 1234 is written here and the placeholder adds the 5. The '.' is included
        // for formats such as ".00", which have no integer placeholder.
        if (adjust > 0 && (c == '#' || c == '0' || c == '.'))
        {
            for (; adjust > 0; --adjust, --digPos)
                emitDigit(di < n.count ? n.digits[di++] : '0');
        }
        switch (c)
        {
        case '#':
        case '0':
        {
            char ch = 0;
            if (adjust < 0)
            {
                ++adjust;
                // A leading place without a digit prints '0' from the first '0' placeholder
                // onwards and nothing for '#'.
                ch = digPos <= firstZero ? '0' : 0;
            }
            else
                ch = di < n.count ? n.digits[di++] : digPos > lastZero ? '0' : 0;
            if (ch) emitDigit(ch);
            --digPos;
            break;
        }
        case '.':
            // The point appears once, and just when a decimal will follow it: 5 with "0.##" prints
            // "5", while "0.0#" prints "5.0".
            if (digPos == 0 && !decimalWritten && (lastZero < 0 || (l.decimalPos < l.digitCount && di < n.count)))
            {
                out += '.';
                decimalWritten = true;
            }
            break;
        case ',':
            break;
        case '\'':
        case '"':
            while (i < f.size() && f[i] != c)
                out += f[i++];
            // The closing quote is dropped. Without one, the literal runs to the end of the
            // format, past any ';'.
            if (i < f.size()) ++i;
            break;
        case '\\':
            if (i < f.size()) out += f[i++];
            break;
        case 'E':
        case 'e':
        {
            const bool sign = i < f.size() && (f[i] == '+' || f[i] == '-');
            const bool exponent =
                scientific && i < f.size() && (f[i] == '0' || (sign && i + 1 < f.size() && f[i + 1] == '0'));
            if (!exponent)
            {
                // Only the first exponent section counts; later ones and stray letters are text.
                out += c;
                if (scientific) break;
                if (sign) out += f[i++];
                while (i < f.size() && f[i] == '0')
                    out += f[i++];
                break;
            }
            const bool plus = f[i] == '+';
            if (sign) ++i;
            int zeros = 0;
            for (; i < f.size() && f[i] == '0'; ++i)
                ++zeros;
            // The exponent makes up for the places before the point: 12345 with "0.00E+00" has
            // scale 5 and one integer place, which gives "1.23E+04". The zeros set its minimum
            // width, at most 10.
            AppendExponent(out, n.IsZero() ? 0 : n.scale - l.decimalPos, c, std::min(zeros, 10), plus);
            // From here on, a further exponent in the section is copied as text, with its sign and
            // zeros.
            scientific = false;
            break;
        }
        default:
            out += c;
            break;
        }
    }
}

// --- Formatting -------------------------------------------------------------------------------------------------

void AppendDecimal(std::string& out, uint64_t magnitude, bool negative, int minDigits)
{
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, magnitude).ptr;
    if (negative) out += '-';
    // The minimum applies to digits without the sign, so -42 with "D5" is "-00042". A precision of
    // -1 adds nothing.
    for (int64_t pad = minDigits - (end - text); pad > 0; --pad)
        out += '0';
    out.append(text, end);
}

// Fills a 16-character buffer from the back, one hex digit per four bits, which is just enough for
// 64 bits. The do-while makes zero print one '0'.
void AppendHex(std::string& out, uint64_t bits, int minDigits, bool lower)
{
    const char* hex = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    char text[16];
    int count = 0;
    do
    {
        text[15 - count++] = hex[bits & 15];
        bits >>= 4;
    } while (bits != 0);
    for (int pad = minDigits - count; pad > 0; --pad)
        out += '0';
    out.append(text + 16 - count, static_cast<size_t>(count));
}

// `bits` is the value's two's complement in its own width, for "X".
std::string FormatInteger(uint64_t magnitude, bool negative, uint64_t bits, std::string_view format)
{
    std::string out;
    // Without a standard letter the whole text is a custom format; both routes start from the same
    // digit buffer.
    const auto standard = ParseStandard(format);
    if (!standard)
    {
        AppendCustom(out, IntegerDigits(magnitude, negative), format);
        return out;
    }
    switch (Upper(standard->letter))
    {
    case 'D':
        AppendDecimal(out, magnitude, negative, standard->digits);
        break;
    case 'X':
        AppendHex(out, bits, standard->digits, standard->letter == 'x');
        break;
    case 'G':
        // "G" and "G0" print the full integer. A positive precision rounds it and may switch to an
        // exponent, so 1234 with "G3" is "1.23E+03".
        if (standard->digits > 0)
            AppendGeneral(out, IntegerDigits(magnitude, negative), standard->digits, standard->letter == 'g' ? 'e' : 'E');
        else
            AppendDecimal(out, magnitude, negative, 0);
        break;
    case 'E':
        AppendScientific(out, IntegerDigits(magnitude, negative), standard->digits >= 0 ? standard->digits : 6, standard->letter);
        break;
    case 'F':
    case 'N':
    case 'P':
    case 'C':
        AppendFixedFamily(out, IntegerDigits(magnitude, negative), standard->letter, standard->digits);
        break;
    // Unknown letters fall back to plain decimal instead of failing.
    default:
        AppendDecimal(out, magnitude, negative, 0);
        break;
    }
    return out;
}

std::string FormatBinary(double v, std::string_view format, const BinaryKind& kind)
{
    // Non-finite values ignore the format and must leave here, because the digit code below works
    // on finite values.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    std::string out;
    const auto standard = ParseStandard(format);
    if (!standard)
    {
        AppendCustom(out, BinaryDigits(v, kind.precision), format);
        return out;
    }
    const int d = standard->digits;
    switch (Upper(standard->letter))
    {
    case 'R':
    {
        const DigitBuffer n = BinaryDigits(v, kind.precision);
        // Tries the short form first. 0.1 + 0.2 has the 15 digits of 0.3, which read back as
        // another double, so 17 digits are used and the text is "0.30000000000000004"; 0.3 itself
        // prints as "0.3".
        if (ReadsBack(n, v, kind))
            AppendGeneral(out, n, kind.precision, 'E');
        else
            AppendGeneral(out, BinaryDigits(v, kind.extended), kind.extended, 'E');
        break;
    }
    case 'G':
        // The extra digits are used when more than the default precision is asked for. No further
        // digits exist in the buffer, so "G20" shows at most 17 for a double.
        AppendGeneral(out, BinaryDigits(v, d > kind.precision ? kind.extended : kind.precision),
                      d > 0 ? d : kind.precision, standard->letter == 'g' ? 'e' : 'E');
        break;
    case 'E':
    {
        const int decimals = d >= 0 ? d : 6;
        // One digit stands before the point, so `decimals` equal to the precision already needs
        // one digit more than the default count.
        AppendScientific(out, BinaryDigits(v, decimals >= kind.precision ? kind.extended : kind.precision), decimals,
                         standard->letter);
        break;
    }
    case 'F':
    case 'N':
    case 'P':
    case 'C':
        // Fixed formats hold just the default number of digits and fill up with zeros: 1e20 / 3
        // with "F2" prints 15 threes, then 00000.00.
        AppendFixedFamily(out, BinaryDigits(v, kind.precision), standard->letter, d);
        break;
    default:
        AppendGeneral(out, BinaryDigits(v, kind.precision), kind.precision, 'E');
        break;
    }
    return out;
}

uint64_t Magnitude(int64_t v)
{
    // Negating after the conversion to unsigned is well defined for INT64_MIN too and gives 2^63,
    // which a negated int64_t could not hold.
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// --- Parsing ----------------------------------------------------------------------------------------------------

bool IsWhite(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Length of the UTF-8 white space character (as String.Trim sees it) at `i`, or 0.
size_t UnicodeWhiteAt(std::string_view t, size_t i)
{
    // Bytes past the end read as 0, which matches no pattern below, so a cut-off sequence is not
    // taken for white space.
    const auto byte = [&](size_t k) { return k < t.size() ? static_cast<unsigned char>(t[k]) : 0u; };
    const unsigned c = byte(i), c1 = byte(i + 1), c2 = byte(i + 2);
    if (IsWhite(static_cast<char>(c))) return 1;
    if (c == 0xC2 && (c1 == 0x85 || c1 == 0xA0)) return 2;
    if ((c == 0xE1 && c1 == 0x9A && c2 == 0x80) || (c == 0xE3 && c1 == 0x80 && c2 == 0x80) ||
        (c == 0xE2 && c1 == 0x80 && ((c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) ||
        (c == 0xE2 && c1 == 0x81 && c2 == 0x9F))
        return 3;
    return 0;
}

std::string_view TrimUnicodeWhite(std::string_view t)
{
    while (!t.empty())
    {
        if (const size_t n = UnicodeWhiteAt(t, 0))
        {
            t.remove_prefix(n);
            continue;
        }
        bool trimmed = false;
        for (size_t n = 1; n <= 3 && n <= t.size() && !trimmed; ++n)
            if (UnicodeWhiteAt(t, t.size() - n) == n)
            {
                t.remove_suffix(n);
                trimmed = true;
            }
        if (!trimmed) break;
    }
    return t;
}

bool ValidStyles(NumberStyles styles, bool floating)
{
    const uint32_t s = static_cast<uint32_t>(styles);
    const uint32_t hex = static_cast<uint32_t>(NumberStyles::AllowHexSpecifier);
    if (s & ~static_cast<uint32_t>(NumberStyles::Any | NumberStyles::AllowHexSpecifier)) return false;
    // Hex text goes with integers alone and cannot be combined with styles outside HexNumber.
    if (s & hex) return !floating && (s & ~static_cast<uint32_t>(NumberStyles::HexNumber)) == 0;
    return true;
}

// Number text read into significant digits and a scale, as the runtime's parser does.
struct ParsedNumber
{
    // Enough digits to round any decimal text correctly to a double; a non-zero digit beyond them is kept as a
    // trailing '1' so that a value just above a tie still rounds up.
    static constexpr int kMaxDigits = 800;
    // Left uninitialised; just the first `count` characters are meaningful. ParseNumber adds to
    // count, scale and negative, so it needs a freshly constructed object.
    char digits[kMaxDigits + 1];
    int count = 0;     // significant digits, trailing zeros removed (the sticky '1' included)
    int64_t scale = 0; // value = 0.d1d2...dn * 10^scale
    bool negative = false;
};

bool ParseNumber(std::string_view text, NumberStyles styles, ParsedNumber& n)
{
    const bool hex = HasStyle(styles, NumberStyles::AllowHexSpecifier);
    const bool currencyAllowed = HasStyle(styles, NumberStyles::AllowCurrencySymbol);
    // Reading past the end gives NUL, which matches no case in the loops below, so they stop there
    // without length checks of their own.
    const auto at = [&](size_t i) { return i < text.size() ? text[i] : '\0'; };
    bool sign = false, parens = false, currency = false;
    size_t p = 0;

    while (true)
    {
        const char ch = at(p);
        // White space may not follow a sign, unless a currency sign is there too.
        if (IsWhite(ch) && HasStyle(styles, NumberStyles::AllowLeadingWhite) && (!sign || currency))
            ++p;
        else if (HasStyle(styles, NumberStyles::AllowLeadingSign) && !sign && (ch == '+' || ch == '-'))
        {
            sign = true;
            n.negative = ch == '-';
            ++p;
        }
        else if (ch == '(' && HasStyle(styles, NumberStyles::AllowParentheses) && !sign)
        {
            // Brackets also use up the sign, so "(-5)" is rejected and "(5)" reads as -5.
            sign = parens = true;
            n.negative = true;
            ++p;
        }
        else if (currencyAllowed && !currency && text.substr(p).starts_with(kCurrencySign))
        {
            currency = true;
            p += kCurrencySign.size();
        }
        else
            break;
    }

    bool anyDigit = false, nonZero = false, decimal = false, sticky = false;
    int stored = 0;
    while (true)
    {
        const char ch = at(p);
        const bool digit = (ch >= '0' && ch <= '9') || (hex && ((ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F')));
        if (digit)
        {
            anyDigit = true;
            // Zeros before the first significant digit are not stored. In "0.005" the two after
            // the point lower the scale to -2, and the '5' is then stored: 0.5 * 10^-2.
            if (ch != '0' || nonZero)
            {
                if (stored < ParsedNumber::kMaxDigits)
                {
                    n.digits[stored++] = ch;
                    // count moves just on non-zero digits, which leaves trailing zeros out while
                    // the scale still counts them: "1200" gives count 2 and scale 4.
                    if (ch != '0') n.count = stored;
                }
                else if (ch != '0')
                    sticky = true;
                if (!decimal) ++n.scale;
                nonZero = true;
            }
            else if (decimal)
                --n.scale;
        }
        else if (ch == '.' && HasStyle(styles, NumberStyles::AllowDecimalPoint) && !decimal)
            decimal = true;
        else if (!(ch == ',' && HasStyle(styles, NumberStyles::AllowThousands) && anyDigit && !decimal))
            break;
        ++p;
    }
    if (sticky)
    {
        n.count = ParsedNumber::kMaxDigits + 1;
        n.digits[ParsedNumber::kMaxDigits] = '1';
    }
    if (!anyDigit) return false;

    if ((at(p) == 'e' || at(p) == 'E') && HasStyle(styles, NumberStyles::AllowExponent))
    {
        size_t q = p + 1;
        const bool negativeExponent = at(q) == '-';
        if (at(q) == '+' || at(q) == '-') ++q;
        // An 'e' with no digits behind it is not consumed, so "1e" fails at the check for leftover
        // text.
        if (at(q) >= '0' && at(q) <= '9')
        {
            // Saturates far beyond any finite result, so that no amount of digits overflows the scale.
            int64_t exponent = 0;
            for (; at(q) >= '0' && at(q) <= '9'; ++q)
                if (exponent < 1'000'000'000) exponent = exponent * 10 + (at(q) - '0');
            n.scale += negativeExponent ? -exponent : exponent;
            p = q;
        }
    }

    while (true)
    {
        const char ch = at(p);
        if (IsWhite(ch) && HasStyle(styles, NumberStyles::AllowTrailingWhite))
            ++p;
        else if (HasStyle(styles, NumberStyles::AllowTrailingSign) && !sign && (ch == '+' || ch == '-'))
        {
            sign = true;
            n.negative = ch == '-';
            ++p;
        }
        else if (ch == ')' && parens)
        {
            parens = false;
            ++p;
        }
        else if (currencyAllowed && !currency && text.substr(p).starts_with(kCurrencySign))
        {
            currency = true;
            p += kCurrencySign.size();
        }
        else
            break;
    }
    if (parens) return false;
    // The runtime stops at a NUL, so trailing NULs are no error.
    for (; p < text.size(); ++p)
        if (text[p] != '\0') return false;
    // Digits that are all zeros leave the scale at whatever the fraction made it, so it is reset.
    // The sign stays if there was a point: "-0.0" reads as negative zero and "-0" as positive
    // zero.
    if (!nonZero)
    {
        n.scale = 0;
        if (!decimal) n.negative = false;
    }
    return true;
}

// Expects a hex digit; setting bit 0x20 maps the upper case letters onto the lower case ones.
int HexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

struct IntegerText
{
    uint64_t value; // the magnitude, or for hex text the bits
    bool negative;
    bool hex;
};

// `hexDigits`: how many hex digits the target type holds.
std::optional<IntegerText> ReadInteger(std::string_view text, NumberStyles styles, int hexDigits)
{
    if (!ValidStyles(styles, false)) return std::nullopt;
    ParsedNumber n;
    if (!ParseNumber(text, styles, n)) return std::nullopt;
    const bool hex = HasStyle(styles, NumberStyles::AllowHexSpecifier);
    // Digits after the point must all be zero: the scale then covers every significant digit.
    if (n.count > 0 && n.scale < n.count) return std::nullopt;
    uint64_t value = 0;
    if (hex)
    {
        // Leading zeros are not in the scale, so they do not count against the width of the type.
        if (n.scale > hexDigits) return std::nullopt;
        for (int64_t i = 0; i < n.scale; ++i)
            value = value * 16 + static_cast<uint64_t>(i < n.count ? HexValue(n.digits[i]) : 0);
    }
    else
    {
        // The largest uint64 has 20 digits. Besides rejecting longer numbers, this keeps a huge
        // exponent from making the loop run for its full length.
        if (n.scale > 20) return std::nullopt;
        for (int64_t i = 0; i < n.scale; ++i)
        {
            // Positions beyond count are the trailing zeros that the parser removed, put back by
            // the scale.
            const uint64_t d = i < n.count ? static_cast<uint64_t>(n.digits[i] - '0') : 0;
            // Tests value * 10 + d against the maximum without computing a sum that could wrap.
            if (value > (std::numeric_limits<uint64_t>::max() - d) / 10) return std::nullopt;
            value = value * 10 + d;
        }
    }
    return IntegerText{value, n.negative, hex};
}

// A decimal integer within [-maxNegative, maxPositive].
std::optional<int64_t> SignedValue(const IntegerText& t, uint64_t maxPositive, uint64_t maxNegative)
{
    // The limits are magnitudes, so the negative side can be one larger: for 32 bits, 2147483648
    // is accepted with a minus and refused without one.
    if (t.negative ? t.value > maxNegative : t.value > maxPositive) return std::nullopt;
    // The subtraction is done in unsigned arithmetic so that 2^63 turns into INT64_MIN.
    return t.negative ? static_cast<int64_t>(0 - t.value) : static_cast<int64_t>(t.value);
}

// Rebuilds the digits as an integer with an exponent and leaves the correct rounding to
// std::from_chars in the target type. Overflow is no failure here: the result is infinity.
template <typename T>
bool ToBinary(const ParsedNumber& n, T& out)
{
    constexpr T inf = std::numeric_limits<T>::infinity();
    T value = 0;
    // Beyond these scales every type is infinite or zero; inside them the exponent stays small for from_chars.
    if (n.count == 0 || n.scale < -400)
        value = 0;
    else if (n.scale > 400)
        value = inf;
    else
    {
        char text[ParsedNumber::kMaxDigits + 32];
        std::memcpy(text, n.digits, static_cast<size_t>(n.count));
        char* end = text + n.count;
        *end++ = 'e';
        end = std::to_chars(end, text + sizeof text, n.scale - n.count).ptr;
        // On a range error from_chars leaves `value` unchanged and does not say which way it went;
        // a positive scale means too large, otherwise the value was too small.
        if (std::from_chars(text, end, value).ec == std::errc::result_out_of_range) value = n.scale > 0 ? inf : 0;
    }
    // Negating a zero gives -0.0, so the sign of text such as "-0.0" or of a tiny negative number
    // is kept.
    out = n.negative ? -value : value;
    return true;
}

template <typename T>
bool ParseBinary(std::string_view text, T& out, NumberStyles styles)
{
    // Set first, so that a failed parse leaves 0 in the caller's variable.
    out = 0;
    if (!ValidStyles(styles, true)) return false;
    ParsedNumber n;
    if (ParseNumber(text, styles, n)) return ToBinary(n, out);
    // The words are tried after the number parser has refused the text. They match in this exact
    // spelling, and white space around them is ignored whatever the styles say.
    const std::string_view symbol = TrimUnicodeWhite(text);
    if (symbol == "Infinity")
        out = std::numeric_limits<T>::infinity();
    else if (symbol == "-Infinity")
        out = -std::numeric_limits<T>::infinity();
    else if (symbol == "NaN")
        out = std::numeric_limits<T>::quiet_NaN();
    else
        return false;
    return true;
}

// Gives the integer overloads the same failure result as ParseBinary: `out` is 0, not its earlier
// value.
template <typename T>
bool Fail(T& out)
{
    out = 0;
    return false;
}

} // namespace

namespace Number
{

std::string ToString(int32_t v)
{
    return ToString(static_cast<int64_t>(v));
}
std::string ToString(uint32_t v)
{
    return ToString(static_cast<uint64_t>(v));
}

std::string ToString(int64_t v)
{
    char text[24];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

std::string ToString(uint64_t v)
{
    char text[24];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// Returns the position after the last character and writes no terminator. The caller's buffer must
// have room for c_MaxChars characters.
char* Write(char* out, int32_t v)
{
    return std::to_chars(out, out + c_MaxChars, v).ptr;
}
char* Write(char* out, uint32_t v)
{
    return std::to_chars(out, out + c_MaxChars, v).ptr;
}
char* Write(char* out, int64_t v)
{
    return std::to_chars(out, out + c_MaxChars, v).ptr;
}

// Produces the same text as ToString(double) without building a string. The longest result has 22
// characters, such as -1.23456789012345E-308.
char* Write(char* out, double v)
{
    const auto literal = [out](std::string_view text)
    {
        std::memcpy(out, text.data(), text.size());
        return out + text.size();
    };
    if (std::isnan(v)) return literal("NaN");
    if (std::isinf(v)) return literal(v > 0 ? "Infinity" : "-Infinity");
    CharSink sink{out};
    AppendGeneral(sink, BinaryDigits(v, kDouble.precision), kDouble.precision, 'E');
    return sink.at;
}

std::string ToString(float v)
{
    // Widening to double is exact, and kFloat then limits the output to 7 digits, so 0.1f prints
    // "0.1" and not the digits of the widened value.
    return FormatBinary(v, {}, kFloat);
}
std::string ToString(double v)
{
    return FormatBinary(v, {}, kDouble);
}

std::string Format(int32_t v, std::string_view format)
{
    // The cast to uint32_t before widening keeps hex output at the type's own width: -1 with "X"
    // is "FFFFFFFF", not 16 digits.
    return FormatInteger(Magnitude(v), v < 0, static_cast<uint32_t>(v), format);
}

std::string Format(int64_t v, std::string_view format)
{
    return FormatInteger(Magnitude(v), v < 0, static_cast<uint64_t>(v), format);
}

std::string Format(uint64_t v, std::string_view format)
{
    return FormatInteger(v, false, v, format);
}
std::string Format(float v, std::string_view format)
{
    return FormatBinary(v, format, kFloat);
}
std::string Format(double v, std::string_view format)
{
    return FormatBinary(v, format, kDouble);
}

bool TryParse(std::string_view text, int32_t& out, NumberStyles styles)
{
    const auto t = ReadInteger(text, styles, 8);
    if (!t) return Fail(out);
    if (t->hex)
    {
        // Hex text holds the bit pattern, so "FFFFFFFF" is -1 and no range check is needed after
        // the limit of eight digits.
        out = static_cast<int32_t>(static_cast<uint32_t>(t->value));
        return true;
    }
    const auto v = SignedValue(*t, INT32_MAX, uint64_t{1} << 31);
    if (!v) return Fail(out);
    out = static_cast<int32_t>(*v);
    return true;
}

bool TryParse(std::string_view text, int64_t& out, NumberStyles styles)
{
    const auto t = ReadInteger(text, styles, 16);
    if (!t) return Fail(out);
    if (t->hex)
    {
        out = static_cast<int64_t>(t->value);
        return true;
    }
    const auto v = SignedValue(*t, INT64_MAX, uint64_t{1} << 63);
    if (!v) return Fail(out);
    out = *v;
    return true;
}

bool TryParse(std::string_view text, uint32_t& out, NumberStyles styles)
{
    const auto t = ReadInteger(text, styles, 8);
    // "-0" is accepted as 0, while a minus before another value fails.
    if (!t || (t->negative && t->value != 0) || t->value > UINT32_MAX) return Fail(out);
    out = static_cast<uint32_t>(t->value);
    return true;
}

// Byte and Int16 read as Int32 and then check the range; hex Int16 takes the 16 bits ("FFFF" is -1).
bool TryParse(std::string_view text, uint8_t& out, NumberStyles styles)
{
    int32_t v = 0;
    // Eight-digit hex text can come back negative from the Int32 overload, so the lower bound
    // matters for hex as well.
    if (!TryParse(text, v, styles) || v < 0 || v > UINT8_MAX) return Fail(out);
    out = static_cast<uint8_t>(v);
    return true;
}

bool TryParse(std::string_view text, int16_t& out, NumberStyles styles)
{
    int32_t v = 0;
    if (!TryParse(text, v, styles)) return Fail(out);
    if (HasStyle(styles, NumberStyles::AllowHexSpecifier))
    {
        // "FFFF" arrives as 65535 and becomes -1, while "FFFFFFFF" arrives as -1 and is refused,
        // as are values wider than 16 bits. Decimal "65535" fails the signed check below.
        if (v < 0 || v > UINT16_MAX) return Fail(out);
        out = static_cast<int16_t>(static_cast<uint16_t>(v));
        return true;
    }
    if (v < INT16_MIN || v > INT16_MAX) return Fail(out);
    out = static_cast<int16_t>(v);
    return true;
}

bool TryParse(std::string_view text, float& out, NumberStyles styles)
{
    return ParseBinary(text, out, styles);
}
bool TryParse(std::string_view text, double& out, NumberStyles styles)
{
    return ParseBinary(text, out, styles);
}

// Truncates towards zero, so -1.9 gives -1. The limits and NaN are handled first because
// converting a double outside the target range is undefined in C++.
int32_t ToInt32(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

int64_t ToInt64(double v)
{
    if (std::isnan(v)) return 0;
    // INT64_MAX has no exact double, so the comparison uses 2^63. The next smaller double is 2^63
    // - 1024, which fits.
    if (v >= 9223372036854775808.0) return INT64_MAX;
    if (v <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(v);
}

} // namespace Number
} // namespace Engine
