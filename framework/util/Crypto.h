#pragma once
// Crypto: an MD5 hex digest with its check, and a Vigenère cipher over n-bit characters whose key rolls after every
// character. Neither is a protection for secrets: MD5 serves as a checksum, the cipher as an obfuscation.
//
// The cipher works on UTF-16 units. Its UTF-8 forms convert on the way in and out; an output unit that is half of a
// surrogate pair has no UTF-8 form (it becomes U+FFFD), so texts that must decode again use the UTF-16 forms.

#include <cstdint>
#include <string>
#include <string_view>

namespace QBTools
{

class Crypto
{
public:
    // The MD5 digest of the text's ASCII bytes (a character outside the 7-bit range counts as '?'), as 32 lower-case
    // hexadecimal digits.
    static std::string GetMd5(std::string_view input);
    // GetMd5 (input) equals `md5`, ignoring the case of the digits.
    static bool VerifyMd5(std::string_view input, std::string_view md5);

    // Each character c becomes (k + c) mod (2^n - 1) with the current key character k (n = charBitLength; a
    // modulus of 0 leaves the sum unreduced); the key then rolls by `lastCharBitLength` bits. Decoding undoes it for
    // every character below 2^n - 1. lastCharBitLength above charBitLength throws ArgumentOutOfRangeException; an
    // empty key throws ArgumentException. The caller's key is not changed.
    static std::u16string EncodeVigenere(std::u16string_view text, std::u16string_view key, int lastCharBitLength,
                                         int charBitLength);
    static std::u16string DecodeVigenere(std::u16string_view text, std::u16string_view key, int lastCharBitLength,
                                         int charBitLength);
    static std::string EncodeVigenere(std::string_view text, std::string_view key, int lastCharBitLength = 8,
                                      int charBitLength = 8);
    static std::string DecodeVigenere(std::string_view text, std::string_view key, int lastCharBitLength = 8,
                                      int charBitLength = 8);

    // ((n2 cut to 16 bits) >> bitOffset | n1 & (all ones << (charBitLength - bitOffset))) cut to charBitLength bits.
    static uint16_t LeftOverlay(int32_t n1, int32_t n2, int32_t bitOffset, int32_t charBitLength);
    // ((n2 cut to 16 bits) >> bitOffset | n1 << (charBitLength - bitOffset)) cut to charBitLength bits.
    static uint16_t LeftShift(int32_t n1, int32_t n2, int32_t bitOffset, int32_t charBitLength);
};

} // namespace QBTools
