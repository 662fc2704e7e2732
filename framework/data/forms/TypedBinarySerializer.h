#pragma once
// TypedBinarySerializer: a tree of values (tables, lists, numbers, strings, vectors, number arrays) as bytes in which
// every value may start with its one-byte tag (EType), so a reader needs no schema.
//
// Layout after the tag (written only when `typed`); BE big-endian, LE little-endian, compact = BinarySerializer's:
//   Int          typed: 4 bytes BE; untyped: compact of the 32-bit pattern
//   UInt         typed: 4 bytes BE; untyped: compact
//   Short        2 bytes BE               Byte        1 byte
//   Float        4 bytes LE               Double      8 bytes LE
//   String       length as an Int (same flag), then the ASCII bytes (other characters written as '?')
//   StringUtf16  length in bytes as an Int (same flag), then UTF-16LE without byte-order mark
//   Vector2/3    2 or 3 floats LE, no tags
//   ByteArray    always a compact count, then the bytes
//   IntArray     always a compact count, then each item as a compact
//   FloatArray   always a compact count, then each item as 4 bytes LE
//   Hashtable    count of entries with a value, as an Int (same flag); then per entry 5, key typed, 6, value typed
//   ArrayList    count of present items, as an Int (same flag); then each item typed
//   other        the single byte 17 (EType::Count), with an "Error" line; never read back
// Items of tables and lists are always typed, whatever the container's flag. A typed table holding "a" -> 1 is
// 03 | 00 00 00 00 01 | 05 02 00 00 00 00 01 61 | 06 00 00 00 00 01.
//
// Readers take the whole buffer, a cursor `index` moved past what they read and an error flag (false on success).
// They never read outside the buffer and never throw on malformed data: a wrong tag, a buffer that ends inside a value,
// a negative or oversized count or length, a duplicate table key or nesting deeper than c_MaxDepth logs an "Error"
// line, sets the flag and gives the reader's neutral value (0, empty text, zero vector, null array, empty container).
// The tables and lists of one read are stored in one arena (engine/base/TableArena.h): NOTE: any of them kept keeps
// the memory of the whole read.
//
// Versions of the form (not stored in the bytes):
//   1: the layout above.
//   2: typed UInt holds the whole 32-bit range (version 1 refused values above 2147483647); list writers skip absent
//      items. Every version-1 byte sequence reads the same.

