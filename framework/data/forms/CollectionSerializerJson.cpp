// The JSON form of CollectionSerializer: writer (values, numbers, layout) and reader.

#include "engine/base/Number.h"
#include "engine/base/Text.h"
#include "framework/data/forms/CollectionSerializer.h"
#include "framework/data/forms/ShortBytes.h"
#include "framework/data/forms/TableFill.h"
#include "framework/data/forms/TextEscape.h"
#include "framework/util/EngineExtensions.h"

#include <algorithm>
#include <cstring>

namespace QBTools
{

using Engine::Value;
using Engine::ValueKind;

namespace
{

// Writer and reader share this cap. It counts nested tables and lists: the root has depth 0, so
// kMaxDepth levels of them pass and the next one is refused. It also bounds the recursion, so a
// list that holds itself ends as a failed write.
constexpr int kMaxDepth = CollectionSerializer::c_MaxDepth;

// ---- writer -----------------------------------------------------------------------------------------------------

// Writes through a raw pointer into the output text, which grows in large steps and is cut to what was written by
// Finish: a token costs a few stores rather than one checked append per character.
class JsonWriter
{
public:
    // Writing starts after whatever `out` already holds. Between the first token and Finish the
    // string may be longer than its text, so `out` must not be used before Finish has cut it;
    // until then m_Size, not out.size(), tells where the text ends.
    JsonWriter(std::string& out, int decimalPrecision) : m_Out(out), m_Size(out.size()), m_Precision(decimalPrecision)
    {
    }

    // Cuts the text to what was written.
    void Finish() { m_Out.resize(m_Size); }

    // `level` is the layout: -1 keeps everything on one line, 0 and up is the number of tabs in
    // front of the closing bracket. `depth` counts the containers around the value and rises in
    // both layouts, so the cap holds for one-line text too. False means that something inside
    // could not be written; the text so far stays in the buffer and the caller has to drop it.
    bool Write(const Value& v, int level, int depth)
    {
        const auto& raw = v.Raw();
        switch (v.Kind())
        {
        case ValueKind::None:
            Literal("null");
            return true;
        case ValueKind::ByteArray:
            return WriteArray(std::get<Engine::ByteArray>(raw), level, depth);
        case ValueKind::IntArray:
            return WriteArray(std::get<Engine::IntArray>(raw), level, depth);
        case ValueKind::FloatArray:
            return WriteArray(std::get<Engine::FloatArray>(raw), level, depth);
        case ValueKind::String:
            Quoted(std::get<std::string>(raw));
            return true;
        case ValueKind::StringUtf16:
            Quoted(std::get<Engine::StringUtf16>(raw).Value());
            return true;
        case ValueKind::Table:
            return WriteObject(*std::get<std::shared_ptr<Engine::HashtableData>>(raw), level, depth);
        case ValueKind::List:
            return WriteArray(std::get<std::shared_ptr<Engine::ArrayListData>>(raw)->items, level, depth);
        case ValueKind::Bool:
            Literal(std::get<bool>(raw) ? std::string_view("true") : std::string_view("false"));
            return true;
        case ValueKind::Int:
            Commit(Engine::Number::Write(Room(Engine::Number::c_MaxChars), std::get<int32_t>(raw)));
            return true;
        case ValueKind::Byte:
            Commit(
                Engine::Number::Write(Room(Engine::Number::c_MaxChars), static_cast<uint32_t>(std::get<uint8_t>(raw))));
            return true;
        case ValueKind::Short:
        case ValueKind::UInt:
        case ValueKind::Long:
        case ValueKind::Float:
        case ValueKind::Double:
            // These kinds take the decimal path together: a Short 5 is written as 5.0 and comes
            // back from the reader as a decimal. Among the single numbers, Int and Byte alone are
            // written without a point.
            WriteNumber(*v.ToDouble());
            return true;
        default:
            // The false passes up through every enclosing WriteObject and WriteArray, so one such
            // value anywhere makes the whole ToJson answer nullopt.
            return false; // enumeration values, vectors, colours, objects
        }
    }

private:
    // Room for `count` characters at the end, to be written at once; Commit gives back what was not used.
    char* Room(size_t count)
    {
        // The pointer given out is good only until the next call of Room, because Grow may move
        // the text to new memory. A token has to be stored through it before more room is asked
        // for.
        if (m_Out.size() - m_Size < count) Grow(count);
        char* p = m_Out.data() + m_Size;
        m_Size += count;
        return p;
    }
    // An empty text that needs 4 characters grows to max(0, 0 + 4 + 4096) = 4100, and the next
    // growth takes it to at least 8200. Doubling keeps the moves of a long text few, and the 4096
    // does the same for a short one.
    [[gnu::noinline]] void Grow(size_t count) { m_Out.resize(std::max(m_Out.size() * 2, m_Size + count + 4096)); }
    // `end` has to point into the text as it is now, so nothing may grow the text between the Room
    // that gave the pointer and this call.
    void Commit(const char* end) { m_Size = static_cast<size_t>(end - m_Out.data()); }

