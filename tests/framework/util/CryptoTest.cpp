#include "framework/util/Crypto.h"

#include "engine/base/Exception.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace QBTools;

namespace
{

class CryptoTest : public QuorvaneTest::TestEnvironment
{
};

TEST_F(CryptoTest, Md5Digests)
{
    EXPECT_EQ(Crypto::GetMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Crypto::GetMd5("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(Crypto::GetMd5("\xC3\xA9"), Crypto::GetMd5("?")); // ASCII bytes
    EXPECT_TRUE(Crypto::VerifyMd5("", "D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_FALSE(Crypto::VerifyMd5("x", "d41d8cd98f00b204e9800998ecf8427e"));
}

TEST_F(CryptoTest, VigenereRollsItsKeyAndDecodes)
{
    // Key "AB" (65, 66), 8-bit characters rolling by 4 bits: the last key character becomes
    // LeftOverlay(66, 65) = (65 >> 4 | 66 & 0xF0) & 0xFF = 0x44; then 'a' (97) -> (65 + 97) mod 255 = 162, and the key
    // rolls to k0 = (0x44 >> 4 | 0x41 << 4) & 0xFF = 0x14, k1 = (0x14 >> 4 | 0x44 << 4) & 0xFF = 0x41.
    EXPECT_EQ(Crypto::LeftOverlay(66, 65, 4, 8), 0x44);
    EXPECT_EQ(Crypto::LeftShift(0x41, 0x44, 4, 8), 0x14);
    EXPECT_EQ(Crypto::LeftShift(0x44, 0x14, 4, 8), 0x41);
    const std::u16string encoded = Crypto::EncodeVigenere(u"ab", u"AB", 4, 8);
    EXPECT_EQ(encoded, (std::u16string{char16_t(162), char16_t(0x41 + 98)}));
    EXPECT_EQ(Crypto::DecodeVigenere(encoded, u"AB", 4, 8), u"ab");

    // Equal bit lengths: the key never rolls, each character is only cut to its low bits.
    EXPECT_EQ(Crypto::EncodeVigenere(u"aaa", u"\u0101", 8, 8), (std::u16string(3, char16_t(98))));
    const std::u16string text = u"Any text \u00e9\u4e2d";
    EXPECT_EQ(Crypto::DecodeVigenere(Crypto::EncodeVigenere(text, u"K3y!", 5, 16), u"K3y!", 5, 16), text);
    EXPECT_EQ(Crypto::DecodeVigenere(Crypto::EncodeVigenere("plain", "key"), "key"), "plain");

    try
    {
        Crypto::EncodeVigenere(u"x", u"k", 9, 8);
        ADD_FAILURE() << "no exception";
    }
    catch (const Engine::ArgumentOutOfRangeException& e)
    {
        EXPECT_EQ(e.Message(), "must be less or egal to 8");
    }
    EXPECT_THROW(Crypto::EncodeVigenere(u"x", u"", 8, 8), Engine::ArgumentException);
}

} // namespace
