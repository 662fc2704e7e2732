/*
 * Checks Number in both directions: numbers to text through Format, ToString and Write, and text
 * to numbers through TryParse, with the clamping casts ToInt32 and ToInt64 at the end. Most tests
 * walk tables whose rows hold an input, a format or a set of styles, and the exact result. Text is
 * compared byte for byte, so separators, exponent width and the UTF-8 currency sign are all part
 * of the contract. One parse test joins the two halves by reading back what the "R" format wrote.
 */
#include "engine/base/Number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace Engine;

namespace
{

// T picks the overload, and with it the number of digits kept: 1/3 under "R" is 0.333333343 as a
// float but 0.33333333333333331 as a double.
template <typename T>
struct FormatCase
{
    T value;
    const char* format;
    const char* expected;
};

constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr double kDoubleMax = std::numeric_limits<double>::max();
constexpr float kInfF = std::numeric_limits<float>::infinity();

} // namespace

TEST(NumberFormat, FloatDefaultAndRoundTripForms)
{
    // The default form keeps 7 significant digits, drops trailing zeros and turns to an exponent
    // below 1E-04 or from 1E+07 on, so 1234567 stays plain and 1e7f does not. "R" keeps the 7
    // digits if they read back to the same float and uses 9 if not: 0.1 stays short, 1/3 becomes
    // 0.333333343. "F2" also works from 7 digits, which is why 12345678 prints as 12345680.00.
    const FormatCase<float> cases[] = {
        {1e-5f, "", "1E-05"},
        {10.0f / 3, "", "3.333333"},
        {12345678.0f, "", "1.234568E+07"},
        {0.0001f, "", "0.0001"},
        {0.1f, "", "0.1"},
        {3.0f, "", "3"},
        {-1.5f, "", "-1.5"},
        {-0.0f, "", "0"},
        {1e7f, "", "1E+07"},
        {1234567.0f, "", "1234567"},
        {kFloatMax, "", "3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), "", "1.401298E-45"},
        {std::nanf(""), "", "NaN"},
        {kInfF, "", "Infinity"},
        {-kInfF, "F2", "-Infinity"},
        {12345665.0f, "", "1.234567E+07"}, // exactly halfway at the 7th digit: away from zero
        {1.00000048f, "", "1"},            // 1.000000476...: the 8-digit text ends in a 5 that is not a tie
        {0.1f, "R", "0.1"},
        {1.0f / 3, "R", "0.333333343"},
        {kFloatMax, "R", "3.40282347E+38"},
        {16777216.0f, "R", "16777216"},
        {0.1f, "G9", "0.100000001"},
        {0.125f, "F2", "0.13"},
        {12345678.0f, "F2", "12345680.00"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Number::Format(c.value, c.format), c.expected) << c.value << " " << c.format;
        // A row without a format describes ToString as well, so both entry points must agree.
        if (*c.format == '\0')
        {
            EXPECT_EQ(Number::ToString(c.value), c.expected);
        }
    }
}

// Doubles keep 15 digits by default and 17 under "R" when 15 do not read back: 0.1 + 0.2 prints as
// 0.3, but as 0.30000000000000004 under "R". "Gn" turns to an exponent once the decimal exponent
// reaches n, so 1234.5 under "G3" is 1.23E+03 while 1e16 under "G17" stays plain.
TEST(NumberFormat, DoubleStandardFormats)
{
    // Ties round away from zero, and a negative value that rounds to zero loses its sign: -0.001
    // under "F2" is 0.00. "F20" pads with zeros after the kept digits instead of showing the
    // binary value of 0.1. "E" writes at least three exponent digits, "G" at least two. The
    // currency literals are split after \xA4 because a hex escape swallows every hex digit that
    // follows it, and the next character is a 1.
    const FormatCase<double> cases[] = {
        {1e15, "", "1E+15"},
        {123456789012345.0, "", "123456789012345"},
        {1234567890123456.0, "", "1.23456789012346E+15"},
        {1234567890123445.0, "", "1.23456789012345E+15"}, // exact tie at the 15th digit
        {1.0 / 3, "", "0.333333333333333"},
        {0.1 + 0.2, "", "0.3"},
        {0.00001234, "", "1.234E-05"},
        {kDoubleMax, "", "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "", "4.94065645841247E-324"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {1.0 / 3, "R", "0.33333333333333331"},
        {kDoubleMax, "R", "1.7976931348623157E+308"},
        {1e15, "R", "1E+15"},
        {1234.5, "G3", "1.23E+03"},
        {1234.5, "g3", "1.23e+03"},
        {0.0001234, "G3", "0.000123"},
        {0.125, "G2", "0.13"},
        {0.1, "G17", "0.10000000000000001"},
        {1e16, "G17", "10000000000000000"},
        {0.125, "F2", "0.13"},
        {1.005, "F2", "1.01"}, // rounds the 15-digit text "1.00500000000000", as the runtime
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {-0.001, "F2", "0.00"},
        {0.0005, "F3", "0.001"},
        {0.5, "F", "0.50"},
        {0.1, "F20", "0.10000000000000000000"},
        {1e21, "F0", "1000000000000000000000"},
        {1234.5678, "N2", "1,234.57"},
        {1234567.891, "N", "1,234,567.89"},
        {-1234.5, "N1", "-1,234.5"},
        {999.999, "N2", "1,000.00"},
        {0.125, "P", "12.50 %"},
        {-0.5, "P0", "-50 %"},
        {12345.678, "P1", "1,234,567.8 %"},
        {1234.5678, "E", "1.234568E+003"},
        {1234.5678, "e2", "1.23e+003"},
        {1.5, "E0", "2E+000"},
        {0.0, "E2", "0.00E+000"},
        {1e-10, "E3", "1.000E-010"},
        {1234.5, "C",
         "\xC2\xA4"
         "1,234.50"},
        {-1234.5, "C",
         "(\xC2\xA4"
         "1,234.50)"},
        {1.5, "X", "1.5"}, // integer-only and unknown formats give the default form
        {1.5, "Z", "1.5"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Number::Format(c.value, c.format), c.expected) << c.value << " " << c.format;
        if (*c.format == '\0')
        {
            EXPECT_EQ(Number::ToString(c.value), c.expected);
        }
    }
}

TEST(NumberFormat, WriteGivesTheDefaultFormsInPlace)
{
    // The extent of the string comes from what Write returns, so the text needs no terminator in
    // the uninitialised buffer.
    const auto written = [](auto v)
    {
        char text[Number::c_MaxChars];
        return std::string(text, Number::Write(text, v));
    };
    // -kDoubleMax gives -1.79769313486232E+308, 22 characters, so c_MaxChars must be at least
    // that.
    for (double v : {0.0, -0.0, 1.0, -2.5, 0.1, 1.0 / 3, 1e-5, 1.5e20, 123456789012345678.0, -kDoubleMax,
                     std::numeric_limits<double>::denorm_min(), std::nan(""), -std::numeric_limits<double>::infinity()})
        EXPECT_EQ(written(v), Number::ToString(v)) << v;
    for (int32_t v : {0, -1, 2147483647, std::numeric_limits<int32_t>::min()})
        EXPECT_EQ(written(v), Number::ToString(v));
    EXPECT_EQ(written(uint32_t{4294967295u}), "4294967295");
    EXPECT_EQ(written(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST(NumberFormat, IntegerFormatsUseTheArgumentsWidth)
{
    // Hex shows the two's complement bits at the argument's own width. Widening an int32_t first
    // would turn these 8 digits into 16.
    EXPECT_EQ(Number::Format(int32_t{-1}, "X"), "FFFFFFFF");
    EXPECT_EQ(Number::Format(int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(Number::Format(uint32_t{255}, "x4"), "00ff");
    EXPECT_EQ(Number::Format(std::numeric_limits<uint64_t>::max(), ""), "18446744073709551615");
    EXPECT_EQ(Number::ToString(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    // The magnitude of the minimum does not fit an int64_t, so it cannot be found by negating the
    // signed value.
    EXPECT_EQ(Number::Format(std::numeric_limits<int64_t>::min(), "N0"), "-9,223,372,036,854,775,808");

    // The precision of "D" and "X" is a minimum that never cuts digits: 1234 under "D2" stays
    // whole, and the minus sign is not counted, so -7 under "D3" is -007. "G" without a precision
    // prints an integer in full, while "G2" rounds 1250, a tie, up to 1.3E+03.
    const FormatCase<int32_t> cases[] = {
        {7, "D3", "007"},
        {-7, "D3", "-007"},
        {1234, "D2", "1234"},
        {255, "X", "FF"},
        {0, "X", "0"},
        {-1, "X2", "FFFFFFFF"},
        {12345, "G", "12345"},
        {1234, "G2", "1.2E+03"},
        {1250, "G2", "1.3E+03"},
        {1234, "N0", "1,234"},
        {1234, "F", "1234.00"},
        {5, "P", "500.00 %"},
        {1234, "E2", "1.23E+003"},
        {0, "E", "0.000000E+000"},
        {-1234, "C",
         "(\xC2\xA4"
         "1,234.00)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Number::Format(c.value, c.format), c.expected) << c.value << " " << c.format;
}

// A 0 in the pattern prints a digit or a zero, a # only a significant digit, so zero under "#"
// gives no text at all. A comma between digit places groups by thousands, whereas one after the
// last place divides by 1000: 1234567 under "#,##0," is 1234.567 and prints as 1,235. The percent
// sign multiplies by 100 and the per mille sign by 1000.
TEST(NumberFormat, CustomFormats)
{
    // Semicolons part the sections for positive, negative and zero values. A negative section gets
    // the magnitude and supplies its own sign, so -5 under "0;(0)" is (5); if it is left blank,
    // the first section is used with a minus in front. Quotes and the backslash make the next
    // characters literal. In exponent patterns the zeros after E set the least number of exponent
    // digits, and only E+ writes a plus.
    const FormatCase<double> cases[] = {
        {7, "00", "07"},
        {7, "000", "007"},
        {1234, "00", "1234"},
        {100, "#", "100"},
        {0, "#", ""},
        {3.14159, "0.00", "3.14"},
        {0.125, "0.00", "0.13"},
        {0.005, "0.00", "0.01"},
        {-0.001, "0.00", "0.00"},
        {0.5, "#.##", ".5"},
        {1.5, "0.##", "1.5"},
        {1, "0.##", "1"},
        {-1234, "0.##", "-1234"},
        {12.5, ".00", "12.50"},
        {1234567, "#,##0", "1,234,567"},
        {1234.5678, "#,##0.00", "1,234.57"},
        {1234567, "#,##0,", "1,235"},
        {1234567, "0,,", "1"},
        {0.256, "0%", "26%"},
        {0.0123, "0.0\xE2\x80\xB0", "12.3\xE2\x80\xB0"},
        {-5, "0;(0)", "(5)"},
        {-5, "0;", "-5"},
        {12, "+0;-0", "+12"},
        {-12, "+0;-0", "-12"},
        {0, "0;(0);'zero'", "zero"},
        {-0.001, "0.00;(0.00);nil", "nil"}, // rounds to zero: the zero section
        {5, "'#'0", "#5"},
        {5, "\\#0", "#5"},
        {5, "0 \"items\"", "5 items"},
        {1234, "0.0E+00", "1.2E+03"},
        {0.00012, "0.0e0", "1.2e-4"},
        {12345, "0E0", "1E4"},
        {0, "0.0E+00", "0.0E+00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Number::Format(c.value, c.format), c.expected) << c.value << " " << c.format;
    EXPECT_EQ(Number::Format(7, "00"), "07");
    EXPECT_EQ(Number::Format(int64_t{-1234567}, "#,##0"), "-1,234,567");
}

namespace
{

struct IntParseCase
{
    const char* text;
    NumberStyles styles;
    bool ok;
    // Holds what the output must be after the call, on failure too, where it is 0.
    int32_t value;
};

struct FloatParseCase
{
    const char* text;
    NumberStyles styles;
    bool ok;
    // The float overload is checked against this value cast to float.
    double value;
};

constexpr NumberStyles kInteger = NumberStyles::Integer;
constexpr NumberStyles kAny = NumberStyles::Any;
constexpr NumberStyles kHex = NumberStyles::HexNumber;
// Thousands separators are added so that "1,234.5" reads; parentheses are still refused.
constexpr NumberStyles kFloat = NumberStyles::Float | NumberStyles::AllowThousands;

} // namespace

// Integer takes white space at both ends and one sign directly before the digits, so "- 5" fails.
// Leading zeros do not count towards overflow. The no-break space is not white space here, though
// the float parser accepts it after "Infinity". Hex digits give the bit pattern, so "ffffffff" is
// -1, and a ninth significant digit overflows.
TEST(NumberParse, Int32UnderStyles)
{
    // Under Any, a fraction or exponent is fine as long as the value is whole: "1.5e1" is 15, but
    // "15e-1" fails. Commas may stand anywhere after the first digit, so "1,,2," reads as 12 while
    // ",5" fails. Parentheses mean minus, must come in pairs and exclude a sign. The currency sign
    // may appear once, before or after the number.
    const IntParseCase cases[] = {
        {"123", kInteger, true, 123},
        {" \t-42\r\n", kInteger, true, -42},
        {"+7", kInteger, true, 7},
        {"0000000000000000000000001", kInteger, true, 1},
        {"2147483647", kInteger, true, 2147483647},
        {"-2147483648", kInteger, true, INT32_MIN},
        {"2147483648", kInteger, false, 0},
        {"-2147483649", kInteger, false, 0},
        {"99999999999999999999999", kInteger, false, 0},
        {"", kInteger, false, 0},
        {"   ", kInteger, false, 0},
        {"-", kInteger, false, 0},
        {"- 5", kInteger, false, 0},
        {"+-5", kInteger, false, 0},
        {"5-", kInteger, false, 0},
        {"1.0", kInteger, false, 0},
        {"1,000", kInteger, false, 0},
        {"12a", kInteger, false, 0},
        {"0x10", kInteger, false, 0},
        {"\xC2\xA0"
         "5",
         kInteger, false, 0},
        {" 5", NumberStyles::None, false, 0},
        {"1.0", kAny, true, 1},
        {"1.", kAny, true, 1},
        {".0", kAny, true, 0},
        {"1.5", kAny, false, 0},
        {"1e3", kAny, true, 1000},
        {"1.5e1", kAny, true, 15},
        {"15e-1", kAny, false, 0},
        {"1e10", kAny, false, 0},
        {"1e", kAny, false, 0},
        {"1,000", kAny, true, 1000},
        {"1,,2,", kAny, true, 12},
        {",5", kAny, false, 0},
        {".", kAny, false, 0},
        {"(5)", kAny, true, -5},
        {"(5", kAny, false, 0},
        {"5)", kAny, false, 0},
        {"(-5)", kAny, false, 0},
        {"5- ", kAny, true, -5},
        {"\xC2\xA4"
         "5",
         kAny, true, 5},
        {" \xC2\xA4 -5", kAny, true, -5},
        {"-\xC2\xA4 5", kAny, true, -5},
        {"5 \xC2\xA4", kAny, true, 5},
        {"\xC2\xA4\xC2\xA4"
         "5",
         kAny, false, 0},
        {"\xC2\xA4"
         "5",
         kInteger, false, 0},
        {"-0", kAny, true, 0},
        {"FF", kHex, true, 255},
        {" 1a ", kHex, true, 26},
        {"ffffffff", kHex, true, -1},
        {"100000000", kHex, false, 0},
        {"-1", kHex, false, 0},
        {"1", kHex | NumberStyles::AllowLeadingSign, false, 0}, // hex takes white space only
    };
    for (const auto& c : cases)
    {
        // No row expects 99, so a call that leaves the output untouched on failure is caught.
        int32_t out = 99;
        EXPECT_EQ(Number::TryParse(c.text, out, c.styles), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.value) << '"' << c.text << '"';
    }
}

TEST(NumberParse, NarrowAndWideIntegersCheckTheirRange)
{
    int64_t l = 0;
    EXPECT_TRUE(Number::TryParse("-9223372036854775808", l));
    EXPECT_EQ(l, std::numeric_limits<int64_t>::min());
    // One more than the maximum: this magnitude is valid only with the minus sign.
    EXPECT_FALSE(Number::TryParse("9223372036854775808", l));
    EXPECT_TRUE(Number::TryParse("FFFFFFFFFFFFFFFF", l, kHex));
    EXPECT_EQ(l, -1);

    uint32_t u = 0;
    EXPECT_TRUE(Number::TryParse("4294967295", u));
    EXPECT_EQ(u, 4294967295u);
    EXPECT_FALSE(Number::TryParse("4294967296", u));
    EXPECT_FALSE(Number::TryParse("-1", u));
    // Negative zero is still zero and so fits an unsigned type, unlike -1.
    EXPECT_TRUE(Number::TryParse("-0.0", u, kAny));

    uint8_t b = 0;
    EXPECT_TRUE(Number::TryParse("255", b));
    EXPECT_EQ(b, 255);
    EXPECT_FALSE(Number::TryParse("256", b));
    EXPECT_FALSE(Number::TryParse("-1", b));

    int16_t s = 0;
    EXPECT_TRUE(Number::TryParse("-32768", s));
    EXPECT_EQ(s, -32768);
    EXPECT_FALSE(Number::TryParse("32768", s));
    // Hex fills the 16 bits directly; as a decimal number 65535 would be out of range.
    EXPECT_TRUE(Number::TryParse("FFFF", s, kHex));
    EXPECT_EQ(s, -1);
}

TEST(NumberParse, FloatAndDoubleUnderStyles)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // A magnitude out of range is not an error: it becomes infinity or zero, even when the
    // exponent itself has too many digits for an integer. "Infinity" is matched by exact case,
    // with no plus sign, and works even under None. A comma after the decimal point fails, and so
    // does the hex style.
    const FloatParseCase cases[] = {
        {"1.5", kFloat, true, 1.5},
        {"  -2.25e2 ", kFloat, true, -225},
        {"1e+2", kFloat, true, 100},
        {"1.", kFloat, true, 1},
        {".5", kFloat, true, 0.5},
        {"1,234.5", kFloat, true, 1234.5},
        {".", kFloat, false, 0},
        {"", kFloat, false, 0},
        {" \t ", kFloat, false, 0},
        {"e5", kFloat, false, 0},
        {"1e", kFloat, false, 0},
        {"1,2.3,4", kFloat, false, 0},
        {"(1.5)", kFloat, false, 0},
        {"(1.5)", kAny, true, -1.5},
        {"1.5-", kAny, true, -1.5},
        {"1e400", kFloat, true, inf},
        {"-1e400", kFloat, true, -inf},
        {"1e-400", kFloat, true, 0},
        {"1e99999999999999999999", kFloat, true, inf},
        {"Infinity", kFloat, true, inf},
        {" -Infinity\xC2\xA0", NumberStyles::None, true, -inf},
        {"infinity", kFloat, false, 0},
        {"+Infinity", kFloat, false, 0},
        {"nan", kFloat, false, 0},
        {"1.5", NumberStyles::AllowHexSpecifier, false, 0},
    };
    for (const auto& c : cases)
    {
        double d = 99;
        float f = 99;
        EXPECT_EQ(Number::TryParse(c.text, d, c.styles), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(Number::TryParse(c.text, f, c.styles), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(d, c.value) << '"' << c.text << '"';
        EXPECT_EQ(f, static_cast<float>(c.value)) << '"' << c.text << '"';
    }
    double d = 0;
    EXPECT_TRUE(Number::TryParse(" NaN ", d));
    // NaN is unequal to itself, so it cannot be a row of the table.
    EXPECT_TRUE(std::isnan(d));
}

TEST(NumberParse, FloatIsRoundedOnceFromTheDecimalText)
{
    float f = 0;
    EXPECT_TRUE(Number::TryParse("0.1", f));
    EXPECT_EQ(f, 0.1f);
    // The border between kFloatMax and infinity lies near 3.40282357e38: this text rounds down to
    // the maximum, the next one goes past it.
    EXPECT_TRUE(Number::TryParse("3.4028235e38", f));
    EXPECT_EQ(f, kFloatMax);
    EXPECT_TRUE(Number::TryParse("3.4028236e38", f)); // finite as a double, beyond float
    EXPECT_EQ(f, kInfF);
    EXPECT_TRUE(Number::TryParse("1e-50", f));
    EXPECT_EQ(f, 0.0f);
    // Just above the midpoint 1 + 2^-24: through a double it would become the midpoint and round to even (1).
    EXPECT_TRUE(Number::TryParse("1.0000000596046447753906251", f));
    EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
    // The same, with the deciding digit far beyond the digits kept.
    EXPECT_TRUE(Number::TryParse("1.000000059604644775390625" + std::string(900, '0') + "1", f));
    EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
    // With only zeros behind it the text is the midpoint itself, and the tie goes to the even
    // neighbour, 1. Together with the case above, this shows that a cut-off tail must still be
    // checked for a nonzero digit.
    EXPECT_TRUE(Number::TryParse("1.000000059604644775390625" + std::string(900, '0'), f));
    EXPECT_EQ(f, 1.0f);

    // The runtime keeps the sign of zero only when a decimal point was read.
    double d = 0;
    EXPECT_TRUE(Number::TryParse("-0", d));
    EXPECT_FALSE(std::signbit(d));
    EXPECT_TRUE(Number::TryParse("-0.0", d));
    EXPECT_TRUE(std::signbit(d));
}

TEST(NumberParse, FormattedTextReadsBack)
{
    for (const float v : {0.1f, 1.0f / 3, kFloatMax, 1e-45f, -7.25e-12f, 16777216.0f})
    {
        float back = 0;
        // Parsing uses the default styles, so these must accept the exponent and leading minus
        // that "R" writes.
        ASSERT_TRUE(Number::TryParse(Number::Format(v, "R"), back));
        EXPECT_EQ(back, v);
    }
    for (const double v : {0.1 + 0.2, 1.0 / 3, kDoubleMax, 5e-324, -1.2345678901234567e-200})
    {
        double back = 0;
        ASSERT_TRUE(Number::TryParse(Number::Format(v, "R"), back));
        EXPECT_EQ(back, v);
    }
}

TEST(NumberConvert, FloatToIntCutsTowardZeroAndClamps)
{
    // In C++ a plain cast of NaN or of a value out of range is undefined, so those inputs need an
    // answer before the cast.
    EXPECT_EQ(Number::ToInt32(std::nan("")), 0);
    EXPECT_EQ(Number::ToInt32(2.9), 2);
    EXPECT_EQ(Number::ToInt32(-2.9), -2);
    // Above INT32_MAX, yet cutting the fraction already gives INT32_MAX.
    EXPECT_EQ(Number::ToInt32(2147483647.5), INT32_MAX);
    EXPECT_EQ(Number::ToInt32(1e10), INT32_MAX);
    EXPECT_EQ(Number::ToInt32(-1e10), INT32_MIN);
    EXPECT_EQ(Number::ToInt32(-std::numeric_limits<double>::infinity()), INT32_MIN);
    EXPECT_EQ(Number::ToInt64(std::nan("")), 0);
    // The int64_t limits are near 9.22e18 on either side, so this and the next value both clamp.
    EXPECT_EQ(Number::ToInt64(1e19), INT64_MAX);
    EXPECT_EQ(Number::ToInt64(-9.3e18), INT64_MIN);
    EXPECT_EQ(Number::ToInt64(-123456789012.7), -123456789012);
}