    void Char(char c) { *Room(1) = c; }
    void Literal(std::string_view text) { SmallCopy(Room(text.size()), text.data(), text.size()); }

    // Sixteen tabs are stored at once and the ones not needed given back.
    void Tabs(int level)
    {
        static constexpr char kTabs[16] = {'\t', '\t', '\t', '\t', '\t', '\t', '\t', '\t',
                                           '\t', '\t', '\t', '\t', '\t', '\t', '\t', '\t'};
        // Level 18 takes two rounds: the first keeps 16 tabs, the second stores 16 again and keeps
        // 2. Levels 0 and -1 store nothing, so Open, Close and Member can call this in both
        // layouts.
        for (; level > 0; level -= 16)
        {
            char* p = Room(16);
            std::memcpy(p, kTabs, 16);
            Commit(p + std::min(level, 16));
        }
    }

    // A text without any character to escape is copied in one go; any other goes through the shared escaping.
    void Quoted(std::string_view text)
    {
        if (!TextEscape::NeedsEscape(text))
        {
            char* p = Room(text.size() + 2);
            p[0] = '"';
            SmallCopy(p + 1, text.data(), text.size());
            p[text.size() + 1] = '"';
            return;
        }
        // AppendQuoted adds at the end of the string, so the unused room must be cut off first, or
        // the quoted text would land behind it. Afterwards the string has no spare room left, and
        // m_Size has to be taken from it again.
        m_Out.resize(m_Size);
        TextEscape::AppendQuoted(m_Out, text);
        m_Size = m_Out.size();
    }

    // The root at level 0 gets no line break before its bracket, a nested container gets one, and
    // level -1 gets none at all. A table with the one member "a" = 1 at level 0 becomes '{', line
    // break, tab, "a":1, line break, '}'.
    void Open(char bracket, int level)
    {
        if (level >= 1) Char('\n');
        Tabs(level);
        Char(bracket);
        if (level != -1) Char('\n');
    }

    // The line break is written for an empty container too, so at level 0 an empty table has an
    // empty line between its brackets, while at level -1 it is just {}.
    void Close(char bracket, int level)
    {
        if (level != -1) Char('\n');
        Tabs(level);
        Char(bracket);
    }

    // Starts a member or item at level `inner`: the separator before all but the first, then its tabs.
    void Member(bool first, int inner)
    {
        if (!first)
        {
            char* p = Room(3);
            p[0] = ',';
            p[1] = ' ';
            p[2] = '\n';
            // On one line the line break just stored is given back, which leaves ", " between
            // items, as in [1, 2].
            if (inner == -1) --m_Size;
        }
        Tabs(inner);
    }

