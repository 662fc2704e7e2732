// Sections: hashes of numbers and texts, Value (boxing, text forms, equality), ArrayList, Hashtable (key index).

#include "engine/base/Value.h"

#include "engine/base/Number.h"

#include <cmath>
#include <cstring>

namespace Engine
{

namespace
{

// Two NaNs count as equal, unlike with ==; otherwise a NaN key could be stored in a table and
// never found again.
bool FloatEquals(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
bool DoubleEquals(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Values that FloatEquals treats as equal must hash alike, so 0.0 and -0.0 both give 0 and every
// NaN bit pattern gives one constant. Other values hash to their bits: 1.0f gives 0x3F800000.
int32_t FloatHash(float f)
{
    if (f == 0.0f)
        return 0;
    if (std::isnan(f))
        return 0x7FC00000;
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return static_cast<int32_t>(bits);
}

// Follows the rules of FloatHash, then folds the two halves of the bits together: 1.0 is
// 0x3FF0000000000000 and gives 0x3FF00000.
int32_t DoubleHash(double d)
{
    if (d == 0.0)
        return 0;
    if (std::isnan(d))
        d = std::numeric_limits<double>::quiet_NaN();
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
}

// XOR of the upper and lower half: 5 gives 5, 2^32 gives 1, and -1 gives 0 because its halves are
// the same.
int32_t Int64Hash(int64_t v)
{
    const auto u = static_cast<uint64_t>(v);
    return static_cast<int32_t>(static_cast<uint32_t>(u) ^ static_cast<uint32_t>(u >> 32));
}

int32_t PointerHash(const void* p)
{
    const auto bits = reinterpret_cast<uintptr_t>(p);
    return static_cast<int32_t>(static_cast<uint32_t>(bits ^ (bits >> 32)));
}

} // namespace

// Eight bytes a step (a multiply and a shift per word), the tail in one overlapping load: the short keys of tables
// hash in a few dependent steps instead of one per byte. The value is not stored anywhere: tables keep their order
// themselves.
int32_t TextHashCode(std::string_view text)
{
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    const auto mix = [](uint64_t h, uint64_t word)
    {
        h = (h ^ word) * kMul;
        return h ^ (h >> 32);
    };
    const char* p = text.data();
    const size_t n = text.size();
    // The length is part of the seed because short texts can load the same word: "a" and "aa" both
    // give three times the byte 'a' below and differ only by this.
    uint64_t h = kMul ^ n;
    if (n >= 8)
    {
        size_t i = 0;
        for (; i + 8 <= n; i += 8)
        {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            h = mix(h, word);
        }
        if (i < n)
        {
            uint64_t word;
            // The last load ends exactly at the end of the text and may reread bytes: with 11
            // bytes the loop takes 0 to 7 and this takes 3 to 10. Nothing beyond the view is read.
            std::memcpy(&word, p + n - 8, 8);
            h = mix(h, word);
        }
    }
    else if (n >= 4)
    {
        // For 4 to 7 bytes two loads cover the text and may overlap: with 5 bytes they take 0 to 3
        // and 1 to 4.
        uint32_t first, last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        h = mix(h, static_cast<uint64_t>(first) << 32 | last);
    }
    else if (n > 0)
    {
        const auto byte = [p](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(p[i])); };
        // First, middle and last byte cover every length from 1 to 3: indices 0,0,0 for one byte,
        // 0,1,1 for two and 0,1,2 for three.
        h = mix(h, byte(0) << 16 | byte(n / 2) << 8 | byte(n - 1));
    }
    // Carries in a multiplication only move upwards, so the upper half is the better mixed one and
    // is the half returned.
    h *= kMul;
    return static_cast<int32_t>(static_cast<uint32_t>(h >> 32));
}

// A null handle leaves the Value as None instead of a typed null. The other handle constructors do
// the same, so the code below can use a stored list, table or object without testing for null.
Value::Value(const ByteArray& v)
{
    if (v)
        m_Data = v;
}
Value::Value(const IntArray& v)
{
    if (v)
        m_Data = v;
}
Value::Value(const FloatArray& v)
{
    if (v)
        m_Data = v;
}
Value::Value(const ArrayList& v)
{
    if (v)
        m_Data = v.Data();
}
Value::Value(const Hashtable& v)
{
    if (v)
        m_Data = v.Data();
}
Value::Value(std::shared_ptr<RefObject> object)
{
    if (object)
        m_Data = std::move(object);
}

// The source type is part of the message, for example "(System.Int32 to ...)". None has an empty
// type name, so "null" is written in its place.
void Value::ThrowCast(std::string_view target) const
{
    throw InvalidCastException("Specified cast is not valid. (" + (IsNone() ? std::string("null") : TypeName()) +
                               " to " + std::string(target) + ")");
}

// Enumerations and flags are not numbers here, although ToInt64 does convert an enumeration.
bool Value::IsNumber() const
{
    switch (Kind())
    {
    case ValueKind::Byte:
    case ValueKind::Short:
    case ValueKind::Int:
    case ValueKind::UInt:
    case ValueKind::Long:
    case ValueKind::Float:
    case ValueKind::Double:
        return true;
    default:
        return false;
    }
}

// Everything but Float and Double goes through ToInt64, so enumerations convert too, and a Long
// beyond 2^53 may be rounded. Flags, texts and the remaining kinds give nullopt.
std::optional<double> Value::ToDouble() const
{
    switch (Kind())
    {
    case ValueKind::Float:
        return std::get<float>(m_Data);
    case ValueKind::Double:
        return std::get<double>(m_Data);
    default:
        if (auto i = ToInt64())
            return static_cast<double>(*i);
        return std::nullopt;
    }
}

// Converts without loss only: Float and Double give nullopt even when they hold a whole number.
std::optional<int64_t> Value::ToInt64() const
{
    switch (Kind())
    {
    case ValueKind::Byte:
        return std::get<uint8_t>(m_Data);
    case ValueKind::Short:
        return std::get<int16_t>(m_Data);
    case ValueKind::Int:
        return std::get<int32_t>(m_Data);
    case ValueKind::UInt:
        return std::get<uint32_t>(m_Data);
    case ValueKind::Long:
        return std::get<int64_t>(m_Data);
    case ValueKind::Enum:
        return std::get<EnumValue>(m_Data).value;
    default:
        return std::nullopt;
    }
}

// Gives nullptr for every other kind instead of throwing, so a caller cannot tell None from, say,
// a number by this result.
std::shared_ptr<RefObject> Value::AsObject() const
{
    if (auto* p = std::get_if<std::shared_ptr<RefObject>>(&m_Data))
        return *p;
    return nullptr;
}

// The address of the shared data behind a reference-like value, which Equals and GetHashCode use
// for arrays, lists, tables and wrappers. Plain values have no identity and give nullptr.
const void* Value::Identity() const
{
    switch (Kind())
    {
    case ValueKind::ByteArray:
        return std::get<ByteArray>(m_Data).Identity();
    case ValueKind::IntArray:
        return std::get<IntArray>(m_Data).Identity();
    case ValueKind::FloatArray:
        return std::get<FloatArray>(m_Data).Identity();
    case ValueKind::List:
        return std::get<std::shared_ptr<ArrayListData>>(m_Data).get();
    case ValueKind::Table:
        return std::get<std::shared_ptr<HashtableData>>(m_Data).get();
    case ValueKind::Object:
        return std::get<std::shared_ptr<RefObject>>(m_Data).get();
    case ValueKind::StringUtf16:
        return std::get<Engine::StringUtf16>(m_Data).Identity();
    default:
        return nullptr;
    }
}

// None becomes an empty text. Arrays, lists and tables reach the default case and give their type
// name, not their contents.
std::string Value::ToString() const
{
    switch (Kind())
    {
    case ValueKind::None:
        return {};
    case ValueKind::Bool:
        return std::get<bool>(m_Data) ? "True" : "False";
    case ValueKind::Byte:
        return Number::ToString(static_cast<uint32_t>(std::get<uint8_t>(m_Data)));
    case ValueKind::Short:
        return Number::ToString(static_cast<int32_t>(std::get<int16_t>(m_Data)));
    case ValueKind::Int:
        return Number::ToString(std::get<int32_t>(m_Data));
    case ValueKind::UInt:
        return Number::ToString(std::get<uint32_t>(m_Data));
    case ValueKind::Long:
        return Number::ToString(std::get<int64_t>(m_Data));
    case ValueKind::Float:
        return Number::ToString(std::get<float>(m_Data));
    case ValueKind::Double:
        return Number::ToString(std::get<double>(m_Data));
    case ValueKind::String:
        return std::get<std::string>(m_Data);
    case ValueKind::StringUtf16:
        return std::get<Engine::StringUtf16>(m_Data).Value();
    case ValueKind::Vector2:
        return std::get<Engine::Vector2>(m_Data).ToString();
    case ValueKind::Vector3:
        return std::get<Engine::Vector3>(m_Data).ToString();
    case ValueKind::Quaternion:
        return std::get<Engine::Quaternion>(m_Data).ToString();
    case ValueKind::Color:
        return std::get<Engine::Color>(m_Data).ToString();
    case ValueKind::Enum:
    {
        const EnumValue& e = std::get<EnumValue>(m_Data);
        return e.info->NameOf(e.value);
    }
    case ValueKind::Object:
        return std::get<std::shared_ptr<RefObject>>(m_Data)->ToString();
    default:
        return TypeName();
    }
}

// Kinds without a format of their own, such as Bool and String, ignore `format` and print as
// usual.
std::string Value::ToString(std::string_view format) const
{
    if (format.empty())
        return ToString();
    switch (Kind())
    {
    case ValueKind::Byte:
    case ValueKind::Short:
    case ValueKind::Int:
    case ValueKind::Long:
        return Number::Format(*ToInt64(), format);
    case ValueKind::UInt:
        return Number::Format(static_cast<uint64_t>(std::get<uint32_t>(m_Data)), format);
    case ValueKind::Float:
        return Number::Format(std::get<float>(m_Data), format);
    case ValueKind::Double:
        return Number::Format(std::get<double>(m_Data), format);
    case ValueKind::Vector2:
        return std::get<Engine::Vector2>(m_Data).ToString(format);
    case ValueKind::Vector3:
        return std::get<Engine::Vector3>(m_Data).ToString(format);
    case ValueKind::Quaternion:
        return std::get<Engine::Quaternion>(m_Data).ToString(format);
    case ValueKind::Color:
        return std::get<Engine::Color>(m_Data).ToString(format);
    case ValueKind::Enum:
    {
        const EnumValue& e = std::get<EnumValue>(m_Data);
        // "D" prints the number of an enumeration and "X" its hexadecimal form with eight digits;
        // any other format falls back to the name.
        if (format == "D" || format == "d")
            return Number::ToString(e.value);
        if (format == "X" || format == "x")
            return Number::Format(e.value, "X8");
        return e.info->NameOf(e.value);
    }
    default:
        return ToString();
    }
}

// The fixed names are the full names AddBasicTypes registers in the type registry, so a name
// changed in one place must change in the other. Enumerations, tables and objects supply their
// own.
std::string Value::TypeName() const
{
    switch (Kind())
    {
    case ValueKind::None:
        return {};
    case ValueKind::Bool:
        return "System.Boolean";
    case ValueKind::Byte:
        return "System.Byte";
    case ValueKind::Short:
        return "System.Int16";
    case ValueKind::Int:
        return "System.Int32";
    case ValueKind::UInt:
        return "System.UInt32";
    case ValueKind::Long:
        return "System.Int64";
    case ValueKind::Float:
        return "System.Single";
    case ValueKind::Double:
        return "System.Double";
    case ValueKind::String:
        return "System.String";
    case ValueKind::StringUtf16:
        return "QBTools.StringUtf16";
    case ValueKind::Vector2:
        return "Engine.Vector2";
    case ValueKind::Vector3:
        return "Engine.Vector3";
    case ValueKind::Quaternion:
        return "Engine.Quaternion";
    case ValueKind::Color:
        return "Engine.Color";
    case ValueKind::Enum:
        return std::get<EnumValue>(m_Data).info->fullName;
    case ValueKind::ByteArray:
        return "System.Byte[]";
    case ValueKind::IntArray:
        return "System.Int32[]";
    case ValueKind::FloatArray:
        return "System.Single[]";
    case ValueKind::List:
        return "System.Collections.ArrayList";
    case ValueKind::Table:
        return std::get<std::shared_ptr<HashtableData>>(m_Data)->TypeName();
    case ValueKind::Object:
        return std::get<std::shared_ptr<RefObject>>(m_Data)->GetFullTypeName();
    }
    return {};
}

// The qualifier is needed: inside the class the bare name would find this member, which takes no
// argument, and hide the free function.
std::string Value::SimpleTypeName() const { return Engine::SimpleTypeName(TypeName()); }

bool Value::Equals(const Value& other) const
{
    // No conversion between kinds takes place: an Int 1 and a Long 1 are different, also as table
    // keys.
    if (m_Data.index() != other.m_Data.index())
    {
        // A wrapper equals a plain string of the same text, whichever side it stands on, so that a table finds the
        // one under the other's key whatever the order of comparison.
        if (const auto* wrapper = std::get_if<Engine::StringUtf16>(&m_Data))
            if (const auto* text = std::get_if<std::string>(&other.m_Data)) return wrapper->Equals(*text);
        if (const auto* text = std::get_if<std::string>(&m_Data))
            if (const auto* wrapper = std::get_if<Engine::StringUtf16>(&other.m_Data)) return wrapper->Equals(*text);
        return false;
    }
    switch (Kind())
    {
    case ValueKind::None:
        return true;
    // Float, Double and the vector types go through FloatEquals or DoubleEquals so that NaN
    // components match, in line with the hashes.
    case ValueKind::Float:
        return FloatEquals(std::get<float>(m_Data), std::get<float>(other.m_Data));
    case ValueKind::Double:
        return DoubleEquals(std::get<double>(m_Data), std::get<double>(other.m_Data));
    case ValueKind::Vector2:
    {
        const auto& a = std::get<Engine::Vector2>(m_Data);
        const auto& b = std::get<Engine::Vector2>(other.m_Data);
        return FloatEquals(a.x, b.x) && FloatEquals(a.y, b.y);
    }
    case ValueKind::Vector3:
    {
        const auto& a = std::get<Engine::Vector3>(m_Data);
        const auto& b = std::get<Engine::Vector3>(other.m_Data);
        return FloatEquals(a.x, b.x) && FloatEquals(a.y, b.y) && FloatEquals(a.z, b.z);
    }
    case ValueKind::Quaternion:
    {
        const auto& a = std::get<Engine::Quaternion>(m_Data);
        const auto& b = std::get<Engine::Quaternion>(other.m_Data);
        return FloatEquals(a.x, b.x) && FloatEquals(a.y, b.y) && FloatEquals(a.z, b.z) && FloatEquals(a.w, b.w);
    }
    case ValueKind::Color:
    {
        const auto& a = std::get<Engine::Color>(m_Data);
        const auto& b = std::get<Engine::Color>(other.m_Data);
        return FloatEquals(a.r, b.r) && FloatEquals(a.g, b.g) && FloatEquals(a.b, b.b) && FloatEquals(a.a, b.a);
    }
    case ValueKind::Object:
    {
        const auto& a = std::get<std::shared_ptr<RefObject>>(m_Data);
        const auto& b = std::get<std::shared_ptr<RefObject>>(other.m_Data);
        // The pointer test settles the common case first; only distinct objects are asked through
        // their own Equals.
        return a == b || a->Equals(*b);
    }
    // Compared by identity: two lists with the same items are different, and so are two wrappers
    // with the same text, although each of them equals the plain string.
    case ValueKind::StringUtf16:
    case ValueKind::ByteArray:
    case ValueKind::IntArray:
    case ValueKind::FloatArray:
    case ValueKind::List:
    case ValueKind::Table:
        return Identity() == other.Identity();
    default:
        return m_Data == other.m_Data;
    }
}

// Values that Equals treats as equal must hash alike, because tables compare the stored hash
// before they call Equals. This also binds the pair of String and StringUtf16: a wrapper finds a
// plain string's entry only if both hashes agree.
int32_t Value::GetHashCode() const
{
    switch (Kind())
    {
    case ValueKind::None:
        return 0;
    case ValueKind::Bool:
        return std::get<bool>(m_Data) ? 1 : 0;
    case ValueKind::Byte:
        return std::get<uint8_t>(m_Data);
    case ValueKind::Short:
    {
        // The 16 bits fill both halves of the result: 1 gives 0x00010001 and -1 gives -1. Going
        // through uint16_t keeps the sign of a negative value from filling the upper half before
        // the OR.
        const int16_t v = std::get<int16_t>(m_Data);
        return static_cast<int32_t>(static_cast<uint16_t>(v) | (static_cast<uint32_t>(static_cast<uint16_t>(v)) << 16));
    }
    case ValueKind::Int:
        return std::get<int32_t>(m_Data);
    case ValueKind::UInt:
        return static_cast<int32_t>(std::get<uint32_t>(m_Data));
    case ValueKind::Long:
        return Int64Hash(std::get<int64_t>(m_Data));
    case ValueKind::Float:
        return FloatHash(std::get<float>(m_Data));
    case ValueKind::Double:
        return DoubleHash(std::get<double>(m_Data));
    case ValueKind::String:
        return TextHashCode(std::get<std::string>(m_Data));
    case ValueKind::StringUtf16:
        return std::get<Engine::StringUtf16>(m_Data).GetHashCode();
    case ValueKind::Vector2:
    {
        const auto& v = std::get<Engine::Vector2>(m_Data);
        // The shift makes the position count. Without it (1, 2) and (2, 1) would collide, and
        // every vector with equal components would hash to 0.
        return FloatHash(v.x) ^ (FloatHash(v.y) << 2);
    }
    case ValueKind::Vector3:
    {
        const auto& v = std::get<Engine::Vector3>(m_Data);
        return FloatHash(v.x) ^ (FloatHash(v.y) << 2) ^ (FloatHash(v.z) >> 2);
    }
    case ValueKind::Quaternion:
    {
        const auto& v = std::get<Engine::Quaternion>(m_Data);
        return FloatHash(v.x) ^ (FloatHash(v.y) << 2) ^ (FloatHash(v.z) >> 2) ^ (FloatHash(v.w) >> 1);
    }
    case ValueKind::Color:
    {
        const auto& v = std::get<Engine::Color>(m_Data);
        return FloatHash(v.r) ^ (FloatHash(v.g) << 2) ^ (FloatHash(v.b) >> 2) ^ (FloatHash(v.a) >> 1);
    }
    case ValueKind::Enum:
        return Int64Hash(std::get<EnumValue>(m_Data).value);
    case ValueKind::Object:
        return std::get<std::shared_ptr<RefObject>>(m_Data)->GetHashCode();
    // Arrays, lists and tables hash by address, so one used as a key is still found after its
    // contents change.
    default:
        return PointerHash(Identity());
    }
}

// Indexed by the numeric value of the kind, so the names must stand in the order of ValueKind; a
// new kind needs its name at the same position. A value past the end gives "Unknown".
std::string_view ValueKindName(ValueKind kind)
{
    static constexpr std::string_view names[] = {
        "None",    "Bool",    "Byte",       "Short", "Int",       "UInt",     "Long",       "Float",
        "Double",  "String",  "StringUtf16", "Vector2", "Vector3", "Quaternion", "Color",   "Enum",
        "ByteArray", "IntArray", "FloatArray", "List", "Table",   "Object"};
    const auto i = static_cast<size_t>(kind);
    return i < std::size(names) ? names[i] : "Unknown";
}

// ---- ArrayList ----

namespace
{
[[noreturn]] void ThrowModified()
{
    throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
}
[[noreturn]] void ThrowOutOfRange()
{
    throw ArgumentOutOfRangeException(
        "Index was out of range. Must be non-negative and less than the size of the collection.");
}
} // namespace

ArrayList::ArrayList() : m_Data(std::allocate_shared<ArrayListData>(TableAllocator<ArrayListData>())) {}
ArrayList::ArrayList(std::initializer_list<Value> items) : ArrayList()
{
    m_Data->items.assign(items);
}

// A handle may be null, and this turns its use into a null reference exception. The modifying
// methods can be const because they change the shared data, not the handle, and every copy of the
// handle sees the change.
ArrayListData& ArrayList::NotNull() const
{
    if (!m_Data)
        detail::ThrowNullReference();
    return *m_Data;
}

int ArrayList::Count() const { return static_cast<int>(NotNull().items.size()); }

// The reference points into the list's storage, so it must not be kept across a call that adds or
// removes items.
const Value& ArrayList::Get(int index) const
{
    auto& d = NotNull();
    if (index < 0 || static_cast<size_t>(index) >= d.items.size())
        ThrowOutOfRange();
    return d.items[static_cast<size_t>(index)];
}

void ArrayList::Set(int index, Value value) const
{
    auto& d = NotNull();
    if (index < 0 || static_cast<size_t>(index) >= d.items.size())
        ThrowOutOfRange();
    d.items[static_cast<size_t>(index)] = std::move(value);
    // Replacing an item counts as a modification too: a running loop over the list throws at its
    // next step.
    ++d.version;
}

int ArrayList::Add(Value value) const
{
    auto& d = NotNull();
    d.items.push_back(std::move(value));
    ++d.version;
    return static_cast<int>(d.items.size()) - 1;
}

// The copy is needed because a vector must not insert a range of its own elements. The version
// rises even when `other` is empty.
void ArrayList::AddRange(const ArrayList& other) const
{
    auto& d = NotNull();
    const ListItems copy = other.NotNull().items; // other may be this list
    d.items.insert(d.items.end(), copy.begin(), copy.end());
    ++d.version;
}

void ArrayList::Insert(int index, Value value) const
{
    auto& d = NotNull();
    // Unlike in Get and Set, an index equal to the count is allowed and appends.
    if (index < 0 || static_cast<size_t>(index) > d.items.size())
        ThrowOutOfRange();
    d.items.insert(d.items.begin() + index, std::move(value));
    ++d.version;
}

void ArrayList::RemoveAt(int index) const
{
    auto& d = NotNull();
    if (index < 0 || static_cast<size_t>(index) >= d.items.size())
        ThrowOutOfRange();
    d.items.erase(d.items.begin() + index);
    ++d.version;
}

// Removes the first equal item only. Without a match the version stays, so a running loop is not
// disturbed.
void ArrayList::Remove(const Value& value) const
{
    const int i = IndexOf(value);
    if (i >= 0)
        RemoveAt(i);
}

void ArrayList::Clear() const
{
    auto& d = NotNull();
    d.items.clear();
    ++d.version;
}

bool ArrayList::Contains(const Value& value) const { return IndexOf(value) >= 0; }

// Linear search with Value::Equals, so the kind must match (an Int does not find a Long) and None
// can be searched for.
int ArrayList::IndexOf(const Value& value) const
{
    const auto& items = NotNull().items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Equals(value))
            return static_cast<int>(i);
    return -1;
}

void ArrayList::Reverse() const
{
    auto& d = NotNull();
    std::reverse(d.items.begin(), d.items.end());
    ++d.version;
}

void ArrayList::Sort(const std::function<bool(const Value&, const Value&)>& less) const
{
    auto& d = NotNull();
    // Stable, so items that `less` does not tell apart keep their order. `less` must be a strict
    // ordering, as std::stable_sort requires.
    std::stable_sort(d.items.begin(), d.items.end(), less);
    ++d.version;
}

// A shallow copy: the new list has its own items, but nested lists, tables and objects are shared
// with the source.
ArrayList ArrayList::Clone() const
{
    ArrayList copy;
    copy.m_Data->items = NotNull().items;
    return copy;
}

// A snapshot, useful for a loop that changes the list on the way, which the list's own iterators
// would reject.
std::vector<Value> ArrayList::ToVector() const
{
    const auto& items = NotNull().items;
    return std::vector<Value>(items.begin(), items.end());
}

ArrayList::Iterator ArrayList::begin() const
{
    auto& d = NotNull();
    return Iterator(&d, 0, d.version);
}
ArrayList::Iterator ArrayList::end() const
{
    auto& d = NotNull();
    return Iterator(&d, d.items.size(), d.version);
}

// An iterator remembers the version it was made with; any change to the list since then makes its
// next use throw.
void ArrayList::Iterator::CheckVersion() const
{
    if (m_Data->version != m_Version)
        ThrowModified();
}
const Value& ArrayList::Iterator::operator*() const
{
    CheckVersion();
    return m_Data->items[m_Index];
}
ArrayList::Iterator& ArrayList::Iterator::operator++()
{
    CheckVersion();
    ++m_Index;
    return *this;
}
// Compares with "less than", so it only suits a walk from begin() to end(), as a range-based for
// does, and is not a general inequality.
bool ArrayList::Iterator::operator!=(const Iterator& other) const
{
    CheckVersion();
    // The end position is re-read so that a loop never runs past a list that shrank.
    const size_t end = std::min(other.m_Index, m_Data->items.size());
    return m_Index < end;
}

// ---- Hashtable ----

Hashtable::Hashtable() : m_Data(std::allocate_shared<HashtableData>(TableAllocator<HashtableData>())) {}
Hashtable::Hashtable(std::initializer_list<std::pair<Value, Value>> entries) : Hashtable()
{
    for (const auto& [k, v] : entries)
        Set(k, v);
}

HashtableData& Hashtable::NotNull() const
{
    if (!m_Data)
        detail::ThrowNullReference();
    return *m_Data;
}

namespace
{
// The public methods call this before they test the handle, so a None key is reported first even
// on a null table.
void CheckKey(const Value& key)
{
    if (key.IsNone())
        throw ArgumentNullException("Key cannot be null.\nParameter name: key");
}
} // namespace

namespace
{
size_t SlotOf(int32_t hash, size_t mask)
{
    // Fibonacci mixing: the low bits of small integer hashes are spread over the table.
    return static_cast<size_t>((static_cast<uint64_t>(static_cast<uint32_t>(hash)) * 0x9E3779B97F4A7C15ull) >> 32) &
           mask;
}

// Packs the hash into the upper 32 bits and the entry index plus one into the lower. The added one
// keeps 0 free as the mark of an empty slot: hash 0 with entry 0 is stored as 1, and hash 5 with
// entry 0 as 0x500000001.
uint64_t SlotEntry(int32_t hash, size_t entry)
{
    return static_cast<uint64_t>(static_cast<uint32_t>(hash)) << 32 | static_cast<uint32_t>(entry + 1);
}
int32_t SlotHash(uint64_t slot)
{
    return static_cast<int32_t>(static_cast<uint32_t>(slot >> 32));
}
// Only for used slots: an empty one would wrap to 0xFFFFFFFF, so callers test for 0 first.
size_t SlotIndex(uint64_t slot)
{
    return static_cast<uint32_t>(slot) - 1u;
}

// Linear probing without a search for duplicates, so the caller must know that the key is new. The
// mask needs a power of two as slot count, and the loop ends only because a slot is free.
void Insert(std::vector<uint64_t, TableAllocator<uint64_t>>& slots, uint64_t entry)
{
    const size_t mask = slots.size() - 1;
    size_t slot = SlotOf(SlotHash(entry), mask);
    while (slots[slot] != 0)
        slot = (slot + 1) & mask;
    slots[slot] = entry;
}
} // namespace

std::ptrdiff_t HashtableData::IndexOf(const Value& key) const
{
    return Find(key, key.GetHashCode(), entries.size());
}

// Small tables have no slots and scan the hashes in entry order; `count` limits that scan, which
// lets AddBack leave out the entry it has just appended. With slots, `count` plays no part, as an
// entry that is not indexed cannot be met.
std::ptrdiff_t HashtableData::Find(const Value& key, int32_t hash, size_t count) const
{
    if (m_Slots.empty())
    {
        for (size_t i = 0; i < count; ++i)
            if (m_SmallHashes[i] == hash && entries[i].first.Equals(key)) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    const size_t mask = m_Slots.size() - 1;
    // An empty slot ends the search, since insertion would have used it. At most half of the slots
    // are taken, so one is always reached.
    for (size_t slot = SlotOf(hash, mask);; slot = (slot + 1) & mask)
    {
        const uint64_t at = m_Slots[slot];
        if (at == 0)
            return -1;
        const size_t i = SlotIndex(at);
        if (SlotHash(at) == hash && entries[i].first.Equals(key)) return static_cast<std::ptrdiff_t>(i);
    }
}

void HashtableData::Reindex(size_t count, size_t skip)
{
    // The hashes of the entries that stay, in entry order.
    auto old = std::move(m_Slots);
    m_Slots.clear();
    // Closes the gap of the entry being removed: with `skip` 2, entries 0 and 1 keep their index
    // and entry 3 becomes 2.
    const auto keep = [skip](size_t i) { return i < skip ? i : i - 1; };
    if (count <= c_LinearLimit)
    {
        // Few enough entries remain for the linear form, so their hashes move from the slots back
        // into the small array, each at its new index.
        for (uint64_t at : old)
            if (at != 0 && SlotIndex(at) != skip) m_SmallHashes[keep(SlotIndex(at))] = SlotHash(at);
        return;
    }
    // The smallest power of two from 16 up that leaves at least half of the slots free: a count of
    // 100 ends at 256.
    size_t capacity = 16;
    while (capacity < count * 2)
        capacity *= 2;
    m_Slots.assign(capacity, 0);
    if (old.empty())
    {
        // Leaving the linear form: the hashes come from the small array. The limit on `i` matters
        // when a new entry has been appended already, as its hash is not in the array and the
        // caller inserts it afterwards.
        for (size_t i = 0; i < entries.size() && i < c_LinearLimit; ++i)
            if (i != skip) Insert(m_Slots, SlotEntry(m_SmallHashes[i], keep(i)));
        return;
    }
    for (uint64_t at : old)
        if (at != 0 && SlotIndex(at) != skip) Insert(m_Slots, SlotEntry(SlotHash(at), keep(SlotIndex(at))));
}

// Indexes the entry just appended to `entries`; the caller must have made sure that its key is
// new.
void HashtableData::IndexBack(int32_t hash)
{
    const size_t entry = entries.size() - 1;
    if (m_Slots.empty() && entry < c_LinearLimit)
    {
        m_SmallHashes[entry] = hash;
        return;
    }
    // Grows before the slots are more than half full: with 256 slots, entry number 129 makes 258
    // and leads to 512. The stored hashes are reused, so no key is hashed again.
    if ((entry + 1) * 2 > m_Slots.size()) Reindex(entry + 1);
    Insert(m_Slots, SlotEntry(hash, entry));
}

// One pass per entry: the search for an equal key also finds the slot the new entry takes.
bool HashtableData::AddBack()
{
    // The new entry must already stand at the back of `entries`. On false its key exists earlier:
    // the index is unchanged and the duplicate is still at the back, for the caller to deal with.
    const size_t entry = entries.size() - 1;
    const Value& key = entries[entry].first;
    const int32_t hash = key.GetHashCode();
    if (m_Slots.empty())
    {
        for (size_t i = 0; i < entry; ++i)
            if (m_SmallHashes[i] == hash && entries[i].first.Equals(key)) return false;
        if (entry < c_LinearLimit)
        {
            m_SmallHashes[entry] = hash;
            return true;
        }
        Reindex(entry + 1);
        Insert(m_Slots, SlotEntry(hash, entry));
        return true;
    }
    if ((entry + 1) * 2 > m_Slots.size())
    {
        // Searched before growing, so that a duplicate does not cause a rebuild, and because the
        // rebuild would move the free slot found here.
        if (Find(key, hash, entry) >= 0) return false;
        Reindex(entry + 1);
        Insert(m_Slots, SlotEntry(hash, entry));
        return true;
    }
    const size_t mask = m_Slots.size() - 1;
    for (size_t slot = SlotOf(hash, mask);; slot = (slot + 1) & mask)
    {
        const uint64_t at = m_Slots[slot];
        if (at == 0)
        {
            m_Slots[slot] = SlotEntry(hash, entry);
            return true;
        }
        if (SlotHash(at) == hash && entries[SlotIndex(at)].first.Equals(key)) return false;
    }
}

template <class Key>
bool HashtableData::PutEntry(Key&& key, Value&& value, bool replace)
{
    // Taken before the key is moved into `entries`, and used for both the search and the new index
    // entry.
    const int32_t hash = key.GetHashCode();
    const std::ptrdiff_t at = Find(key, hash, entries.size());
    if (at >= 0)
    {
        if (!replace)
            return false;
        // Only the value changes: the entry keeps its first key and its place in the order. This
        // matters when a wrapper finds a plain string's entry.
        entries[static_cast<size_t>(at)].second = std::move(value);
        return true;
    }
    entries.emplace_back(std::forward<Key>(key), std::move(value));
    IndexBack(hash);
    return true;
}

bool HashtableData::Put(Value&& key, Value&& value, bool replace) { return PutEntry(std::move(key), std::move(value), replace); }
bool HashtableData::Put(const Value& key, Value&& value, bool replace) { return PutEntry(key, std::move(value), replace); }

// Later entries move down by one, so the insertion order holds and the cost grows with the table's
// size. `key` is not read after the search and may therefore refer to a key inside this table.
bool HashtableData::Erase(const Value& key)
{
    const std::ptrdiff_t at = IndexOf(key);
    if (at < 0)
        return false;
    const auto i = static_cast<size_t>(at);
    // The index is corrected while `entries` still has its old size, which both branches count on.
    // In the linear form the hashes close up: removing entry 1 of 4 moves hashes 2 and 3 to 1 and
    // 2.
    if (m_Slots.empty())
        std::copy(m_SmallHashes + i + 1, m_SmallHashes + entries.size(), m_SmallHashes + i);
    else
        Reindex(entries.size() - 1, i);
    entries.erase(entries.begin() + at);
    return true;
}

// Without slots the table is back in its linear form. The old small hashes can stay, since only
// those below the entry count are read.
void HashtableData::ClearEntries()
{
    entries.clear();
    m_Slots.clear();
}

// Sizes the index at once for `count` entries, so filling up to that number needs no rebuild. It
// never shrinks anything.
void HashtableData::Reserve(size_t count)
{
    entries.reserve(count);
    if (count > c_LinearLimit && count * 2 > m_Slots.size()) Reindex(count);
}

int Hashtable::Count() const { return static_cast<int>(NotNull().entries.size()); }

bool Hashtable::ContainsKey(const Value& key) const
{
    CheckKey(key);
    return NotNull().IndexOf(key) >= 0;
}

// Values are not indexed, so this looks at every entry.
bool Hashtable::ContainsValue(const Value& value) const
{
    for (const auto& e : NotNull().entries)
        if (e.second.Equals(value))
            return true;
    return false;
}

// The pointer leads into the entry storage: adding or removing entries can make it invalid. It is
// nullptr for a missing key, while a stored None gives a valid pointer.
const Value* Hashtable::Find(const Value& key) const
{
    CheckKey(key);
    auto& d = NotNull();
    const std::ptrdiff_t at = d.IndexOf(key);
    return at < 0 ? nullptr : &d.entries[static_cast<size_t>(at)].second;
}

// A missing key and a stored None look the same here; ContainsKey or Find tells them apart.
Value Hashtable::Get(const Value& key) const
{
    const Value* v = Find(key);
    return v ? *v : Value();
}

void Hashtable::Set(const Value& key, Value value) const
{
    CheckKey(key);
    auto& d = NotNull();
    // The data is changed first and the version raised next, so OnChanged runs when both are up to
    // date. Replacing a value raises the version as well, so it ends a running loop.
    d.Put(key, std::move(value), true);
    ++d.version;
    d.OnChanged();
}

// Differs from Set only in refusing an existing key, in which case it throws before anything has
// changed.
void Hashtable::Add(const Value& key, Value value) const
{
    CheckKey(key);
    if (NotNull().IndexOf(key) >= 0)
        throw ArgumentException("Item has already been added. Key in dictionary: '" + key.ToString() +
                                "'  Key being added: '" + key.ToString() + "'");
    Set(key, std::move(value));
}

void Hashtable::Remove(const Value& key) const
{
    CheckKey(key);
    auto& d = NotNull();
    // A missing key is no error and leaves the version alone, so loops over the table go on.
    if (!d.Erase(key))
        return;
    ++d.version;
    d.OnChanged();
}

void Hashtable::Clear() const
{
    auto& d = NotNull();
    d.ClearEntries();
    ++d.version;
    d.OnChanged();
}

// Copies in insertion order, so a caller can walk them while it changes the table.
std::vector<Value> Hashtable::Keys() const
{
    std::vector<Value> keys;
    for (const auto& e : NotNull().entries)
        keys.push_back(e.first);
    return keys;
}

std::vector<Value> Hashtable::Values() const
{
    std::vector<Value> values;
    for (const auto& e : NotNull().entries)
        values.push_back(e.second);
    return values;
}

// Copies in the same order and shallowly: nested lists, tables and objects stay shared. Reserving
// first avoids rebuilding the index while it fills, and writing to the data directly skips the
// version and OnChanged, which concern the copy's later changes only.
Hashtable Hashtable::Clone() const
{
    Hashtable copy;
    const auto& source = NotNull().entries;
    copy.m_Data->Reserve(source.size());
    for (const auto& [k, v] : source)
        copy.m_Data->Put(k, Value(v), true);
    return copy;
}

Hashtable::Iterator Hashtable::begin() const
{
    auto& d = NotNull();
    return Iterator(&d, 0, d.version);
}
// The end position is the entry count at this moment; a later addition raises the version, so the
// loop throws instead of missing the new entry.
Hashtable::Iterator Hashtable::end() const
{
    auto& d = NotNull();
    return Iterator(&d, d.entries.size(), d.version);
}

void Hashtable::Iterator::CheckVersion() const
{
    if (m_Data->version != m_Version)
        ThrowModified();
}
const std::pair<Value, Value>& Hashtable::Iterator::operator*() const
{
    CheckVersion();
    return m_Data->entries[m_Index];
}
Hashtable::Iterator& Hashtable::Iterator::operator++()
{
    CheckVersion();
    ++m_Index;
    return *this;
}
// Works like the list iterator's: an ordered comparison meant for a walk from begin() to end(),
// which throws first if the table has changed.
bool Hashtable::Iterator::operator!=(const Iterator& other) const
{
    CheckVersion();
    const size_t end = std::min(other.m_Index, m_Data->entries.size());
    return m_Index < end;
}

} // namespace Engine
