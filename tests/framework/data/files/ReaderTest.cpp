/*
 * Checks that Reader has a single cursor, counted in UTF-16 units and not in bytes, which reading,
 * peeking, seeking and splitting the text share.
 */
#include "framework/data/files/Reader.h"

#include "tests/support/TestEnvironment.h"

namespace
{

using QBTools::Reader;

class ReaderTest : public QuorvaneTest::TestEnvironment
{
};

TEST_F(ReaderTest, ReadsLinesAndKeepsACarriageReturn)
{
    Reader reader("a\r\nb");
    EXPECT_EQ(reader.ReadLine(), "a\r");
    // The letter, the carriage return and the line feed make three units; the line feed is
    // consumed but not returned.
    EXPECT_EQ(reader.GetSeek(), 3);
    EXPECT_EQ(reader.ReadLine(), "b");
    EXPECT_EQ(reader.GetSeek(), 4);
    EXPECT_EQ(reader.ReadLine(), "");
}

TEST_F(ReaderTest, CountsUtf16UnitsAndAnswersNothingPastTheEnd)
{
    // e-acute is one unit, the emoji two.
    Reader reader("\xC3\xA9\xF0\x9F\x98\x80z");
    EXPECT_EQ(reader.Length(), 4);
    EXPECT_EQ(reader.Read(), 0xE9);
    EXPECT_EQ(reader.Peek(), 0xD83D);
    // Peek did not move the cursor, so the split falls before the emoji.
    EXPECT_EQ(reader.ReadSucceed(), "\xC3\xA9");
    EXPECT_EQ(reader.NotRead(), "\xF0\x9F\x98\x80z");

    reader.Seek(4);
    EXPECT_EQ(reader.Peek(), -1);
    EXPECT_EQ(reader.Read(), -1);
    EXPECT_EQ(reader.GetSeek(), 4);
    EXPECT_EQ(reader.ReadSucceed(), "\xC3\xA9\xF0\x9F\x98\x80z");
    EXPECT_EQ(reader.NotRead(), "");
    reader.Seek(99);
    EXPECT_EQ(reader.Peek(), -1);
    EXPECT_EQ(reader.ReadSucceed(), "\xC3\xA9\xF0\x9F\x98\x80z");
    reader.Seek(-1);
    // Seek accepts the negative position; the throw comes with the next Peek.
    EXPECT_THROW(reader.Peek(), Engine::ArgumentOutOfRangeException);
}

} // namespace