    bool WriteObject(const Engine::HashtableData& table, int level, int depth)
    {
        if (depth >= kMaxDepth) return false;
        Open('{', level);
        // -1 has to stay -1: adding one to it would switch the contents of a one-line container to
        // the indented layout at level 0.
        const int inner = level == -1 ? -1 : level + 1;
        bool first = true;
        for (const auto& [key, value] : table.entries)
        {
            Member(first, inner);
            first = false;
            // Keys are written on one line even in the indented layout, so that a table or list
            // used as a key does not break up its member. A key need not be a string: an Int key 1
            // gives 1:value without quotes, which ReadMembers accepts.
            if (!Write(key, -1, depth + 1)) return false;
            Char(':');
            if (!Write(value, inner, depth + 1)) return false;
        }
        Close('}', level);
        return true;
    }

    template <class Items>
    bool WriteArray(const Items& items, int level, int depth)
    {
        if (depth >= kMaxDepth) return false;
        Open('[', level);
        const int inner = level == -1 ? -1 : level + 1;
        bool first = true;
        for (const auto& item : items)
        {
            Member(first, inner);
            first = false;
            bool written;
            // A list already holds Values. The items of typed arrays are wrapped one by one, so
            // they follow the same rules as single values: 2 in a FloatArray is written as 2.0, in
            // an IntArray as 2.
            if constexpr (std::is_same_v<std::decay_t<decltype(item)>, Value>)
                written = Write(item, inner, depth + 1);
            else
                written = Write(Value(item), inner, depth + 1);
            if (!written) return false;
        }
        Close(']', level);
        return true;
    }

    // The general format with 15 digits. A text without '.' gets ".0" so that it reads back as a decimal: at its
    // end, or before the exponent ("1E-05" -> "1.0E-05"). A precision cuts the digits after the point, never the
    // exponent.
    void WriteNumber(double v)
    {
        char text[Engine::Number::c_MaxChars];
        const std::string_view number(text, static_cast<size_t>(Engine::Number::Write(text, v) - text));
        // Without an exponent, find gives npos and the minimum turns that into the full length, so
        // the mantissa is the whole number and the substr calls below yield an empty tail instead
        // of throwing.
        const size_t exponent = std::min(number.find('E'), number.size());
        const std::string_view mantissa = number.substr(0, exponent);
        // NaN and the infinities end in a letter, so they stay bare words without ".0", in the
        // spelling that ReadValue looks for.
        const bool finite = !mantissa.empty() && (mantissa.back() >= '0' && mantissa.back() <= '9');
        if (mantissa.find('.') == std::string_view::npos && mantissa.find(',') == std::string_view::npos)
        {
            Literal(mantissa);
            if (finite) Literal(".0");
            Literal(number.substr(exponent));
        }
        else if (m_Precision >= 0)
        {
            // Only a number that already has a point comes here: 1.23456E-05 is split into
            // 1.23456, which is cut, and E-05, which is put back unchanged. A whole number keeps
            // its ".0" even at precision 0, and a negative precision means no cutting.
            Literal(EngineExtensions::LimitDecimalPrecision(mantissa, '.', m_Precision));
            Literal(number.substr(exponent));
        }
        else
            Literal(number);
    }

    std::string& m_Out;
    size_t m_Size;
    int m_Precision;
};

// ---- reader -----------------------------------------------------------------------------------------------------

class JsonReader
{
public:
    // The reader keeps a view, so the text must outlive it. The values it makes own their strings
    // and do not depend on the text afterwards.
    JsonReader(std::string_view text, bool highPrecision) : m_Text(text), m_HighPrecision(highPrecision) {}

    // The first value; false when the text does not hold one.
    bool ReadRoot(Value& out)
    {
        // Reading stops after the first value, and whatever follows it is not looked at. Besides
        // answering false, this can throw the FormatException of Misplaced.
        if (ReadValue(out, 0)) return true;
        if (m_TooDeep)
        {
            std::string path;
            // The segments were noted while the recursion unwound, so they are joined from the
            // back: an item 0 inside a member "a" was noted as 0, then a, and is printed as /a/0.
            for (auto it = m_DeepPath.rbegin(); it != m_DeepPath.rend(); ++it)
                path += "/" + *it;
            QBLog::Log("Error", "JSON text nested deeper than " + Engine::Number::ToString(kMaxDepth) + " levels at " +
                                    (path.empty() ? std::string("/") : path));
        }
        return false;
    }

private:
    bool AtEnd() const { return m_Pos >= m_Text.size(); }