#include "engine/base/Value.h"
#include "framework/data/forms/BinarySerializer.h"
#include "framework/data/forms/EType.h"
#include "framework/data/forms/StringUtf16.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace QBTools
{

class TypedBinarySerializer
{
public:
    using Bytes = std::vector<uint8_t>;
    using Buffer = std::span<const uint8_t>;

    static constexpr int c_Version = 2;
    // Deepest nesting of tables and lists that writers and readers accept.
    static constexpr int c_MaxDepth = 256;

    // ---- writers: each returns a new list; `typed` true unless given ----
    static Bytes ToBinary(const Engine::Value& obj, bool typed = true);
    static Bytes ToBinary(uint8_t value, bool typed = true);
    static Bytes ToBinary(int16_t value, bool typed = true);
    static Bytes ToBinary(uint32_t value, bool typed = true);
    static Bytes ToBinary(int32_t value, bool typed = true);
    static Bytes ToBinary(float value, bool typed = true);
    static Bytes ToBinary(double value, bool typed = true);
    static Bytes ToBinary(std::string_view value, bool typed = true);
    static Bytes ToBinary(const std::string& value, bool typed = true)
    {
        return ToBinary(std::string_view(value), typed);
    }
    static Bytes ToBinary(const char* value, bool typed = true) { return ToBinary(std::string_view(value), typed); }
    static Bytes ToBinary(const StringUtf16& value, bool typed = true);
    static Bytes ToBinary(const Engine::Vector2& value, bool typed = true);
    static Bytes ToBinary(const Engine::Vector3& value, bool typed = true);
    static Bytes ToBinary(const Engine::ByteArray& value, bool typed = true);
    static Bytes ToBinary(const Engine::IntArray& value, bool typed = true);
    static Bytes ToBinary(const Engine::FloatArray& value, bool typed = true);
    static Bytes ToBinary(const Engine::Hashtable& value, bool typed = true);
    static Bytes ToBinary(const Engine::ArrayList& value, bool typed = true);
    // Any other collection: the ArrayList layout with its items.
    static Bytes ToBinary(const std::vector<Engine::Value>& value, bool typed = true);
    // Kinds without a tag (they go through the Value writer: byte 17 and an "Error" line).
    static Bytes ToBinary(bool value, bool typed = true) { return ToBinary(Engine::Value(value), typed); }
    static Bytes ToBinary(int64_t value, bool typed = true) { return ToBinary(Engine::Value(value), typed); }

    // Appends the value's bytes to `out` (what every writer above does into a new list). Use it to build one buffer
    // without intermediate lists.
    static void AppendBinary(Bytes& out, const Engine::Value& obj, bool typed = true);

    // Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).
    static std::string ToBinaryString(Buffer bytes);
    static std::string ToBinaryString(const Engine::ByteArray& bytes)
    {
        return ToBinaryString(BinarySerializer::View(bytes));
    }
    // An empty text gives an empty array. Blanks, tabs and line breaks are ignored; any other text that is not
    // padded Base64 throws Engine::FormatException.
    static Engine::ByteArray FromBinaryString(std::string_view text);

    // ---- readers ----
    // The value at 0, typed, when it is a hash table (with the entries read before a failure); otherwise logs
    // "Binary file error: base type is not Hashtable but <type>" and gives a null table.
    static Engine::Hashtable ParseBinary(Buffer data);
    static Engine::Hashtable ParseBinary(const Engine::ByteArray& data)
    {
        return ParseBinary(BinarySerializer::View(data));
    }
    // The next value, typed.
    static Engine::Value ParseBinary(Buffer data, int& index, bool& error);
    // Looks at the tag at `index` without moving the cursor and hands over to that type's reader with `typed`.
    // A tag 5, 6, 17 or above logs "Unexpected type <name>", sets the error and leaves the cursor on it.
    static Engine::Value ParseBinary(Buffer data, bool typed, int& index, bool& error);

    static uint8_t ParseBinaryByte(Buffer data, bool typed, int& index, bool& error);
    static int16_t ParseBinaryShort(Buffer data, bool typed, int& index, bool& error);
    static uint32_t ParseBinaryUInt(Buffer data, bool typed, int& index, bool& error);
    static int32_t ParseBinaryInt(Buffer data, bool typed, int& index, bool& error);
    static float ParseBinaryFloat(Buffer data, bool typed, int& index, bool& error);
    static double ParseBinaryDouble(Buffer data, bool typed, int& index, bool& error);
    static std::string ParseBinaryString(Buffer data, bool typed, int& index, bool& error);
    static StringUtf16 ParseBinaryStringUtf16(Buffer data, bool typed, int& index, bool& error);
    static Engine::Vector2 ParseBinaryVector2(Buffer data, bool typed, int& index, bool& error);
    static Engine::Vector3 ParseBinaryVector3(Buffer data, bool typed, int& index, bool& error);
    static Engine::ByteArray ParseBinaryByteArray(Buffer data, bool typed, int& index, bool& error);
    static Engine::IntArray ParseBinaryIntArray(Buffer data, bool typed, int& index, bool& error);
    static Engine::FloatArray ParseBinaryFloatArray(Buffer data, bool typed, int& index, bool& error);
    // An empty buffer gives an empty container without error. A failing key or value empties the table; a missing
    // key or value marker ends it with the entries read so far.
    static Engine::Hashtable ParseBinaryHashtable(Buffer data, bool typed, int& index, bool& error);
    // An empty buffer gives an empty list without error; the first failing item empties the list.
    static Engine::ArrayList ParseBinaryArrayList(Buffer data, bool typed, int& index, bool& error);

    // The same readers with `typed` true.
    static uint8_t ParseBinaryByte(Buffer data, int& index, bool& error)
    {
        return ParseBinaryByte(data, true, index, error);
    }
    static int16_t ParseBinaryShort(Buffer data, int& index, bool& error)
    {
        return ParseBinaryShort(data, true, index, error);
    }
    static uint32_t ParseBinaryUInt(Buffer data, int& index, bool& error)
    {
        return ParseBinaryUInt(data, true, index, error);
    }
    static int32_t ParseBinaryInt(Buffer data, int& index, bool& error)
    {
        return ParseBinaryInt(data, true, index, error);
    }
    static float ParseBinaryFloat(Buffer data, int& index, bool& error)
    {
        return ParseBinaryFloat(data, true, index, error);
    }
    static double ParseBinaryDouble(Buffer data, int& index, bool& error)
    {
        return ParseBinaryDouble(data, true, index, error);
    }
    static std::string ParseBinaryString(Buffer data, int& index, bool& error)
    {
        return ParseBinaryString(data, true, index, error);
    }
    static StringUtf16 ParseBinaryStringUtf16(Buffer data, int& index, bool& error)
    {
        return ParseBinaryStringUtf16(data, true, index, error);
    }
    static Engine::Vector2 ParseBinaryVector2(Buffer data, int& index, bool& error)
    {
        return ParseBinaryVector2(data, true, index, error);
    }
    static Engine::Vector3 ParseBinaryVector3(Buffer data, int& index, bool& error)
    {
        return ParseBinaryVector3(data, true, index, error);
    }
    static Engine::ByteArray ParseBinaryByteArray(Buffer data, int& index, bool& error)
    {
        return ParseBinaryByteArray(data, true, index, error);
    }
    static Engine::IntArray ParseBinaryIntArray(Buffer data, int& index, bool& error)
    {
        return ParseBinaryIntArray(data, true, index, error);
    }
    static Engine::FloatArray ParseBinaryFloatArray(Buffer data, int& index, bool& error)
    {
        return ParseBinaryFloatArray(data, true, index, error);
    }
    static Engine::Hashtable ParseBinaryHashtable(Buffer data, int& index, bool& error)
    {
        return ParseBinaryHashtable(data, true, index, error);
    }
    static Engine::ArrayList ParseBinaryArrayList(Buffer data, int& index, bool& error)
    {
        return ParseBinaryArrayList(data, true, index, error);
    }
    // Typed from index 0, the error flag dropped.
    static Engine::Hashtable ParseBinaryHashtable(Buffer data);
    static Engine::ArrayList ParseBinaryArrayList(Buffer data);

    // The reader of T. An enumeration T is read as an Int and converted; any other T without a reader logs
    // "ParseBinaryTemplated: unhandled type <name>" and gives T's default, without setting the error.
    template <class T>
    static T ParseBinaryTemplated(Buffer data, bool typed, int& index, bool& error);
};

template <class T>
T TypedBinarySerializer::ParseBinaryTemplated(Buffer data, bool typed, int& index, bool& error)
{
    if constexpr (std::is_same_v<T, uint8_t>)
        return ParseBinaryByte(data, typed, index, error);
    else if constexpr (std::is_same_v<T, int16_t>)
        return ParseBinaryShort(data, typed, index, error);
    else if constexpr (std::is_same_v<T, uint32_t>)
        return ParseBinaryUInt(data, typed, index, error);
    else if constexpr (std::is_same_v<T, int32_t>)
        return ParseBinaryInt(data, typed, index, error);
    else if constexpr (std::is_same_v<T, float>)
        return ParseBinaryFloat(data, typed, index, error);
    else if constexpr (std::is_same_v<T, double>)
        return ParseBinaryDouble(data, typed, index, error);
    else if constexpr (std::is_same_v<T, std::string>)
        return ParseBinaryString(data, typed, index, error);
    else if constexpr (std::is_same_v<T, StringUtf16>)
        return ParseBinaryStringUtf16(data, typed, index, error);
    else if constexpr (std::is_same_v<T, Engine::Vector2>)
        return ParseBinaryVector2(data, typed, index, error);
    else if constexpr (std::is_same_v<T, Engine::Vector3>)
        return ParseBinaryVector3(data, typed, index, error);
    else if constexpr (std::is_same_v<T, Engine::ByteArray>)
        return ParseBinaryByteArray(data, typed, index, error);
    else if constexpr (std::is_same_v<T, Engine::IntArray>)
        return ParseBinaryIntArray(data, typed, index, error);
    else if constexpr (std::is_same_v<T, Engine::FloatArray>)
        return ParseBinaryFloatArray(data, typed, index, error);
    else if constexpr (std::is_same_v<T, Engine::Hashtable>)
        return ParseBinaryHashtable(data, typed, index, error);
    else if constexpr (std::is_same_v<T, Engine::ArrayList>)
        return ParseBinaryArrayList(data, typed, index, error);
    else if constexpr (std::is_enum_v<T>)
        return static_cast<T>(ParseBinaryInt(data, typed, index, error));
    else
    {
        error = false;
        QBLog::Log("Error", "ParseBinaryTemplated: unhandled type " + Engine::ManagedTypeName(typeid(T)));
        return T{};
    }
}

} // namespace QBTools
