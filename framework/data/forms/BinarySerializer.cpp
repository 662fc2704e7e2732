/*
 * Turns single values into untagged bytes and back. Bools, lengths and integers wider than a byte
 * go through AppendCompact and ReadCompact, floating-point components through the little-endian
 * helpers. Since no type is stored, values must be read with the same types and in the same order
 * as they were written. No state is kept between calls: the caller owns the buffer and the cursor.
 * The Engine::Value overloads choose the form at run time from what the value holds.
 */
#include "framework/data/forms/BinarySerializer.h"

#include "engine/base/Text.h"
#include "engine/runtime/Console.h"

#include <bit>
#include <cstring>

namespace QBTools
{

namespace
{

// Bytes left from `idx`, or -1 for a cursor outside the buffer.
int64_t Remaining(BinarySerializer::Buffer buffer, int idx)
{
    // A cursor equal to the size is valid and leaves 0 bytes, which lets an empty string at the
    // very end be read.
    if (idx < 0 || static_cast<size_t>(idx) > buffer.size()) return -1;
    return static_cast<int64_t>(buffer.size()) - idx;
}

bool HasBytes(BinarySerializer::Buffer buffer, int idx, uint64_t count)
{
    const int64_t left = Remaining(buffer, idx);
    // Compares the count with what is left instead of adding it to idx, so a huge count from the
    // buffer, such as 4294967295, cannot overflow the sum.
    return left >= 0 && static_cast<uint64_t>(left) >= count;
}

// Splits the number with shifts, so the stored order does not depend on the byte order of the
// machine.
void AppendLE32(BinarySerializer::Bytes& out, uint32_t bits)
{
    const size_t at = out.size();
    out.resize(at + 4);
    uint8_t* p = out.data() + at;
    p[0] = static_cast<uint8_t>(bits);
    p[1] = static_cast<uint8_t>(bits >> 8);
    p[2] = static_cast<uint8_t>(bits >> 16);
    p[3] = static_cast<uint8_t>(bits >> 24);
}

uint32_t ReadLE32(const uint8_t* p)
{
    // Each byte is widened before its shift; otherwise it would be promoted to a signed int, and a
    // top byte of 0x80 or more would be shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Reads `count` floats in a row; all or nothing.
bool ReadFloats(BinarySerializer::Buffer buffer, int& idx, float* out, int count)
{
    // One check covers the whole group: a three-float vector with 11 bytes left fails here, before
    // anything is written to out or idx moves.
    if (!HasBytes(buffer, idx, static_cast<uint64_t>(count) * 4)) return false;
    for (int i = 0; i < count; ++i)
        out[i] = std::bit_cast<float>(ReadLE32(buffer.data() + idx + i * 4));
    idx += count * 4;
    return true;
}

BinarySerializer::Bytes Floats(std::initializer_list<float> values)
{
    BinarySerializer::Bytes out;
    out.reserve(values.size() * 4);
    for (float f : values)
        BinarySerializer::AppendFloat(out, f);
    return out;
}

// Valid UTF-8 is kept as it is; each bad sequence becomes U+FFFD.
std::string SanitizeUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size())
    {
        size_t length = 0;
        const char32_t cp = Engine::Text::DecodeUtf8(bytes, i, length);
        // A genuine U+FFFD in the input also takes this branch and is encoded to the same
        // character. The loop relies on DecodeUtf8 giving a length of at least 1 to move on.
        if (cp == 0xFFFD)
            Engine::Text::AppendUtf8(out, cp);
        else
            out.append(bytes.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace

void BinarySerializer::AppendCompact(Bytes& out, uint32_t v)
{
    // The limits keep the top two bits of the first byte free for the size tag: 16383 >> 8 and
    // 1073741823 >> 24 are both 63. Example: 300 is 0x012C and becomes 0x41 0x2C; 100000 is
    // 0x0186A0 and becomes 0x80 0x01 0x86 0xA0.
    if (v <= c_Max8Bit)
        out.push_back(static_cast<uint8_t>(v));
    else if (v <= c_Max16Bit)
    {
        out.push_back(static_cast<uint8_t>(0x40 | (v >> 8)));
        out.push_back(static_cast<uint8_t>(v));
    }
    else if (v <= c_Max32Bit)
    {
        const uint8_t b[4] = {static_cast<uint8_t>(0x80 | (v >> 24)), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
        for (uint8_t byte : b)
            out.push_back(byte);
    }
    else
    {
        // All 32 bits may be in use here, so the tag needs a byte of its own and the number
        // follows whole.
        const uint8_t b[5] = {0xC0, static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
        for (uint8_t byte : b)
            out.push_back(byte);
    }
}

void BinarySerializer::AppendFloat(Bytes& out, float v)
{
    AppendLE32(out, std::bit_cast<uint32_t>(v));
}

void BinarySerializer::AppendDouble(Bytes& out, double v)
{
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    // The low half goes first, which together with AppendLE32 makes all eight bytes little-endian.
    AppendLE32(out, static_cast<uint32_t>(bits));
    AppendLE32(out, static_cast<uint32_t>(bits >> 32));
}

bool BinarySerializer::ReadCompact(Buffer buffer, int& idx, uint32_t& result)
{
    if (!HasBytes(buffer, idx, 1)) return false;
    const uint8_t first = buffer[static_cast<size_t>(idx)];
    // The first check only makes the tag byte readable; the size it gives needs a second check. A
    // first byte of 0x41 gives 1 + 1 + 0 = 2, 0x80 gives 1 + 2 + 1 = 4 and 0xC0 gives 1 + 3 + 1 =
    // 5.
    const int size = CompactSize(first);
    if (!HasBytes(buffer, idx, static_cast<uint64_t>(size))) return false;
    // Drops the tag and keeps six value bits. For 0x41 0x2C, v starts at 1 and becomes 256 + 44 =
    // 300. In the five-byte form these six bits are shifted out of the 32-bit number by the four
    // following bytes.
    uint32_t v = first & 0x3Fu;
    for (int i = 1; i < size; ++i)
        v = (v << 8) | buffer[static_cast<size_t>(idx + i)];
    result = v;
    idx += size;
    return true;
}

bool BinarySerializer::ReadFloat(Buffer buffer, int& idx, float& result)
{
    return ReadFloats(buffer, idx, &result, 1);
}

bool BinarySerializer::ReadDouble(Buffer buffer, int& idx, double& result)
{
    if (!HasBytes(buffer, idx, 8)) return false;
    const uint8_t* p = buffer.data() + idx;
    result = std::bit_cast<double>(static_cast<uint64_t>(ReadLE32(p)) | static_cast<uint64_t>(ReadLE32(p + 4)) << 32);
    idx += 8;
    return true;
}

// ---- writers ----

BinarySerializer::Bytes BinarySerializer::SerializeB(bool v)
{
    return SerializeB(static_cast<uint32_t>(v ? 1 : 0));
}
BinarySerializer::Bytes BinarySerializer::SerializeB(uint8_t v)
{
    // A byte is stored raw, not compact: 200 is the single byte 0xC8 here but 0x40 0xC8 as a
    // uint16_t. Reading it with a wider type would therefore take a different number of bytes.
    return Bytes{v};
}
// Sign-extended to 32 bits, so -1 takes five bytes as the 32-bit -1 does.
BinarySerializer::Bytes BinarySerializer::SerializeB(int16_t v)
{
    return SerializeB(static_cast<int32_t>(v));
}
BinarySerializer::Bytes BinarySerializer::SerializeB(uint16_t v)
{
    return SerializeB(static_cast<uint32_t>(v));
}
BinarySerializer::Bytes BinarySerializer::SerializeB(int32_t v)
{
    // The cast keeps the bit pattern, so -1 becomes 0xFFFFFFFF and is written as 0xC0 and four
    // 0xFF bytes.
    return SerializeB(static_cast<uint32_t>(v));
}

BinarySerializer::Bytes BinarySerializer::SerializeB(uint32_t v)
{
    Bytes out;
    AppendCompact(out, v);
    return out;
}

BinarySerializer::Bytes BinarySerializer::SerializeB(int64_t v)
{
    return SerializeB(static_cast<uint64_t>(v));
}

BinarySerializer::Bytes BinarySerializer::SerializeB(uint64_t v)
{
    Bytes out;
    // Each half has its own compact size, so 5 takes two bytes, 0x00 0x05, and -1 takes ten. The
    // reader expects the high half first.
    AppendCompact(out, static_cast<uint32_t>(v >> 32));
    AppendCompact(out, static_cast<uint32_t>(v));
    return out;
}

BinarySerializer::Bytes BinarySerializer::SerializeB(float v)
{
    return Floats({v});
}

BinarySerializer::Bytes BinarySerializer::SerializeB(double v)
{
    Bytes out;
    AppendDouble(out, v);
    return out;
}

BinarySerializer::Bytes BinarySerializer::SerializeB(std::string_view v)
{
    Bytes out;
    // Five is the longest compact length prefix, so the list does not have to grow while it is
    // filled.
    out.reserve(v.size() + 5);
    AppendCompact(out, static_cast<uint32_t>(v.size()));
    out.insert(out.end(), v.begin(), v.end());
    return out;
}

BinarySerializer::Bytes BinarySerializer::SerializeB(const Engine::Vector2& v)
{
    return Floats({v.x, v.y});
}
BinarySerializer::Bytes BinarySerializer::SerializeB(const Engine::Vector3& v)
{
    return Floats({v.x, v.y, v.z});
}
BinarySerializer::Bytes BinarySerializer::SerializeB(const Engine::Vector4& v)
{
    return Floats({v.x, v.y, v.z, v.w});
}
BinarySerializer::Bytes BinarySerializer::SerializeB(const Engine::Color& v)
{
    return Floats({v.r, v.g, v.b, v.a});
}

// The Euler angles keep the rotation, not the four numbers (q and -q come back alike).
BinarySerializer::Bytes BinarySerializer::SerializeB(const Engine::Quaternion& v)
{
    // Three floats are stored, 12 bytes instead of the 16 a Vector4 takes.
    return SerializeB(v.EulerAngles());
}

BinarySerializer::Bytes BinarySerializer::SerializeB(const Engine::Value& v)
{
    using Engine::ValueKind;
    if (const Engine::EnumValue* e = v.AsEnum())
    {
        // An enumeration with another base is refused instead of being cut to 32 bits, since the
        // reader takes it back as an int32_t.
        if (e->info->underlying != "System.Int32")
            throw Engine::InvalidCastException("Specified cast is not valid. (" + e->info->fullName + ")");
        return SerializeB(static_cast<int32_t>(e->value));
    }
    if (v.Kind() == ValueKind::Object)
    {
        // An object without the interface gives a null cast and goes on to the switch, where the
        // default case throws.
        if (auto* own = dynamic_cast<const IBinarySerializer*>(v.AsObject().get())) return own->SerializeB();
    }
    const auto& raw = v.Raw();
    switch (v.Kind())
    {
    case ValueKind::None:
        throw Engine::ArgumentNullException("Value cannot be null.\nParameter name: value");
    case ValueKind::Bool:
        return SerializeB(std::get<bool>(raw));
    case ValueKind::UInt:
        return SerializeB(std::get<uint32_t>(raw));
    case ValueKind::Int:
        return SerializeB(std::get<int32_t>(raw));
    case ValueKind::Byte:
        return SerializeB(std::get<uint8_t>(raw));
    case ValueKind::Short:
        return SerializeB(std::get<int16_t>(raw));
    case ValueKind::Long:
        return SerializeB(std::get<int64_t>(raw));
    case ValueKind::Float:
        return SerializeB(std::get<float>(raw));
    case ValueKind::Double:
        return SerializeB(std::get<double>(raw));
    case ValueKind::String:
        return SerializeB(std::string_view(std::get<std::string>(raw)));
    case ValueKind::Vector2:
        return SerializeB(std::get<Engine::Vector2>(raw));
    case ValueKind::Vector3:
        return SerializeB(std::get<Engine::Vector3>(raw));
    case ValueKind::Color:
        return SerializeB(std::get<Engine::Color>(raw));
    case ValueKind::Quaternion:
        return SerializeB(std::get<Engine::Quaternion>(raw));
    default:
        throw Engine::NotImplementedException(v.TypeName());
    }
}

// ---- readers ----

bool BinarySerializer::UnSerializeB(Buffer buffer, int& idx, bool& result)
{
    uint32_t v = 0;
    if (!ReadCompact(buffer, idx, v)) return false;
    // Any nonzero number reads as true, not just the 1 that the writer stores.
    result = v != 0;
    return true;
}

bool BinarySerializer::UnSerializeB(Buffer buffer, int& idx, uint8_t& result)
{
    if (!HasBytes(buffer, idx, 1)) return false;
    result = buffer[static_cast<size_t>(idx++)];
    return true;
}

bool BinarySerializer::UnSerializeB(Buffer buffer, int& idx, int16_t& result)
{
    uint32_t v = 0;
    if (!ReadCompact(buffer, idx, v)) return false;
    // Keeps the low 16 bits, which undoes the writer's sign extension: 0xFFFFFFFF becomes 0xFFFF
    // and then -1.
    result = static_cast<int16_t>(static_cast<uint16_t>(v));
    return true;
}

bool BinarySerializer::UnSerializeB(Buffer buffer, int& idx, uint16_t& result)
{
    uint32_t v = 0;
    if (!ReadCompact(buffer, idx, v)) return false;
    // Larger numbers are cut to their low 16 bits without failing: 70000 reads as 4464.
    result = static_cast<uint16_t>(v);
    return true;
}

bool BinarySerializer::UnSerializeB(Buffer buffer, int& idx, int32_t& result)
{
    uint32_t v = 0;
    if (!ReadCompact(buffer, idx, v)) return false;
    result = static_cast<int32_t>(v);
    return true;
}

bool BinarySerializer::UnSerializeB(Buffer buffer, int& idx, uint32_t& result)
{
    return ReadCompact(buffer, idx, result);
}

bool BinarySerializer::UnSerializeB(Buffer buffer, int& idx, int64_t& result)
{
    uint64_t v = 0;
    if (!UnSerializeB(buffer, idx, v)) return false;
    result = static_cast<int64_t>(v);
    return true;
}

bool BinarySerializer::UnSerializeB(Buffer buffer, int& idx, uint64_t& result)
{
    // Works on a copy of the cursor, because the first half may be read before the second one
    // fails; idx must then still point at the start of the value.
    int cursor = idx;
    uint32_t high = 0;
    uint32_t low = 0;
    if (!ReadCompact(buffer, cursor, high) || !ReadCompact(buffer, cursor, low)) return false;
    result = static_cast<uint64_t>(high) << 32 | low;
    idx = cursor;
    return true;
}

bool BinarySerializer::UnSerializeB(Buffer buffer, int& idx, float& result)
{
    return ReadFloat(buffer, idx, result);
}

bool BinarySerializer::UnSerializeB(Buffer buffer, int& idx, double& result)
{
    return ReadDouble(buffer, idx, result);
}

bool BinarySerializer::UnSerializeB(Buffer buffer, int& idx, std::string& result)
{
    int cursor = idx;
    uint32_t count = 0;
    // The stored count is checked against the rest of the buffer before any text is built, so a
    // damaged length can neither read past the end nor ask for a huge string. The copied cursor
    // keeps idx at the length prefix on failure.
    if (!ReadCompact(buffer, cursor, count) || !HasBytes(buffer, cursor, count)) return false;
    result = SanitizeUtf8(
        std::string_view(reinterpret_cast<const char*>(buffer.data()) + cursor, static_cast<size_t>(count)));
    // Moves by the stored byte count, not by the size of result: replacing one bad byte with
    // U+FFFD takes three bytes, so the two can differ.
    idx = cursor + static_cast<int>(count);
    return true;
}

bool BinarySerializer::UnSerializeB(Buffer buffer, int& idx, Engine::Vector2& result)
{
    // The components land in a local array first, so result is assigned only once both have been
    // read. The larger vectors and the colour do the same.
    float f[2];
    if (!ReadFloats(buffer, idx, f, 2)) return false;
    result = Engine::Vector2(f[0], f[1]);
    return true;
}

bool BinarySerializer::UnSerializeB(Buffer buffer, int& idx, Engine::Vector3& result)
{
    float f[3];
    if (!ReadFloats(buffer, idx, f, 3)) return false;
    result = Engine::Vector3(f[0], f[1], f[2]);
    return true;
}

bool BinarySerializer::UnSerializeB(Buffer buffer, int& idx, Engine::Vector4& result)
{
    float f[4];
    if (!ReadFloats(buffer, idx, f, 4)) return false;
    result = Engine::Vector4(f[0], f[1], f[2], f[3]);
    return true;
}

bool BinarySerializer::UnSerializeB(Buffer buffer, int& idx, Engine::Color& result)
{
    float f[4];
    if (!ReadFloats(buffer, idx, f, 4)) return false;
    result = Engine::Color(f[0], f[1], f[2], f[3]);
    return true;
}

bool BinarySerializer::UnSerializeB(Buffer buffer, int& idx, Engine::Quaternion& result)
{
    // The type of this local selects the Vector3 reader, matching the angles the writer stored.
    Engine::Vector3 euler;
    if (!UnSerializeB(buffer, idx, euler)) return false;
    result = Engine::Quaternion::Euler(euler);
    return true;
}

bool BinarySerializer::UnSerializeB(Buffer buffer, int& idx, Engine::Value& result)
{
    // The bytes carry no type, so the value already in result decides how they are read; an empty
    // one gives nothing to go by.
    if (result.IsNone())
    {
        QBLog::LogRed("Serializer::Unserialized - NullReff Passed by ref");
        Engine::Console::Break();
        return false;
    }
    if (result.AsEnum())
    {
        int32_t v = 0;
        if (!UnSerializeB(buffer, idx, v)) return false;
        // From here on result holds a plain int and no longer the enumeration. Reading into the
        // same variable again would end in the undefined branch below, so set it to an enumeration
        // value before each read.
        result = v;
        return true;
    }
    if (result.Kind() == Engine::ValueKind::Object)
    {
        // The object is filled in place, so whoever else holds it sees the new contents. What
        // happens to idx on failure is up to its own reader.
        if (auto* own = dynamic_cast<IBinarySerializer*>(result.AsObject().get()))
            return own->UnSerializeB(buffer, idx);
    }
    // Plain kinds such as int, float and string also arrive here, although the writer accepts
    // them; they are read through the typed overloads.
    QBLog::LogYellow("Errors", "Serializer::Unserialized (object) - " + result.TypeName() + " is undefined");
    Engine::Console::Break();
    return false;
}

} // namespace QBTools