    void SkipWhite()
    {
        while (m_Pos < m_Text.size())
        {
            const char c = m_Text[m_Pos];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
            ++m_Pos;
        }
    }

    [[noreturn]] void Misplaced(std::string_view token) const
    {
        // The rest of the text, cut short: a hostile text must not be copied whole into the message.
        throw Engine::FormatException(std::string(token) + " / " +
                                      Engine::Number::ToString(static_cast<int64_t>(m_Pos)) + " / " +
                                      Engine::Text::Excerpt(m_Text.substr(m_Pos), 64));
    }

    // Compares only as many characters as the word has. Near the end substr gives a shorter piece,
    // which simply does not match; m_Pos must not be past the end, as substr would throw.
    bool Literal(std::string_view word) const { return m_Text.substr(m_Pos, word.size()) == word; }

    // Reads one value at m_Pos and leaves m_Pos right behind it. There are two ways to fail: false
    // for text that ends early, is malformed or is nested too deep, and an exception for a
    // punctuation mark where a value should start.
    bool ReadValue(Value& out, int depth)
    {
        SkipWhite();
        if (AtEnd()) return false;
        const char c = m_Text[m_Pos];
        switch (c)
        {
        case '{':
            return ReadObject(out, depth);
        case '[':
            return ReadArray(out, depth);
        case '"':
        {
            std::string text;
            if (!ReadString(text)) return false;
            out = Value(std::move(text));
            return true;
        }
        // ReadMembers and ReadItems take their own closing brackets and commas before they call
        // here, so these cases mean a mark in the wrong place: {"a":} ends in CurlyClose and
        // ["a":1] in Colon. Misplaced does not return, so no break is needed.
        case '}':
            Misplaced("CurlyClose");
        case ']':
            Misplaced("SquaredClose");
        case ':':
            Misplaced("Colon");
        case ',':
            Misplaced("Comma");
        default:
            break;
        }
        // The minus sign starts both numbers and -Infinity, so that word is ruled out here and
        // left to the loop below.
        if ((c >= '0' && c <= '9') || (c == '-' && !Literal("-Infinity"))) return ReadNumber(out);
        if (Literal("true") || Literal("false"))
        {
            out = Value(c == 't');
            m_Pos += c == 't' ? 4 : 5;
            return true;
        }
        if (Literal("null"))
        {
            out = Value();
            m_Pos += 4;
            return true;
        }
        // The writer's forms of the non-finite numbers.
        for (std::string_view word : {"NaN", "Infinity", "-Infinity"})
            if (Literal(word))
            {
                m_Pos += word.size();
                return Decimal(word, out);
            }
        return false;
    }

    // Past the cap the read fails; the levels it unwinds through note where, for the error line of ReadRoot.
    bool TooDeep(int depth)
    {
        if (depth < kMaxDepth) return false;
        m_TooDeep = true;
        return true;
    }

    // For any other failure m_TooDeep is false and nothing is gathered, so ordinary malformed text
    // costs no path building.
    void NoteLevel(std::string segment)
    {
        if (m_TooDeep) m_DeepPath.push_back(std::move(segment));
    }

    // Members and items are gathered on a stack shared by every level, so that each table and list is made at its
    // final size in one allocation instead of growing entry by entry.
    bool ReadObject(Value& out, int depth)
    {
        if (TooDeep(depth)) return false;
        ++m_Pos;
        // The entries below `base` belong to enclosing tables that are still being read. A nested
        // table cuts the stack back to its own base before its parent adds the finished pair, so
        // the entries from `base` on are exactly this table's members. The cut is needed after a
        // failed read too.
        const size_t base = m_Members.size();
        const bool read = ReadMembers(depth);
        if (read)
        {
            Engine::Hashtable table;
            Engine::HashtableData& data = *table.Data();
            const size_t count = m_Members.size() - base;
            data.Reserve(count);
            // The members go in in text order, each moved out of the stack; the emptied pairs are
            // removed by the resize below.
            for (size_t i = base; i < m_Members.size(); ++i)
                TableFill::Put(data, std::move(m_Members[i].first), std::move(m_Members[i].second), true);
            out = Value(table);
        }
        m_Members.resize(base);
        return read;
    }

