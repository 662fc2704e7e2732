#pragma once
// BinarySerializer: single values as short untagged bytes, read back by a reader that knows each value's type.
//
// The compact integer stores a 32-bit unsigned number in 1, 2, 4 or 5 bytes; the top two bits of the first byte tell
// how many bytes follow (00: none, 01: one, 10: three, 11: four, the first byte's low bits unused):
//   0 .. 63                 v
//   64 .. 16383             0x40 | v >> 8, v & 0xFF
//   16384 .. 1073741823     0x80 | v >> 24, then bits 23-16, 15-8, 7-0
//   above                   0xC0, then v as 4 bytes big-endian
// Signed numbers are stored as their 32-bit pattern (a negative one takes 5 bytes); 64-bit numbers as two compacts,
// high half first. Floats and doubles are IEEE 754 little-endian, strings a compact byte count and their UTF-8 bytes,
// vectors and colours their float components in order, a rotation its three Euler angles in degrees.
//
// Readers take the whole buffer and a cursor `idx` moved past what they read. Every reader checks the buffer: one that
// ends inside the value (or a cursor outside it) makes the reader answer false and leaves `idx` and the result as
// they were. The form carries no version in its bytes; its layout is fixed (c_Version documents it).

#include "engine/base/Color.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Value.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"
#include "framework/core/QBLog.h"
#include "framework/data/forms/IBinarySerializer.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace QBTools
{

class BinarySerializer
{
public:
    using Bytes = std::vector<uint8_t>;
    using Buffer = std::span<const uint8_t>;

    // Layout versions. 1: the compact integer and value forms above.
    static constexpr int c_Version = 1;

    static constexpr uint32_t c_Max8Bit = 63;
    static constexpr uint32_t c_Max16Bit = 16383;
    static constexpr uint32_t c_Max32Bit = 1073741823;

    // The bytes of a buffer held in an engine byte array.
    static Buffer View(const Engine::ByteArray& array) { return Buffer(array.Data(), array.Length()); }

    // Appending forms: each adds one value's bytes to `out` (the writers below return a new list built with them).
    static void AppendCompact(Bytes& out, uint32_t v);
    static void AppendFloat(Bytes& out, float v);
    static void AppendDouble(Bytes& out, double v);
    // Reading forms shared with the tagged form; false when the buffer ends inside the value.
    static bool ReadCompact(Buffer buffer, int& idx, uint32_t& result);
    static bool ReadFloat(Buffer buffer, int& idx, float& result);
    static bool ReadDouble(Buffer buffer, int& idx, double& result);
    // Number of bytes a compact integer whose first byte is `firstByte` takes, that byte included.
    static int CompactSize(uint8_t firstByte) { return 1 + firstByte / 64 + (firstByte >> 7); }

    // Writers: a new list with the value's bytes.
    static Bytes SerializeB(bool v);
    static Bytes SerializeB(uint8_t v);
    static Bytes SerializeB(int16_t v);
    static Bytes SerializeB(uint16_t v);
    static Bytes SerializeB(int32_t v);
    static Bytes SerializeB(uint32_t v);
    static Bytes SerializeB(int64_t v);
    static Bytes SerializeB(uint64_t v);
    static Bytes SerializeB(float v);
    static Bytes SerializeB(double v);
    static Bytes SerializeB(std::string_view v);
    static Bytes SerializeB(const std::string& v) { return SerializeB(std::string_view(v)); }
    static Bytes SerializeB(const char* v) { return SerializeB(std::string_view(v)); }
    static Bytes SerializeB(const Engine::Vector2& v);
    static Bytes SerializeB(const Engine::Vector3& v);
    static Bytes SerializeB(const Engine::Vector4& v);
    static Bytes SerializeB(const Engine::Color& v);
    static Bytes SerializeB(const Engine::Quaternion& v);
    static Bytes SerializeB(const IBinarySerializer& v) { return v.SerializeB(); }
    // Picks the form by the value's kind: an enumeration value (32-bit signed base only, else InvalidCastException)
    // as its number, an object implementing IBinarySerializer as its own bytes, then bool, uint, int, byte, short,
    // long, float, double, string, Vector2, Vector3, Color, Quaternion. None throws ArgumentNullException, any other
    // kind NotImplementedException with the type's full name.
    static Bytes SerializeB(const Engine::Value& v);

    // Readers of one value at `idx`.
    static bool UnSerializeB(Buffer buffer, int& idx, bool& result);
    static bool UnSerializeB(Buffer buffer, int& idx, uint8_t& result);
    static bool UnSerializeB(Buffer buffer, int& idx, int16_t& result);
    static bool UnSerializeB(Buffer buffer, int& idx, uint16_t& result);
    static bool UnSerializeB(Buffer buffer, int& idx, int32_t& result);
    static bool UnSerializeB(Buffer buffer, int& idx, uint32_t& result);
    static bool UnSerializeB(Buffer buffer, int& idx, int64_t& result);
    static bool UnSerializeB(Buffer buffer, int& idx, uint64_t& result);
    static bool UnSerializeB(Buffer buffer, int& idx, float& result);
    static bool UnSerializeB(Buffer buffer, int& idx, double& result);
    // Invalid UTF-8 sequences become U+FFFD.
    static bool UnSerializeB(Buffer buffer, int& idx, std::string& result);
    static bool UnSerializeB(Buffer buffer, int& idx, Engine::Vector2& result);
    static bool UnSerializeB(Buffer buffer, int& idx, Engine::Vector3& result);
    static bool UnSerializeB(Buffer buffer, int& idx, Engine::Vector4& result);
    static bool UnSerializeB(Buffer buffer, int& idx, Engine::Color& result);
    static bool UnSerializeB(Buffer buffer, int& idx, Engine::Quaternion& result);

    // The object reader, driven by what `result` holds: an enumeration value is replaced by the compact number read,
    // as a plain 32-bit int; an object implementing IBinarySerializer reads itself. None logs
    // "Serializer::Unserialized - NullReff Passed by ref"; any other kind logs that it is undefined. Both ask for a
    // debugger break and read nothing (false).
    static bool UnSerializeB(Buffer buffer, int& idx, Engine::Value& result);

    // The generic reader: an enumeration T is read as its compact number; a T implementing IBinarySerializer is made
    // new and reads itself; any other T logs that it is undefined and gives T's default value.
    template <class T>
    static bool UnSerializeB(Buffer buffer, int& idx, T& result)
    {
        if constexpr (std::is_enum_v<T>)
        {
            uint32_t v = 0;
            if (!ReadCompact(buffer, idx, v)) return false;
            result = static_cast<T>(static_cast<int32_t>(v));
            return true;
        }
        else if constexpr (std::is_base_of_v<IBinarySerializer, T> && std::is_default_constructible_v<T>)
        {
            T made{};
            if (!made.UnSerializeB(buffer, idx)) return false;
            result = std::move(made);
            return true;
        }
        else
        {
            QBLog::LogYellow("Errors",
                             "Serializer::Unserialized (T)- " + Engine::ManagedTypeName(typeid(T)) + " is undefined");
            result = T{};
            return false;
        }
    }
};

} // namespace QBTools
