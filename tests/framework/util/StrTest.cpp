/*
 * Checks the text helpers of Str: parsing with a fallback, formatting of vectors, dates and
 * timers, character codes, email checks and Unicode escapes. Parsers take the fallback as their
 * second argument, whose type also selects the overload. Bad input comes back as the fallback or
 * is left as it is, and in some cases adds a log line, while broken format strings and code
 * strings of the wrong length throw. The helpers keep no state between calls here.
 */
#include "framework/util/Str.h"

#include "engine/base/Exception.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <chrono>

using namespace QBTools;
using Engine::Vector2;
using Engine::Vector3;

namespace
{

class StrTest : public QuorvaneTest::TestEnvironment
{
};

TEST_F(StrTest, VectorsRotationsAndNumbersFromText)
{
    const Vector3 fallback(7, 8, 9);
    EXPECT_EQ(Str::FromString("1,2", fallback), fallback); // two parts for three components
    // The part count is right, so only the empty middle component falls back, to 8, and logs a
    // line. The wrong count above replaces the whole vector without logging this message.
    EXPECT_EQ(Str::FromString("1,,2", fallback), Vector3(1, 8, 2));
    EXPECT_EQ(m_Log.Count("Unable to Parse float from string: "), 1);
    EXPECT_EQ(Str::FromString(" 1.5, -2", Vector2()), Vector2(1.5f, -2));
    const Engine::Quaternion q = Str::FromString("0, 0.5, 0, 1", Engine::Quaternion::Identity());
    EXPECT_EQ(q.y, 0.5f);
    EXPECT_EQ(q.w, 1.0f);
    // Writing and reading back must return exactly the same floats, including very small ones, so
    // the text may not be cut to a fixed number of decimals.
    EXPECT_EQ(Str::FromString(Str::ToString(Vector3(0.1f, -2.5f, 1e-5f)), Vector3()), Vector3(0.1f, -2.5f, 1e-5f));
    EXPECT_EQ(Str::ToString(Vector2(0.5f, 3)), "0.5, 3");

    EXPECT_EQ(Str::FromString("abc", int32_t{7}), 7);
    EXPECT_EQ(Str::FromString(" 12 ", int32_t{7}), 12);
    EXPECT_EQ(Str::FromString("-9000000000", int64_t{0}), -9000000000);
    // For a single float the comma is read as a decimal separator. In the vector overloads it
    // separates components.
    EXPECT_EQ(Str::FromString("1,5", 0.0f), 1.5f);
}

TEST_F(StrTest, SortableDates)
{
    const auto date = DateTime::FromParts(2021, 3, 4, 5, 6, 7);
    EXPECT_EQ(Str::ToString(date), "2021-03-04T05:06:07Z");
    EXPECT_EQ(Str::ToString(std::optional<DateTime>()), "");
    EXPECT_EQ(Str::FromString("2021-03-04T05:06:07Z", std::optional<DateTime>()), date);
    // The closing Z is optional when reading, though it is written out by ToString.
    EXPECT_EQ(Str::FromString("2021-03-04T05:06:07", std::optional<DateTime>()), date);
    const std::optional<DateTime> fallback = DateTime::FromParts(2000, 1, 1);
    // The layout is strict: two digits per field, a T in the middle, no leading space and at most
    // one Z. The date must also exist, so 30 February is refused.
    for (const char* bad : {"", "2021-3-04T05:06:07", "2021-03-04 05:06:07", "2021-02-30T05:06:07",
                            "2021-03-04T05:06:07ZZ", " 2021-03-04T05:06:07"})
        EXPECT_EQ(Str::FromString(bad, fallback), fallback) << bad;
}

TEST_F(StrTest, TimerTexts)
{
    // Hours appear only from 3600 seconds on, or when the second argument forces them.
    EXPECT_EQ(Str::ToStringTimerHMS(3599), "59:59");
    EXPECT_EQ(Str::ToStringTimerHMS(3600), "01:00:00");
    EXPECT_EQ(Str::ToStringTimerHMS(59, true), "00:00:59");
    // This form has no hours, so minutes run past 59: 6000 / 60 = 100. Division truncates towards
    // zero, so -5 gives 0 minutes and -5 seconds.
    EXPECT_EQ(Str::ToStringTimer(6000), "100:00");
    EXPECT_EQ(Str::ToStringTimer(-5), "00:-05");
    // 125 seconds are 2 minutes and 5 seconds, and both arrive already padded. Doubled braces
    // stand for a literal one, so the outer pair around {0} remains in the text.
    EXPECT_EQ(Str::ToStringTimer(125, "{1}s {{{0}}}"), "05s {02}");
    EXPECT_THROW(Str::ToStringTimer(1, "{2}"), Engine::FormatException);
    EXPECT_THROW(Str::ToStringTimer(1, "{0"), Engine::FormatException);
}

TEST_F(StrTest, FlagsCharacterCodesAndSorting)
{
    EXPECT_THAT(Str::RetrieveFlags("<b>bold</b> and <color=red>x</color>"), testing::ElementsAre("b", "", "color=red"));
    // Codes are padded to three digits: A is 65 and the accented letter is 233, giving 065
    // followed by 233.
    EXPECT_EQ(Str::FormatCharToNumeric("A\xC3\xA9"), "065233");
    EXPECT_EQ(Str::FormatNumericToChar("065233"), "A\xC3\xA9");
    EXPECT_EQ(Str::FormatCharToNumeric("\xE2\x82\xAC"), "8364"); // above 999: four digits, not read back as one
    // Reading back takes groups of three digits, so a length of 4 cannot be split and throws.
    EXPECT_THROW(Str::FormatNumericToChar("0650"), Engine::ArgumentException);
    // The nine characters split into 065, x1z and 066. The middle group is skipped and logged, and
    // the other two still decode.
    EXPECT_EQ(Str::FormatNumericToChar("065x1z066"), "AB");
    EXPECT_EQ(m_Log.Count("The given text is not only composed of numeric characters"), 1);
    EXPECT_EQ(Str::AlphabeticalSort("dbca"), "abcd");
}

TEST_F(StrTest, EmailAddresses)
{
    struct Case
    {
        const char* address;
        bool valid;
    };
    // Rows marked true fix what is accepted beyond the plain form. In the wide character row the
    // literal is split in two because a hex escape takes in any hex digits that follow, and the c
    // of the next word would become part of it.
    const Case cases[] = {
        {"", false},
        {"user@example.com", true},
        {"First.Last+tag@Sub.Example.ORG", true},
        {"user@example.com.", true}, // one final dot
        {"user@example.com..", false},
        {"user@example.c0m", true}, // digits only inside the top label
        {"user@example.co1", false},
        {"user@example.123", false}, // a top label of digits
        {"user@localhost", false},   // at least one label before the top one
        {"user@ex_ample.com", true},
        {"user@-example.com", false},
        {"user.@example.com", false},
        {".user@example.com", false},
        {"us..er@example.com", false},
        {"\"john doe\"@example.com", true},
        {"\"a\\\"b@c\"@example.com", true}, // a quoted pair and an '@' inside quotes
        {"\"a\r\n b\"@example.com", true},  // folded white space
        {"\"a\r\nb\"@example.com", false},  // a line break must be followed by white space
        {"\"a\"b\"@example.com", false},
        {"us er@example.com", false},
        {"j\xC3\xB6rg@b\xC3\xBC"
         "cher.de",
         true}, // wide characters
        {"user@example.com\n", false},
        {"no-at-sign.example.com", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str::CheckEmailValidity(c.address), c.valid) << c.address;
    EXPECT_TRUE(Str::CreateEmailValidityRegex().IsMatch("a@b.cd"));

    // Labels may hold dots, which a backtracking matcher would explore exponentially; this one stays linear.
    std::string hostile = "a@";
    for (int i = 0; i < 20000; ++i)
        hostile += "a.";
    // The final 1 makes a top label of digits, which is not allowed, so the match has to fail
    // after the long run of possible labels has been considered.
    hostile += "1";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Str::CheckEmailValidity(hostile));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(StrTest, UnicodeEscapes)
{
    EXPECT_EQ(Str::DecodeUnicode("\\u0041"), "A");
    // Hex digits may be in either case, but the u must be lower case. Too few digits or other
    // letters leave the text as it was, as the next two checks show.
    EXPECT_EQ(Str::DecodeUnicode("x\\u00e9y\\u00C9"), "x\xC3\xA9y\xC3\x89");
    EXPECT_EQ(Str::DecodeUnicode("\\uzz12"), "\\uzz12");
    EXPECT_EQ(Str::DecodeUnicode("\\U0041 \\u004"), "\\U0041 \\u004");
    // The input holds two backslashes. The first stays as plain text and the second starts the
    // escape, so a doubled backslash does not protect it.
    EXPECT_EQ(Str::DecodeUnicode("\\\\u0041"), "\\A");
    EXPECT_EQ(Str::DecodeUnicode("\\ud83d\\ude00"), "\xF0\x9F\x98\x80"); // a surrogate pair
}

} // namespace