    bool ReadMembers(int depth)
    {
        while (true)
        {
            SkipWhite();
            if (AtEnd()) return false;
            const char c = m_Text[m_Pos];
            // Commas are skipped wherever a member could start, so {,"a":1,,} reads as a table
            // with one member.
            if (c == ',')
            {
                ++m_Pos;
                continue;
            }
            if (c == '}')
            {
                ++m_Pos;
                return true;
            }
            Value key;
            // Any kind of value may be a key except null: {1:2} gives an Int key. The key counts
            // as one level deeper, just as in WriteObject.
            if (!ReadValue(key, depth + 1) || key.IsNone())
            {
                NoteLevel("(key)");
                return false;
            }
            SkipWhite();
            if (AtEnd() || m_Text[m_Pos] != ':') return false;
            ++m_Pos;
            Value value;
            if (!ReadValue(value, depth + 1))
            {
                NoteLevel(Engine::Text::Excerpt(key.ToString(), 40));
                return false;
            }
            m_Members.emplace_back(std::move(key), std::move(value));
        }
    }

    bool ReadArray(Value& out, int depth)
    {
        if (TooDeep(depth)) return false;
        ++m_Pos;
        const size_t base = m_Items.size();
        // `base` is handed on only so that ReadItems can tell an item's index within this list
        // from its place on the shared stack.
        const bool read = ReadItems(depth, base);
        if (read)
        {
            Engine::ArrayList list;
            list.Data()->items.assign(std::make_move_iterator(m_Items.begin() + static_cast<std::ptrdiff_t>(base)),
                                      std::make_move_iterator(m_Items.end()));
            out = Value(list);
        }
        m_Items.resize(base);
        return read;
    }

    bool ReadItems(int depth, size_t base)
    {
        while (true)
        {
            SkipWhite();
            if (AtEnd()) return false;
            const char c = m_Text[m_Pos];
            if (c == ',')
            {
                ++m_Pos;
                continue;
            }
            if (c == ']')
            {
                ++m_Pos;
                return true;
            }
            Value item;
            if (!ReadValue(item, depth + 1))
            {
                // The failing item has not been pushed and nested lists have already cut the stack
                // back, so the difference is its index: with 7 entries on the stack and base 5, it
                // is item 2.
                NoteLevel(Engine::Number::ToString(static_cast<int64_t>(m_Items.size() - base)));
                return false;
            }
            m_Items.push_back(std::move(item));
        }
    }

    bool ReadString(std::string& text)
    {
        ++m_Pos; // the opening quote
        TextEscape::UnitDecoder units;
        while (m_Pos < m_Text.size())
        {
            // Runs of plain characters are copied in one go.
            size_t run = m_Pos;
            while (run < m_Text.size() && m_Text[run] != '"' && m_Text[run] != '\\')
                ++run;
            if (run > m_Pos)
            {
                units.Flush(text);
                text.append(m_Text.data() + m_Pos, run - m_Pos);
                m_Pos = run;
            }
            if (AtEnd()) return false;
            const char c = m_Text[m_Pos++];
            if (c == '"')
            {
                units.Flush(text);
                return true;
            }
            if (AtEnd()) return false;
            const char e = m_Text[m_Pos++];
            if (e == 'u')
            {
                const int unit = TextEscape::HexUnit(m_Text.substr(m_Pos, 4));
                if (unit < 0) return false;
                units.Push(text, static_cast<uint16_t>(unit));
                m_Pos += 4;
                continue;
            }
            units.Flush(text);
            TextEscape::AppendSimpleEscape(text, e);
        }
        return false;
    }

