/*
 * Produces MD5 hex strings and runs a Vigenere cipher whose key changes as the text is consumed.
 * Both directions share one routine: it overlays the last key character with bits of the first,
 * then combines each text character with one key character and shifts the whole key before the
 * next. The directions differ only in the arithmetic on the character, so decoding has to be given
 * the same key and both bit lengths. The UTF-8 overloads convert to UTF-16, run the same routine
 * and convert back.
 */
#include "framework/util/Crypto.h"

#include "engine/base/Exception.h"
#include "engine/base/Number.h"
#include "engine/base/Text.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace QBTools
{

namespace
{
// Every shift count is taken modulo 32, as the runtime's 32-bit shifts do.
uint32_t ShiftLeft(uint32_t v, int32_t count)
{
    // C++ leaves a negative count or one of 32 and more undefined, hence the reduction.
    return v << (static_cast<uint32_t>(count) & 31u);
}
uint32_t ShiftRight(uint32_t v, int32_t count)
{
    return v >> (static_cast<uint32_t>(count) & 31u);
}
// 2^n - 1: all ones shifted left by n, inverted (0 for n = 32).
uint32_t Mask(int32_t bitLength)
{
    return ~ShiftLeft(0xFFFFFFFFu, bitLength);
}

enum class Direction
{
    Encode,
    Decode,
};

std::u16string Vigenere(std::u16string_view text, std::u16string_view key, int lastCharBitLength, int charBitLength,
                        Direction direction)
{
    // A larger lastCharBitLength would make the shift charBitLength - bitOffset negative, and it
    // would wrap to an unrelated count.
    if (charBitLength < lastCharBitLength)
        throw Engine::ArgumentOutOfRangeException("must be less or egal to " + Engine::Number::ToString(charBitLength));
    if (key.empty()) throw Engine::ArgumentException("Crypto.Vigenere() - the key holds no character");
    std::vector<uint16_t> k(key.begin(), key.end());
    const size_t length = k.size();
    const auto mask = static_cast<int32_t>(Mask(charBitLength));
    k[length - 1] = Crypto::LeftOverlay(k[length - 1], k[0], lastCharBitLength, charBitLength);
    std::u16string result;
    result.reserve(text.size());
    size_t j = 0;
    // With 7-bit characters the mask is 127: key 100 and text 65 give 165 % 127 = 38, and decoding
    // gives (127 + 38 - 100) % 127 = 65. The round trip needs text characters below the mask and
    // key characters not above it.
    for (const char16_t c : text)
    {
        // Wrapping 32-bit sums, then the remainder of truncating division (64 bits, so no quotient overflows).
        const auto sum = static_cast<int32_t>(direction == Direction::Encode
                                                  ? static_cast<uint32_t>(k[j]) + c
                                                  : static_cast<uint32_t>(mask) + c - static_cast<uint32_t>(k[j]));
        // A zero mask would divide by zero, so the sum is then kept as it is.
        const int64_t v = mask == 0 ? sum : static_cast<int64_t>(sum) % mask;
        result += static_cast<char16_t>(static_cast<uint64_t>(v) & 0xFFFFu);
        // Updated in place from the front: each character reads its old right neighbour, but the
        // last one reads the first after its change. Both directions must keep this order to see
        // the same keys.
        for (size_t p = 0; p < length; ++p)
            k[p] = Crypto::LeftShift(k[p], k[(p + 1) % length], lastCharBitLength, charBitLength);
        j = (j + 1) % length;
    }
    return result;
}
} // namespace

std::string Crypto::GetMd5(std::string_view input)
{
    const std::string bytes = Engine::Text::ToAscii(input);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    // The smart pointer frees the context on the throwing path too.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &digestLength) != 1)
        throw Engine::InvalidOperationException("Crypto.GetMd5() failed - the MD5 digest is not available");
    static constexpr char c_Hex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digestLength * 2);
    for (unsigned int i = 0; i < digestLength; ++i)
    {
        // High half first, so byte 0xA5 becomes "a5".
        hex += c_Hex[digest[i] >> 4];
        hex += c_Hex[digest[i] & 0x0F];
    }
    return hex;
}

bool Crypto::VerifyMd5(std::string_view input, std::string_view md5)
{
    return Engine::Text::EqualsIgnoreCase(GetMd5(input), md5);
}

std::u16string Crypto::EncodeVigenere(std::u16string_view text, std::u16string_view key, int lastCharBitLength,
                                      int charBitLength)
{
    return Vigenere(text, key, lastCharBitLength, charBitLength, Direction::Encode);
}

std::u16string Crypto::DecodeVigenere(std::u16string_view text, std::u16string_view key, int lastCharBitLength,
                                      int charBitLength)
{
    return Vigenere(text, key, lastCharBitLength, charBitLength, Direction::Decode);
}

std::string Crypto::EncodeVigenere(std::string_view text, std::string_view key, int lastCharBitLength,
                                   int charBitLength)
{
    return Engine::Text::Utf16ToUtf8(EncodeVigenere(Engine::Text::Utf8ToUtf16(text), Engine::Text::Utf8ToUtf16(key),
                                                    lastCharBitLength, charBitLength));
}

std::string Crypto::DecodeVigenere(std::string_view text, std::string_view key, int lastCharBitLength,
                                   int charBitLength)
{
    return Engine::Text::Utf16ToUtf8(DecodeVigenere(Engine::Text::Utf8ToUtf16(text), Engine::Text::Utf8ToUtf16(key),
                                                    lastCharBitLength, charBitLength));
}

// Keeps the bits of n1 from charBitLength - bitOffset upward and fills those below with the top of
// n2: for 85 and 96 with offset 3 and length 7, 80 | 12 = 92.
uint16_t Crypto::LeftOverlay(int32_t n1, int32_t n2, int32_t bitOffset, int32_t charBitLength)
{
    const uint32_t high = static_cast<uint32_t>(n1) & ShiftLeft(0xFFFFFFFFu, charBitLength - bitOffset);
    const uint32_t value = ShiftRight(static_cast<uint32_t>(n2) & 0xFFFFu, bitOffset) | high;
    return static_cast<uint16_t>(value & Mask(charBitLength));
}

// Unlike LeftOverlay, moves the low bitOffset bits of n1 to the top: 5 and 96 with offset 3 and
// length 7 give 80 | 12 = 92. The final mask drops the bits pushed past the character width.
uint16_t Crypto::LeftShift(int32_t n1, int32_t n2, int32_t bitOffset, int32_t charBitLength)
{
    const uint32_t high = ShiftLeft(static_cast<uint32_t>(n1), charBitLength - bitOffset);
    const uint32_t value = ShiftRight(static_cast<uint32_t>(n2) & 0xFFFFu, bitOffset) | high;
    return static_cast<uint16_t>(value & Mask(charBitLength));
}

} // namespace QBTools
