// Sections: writers (the cursor, one writer per type, containers), readers (bounds and tag checks, ValueReader for
// trees), Base64 tables, public writers, public readers (one per type), Base64.

#include "framework/data/forms/TypedBinarySerializer.h"

#include "framework/data/forms/ShortBytes.h"
#include "framework/data/forms/TableFill.h"

#include "engine/base/Number.h"
#include "engine/base/Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace QBTools
{

using Engine::Value;
using Engine::ValueKind;

namespace
{

using Bytes = TypedBinarySerializer::Bytes;
using Buffer = TypedBinarySerializer::Buffer;
// Writers and readers share this limit, so the deepest nesting that can be written is also the
// deepest that can be read. The outermost container has depth 0.
constexpr int kMaxDepth = TypedBinarySerializer::c_MaxDepth;

// ---- writers ----------------------------------------------------------------------------------------------------

// Appends to a byte list through a raw cursor: the list grows in large steps and is cut to the bytes written when the
// writer goes, so that a value costs a bounds test and a few stores rather than one checked push per byte.
class Writer
{
public:
    explicit Writer(Bytes& out) : m_Out(out)
    {
        // Growing to the capacity puts memory the list already owns to use without a new
        // allocation. Bytes already in the list are kept, and writing starts behind them.
        const size_t used = out.size();
        out.resize(std::max<size_t>(out.capacity(), used + 256));
        m_Begin = out.data();
        m_At = m_Begin + used;
        m_End = m_Begin + out.size();
    }
    // Until this runs the list is longer than what has been written, so nobody may read or change
    // it while the writer lives.
    ~Writer() { m_Out.resize(Size()); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    size_t Size() const { return static_cast<size_t>(m_At - m_Begin); }
    // Gives access to bytes already written. Callers keep an offset rather than a pointer, because
    // a later Grow may move the storage.
    uint8_t* At(size_t offset) { return m_Begin + offset; }

    // Room for `count` bytes, to be written at once through the pointer.
    uint8_t* Room(size_t count)
    {
        // The pointer handed out is good only until the next call that takes room, since that call
        // may reallocate. The caller must fill all the bytes it asked for, as the cursor has
        // already moved past them.
        if (static_cast<size_t>(m_End - m_At) < count) Grow(count);
        uint8_t* p = m_At;
        m_At += count;
        return p;
    }
    void Byte(uint8_t b) { *Room(1) = b; }
    void Tag(EType tag, bool typed)
    {
        // An untyped value carries no mark of what it is, so its reader must be told the type by
        // the caller.
        if (typed) Byte(static_cast<uint8_t>(tag));
    }
    void Raw(const void* bytes, size_t count)
    {
        // An empty source may come with a null pointer, which memcpy must not be given even for
        // zero bytes.
        if (count > 0) std::memcpy(Room(count), bytes, count);
    }
    static void BE32(uint8_t* p, uint32_t bits)
    {
        // Integers of fixed width go high byte first, while floats and doubles go low byte first
        // through LE32. The readers rely on the same split in BE32At and LE32At, so neither order
        // can be changed on one side alone.
        p[0] = static_cast<uint8_t>(bits >> 24);
        p[1] = static_cast<uint8_t>(bits >> 16);
        p[2] = static_cast<uint8_t>(bits >> 8);
        p[3] = static_cast<uint8_t>(bits);
    }
    static void LE32(uint8_t* p, uint32_t bits)
    {
        p[0] = static_cast<uint8_t>(bits);
        p[1] = static_cast<uint8_t>(bits >> 8);
        p[2] = static_cast<uint8_t>(bits >> 16);
        p[3] = static_cast<uint8_t>(bits >> 24);
    }
    void BE32(uint32_t bits) { BE32(Room(4), bits); }
    void Float(float v) { LE32(Room(4), std::bit_cast<uint32_t>(v)); }
    void Double(double v)
    {
        const uint64_t bits = std::bit_cast<uint64_t>(v);
        uint8_t* p = Room(8);
        // The low half comes first, so that the eight bytes as a whole are little-endian.
        LE32(p, static_cast<uint32_t>(bits));
        LE32(p + 4, static_cast<uint32_t>(bits >> 32));
    }
    // A tag and four bytes big-endian: a typed Int or UInt.
    void Tagged32(EType tag, uint32_t bits)
    {
        // Int 300 is written as the tag followed by 00 00 01 2C. Tag and number share one request
        // for room, so there is a single bounds test.
        uint8_t* p = Room(5);
        p[0] = static_cast<uint8_t>(tag);
        BE32(p + 1, bits);
    }
    // The compact integer of BinarySerializer.
    void Compact(uint32_t v)
    {
        // The two top bits of the first byte tell the length: 0x40 marks two bytes, 0x80 four and
        // 0xC0 a lead byte with four more behind it. The limits must therefore keep those bits
        // free in the shorter forms. In the two-byte form 300 (0x12C) becomes 0x41 0x2C.
        if (v <= BinarySerializer::c_Max8Bit)
            Byte(static_cast<uint8_t>(v));
        else if (v <= BinarySerializer::c_Max16Bit)
        {
            uint8_t* p = Room(2);
            p[0] = static_cast<uint8_t>(0x40 | (v >> 8));
            p[1] = static_cast<uint8_t>(v);
        }
        else if (v <= BinarySerializer::c_Max32Bit)
            BE32(v | 0x80000000u);
        else
        {
            uint8_t* p = Room(5);
            p[0] = 0xC0;
            BE32(p + 1, v);
        }
    }

private:
    [[gnu::noinline]] void Grow(size_t count)
    {
        const size_t used = Size();
        // At least doubling keeps the number of reallocations small for a long output, and the
        // second term covers a single piece larger than that. The cursor is saved as an offset
        // before the resize because all three pointers are stale after it.
        m_Out.resize(std::max(m_Out.size() * 2, used + count + 256));
        m_Begin = m_Out.data();
        m_At = m_Begin + used;
        m_End = m_Begin + m_Out.size();
    }

    Bytes& m_Out;
    uint8_t* m_Begin;
    uint8_t* m_At;
    uint8_t* m_End;
};

void WriteInt(Writer& out, int32_t v, bool typed)
{
    // The typed form has a fixed width and the untyped form is compact. A negative number goes
    // through its unsigned bits, so -1 is stored as 0xFFFFFFFF and comes back as -1 after the
    // reader's cast.
    if (typed)
        out.Tagged32(EType::Int, static_cast<uint32_t>(v));
    else
        out.Compact(static_cast<uint32_t>(v));
}

void WriteUInt(Writer& out, uint32_t v, bool typed)
{
    if (typed)
        out.Tagged32(EType::UInt, v);
    else
        out.Compact(v);
}

void WriteShort(Writer& out, int16_t v, bool typed)
{
    out.Tag(EType::Short, typed);
    const auto bits = static_cast<uint16_t>(v);
    uint8_t* p = out.Room(2);
    // High byte first, like the wider integers. A short has two bytes in both forms; only the tag
    // depends on `typed`.
    p[0] = static_cast<uint8_t>(bits >> 8);
    p[1] = static_cast<uint8_t>(bits);
}

void WriteByte(Writer& out, uint8_t v, bool typed)
{
    out.Tag(EType::Byte, typed);
    out.Byte(v);
}

void WriteFloat(Writer& out, float v, bool typed)
{
    if (typed)
    {
        uint8_t* p = out.Room(5);
        p[0] = static_cast<uint8_t>(EType::Float);
        Writer::LE32(p + 1, std::bit_cast<uint32_t>(v));
    }
    else
        out.Float(v);
}

void WriteDouble(Writer& out, double v, bool typed)
{
    out.Tag(EType::Double, typed);
    out.Double(v);
}

void WriteString(Writer& out, std::string_view v, bool typed)
{
    if (!AllAscii(v.data(), v.size()))
    {
        // The length written is that of the converted text, not of the UTF-8 input, because the
        // reader steps over exactly that many bytes. Characters outside ASCII do not survive this
        // form; StringUtf16 is the kind that keeps them.
        const std::string ascii = Engine::Text::ToAscii(v);
        out.Tag(EType::String, typed);
        WriteInt(out, static_cast<int32_t>(ascii.size()), typed);
        out.Raw(ascii.data(), ascii.size());
        return;
    }
    if (!typed)
    {
        out.Compact(static_cast<uint32_t>(v.size()));
        out.Raw(v.data(), v.size());
        return;
    }
    // Tag, tagged length and bytes in one piece.
    uint8_t* p = out.Room(6 + v.size());
    // The typed length is itself a tagged Int, so the header takes six bytes: String tag, Int tag
    // and four bytes of length. ValueReader::Common depends on this layout. The text "Hi" takes 8
    // bytes in all.
    p[0] = static_cast<uint8_t>(EType::String);
    p[1] = static_cast<uint8_t>(EType::Int);
    Writer::BE32(p + 2, static_cast<uint32_t>(v.size()));
    SmallCopy(p + 6, v.data(), v.size());
}

void WriteStringUtf16(Writer& out, const StringUtf16& v, bool typed)
{
    out.Tag(EType::StringUtf16, typed);
    const std::string units = Engine::Text::ToUtf16LE(v.Value());
    // The length counts bytes, not UTF-16 units, so a text of two units has the length 4.
    // ParseBinaryStringUtf16 reads it the same way.
    WriteInt(out, static_cast<int32_t>(units.size()), typed);
    out.Raw(units.data(), units.size());
}

void WriteVector2(Writer& out, const Engine::Vector2& v, bool typed)
{
    out.Tag(EType::Vector2, typed);
    out.Float(v.x);
    out.Float(v.y);
}

void WriteVector3(Writer& out, const Engine::Vector3& v, bool typed)
{
    out.Tag(EType::Vector3, typed);
    out.Float(v.x);
    out.Float(v.y);
    out.Float(v.z);
}

void WriteByteArray(Writer& out, const Engine::ByteArray& v, bool typed)
{
    out.Tag(EType::ByteArray, typed);
    // An array's count is compact even in the typed form, unlike the length of a string, which
    // then carries an Int tag. The array readers call ReadCompact for it in both forms.
    out.Compact(static_cast<uint32_t>(v.Length()));
    out.Raw(v.Data(), v.Length());
}

void WriteIntArray(Writer& out, const Engine::IntArray& v, bool typed)
{
    out.Tag(EType::IntArray, typed);
    out.Compact(static_cast<uint32_t>(v.Length()));
    // The items carry no tags, as the array's own tag settles their type. Each takes as many bytes
    // as its compact form needs, so the byte length of the array is not known from its count.
    for (size_t i = 0; i < v.Length(); ++i)
        out.Compact(static_cast<uint32_t>(v.Data()[i]));
}

void WriteFloatArray(Writer& out, const Engine::FloatArray& v, bool typed)
{
    out.Tag(EType::FloatArray, typed);
    out.Compact(static_cast<uint32_t>(v.Length()));
    // Each item takes four bytes, which lets the reader check the whole array against the bytes
    // left before it allocates.
    for (size_t i = 0; i < v.Length(); ++i)
        out.Float(v.Data()[i]);
}

void WriteUnknown(Writer& out, const Value& v)
{
    QBLog::Log("Error",
               "object.ToBinary() - Unknown type: " + v.ToString() + " - " + (v.IsNone() ? "null" : v.TypeName()),
               false);
    // The byte keeps the place of the value, and no reader has a case for it. Reading such data
    // stops here with an "Unexpected type" error.
    out.Byte(static_cast<uint8_t>(EType::Count));
}

// Declared ahead because containers and values call each other: WriteItem hands nested containers
// to WriteValue, which leads back to WriteTable or WriteItems one level deeper.
void WriteValue(Writer& out, const Value& v, bool typed, int depth);

// A container past the depth limit (a table that holds itself, as a rule) is written as an unknown value.
bool TooDeep(Writer& out, int depth)
{
    if (depth < kMaxDepth) return false;
    QBLog::Log("Error", "object.ToBinary() - Nesting deeper than " + Engine::Number::ToString(kMaxDepth) + " levels",
               false);
    out.Byte(static_cast<uint8_t>(EType::Count));
    return true;
}

// An item of a table or a list (always typed): texts and numbers, the bulk of a save, are written here without the
// general dispatch.
[[gnu::always_inline]] inline void WriteItem(Writer& out, const Value& v, int depth)
{
    // Each case must give the same bytes as the one in WriteValue for the same kind. Items are
    // typed even inside an untyped container, because the reader has nothing else to tell their
    // kinds by.
    const auto& raw = v.Raw();
    switch (v.Kind())
    {
    case ValueKind::String:
        return WriteString(out, *std::get_if<std::string>(&raw), true);
    case ValueKind::Int:
        return out.Tagged32(EType::Int, static_cast<uint32_t>(*std::get_if<int32_t>(&raw)));
    case ValueKind::Float:
        return WriteFloat(out, *std::get_if<float>(&raw), true);
    default:
        return WriteValue(out, v, true, depth);
    }
}

// The count of the items written, as an Int with the container's flag. Typed, the four bytes of the count are written
// first and set once the items are, so that the items are walked once; untyped, the compact count's length depends
// on its value, so the items are counted first.
class Count
{
public:
    template <class Items, class Present>
    Count(Writer& out, const Items& items, bool typed, Present present) : m_Typed(typed)
    {
        if (typed)
        {
            // The extra 1 skips the Int tag, so Set later overwrites only the four bytes of the
            // number. An offset is kept because writing the items may move the buffer.
            m_At = out.Size() + 1;
            out.Tagged32(EType::Int, 0);
            return;
        }
        // The test in `present` must agree with the one by which the caller skips items. If they
        // differed, the count would not match what follows and the reader would run into the next
        // value or stop short.
        uint32_t count = 0;
        for (const auto& item : items)
            count += present(item) ? 1 : 0;
        out.Compact(count);
    }
    void Set(Writer& out, uint32_t written) const
    {
        // In the untyped form the right count is already in place, so there is nothing to patch.
        if (m_Typed) Writer::BE32(out.At(m_At), written);
    }

private:
    bool m_Typed;
    size_t m_At = 0;
};

// The storage is walked directly (no handle copies, no checked iterators): nothing changes a table while it is
// written.
void WriteTable(Writer& out, const Engine::HashtableData* t, bool typed, int depth)
{
    if (TooDeep(out, depth)) return;
    out.Tag(EType::Hashtable, typed);
    if (!t)
    {
        // A null table has the same bytes as an empty one, so it reads back as an empty table and
        // not as null.
        WriteInt(out, 0, typed);
        return;
    }
    const auto present = [](const std::pair<Value, Value>& entry) { return !entry.second.IsNone(); };
    const Count count(out, t->entries, typed, present);
    uint32_t written = 0;
    for (const auto& [key, value] : t->entries)
    {
        // A value of None has no tag in this form, so its whole entry is left out. A table with
        // three entries, one of them None, is written with the count 2.
        if (value.IsNone()) continue;
        // The markers let the reader notice at once that it has lost its place. They are written
        // in the untyped form too, since Table checks for them in either case.
        out.Byte(static_cast<uint8_t>(EType::Key));
        WriteItem(out, key, depth + 1);
        out.Byte(static_cast<uint8_t>(EType::Value));
        WriteItem(out, value, depth + 1);
        ++written;
    }
    // This must come after the last item, when `written` is final. Until then the typed form holds
    // a count of 0.
    count.Set(out, written);
}

// The form has no tag for an absent item: absent items are neither counted nor written, as in tables.
void WriteItems(Writer& out, std::span<const Value> items, bool typed, int depth)
{
    if (TooDeep(out, depth)) return;
    out.Tag(EType::ArrayList, typed);
    const Count count(out, items, typed, [](const Value& item) { return !item.IsNone(); });
    uint32_t written = 0;
    for (const auto& item : items)
        if (!item.IsNone())
        {
            // Positions are not kept: a list of 1, None, 2 is written as two items and reads back
            // with 2 at index 1.
            WriteItem(out, item, depth + 1);
            ++written;
        }
    count.Set(out, written);
}

void WriteValue(Writer& out, const Value& v, bool typed, int depth)
{
    const auto& raw = v.Raw();
    // Kinds named here are written by the function of their type. The variant alternative must
    // match the kind, or std::get throws. Only the two container cases pass the depth on, as only
    // they can nest.
    switch (v.Kind())
    {
    case ValueKind::Byte:
        return WriteByte(out, std::get<uint8_t>(raw), typed);
    case ValueKind::Short:
        return WriteShort(out, std::get<int16_t>(raw), typed);
    case ValueKind::UInt:
        return WriteUInt(out, std::get<uint32_t>(raw), typed);
    case ValueKind::Int:
        return WriteInt(out, std::get<int32_t>(raw), typed);
    case ValueKind::Float:
        return WriteFloat(out, std::get<float>(raw), typed);
    case ValueKind::Double:
        return WriteDouble(out, std::get<double>(raw), typed);
    case ValueKind::String:
        return WriteString(out, std::get<std::string>(raw), typed);
    case ValueKind::StringUtf16:
        return WriteStringUtf16(out, std::get<StringUtf16>(raw), typed);
    case ValueKind::Vector2:
        return WriteVector2(out, std::get<Engine::Vector2>(raw), typed);
    case ValueKind::Vector3:
        return WriteVector3(out, std::get<Engine::Vector3>(raw), typed);
    case ValueKind::ByteArray:
        return WriteByteArray(out, std::get<Engine::ByteArray>(raw), typed);
    case ValueKind::IntArray:
        return WriteIntArray(out, std::get<Engine::IntArray>(raw), typed);
    case ValueKind::FloatArray:
        return WriteFloatArray(out, std::get<Engine::FloatArray>(raw), typed);
    case ValueKind::Table:
        return WriteTable(out, std::get<std::shared_ptr<Engine::HashtableData>>(raw).get(), typed, depth);
    case ValueKind::List:
        return WriteItems(out, std::get<std::shared_ptr<Engine::ArrayListData>>(raw)->items, typed, depth);
    default:
        return WriteUnknown(out, v);
    }
}

// A new list holding what `write` writes.
template <class F>
Bytes Build(F&& write)
{
    Bytes out;
    {
        // The inner block matters: the writer's destructor cuts the list to its real length, and
        // that has to happen before the list is returned.
        Writer writer(out);
        write(writer);
    }
    return out;
}

// ---- readers ----------------------------------------------------------------------------------------------------

bool Fail(bool& error, const std::string& message)
{
    // The result is false each time, so a reader can log, set the flag and leave in one return
    // statement.
    QBLog::Log("Error", message);
    error = true;
    return false;
}

// The buffer ends inside a value (or the cursor lies outside it): nothing more can be read, so the cursor goes to
// the end.
bool Truncated(Buffer data, int& index, bool& error)
{
    Fail(error, "Can't parse binary: data ends inside a value (at " + Engine::Number::ToString(index) + " of " +
                    Engine::Number::ToString(static_cast<int32_t>(data.size())) + " bytes)");
    // With the cursor at the end, a caller that goes on reading fails again at once instead of
    // taking bytes from the middle of a value.
    index = static_cast<int>(data.size());
    return false;
}

bool Has(Buffer data, int index, uint64_t count)
{
    // The test subtracts from the size rather than adding to the index, so a huge count cannot
    // wrap round and pass. With 10 bytes and index 7, counts up to 3 pass. The index is checked
    // first because it comes from the caller and may be negative or too large.
    return index >= 0 && static_cast<size_t>(index) <= data.size() && data.size() - static_cast<size_t>(index) >= count;
}

bool Need(Buffer data, int& index, bool& error, uint64_t count)
{
    return Has(data, index, count) || Truncated(data, index, error);
}

std::string TagName(uint8_t tag)
{
    return Engine::EnumName(static_cast<EType>(tag));
}

// When typed: takes the tag byte and compares it with `expected`; a different byte logs "<message><name>)".
bool ExpectTag(Buffer data, bool typed, int& index, bool& error, EType expected, std::string_view message)
{
    // Untyped data has no tag, so nothing is taken. In the typed form a wrong tag has already been
    // consumed when the error is reported, which leaves the cursor one past it.
    if (!typed) return true;
    if (!Need(data, index, error, 1)) return false;
    const uint8_t tag = data[static_cast<size_t>(index++)];
    if (tag == static_cast<uint8_t>(expected)) return true;
    return Fail(error, std::string(message) + TagName(tag) + ")");
}

uint32_t BE32At(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[3]);
}

uint32_t LE32At(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

bool ReadCompact(Buffer data, int& index, bool& error, uint32_t& v)
{
    // Running out of bytes is taken as the reason for a failed read, so it is reported as
    // truncation and the cursor goes to the end.
    return BinarySerializer::ReadCompact(data, index, v) || Truncated(data, index, error);
}

// A count or length read from the data: never negative, never more than the bytes left can hold at `itemSize`
// bytes an item (so a corrupt count allocates nothing).
bool CheckCount(Buffer data, int& index, bool& error, int64_t count, uint64_t itemSize)
{
    // The count comes in as 64 bits so that both sources fit: a signed Int can be caught when
    // negative, and an unsigned compact count above 2147483647 stays positive. The product with
    // the small item sizes used here cannot overflow 64 bits either. A negative count leaves the
    // cursor behind the number.
    if (count < 0)
        return Fail(error, "Can't parse binary: negative count " + Engine::Number::ToString(count) + " at " +
                               Engine::Number::ToString(index));
    return Need(data, index, error, static_cast<uint64_t>(count) * itemSize);
}

std::string_view Chars(Buffer data, int index, size_t count)
{
    return std::string_view(reinterpret_cast<const char*>(data.data()) + index, count);
}

// Bytes above 0x7F read as '?', as the ASCII decoder does.
std::string DecodeAscii(std::string_view bytes)
{
    // The replacement goes byte by byte, so a character stored as two bytes above 0x7F gives two
    // question marks. The length of the text stays that of the data.
    std::string text(bytes);
    for (char& c : text)
        if (static_cast<unsigned char>(c) > 0x7F) c = '?';
    return text;
}

// Reads values, tables and lists with a cursor and an error flag of its own, written back by Finish. Values are
// built where they will stay (in the entry of a table, the item of a list), and the storage of the tables and lists
// comes from one arena for the whole read. The common items (a tagged Int, Float or
// String whose bytes are all there) are read straight from the buffer with one bounds check; everything else, and
// every fault, goes through the reader of its type, so messages and cursor positions stay those of the per-type
// readers.
class ValueReader
{
public:
    // The tree of a read takes about six times the bytes it is read from.
    ValueReader(Buffer data, int index) : m_Arena(data.size() * 6), m_Data(data), m_Index(index) {}

    // Writes the cursor and the error flag back.
    void Finish(int& index, bool& error) const
    {
        // Callers see their cursor and flag change only here, so each public reader must call this
        // after reading, on failure as well.
        index = m_Index;
        error = m_Error;
    }

    // The next value into `out` (None); false on error.
    bool Read(Value& out, bool typed, int depth)
    {
        // Nested reads reset the same flag. No error is lost by that, because each caller in this
        // class stops at the first false and does not read on.
        m_Error = false;
        if (!Inside()) return Truncated(m_Data, m_Index, m_Error);
        if (typed && Common(out)) return true;
        switch (static_cast<EType>(m_Data[static_cast<size_t>(m_Index)]))
        {
        case EType::Hashtable:
            // The table is placed in `out` before it is filled, so after an error `out` can hold a
            // table that is empty or incomplete. The tag has only been looked at here; Open takes
            // it.
            return Table(
                *out.Emplace<std::shared_ptr<Engine::HashtableData>>(
                    std::allocate_shared<Engine::HashtableData>(Engine::TableAllocator<Engine::HashtableData>())),
                typed, depth);
        case EType::ArrayList:
            return List(
                *out.Emplace<std::shared_ptr<Engine::ArrayListData>>(
                    std::allocate_shared<Engine::ArrayListData>(Engine::TableAllocator<Engine::ArrayListData>())),
                typed, depth);
        default:
            // The readers of single types return a default on failure, so `out` may hold 0 or an
            // empty text then. Only the flag tells such a value from a real one.
            out = Other(typed);
            return !m_Error;
        }
    }

    // A table into `table` (new and empty); false on error. A missing key or value marker keeps the entries read so
    // far; any other fault empties the table.
    bool Table(Engine::HashtableData& table, bool typed, int depth)
    {
        m_Error = false;
        // Empty data counts as an empty table without an error. This matters for a direct call
        // from ParseBinaryHashtable, since Read reports a missing first byte before it gets here.
        if (m_Data.empty()) return true;
        int32_t count = 0;
        // Six bytes is the smallest entry: two markers and two items of at least two bytes each,
        // such as a tagged Byte. With 100 bytes left, a count of 17 is refused, because 17 * 6 =
        // 102.
        if (!Open(typed, depth, EType::Hashtable, "Can't parse binary: hashtable type was expected (got ", count, 6))
            return false;
        // The count is known to fit the bytes left, so the table is made at its size at once.
        table.Reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
        {
            if (!Marker(EType::Key)) return Missing(table, "Can't parse binary: key type was expected (got ");
            // The entry joins the storage before its key is known and is filled in place. The
            // references stay good because the room was reserved above and nested reads work on
            // other containers. The key becomes part of the lookup only with AddBack.
            auto& [key, value] = table.EmplaceBack();
            // Common takes nothing when it declines, so Read can start again at the same byte.
            // This holds for the value below as well.
            if (!Common(key) && !Read(key, true, depth + 1)) break;
            if (!Marker(EType::Value))
            {
                // The entry has a key but no value yet. It is removed first, because Missing may
                // leave the table standing with the entries it has.
                table.DropBack();
                return Missing(table, "Can't parse binary: value type was expected (got ");
            }
            if (!Common(value) && !Read(value, true, depth + 1)) break;
            // The test for a duplicate comes after both halves are read, so the cursor stands
            // behind the whole entry when the error is raised. The key is still in the storage at
            // that point and can be named in the message.
            if (!table.AddBack())
            {
                Fail(m_Error, "Can't parse binary: duplicate key " + key.ToString());
                break;
            }
        }
        // Entries kept by a nested table after a wrong marker do not reach the caller: the failed
        // read ends the loop of the table around it, which clears everything here. Partial content
        // survives only in the outermost table.
        if (m_Error) table.ClearEntries();
        ++table.version;
        return !m_Error;
    }

    // A list into `list` (new and empty); false on error, with the list emptied.
    bool List(Engine::ArrayListData& list, bool typed, int depth)
    {
        m_Error = false;
        if (m_Data.empty()) return true;
        int32_t count = 0;
        // One byte per item is a looser bound than real items need, but it still ties the reserve
        // below to the size of the data.
        if (!Open(typed, depth, EType::ArrayList, "Can't parse binary: arraylist type was expected (got ", count, 1))
            return false;
        list.items.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            if (Value& item = list.items.emplace_back(); !Common(item) && !Read(item, true, depth + 1))
            {
                // A list has no markers between items, so any fault drops all of it, where a table
                // can keep what came before a wrong marker.
                list.items.clear();
                break;
            }
        ++list.version;
        return !m_Error;
    }

private:
    bool Inside() const { return m_Index >= 0 && static_cast<size_t>(m_Index) < m_Data.size(); }

    // A typed item into `out` (None) when it is one of the common kinds and its bytes are all there: an Int, a Float
    // or a String. False (nothing read, nothing logged) otherwise.
    [[gnu::always_inline]] bool Common(Value& out)
    {
        // This is the only test of the cursor before the raw pointer is formed. The cases below
        // compare against `left`, so a value cut short falls through to the slower reader, which
        // reports it.
        if (!Inside()) return false;
        const uint8_t* p = m_Data.data() + m_Index;
        const size_t left = m_Data.size() - static_cast<size_t>(m_Index);
        switch (static_cast<EType>(*p))
        {
        case EType::Int:
            if (left < 5) return false;
            out.Emplace<int32_t>(static_cast<int32_t>(BE32At(p + 1)));
            m_Index += 5;
            return true;
        case EType::Float:
            if (left < 5) return false;
            out.Emplace<float>(std::bit_cast<float>(LE32At(p + 1)));
            m_Index += 5;
            return true;
        case EType::String:
        {
            // The header is tag, Int tag and four bytes of length, so left - 6 below cannot go
            // under zero. A negative length is declined without a message; ParseBinaryString then
            // meets the same bytes and logs the error.
            if (left < 6 || p[1] != static_cast<uint8_t>(EType::Int)) return false;
            const auto length = static_cast<int32_t>(BE32At(p + 2));
            if (length < 0 || static_cast<size_t>(length) > left - 6) return false;
            const auto* chars = reinterpret_cast<const char*>(p + 6);
            // Made empty, then filled: a variant builds a text from characters through a temporary.
            std::string& text = out.Emplace<std::string>();
            if (AllAscii(p + 6, static_cast<size_t>(length)))
                text.append(chars, static_cast<size_t>(length));
            else
                text = DecodeAscii(std::string_view(chars, static_cast<size_t>(length)));
            m_Index += 6 + length;
            return true;
        }
        default:
            return false;
        }
    }

    // The tag and the count of a table or a list, the count checked against the bytes left (`itemSize` bytes at
    // least per item).
    bool Open(bool typed, int depth, EType tag, std::string_view message, int32_t& count, uint64_t itemSize)
    {
        // The common case in one step: a tag, a tagged count and room for that many items.
        if (typed && depth < kMaxDepth && Inside() && m_Data.size() - static_cast<size_t>(m_Index) >= 6)
        {
            const uint8_t* p = m_Data.data() + m_Index;
            const auto n = static_cast<int32_t>(BE32At(p + 2));
            const size_t left = m_Data.size() - static_cast<size_t>(m_Index) - 6;
            // p[1] must be the Int tag because a typed count is a tagged Int. The product is
            // formed in 64 bits, so a large count cannot wrap and pass.
            if (p[0] == static_cast<uint8_t>(tag) && p[1] == static_cast<uint8_t>(EType::Int) && n >= 0 &&
                static_cast<uint64_t>(n) * itemSize <= left)
            {
                count = n;
                m_Index += 6;
                return true;
            }
        }
        // Depth is tested before the tag is taken, so the cursor still stands on the container
        // that was refused. The limit also bounds the recursion through Read, Table and List.
        if (depth >= kMaxDepth)
            return Fail(m_Error,
                        "Can't parse binary: nesting deeper than " + Engine::Number::ToString(kMaxDepth) + " levels");
        if (!ExpectTag(m_Data, typed, m_Index, m_Error, tag, message)) return false;
        // Typed, this expects a tagged Int; untyped, a compact number, as Count writes them.
        // ParseBinaryInt clears the flag when it starts, so the flag has to be tested right after
        // it.
        count = TypedBinarySerializer::ParseBinaryInt(m_Data, typed, m_Index, m_Error);
        return !m_Error && CheckCount(m_Data, m_Index, m_Error, count, itemSize);
    }

    // Takes the key or value marker of a table entry; false when the byte is another or missing.
    bool Marker(EType marker)
    {
        // A byte that does not match is left in place, so that Missing can name it in the message.
        if (!Inside() || m_Data[static_cast<size_t>(m_Index)] != static_cast<uint8_t>(marker)) return false;
        ++m_Index;
        return true;
    }

    // A missing marker: the end of the buffer empties the table, a wrong byte (taken) ends it as it stands.
    [[gnu::noinline]] bool Missing(Engine::HashtableData& table, std::string_view message)
    {
        if (!Inside())
        {
            Truncated(m_Data, m_Index, m_Error);
            table.ClearEntries();
        }
        else
            Fail(m_Error, std::string(message) + TagName(m_Data[static_cast<size_t>(m_Index++)]) + ")");
        ++table.version;
        return false;
    }

    // Any value that the fast cases do not take, read by its type's reader.
    [[gnu::noinline]] Value Other(bool typed)
    {
        using T = TypedBinarySerializer;
        int& index = m_Index;
        bool& error = m_Error;
        // The byte is only looked at to choose the reader; in the typed form that reader takes it
        // through ExpectTag. Tables and lists do not come here, as Read handles them with their
        // depth.
        switch (static_cast<EType>(m_Data[static_cast<size_t>(index)]))
        {
        case EType::Int:
            return T::ParseBinaryInt(m_Data, typed, index, error);
        case EType::Float:
            return T::ParseBinaryFloat(m_Data, typed, index, error);
        case EType::String:
            return T::ParseBinaryString(m_Data, typed, index, error);
        case EType::Vector3:
            return T::ParseBinaryVector3(m_Data, typed, index, error);
        case EType::Double:
            return T::ParseBinaryDouble(m_Data, typed, index, error);
        case EType::Byte:
            return T::ParseBinaryByte(m_Data, typed, index, error);
        case EType::Short:
            return T::ParseBinaryShort(m_Data, typed, index, error);
        case EType::Vector2:
            return T::ParseBinaryVector2(m_Data, typed, index, error);
        case EType::ByteArray:
            return T::ParseBinaryByteArray(m_Data, typed, index, error);
        case EType::IntArray:
            return T::ParseBinaryIntArray(m_Data, typed, index, error);
        case EType::FloatArray:
            return T::ParseBinaryFloatArray(m_Data, typed, index, error);
        case EType::StringUtf16:
            return T::ParseBinaryStringUtf16(m_Data, typed, index, error);
        case EType::UInt:
            return T::ParseBinaryUInt(m_Data, typed, index, error);
        default:
            // The cursor stays on the unknown byte. With no tag to go by, the length of the value
            // is unknown too, so the read cannot skip it and go on.
            Fail(error, "Unexpected type " + TagName(m_Data[static_cast<size_t>(index)]));
            return {};
        }
    }

    // The tables and lists of the read come from one arena (see TableArena).
    Engine::TableArena::Scope m_Arena;
    Buffer m_Data;
    int m_Index;
    bool m_Error = false;
};

// ---- Base64 -----------------------------------------------------------------------------------------------------

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeDecodeTable()
{
    std::array<int8_t, 256> table{};
    // -1 marks characters outside the alphabet. '=' is one of them, so padding in a wrong place is
    // refused like any other bad character.
    for (auto& v : table)
        v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

[[noreturn]] void BadBase64()
{
    // Also thrown for a text whose length, without white space, is not a multiple of four.
    throw Engine::FormatException("The input is not a valid Base-64 string as it contains a non-base 64 character, "
                                  "more than two padding characters, or an illegal character among the padding "
                                  "characters.");
}

} // namespace

// ---- public writers ---------------------------------------------------------------------------------------------

void TypedBinarySerializer::AppendBinary(Bytes& out, const Value& obj, bool typed)
{
    // The new bytes go behind what `out` already holds. The list gets its final length when the
    // writer goes at the end of this function.
    Writer writer(out);
    WriteValue(writer, obj, typed, 0);
}

Bytes TypedBinarySerializer::ToBinary(const Value& obj, bool typed)
{
    // The overloads that follow do the same for a type known at compile time and skip the dispatch
    // by kind. Each gives the same bytes as a Value holding that type.
    return Build([&](Writer& out) { WriteValue(out, obj, typed, 0); });
}
Bytes TypedBinarySerializer::ToBinary(uint8_t value, bool typed)
{
    return Build([&](Writer& out) { WriteByte(out, value, typed); });
}
Bytes TypedBinarySerializer::ToBinary(int16_t value, bool typed)
{
    return Build([&](Writer& out) { WriteShort(out, value, typed); });
}
Bytes TypedBinarySerializer::ToBinary(uint32_t value, bool typed)
{
    return Build([&](Writer& out) { WriteUInt(out, value, typed); });
}
Bytes TypedBinarySerializer::ToBinary(int32_t value, bool typed)
{
    return Build([&](Writer& out) { WriteInt(out, value, typed); });
}
Bytes TypedBinarySerializer::ToBinary(float value, bool typed)
{
    return Build([&](Writer& out) { WriteFloat(out, value, typed); });
}
Bytes TypedBinarySerializer::ToBinary(double value, bool typed)
{
    return Build([&](Writer& out) { WriteDouble(out, value, typed); });
}
Bytes TypedBinarySerializer::ToBinary(std::string_view value, bool typed)
{
    return Build([&](Writer& out) { WriteString(out, value, typed); });
}
Bytes TypedBinarySerializer::ToBinary(const StringUtf16& value, bool typed)
{
    return Build([&](Writer& out) { WriteStringUtf16(out, value, typed); });
}
Bytes TypedBinarySerializer::ToBinary(const Engine::Vector2& value, bool typed)
{
    return Build([&](Writer& out) { WriteVector2(out, value, typed); });
}
Bytes TypedBinarySerializer::ToBinary(const Engine::Vector3& value, bool typed)
{
    return Build([&](Writer& out) { WriteVector3(out, value, typed); });
}
Bytes TypedBinarySerializer::ToBinary(const Engine::ByteArray& value, bool typed)
{
    return Build([&](Writer& out) { WriteByteArray(out, value, typed); });
}
Bytes TypedBinarySerializer::ToBinary(const Engine::IntArray& value, bool typed)
{
    return Build([&](Writer& out) { WriteIntArray(out, value, typed); });
}
Bytes TypedBinarySerializer::ToBinary(const Engine::FloatArray& value, bool typed)
{
    return Build([&](Writer& out) { WriteFloatArray(out, value, typed); });
}
Bytes TypedBinarySerializer::ToBinary(const Engine::Hashtable& value, bool typed)
{
    return Build([&](Writer& out) { WriteTable(out, value.Data().get(), typed, 0); });
}
Bytes TypedBinarySerializer::ToBinary(const Engine::ArrayList& value, bool typed)
{
    return Build(
        [&](Writer& out)
        {
            // A null list is written as an empty one, with its tag when typed and the count 0. Its
            // storage must not be touched, hence the empty span.
            WriteItems(out, value.IsNull() ? std::span<const Value>() : std::span<const Value>(value.Data()->items),
                       typed, 0);
        });
}
Bytes TypedBinarySerializer::ToBinary(const std::vector<Value>& value, bool typed)
{
    // The bytes are those of an ArrayList, so ParseBinaryArrayList reads them back.
    return Build([&](Writer& out) { WriteItems(out, value, typed, 0); });
}

// ---- public readers ---------------------------------------------------------------------------------------------

Engine::Hashtable TypedBinarySerializer::ParseBinary(Buffer data)
{
    int index = 0;
    bool error = false;
    const Value root = ParseBinary(data, true, index, error);
    // Only the kind of the root decides, not the error flag. A top-level table that failed is
    // therefore still returned, empty or with the entries before a wrong marker, and null is
    // returned only for a root of another kind or for none.
    if (root.Kind() == ValueKind::Table) return root.As<Engine::Hashtable>();
    QBLog::Log("Error", "Binary file error: base type is not Hashtable but " +
                            (root.IsNone() ? std::string("<null>") : root.SimpleTypeName()));
    return nullptr;
}

Value TypedBinarySerializer::ParseBinary(Buffer data, int& index, bool& error)
{
    return ParseBinary(data, true, index, error);
}

Value TypedBinarySerializer::ParseBinary(Buffer data, bool typed, int& index, bool& error)
{
    ValueReader reader(data, index);
    Value value;
    // The result of Read is not needed because Finish hands over the flag. After an error the
    // value may be a default or a partly filled table, so callers must test the flag and not the
    // value.
    reader.Read(value, typed, 0);
    reader.Finish(index, error);
    return value;
}

uint8_t TypedBinarySerializer::ParseBinaryByte(Buffer data, bool typed, int& index, bool& error)
{
    // Each reader of a single type clears the flag first, so an earlier error is forgotten when
    // the caller reuses the variable without testing it in between.
    error = false;
    if (!ExpectTag(data, typed, index, error, EType::Byte, "Can't parse binary: byte type was expected (got ") ||
        !Need(data, index, error, 1))
        return 0;
    return data[static_cast<size_t>(index++)];
}

int16_t TypedBinarySerializer::ParseBinaryShort(Buffer data, bool typed, int& index, bool& error)
{
    error = false;
    if (!ExpectTag(data, typed, index, error, EType::Short, "Can't parse binary: short type was expected (got ") ||
        !Need(data, index, error, 2))
        return 0;
    // The bytes FF FE give 0xFFFE, which the last cast turns into -2. Both bytes were checked by
    // Need above, so index + 1 is inside the data.
    const auto bits =
        static_cast<uint16_t>(data[static_cast<size_t>(index)] << 8 | data[static_cast<size_t>(index + 1)]);
    index += 2;
    return static_cast<int16_t>(bits);
}

uint32_t TypedBinarySerializer::ParseBinaryUInt(Buffer data, bool typed, int& index, bool& error)
{
    error = false;
    if (!ExpectTag(data, typed, index, error, EType::UInt, "Can't parse binary: uint type was expected (got "))
        return 0;
    uint32_t v = 0;
    // The two forms differ in length: compact here, four fixed bytes below. Reading with the wrong
    // `typed` would leave the cursor in the wrong place for whatever follows.
    if (!typed) return ReadCompact(data, index, error, v) ? v : 0;
    if (!Need(data, index, error, 4)) return 0;
    v = BE32At(data.data() + index);
    index += 4;
    return v;
}

int32_t TypedBinarySerializer::ParseBinaryInt(Buffer data, bool typed, int& index, bool& error)
{
    error = false;
    if (!ExpectTag(data, typed, index, error, EType::Int, "Can't parse binary: int type was expected (got ")) return 0;
    uint32_t v = 0;
    // The cast restores the sign, as negative numbers are written through their unsigned bits.
    if (!typed) return ReadCompact(data, index, error, v) ? static_cast<int32_t>(v) : 0;
    if (!Need(data, index, error, 4)) return 0;
    v = BE32At(data.data() + index);
    index += 4;
    return static_cast<int32_t>(v);
}

float TypedBinarySerializer::ParseBinaryFloat(Buffer data, bool typed, int& index, bool& error)
{
    error = false;
    float v = 0;
    // ReadFloat moves the cursor itself when it succeeds. The tag test comes first, so after a
    // wrong tag nothing of the number is taken.
    if (!ExpectTag(data, typed, index, error, EType::Float, "Can't parse binary: float type was expected (got ") ||
        !(BinarySerializer::ReadFloat(data, index, v) || Truncated(data, index, error)))
        return 0;
    return v;
}

double TypedBinarySerializer::ParseBinaryDouble(Buffer data, bool typed, int& index, bool& error)
{
    error = false;
    double v = 0;
    if (!ExpectTag(data, typed, index, error, EType::Double, "Can't parse binary: double type was expected (got ") ||
        !(BinarySerializer::ReadDouble(data, index, v) || Truncated(data, index, error)))
        return 0;
    return v;
}

std::string TypedBinarySerializer::ParseBinaryString(Buffer data, bool typed, int& index, bool& error)
{
    error = false;
    if (!ExpectTag(data, typed, index, error, EType::String, "Can't parse binary: string type was expected (got "))
        return {};
    // The length has its own Int tag when the string is typed, so the same `typed` is passed on.
    // The flag is tested before the length is used, because a failed read gives 0, which would
    // pass for an empty string.
    const int32_t length = ParseBinaryInt(data, typed, index, error);
    if (error || !CheckCount(data, index, error, length, 1)) return {};
    std::string text = DecodeAscii(Chars(data, index, static_cast<size_t>(length)));
    index += length;
    return text;
}

StringUtf16 TypedBinarySerializer::ParseBinaryStringUtf16(Buffer data, bool typed, int& index, bool& error)
{
    error = false;
    if (!ExpectTag(data, typed, index, error, EType::StringUtf16,
                   "Can't parse binary: StringUtf16 type was expected (got "))
        return StringUtf16::Empty();
    // The length is in bytes, so two units are announced as 4, and the cursor moves by bytes as
    // well.
    const int32_t length = ParseBinaryInt(data, typed, index, error);
    if (error || !CheckCount(data, index, error, length, 1)) return StringUtf16::Empty();
    StringUtf16 text(Engine::Text::FromUtf16LE(Chars(data, index, static_cast<size_t>(length))));
    index += length;
    return text;
}

Engine::Vector2 TypedBinarySerializer::ParseBinaryVector2(Buffer data, bool typed, int& index, bool& error)
{
    error = false;
    Engine::Vector2 v;
    // The components have no tags of their own. On failure a default vector is returned, even if
    // part of the data was there.
    if (!ExpectTag(data, typed, index, error, EType::Vector2, "Can't parse binary: Vector2 type was expected (got ") ||
        !(BinarySerializer::UnSerializeB(data, index, v) || Truncated(data, index, error)))
        return {};
    return v;
}

Engine::Vector3 TypedBinarySerializer::ParseBinaryVector3(Buffer data, bool typed, int& index, bool& error)
{
    error = false;
    Engine::Vector3 v;
    if (!ExpectTag(data, typed, index, error, EType::Vector3, "Can't parse binary: Vector3 type was expected (got ") ||
        !(BinarySerializer::UnSerializeB(data, index, v) || Truncated(data, index, error)))
        return {};
    return v;
}

Engine::ByteArray TypedBinarySerializer::ParseBinaryByteArray(Buffer data, bool typed, int& index, bool& error)
{
    error = false;
    uint32_t count = 0;
    if (!ExpectTag(data, typed, index, error, EType::ByteArray,
                   "Can't parse binary: ByteArray type was expected (got ") ||
        !ReadCompact(data, index, error, count) || !CheckCount(data, index, error, count, 1))
        return nullptr;
    const uint8_t* first = data.data() + index;
    Engine::ByteArray array(std::vector<uint8_t>(first, first + count));
    index += static_cast<int>(count);
    return array;
}

Engine::IntArray TypedBinarySerializer::ParseBinaryIntArray(Buffer data, bool typed, int& index, bool& error)
{
    error = false;
    uint32_t count = 0;
    if (!ExpectTag(data, typed, index, error, EType::IntArray,
                   "Can't parse binary: IntArray type was expected (got ") ||
        !ReadCompact(data, index, error, count) || !CheckCount(data, index, error, count, 1))
        return nullptr;
    // The count was checked at one byte an item, the shortest compact form, which keeps this
    // allocation within four times the bytes left.
    Engine::IntArray array(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t item = 0;
        // Items may be longer than one byte, so the data can still end early and each read has to
        // be tested. The items read so far are then dropped with the array.
        if (!ReadCompact(data, index, error, item)) return nullptr;
        array.Data()[i] = static_cast<int32_t>(item);
    }
    return array;
}

Engine::FloatArray TypedBinarySerializer::ParseBinaryFloatArray(Buffer data, bool typed, int& index, bool& error)
{
    error = false;
    uint32_t count = 0;
    if (!ExpectTag(data, typed, index, error, EType::FloatArray,
                   "Can't parse binary: FloatArray type was expected (got ") ||
        !ReadCompact(data, index, error, count) || !CheckCount(data, index, error, count, 4))
        return nullptr;
    // Here the check at four bytes an item covers the whole array, so the results of the reads in
    // the loop need no test.
    Engine::FloatArray array(count);
    for (uint32_t i = 0; i < count; ++i)
        BinarySerializer::ReadFloat(data, index, array.Data()[i]);
    return array;
}

Engine::Hashtable TypedBinarySerializer::ParseBinaryHashtable(Buffer data, bool typed, int& index, bool& error)
{
    ValueReader reader(data, index);
    Engine::Hashtable table;
    // Unlike ParseBinary, this accepts empty data as an empty table. After an error the table is
    // empty, or holds the entries before a wrong marker, and is not null.
    reader.Table(*table.Data(), typed, 0);
    reader.Finish(index, error);
    return table;
}

Engine::ArrayList TypedBinarySerializer::ParseBinaryArrayList(Buffer data, bool typed, int& index, bool& error)
{
    ValueReader reader(data, index);
    Engine::ArrayList list;
    // After an error the list is returned empty, so only the flag tells a fault from a list that
    // has no items.
    reader.List(*list.Data(), typed, 0);
    reader.Finish(index, error);
    return list;
}

Engine::Hashtable TypedBinarySerializer::ParseBinaryHashtable(Buffer data)
{
    int index = 0;
    bool error = false;
    // The flag is dropped here, so a caller learns of a fault only from the log. The overload with
    // the flag is the one to use when that matters.
    return ParseBinaryHashtable(data, true, index, error);
}

Engine::ArrayList TypedBinarySerializer::ParseBinaryArrayList(Buffer data)
{
    int index = 0;
    bool error = false;
    return ParseBinaryArrayList(data, true, index, error);
}

// ---- Base64 -----------------------------------------------------------------------------------------------------

std::string TypedBinarySerializer::ToBinaryString(Buffer bytes)
{
    std::string text;
    // Each started group of three bytes gives four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3)
    {
        // Three bytes form 24 bits, cut into four groups of six. "Man" is 0x4D616E, which gives
        // 19, 22, 5 and 46, hence "TWFu". The first group needs no mask, as nothing lies above bit
        // 23.
        const uint32_t n =
            static_cast<uint32_t>(bytes[i]) << 16 | static_cast<uint32_t>(bytes[i + 1]) << 8 | bytes[i + 2];
        text += kAlphabet[n >> 18];
        text += kAlphabet[(n >> 12) & 63];
        text += kAlphabet[(n >> 6) & 63];
        text += kAlphabet[n & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0)
    {
        // Absent bytes count as zero bits and show as '='. A single 0x4D gives "TQ==", and 0x4D
        // 0x61 gives "TWE=".
        uint32_t n = static_cast<uint32_t>(bytes[i]) << 16;
        if (rest == 2) n |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        text += kAlphabet[n >> 18];
        text += kAlphabet[(n >> 12) & 63];
        text += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

Engine::ByteArray TypedBinarySerializer::FromBinaryString(std::string_view text)
{
    // White space goes first, so line breaks may stand anywhere, and both the length test and the
    // grouping see only digits and padding. An empty text gives an empty array.
    std::string digits;
    digits.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') digits += c;
    if (digits.size() % 4 != 0) BadBase64();
    std::vector<uint8_t> bytes;
    bytes.reserve(digits.size() / 4 * 3);
    for (size_t i = 0; i < digits.size(); i += 4)
    {
        const bool last = i + 4 == digits.size();
        // Padding is recognised only in the last group and only at its end. "TQ==" gives 2 and
        // "TWE=" gives 1, while "TQ=A" gives 0, so its '=' then fails as a bad character.
        const int pad = last ? (digits[i + 3] == '=') + (digits[i + 2] == '=' && digits[i + 3] == '=') : 0;
        uint32_t n = 0;
        for (int k = 0; k < 4; ++k)
        {
            const char c = digits[i + static_cast<size_t>(k)];
            const int8_t v = kDecode[static_cast<uint8_t>(c)];
            if (k >= 4 - pad) continue; // padding
            if (v < 0) BadBase64();
            // The first digit lands in bits 18 to 23 and the last in bits 0 to 5, the reverse of
            // the cutting in ToBinaryString. Padded places leave zero bits.
            n |= static_cast<uint32_t>(v) << (18 - 6 * k);
        }
        // A group gives three bytes less one for each padding character. "TWE=" yields 0x4D and
        // 0x61, and bits below the last byte kept are dropped.
        bytes.push_back(static_cast<uint8_t>(n >> 16));
        if (pad < 2) bytes.push_back(static_cast<uint8_t>(n >> 8));
        if (pad < 1) bytes.push_back(static_cast<uint8_t>(n));
    }
    return Engine::ByteArray(std::move(bytes));
}

} // namespace QBTools