    // The answer is always true: a number that cannot be parsed does not stop the read. The result
    // is a Double with high precision and a Float without, whatever the size of the number.
    bool Decimal(std::string_view number, Value& out) const
    {
        // The number text never holds ',', so the framework parse comes down to the invariant one; it is called
        // on failure only, for its error line and default.
        if (m_HighPrecision)
        {
            double d = 0;
            out = Engine::Number::TryParse(number, d, Engine::NumberStyles::Any)
                      ? d
                      : EngineExtensions::ParseDouble(number, 0.0);
        }
        else
        {
            float f = 0;
            out = Engine::Number::TryParse(number, f, Engine::NumberStyles::Any)
                      ? f
                      : EngineExtensions::ParseFloat(number, 0.0f);
        }
        return true;
    }

    bool ReadNumber(Value& out)
    {
        const size_t start = m_Pos;
        bool decimal = false;
        // This only gathers characters that can occur in a number; whether their order makes sense
        // is left to the parse. The point alone chooses the decimal path, which is why WriteNumber
        // puts ".0" before an exponent.
        while (m_Pos < m_Text.size())
        {
            const char c = m_Text[m_Pos];
            if (c == '.')
                decimal = true;
            else if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E'))
                break;
            ++m_Pos;
        }
        const std::string_view number = m_Text.substr(start, m_Pos - start);
        if (decimal) return Decimal(number, out);
        int32_t i = 0;
        // The smallest type that fits wins: 5 becomes an Int, 3000000000 is above the 32-bit range
        // and becomes a Long. A number of twenty nines fits neither, so it is logged and read as
        // -1, and the read goes on.
        if (Engine::Number::TryParse(number, i, Engine::NumberStyles::Integer))
        {
            out = i;
            return true;
        }
        int64_t l = 0;
        if (Engine::Number::TryParse(number, l, Engine::NumberStyles::Integer))
        {
            out = l;
            return true;
        }
        QBLog::Log("Error", "JSON number could not be read: " + Engine::Text::Excerpt(number));
        out = -1;
        return true;
    }

    std::string_view m_Text;
    size_t m_Pos = 0;
    bool m_HighPrecision;
    std::vector<std::pair<Value, Value>> m_Members;
    std::vector<Value> m_Items;
    bool m_TooDeep = false;
    std::vector<std::string> m_DeepPath; // innermost level first
};

} // namespace

std::optional<std::string> CollectionSerializer::ToJson(const Value& obj, bool indent)
{
    return ToJson(obj, indent, -1);
}

std::optional<std::string> CollectionSerializer::ToJson(const Value& obj, bool indent, int decimalPrecision)
{
    std::string out;
    JsonWriter writer(out, decimalPrecision);
    // On failure the unfinished text is dropped with `out`. On success Finish must run before the
    // return, because `out` still carries unused room at its end.
    if (!writer.Write(obj, indent ? 0 : -1, 0)) return std::nullopt;
    writer.Finish();
    return out;
}

Value CollectionSerializer::DecodeJson(std::string_view json, bool highPrecisionNumber)
{
    Value root;
    JsonReader reader(json, highPrecisionNumber);
    // A failed read and the text null both give an empty Value, so a caller cannot tell them apart
    // from the result. A FormatException is not caught here and reaches the caller.
    return reader.ReadRoot(root) ? root : Value();
}

Engine::Hashtable CollectionSerializer::HashtableFromJson(std::string_view json, bool highPrecisionNumber)
{
    const Value root = DecodeJson(json, highPrecisionNumber);
    // A root of another kind, like a failed read, gives a table made from nullptr rather than an
    // empty one, so callers have to check for it before use.
    return root.Kind() == ValueKind::Table ? root.As<Engine::Hashtable>() : Engine::Hashtable(nullptr);
}

Engine::ArrayList CollectionSerializer::ArrayListFromJson(std::string_view json, bool highPrecisionNumber)
{
    const Value root = DecodeJson(json, highPrecisionNumber);
    return root.Kind() == ValueKind::List ? root.As<Engine::ArrayList>() : Engine::ArrayList(nullptr);
}

} // namespace QBTools
