/*
 * Turns single values into text and reads them back from a buffer at an index that the caller
 * keeps and each reader moves on. Writers and readers come as overloads by type, and the two
 * SerializeS and UnSerializeS forms for Value pick among them by the kind the value holds. Number
 * and bool readers take a token and step over the separator behind it, while strings and bracketed
 * components stop right after their closing character. Writing an unsupported value throws;
 * reading a bad one logs and leaves a default, so a caller is not told of it through a return
 * value.
 */
#include "framework/data/forms/StringSerializer.h"

#include "engine/base/Number.h"
#include "engine/base/Text.h"
#include "engine/runtime/Console.h"
#include "framework/data/forms/CollectionSerializer.h"
#include "framework/data/forms/TextEscape.h"
#include "framework/util/EngineExtensions.h"

#include <algorithm>

namespace QBTools
{

using Engine::Value;
using Engine::ValueKind;

namespace
{

// Brings any index into the range of the buffer, negative to 0 and too large to its size, so the
// searches and substr calls that use it cannot throw. Indexes past the end are normal here, since
// Token leaves one after the last token.
size_t Start(std::string_view buffer, int index)
{
    return index <= 0 ? 0 : std::min(static_cast<size_t>(index), buffer.size());
}

// The token from the index to the next separator (or the end); the index moves one past that separator.
std::string_view Token(std::string_view buffer, int& index)
{
    const size_t start = Start(buffer, index);
    size_t end = buffer.find_first_of(StringSerializer::s_Separators, start);
    if (end == std::string_view::npos) end = buffer.size();
    // In a 5-character buffer without a separator the token is all of it and the index becomes 6;
    // the next call starts at 5 and gets an empty token. An index that stands on a separator also
    // gives an empty token and moves on by one.
    index = static_cast<int>(end) + 1;
    return buffer.substr(start, end - start);
}

// Only reports. The callers set their default result before the call and have already moved the
// index past the bad token, so reading can go on with the next one.
void ReportInvalid(std::string_view word, std::string_view text)
{
    QBLog::LogRed("Error", std::string(word) + " is invalid, please check it's loading way");
    QBLog::LogRed("Error", Engine::Text::Excerpt(text));
    Engine::Console::Break();
}

template <class I>
void ReadInteger(std::string_view buffer, int& index, I& result, std::string_view word)
{
    const std::string_view token = Token(buffer, index);
    if (!Engine::Number::TryParse(token, result, Engine::NumberStyles::Integer))
    {
        result = 0;
        ReportInvalid(word, token);
    }
}

float FloatToken(std::string_view text)
{
    int index = 0;
    // Token cuts the piece at the first of s_Separators. The last component needs this, because
    // ReadComponents hands it the whole rest of the buffer.
    return EngineExtensions::ParseFloat(Token(text, index), 0.0f);
}

// Reads `count` float components after the opening character; missing ones read as an empty (failing) token.
void ReadComponents(std::string_view buffer, int& index, float* out, int count)
{
    // The opening character is stepped over without being checked. The minimum keeps the start
    // inside the buffer when the index is already at its end.
    const size_t start = std::min(Start(buffer, index) + 1, buffer.size());
    const std::string_view separators = StringSerializer::s_MultiValuesSeparators;
    size_t pos = start;
    int got = 0;
    // Runs of separators count as one, so the blank after a comma does not make an empty
    // component. If the text ends early, the loop stops and the components still missing are
    // filled in below, so `out` always has `count` values set.
    while (got < count)
    {
        while (pos < buffer.size() && separators.find(buffer[pos]) != std::string_view::npos)
            ++pos;
        if (pos >= buffer.size()) break;
        size_t end = got == count - 1 ? buffer.size() : buffer.find_first_of(separators, pos);
        if (end == std::string_view::npos) end = buffer.size();
        out[got++] = FloatToken(buffer.substr(pos, end - pos));
        pos = end;
    }
    for (; got < count; ++got)
        out[got] = FloatToken({});
    // The index follows the closing bracket, not the last component read, so surplus components
    // are skipped. For "(1, 2)" at index 0 the bracket is at 5 and the index becomes 6; without a
    // bracket it goes to the end of the buffer.
    const size_t close = buffer.find(')', start);
    index = static_cast<int>(close == std::string_view::npos ? buffer.size() : close + 1);
}

std::string Components(std::initializer_list<float> values)
{
    std::string text = "(";
    bool first = true;
    for (float f : values)
    {
        if (!first) text += ", ";
        first = false;
        text += Engine::Number::ToString(f);
    }
    text += ')';
    return text;
}

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

// ---- writers ----

std::string StringSerializer::Serialize(uint8_t v)
{
    return Engine::Number::ToString(static_cast<uint32_t>(v));
}
std::string StringSerializer::Serialize(int16_t v)
{
    return Engine::Number::ToString(static_cast<int32_t>(v));
}
std::string StringSerializer::Serialize(bool v)
{
    return v ? "True" : "False";
}
std::string StringSerializer::Serialize(uint32_t v)
{
    return Engine::Number::ToString(v);
}
std::string StringSerializer::Serialize(int32_t v)
{
    return Engine::Number::ToString(v);
}
std::string StringSerializer::Serialize(int64_t v)
{
    return Engine::Number::ToString(v);
}
std::string StringSerializer::Serialize(float v)
{
    return Engine::Number::ToString(v);
}
std::string StringSerializer::Serialize(double v)
{
    return Engine::Number::ToString(v);
}

std::string StringSerializer::Serialize(std::string_view v)
{
    std::string text;
    text.reserve(v.size() + 2);
    TextEscape::AppendQuoted(text, v);
    return text;
}

std::string StringSerializer::Serialize(const Engine::Vector2& v)
{
    return Components({v.x, v.y});
}
std::string StringSerializer::Serialize(const Engine::Vector3& v)
{
    return Components({v.x, v.y, v.z});
}
std::string StringSerializer::Serialize(const Engine::Color& v)
{
    return Components({v.r, v.g, v.b, v.a});
}
std::string StringSerializer::Serialize(const Engine::Quaternion& v)
{
    // The scalar part w stands first in the text, so a quaternion with w = 1 and the rest 0 is
    // written as (1, 0, 0, 0). The reader has to keep to the same order.
    return Components({v.w, v.x, v.y, v.z});
}

std::string StringSerializer::SerializeS(const Value& value)
{
    const auto& raw = value.Raw();
    switch (value.Kind())
    {
    case ValueKind::None:
        throw Engine::ArgumentNullException("Value cannot be null.\nParameter name: value");
    case ValueKind::Byte:
        return Serialize(std::get<uint8_t>(raw));
    case ValueKind::Short:
        return Serialize(std::get<int16_t>(raw));
    case ValueKind::UInt:
        return Serialize(std::get<uint32_t>(raw));
    case ValueKind::Int:
        return Serialize(std::get<int32_t>(raw));
    case ValueKind::Long:
        return Serialize(std::get<int64_t>(raw));
    case ValueKind::Enum:
        // An enumeration value is written as its number alone; neither its type nor its name is in
        // the text.
        return Serialize(static_cast<int32_t>(value.AsEnum()->value));
    case ValueKind::Bool:
        return Serialize(std::get<bool>(raw));
    case ValueKind::Float:
        return Serialize(std::get<float>(raw));
    case ValueKind::Double:
        return Serialize(std::get<double>(raw));
    case ValueKind::String:
        return Serialize(std::string_view(std::get<std::string>(raw)));
    case ValueKind::Vector2:
        return Serialize(std::get<Engine::Vector2>(raw));
    case ValueKind::Vector3:
        return Serialize(std::get<Engine::Vector3>(raw));
    case ValueKind::Color:
        return Serialize(std::get<Engine::Color>(raw));
    case ValueKind::Quaternion:
        return Serialize(std::get<Engine::Quaternion>(raw));
    case ValueKind::Object:
        // An object that has its own text form supplies the text itself. Any other object falls
        // through to the exception, as do the kinds without a case, such as tables and lists.
        if (auto* own = dynamic_cast<const IStringSerializer*>(value.AsObject().get())) return own->SerializeS();
        [[fallthrough]];
    default:
        throw Engine::NotSupportedException(value.TypeName());
    }
}

// A table does not become text: its content is put under `node`, and the empty result carries
// nothing. Every other kind leaves the document and the node alone and returns its text.
std::string StringSerializer::SerializeS(const Value& value, pugi::xml_document& document, pugi::xml_node node)
{
    if (value.Kind() == ValueKind::Table)
    {
        CollectionSerializer::ToXML(value.As<Engine::Hashtable>(), document, node);
        return {};
    }
    return SerializeS(value);
}

// ---- readers ----

void StringSerializer::EatWhitespace(std::string_view text, int& index)
{
    size_t i = Start(text, index);
    while (i < text.size() && IsWhite(text[i]))
        ++i;
    // The index only ever moves forward: 7 in a 5-character buffer stays 7, although the search
    // was held to 5. A negative index is replaced by the position found.
    if (index < 0 || i > static_cast<size_t>(index)) index = static_cast<int>(i);
}

void StringSerializer::UnSerialize(std::string_view buffer, int& index, uint8_t& result)
{
    ReadInteger(buffer, index, result, "byte");
}
void StringSerializer::UnSerialize(std::string_view buffer, int& index, int16_t& result)
{
    ReadInteger(buffer, index, result, "short");
}
void StringSerializer::UnSerialize(std::string_view buffer, int& index, uint32_t& result)
{
    ReadInteger(buffer, index, result, "uint");
}
void StringSerializer::UnSerialize(std::string_view buffer, int& index, int32_t& result)
{
    ReadInteger(buffer, index, result, "int");
}
void StringSerializer::UnSerialize(std::string_view buffer, int& index, int64_t& result)
{
    ReadInteger(buffer, index, result, "long");
}

void StringSerializer::UnSerialize(std::string_view buffer, int& index, bool& result)
{
    const std::string_view token = Token(buffer, index);
    // Trimming and ignoring case let hand-written forms such as " true" pass beside the "True"
    // that Serialize writes. The report below still shows the token as it stood in the buffer.
    const std::string word = Engine::Text::Trim(token);
    if (Engine::Text::EqualsIgnoreCase(word, "true"))
        result = true;
    else if (Engine::Text::EqualsIgnoreCase(word, "false"))
        result = false;
    else
    {
        result = false;
        ReportInvalid("bool", token);
    }
}

void StringSerializer::UnSerialize(std::string_view buffer, int& index, float& result)
{
    result = EngineExtensions::ParseFloat(Token(buffer, index), 0.0f);
}

void StringSerializer::UnSerialize(std::string_view buffer, int& index, double& result)
{
    result = EngineExtensions::ParseDouble(Token(buffer, index), 0.0);
}

void StringSerializer::UnSerialize(std::string_view buffer, int& index, Engine::Vector2& result)
{
    float f[2];
    ReadComponents(buffer, index, f, 2);
    result = Engine::Vector2(f[0], f[1]);
}

void StringSerializer::UnSerialize(std::string_view buffer, int& index, Engine::Vector3& result)
{
    float f[3];
    ReadComponents(buffer, index, f, 3);
    result = Engine::Vector3(f[0], f[1], f[2]);
}

void StringSerializer::UnSerialize(std::string_view buffer, int& index, Engine::Color& result)
{
    float f[4];
    ReadComponents(buffer, index, f, 4);
    result = Engine::Color(f[0], f[1], f[2], f[3]);
}

void StringSerializer::UnSerialize(std::string_view buffer, int& index, Engine::Quaternion& result)
{
    float f[4];
    ReadComponents(buffer, index, f, 4);
    // The first component is w, as written by Serialize, but the constructor takes it last: (1, 0,
    // 0, 0) gives x, y, z = 0 and w = 1.
    result = Engine::Quaternion(f[1], f[2], f[3], f[0]);
}

void StringSerializer::UnSerializeS(std::string_view buffer, int& index, std::string& result)
{
    EatWhitespace(buffer, index);
    // The character is skipped, not compared with a quote. At the end of the buffer this makes `i`
    // one larger than its size, so the loop does not run and the text counts as unclosed.
    size_t i = Start(buffer, index) + 1; // the opening quote
    std::string text;
    TextEscape::UnitDecoder units;
    bool closed = false;
    while (i < buffer.size())
    {
        const char c = buffer[i++];
        if (c == '"')
        {
            closed = true;
            break;
        }
        if (c != '\\')
        {
            units.Flush(text);
            text += c;
            continue;
        }
        if (i >= buffer.size()) break;
        const char e = buffer[i++];
        if (e == 'u')
        {
            const int unit = TextEscape::HexUnit(buffer.substr(i, 4));
            // Leaving the loop with `closed` still false sends a bad escape down the same path as
            // a missing closing quote.
            if (unit < 0) break;
            units.Push(text, static_cast<uint16_t>(unit));
            i += 4;
            continue;
        }
        units.Flush(text);
        TextEscape::AppendSimpleEscape(text, e);
    }
    if (!closed)
    {
        result.clear();
        // Where a broken string ends is unknown, so the rest of the buffer is given up: later
        // reads from this index find nothing instead of picking up pieces of the string.
        index = static_cast<int>(buffer.size());
        QBLog::LogRed("Error", "string is invalid, please check it's loading way");
        QBLog::LogRed("Error", Engine::Text::Excerpt(buffer));
        Engine::Console::Break();
        return;
    }
    units.Flush(text);
    result = std::move(text);
    // This is right behind the closing quote. A separator that follows is not consumed, unlike
    // after a number, so the caller has to step over it, or the next Token comes back empty.
    index = static_cast<int>(i);
}

// The text carries no type, so the kind that `prototype` holds on entry decides how it is read,
// and the value read then replaces it. For an empty Value or a kind without a reader, both the
// prototype and the index stay as they were.
void StringSerializer::UnSerializeS(std::string_view buffer, int& index, Value& prototype)
{
    // The argument is there for its type: it selects the UnSerialize overload, and its value is
    // overwritten by the read.
    const auto read = [&](auto typed)
    {
        UnSerialize(buffer, index, typed);
        prototype = Value(typed);
    };
    switch (prototype.Kind())
    {
    case ValueKind::None:
        QBLog::LogRed("Serializer::Unserialized - NullReff Passed by ref");
        Engine::Console::Break();
        return;
    case ValueKind::String:
    {
        std::string text;
        UnSerializeS(buffer, index, text);
        prototype = Value(std::move(text));
        return;
    }
    case ValueKind::Byte:
        return read(uint8_t{});
    case ValueKind::Short:
        return read(int16_t{});
    case ValueKind::Bool:
        return read(false);
    case ValueKind::UInt:
        return read(uint32_t{});
    case ValueKind::Int:
    // An enumeration was written as its number, so it is read as one, and the prototype holds an
    // Int afterwards.
    case ValueKind::Enum:
        return read(int32_t{});
    case ValueKind::Long:
        return read(int64_t{});
    case ValueKind::Float:
        return read(0.0f);
    case ValueKind::Double:
        return read(0.0);
    case ValueKind::Vector2:
        return read(Engine::Vector2());
    case ValueKind::Vector3:
        return read(Engine::Vector3());
    case ValueKind::Color:
        return read(Engine::Color());
    case ValueKind::Quaternion:
        return read(Engine::Quaternion());
    case ValueKind::Object:
        if (auto* own = dynamic_cast<IStringSerializer*>(prototype.AsObject().get()))
        {
            // The object is filled in place rather than replaced, so whoever else holds it sees
            // the new fields.
            own->UnSerializeS(buffer, index);
            return;
        }
        [[fallthrough]];
    default:
        QBLog::LogYellow("Errors", "Serializer::Unserialized - " + prototype.TypeName() + " is undefined");
        Engine::Console::Break();
        return;
    }
}

} // namespace QBTools
