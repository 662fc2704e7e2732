#pragma once
// StringSerializer: one value as a short text and back, read from a text at a moving index. The XML forms of
// CollectionSerializer use it for the text of every "Key", "Value" and "Element" element.
//
// Texts: integers in decimal; an enumeration value as its 32-bit number; bool "True"/"False"; float in the general
// format with 7 significant digits ("0.1", "1", "1.234568E+07", "1E-05"), double with 15; a string between double
// quotes with the escapes of the JSON form; vectors "(x, y)" and "(x, y, z)", a colour "(r, g, b, a)", a rotation
// "(w, x, y, z)" (w first); an IStringSerializer object its own text.
//
// Reading: a number or bool token runs to the first blank, ',', ';', '(' or ')' and the index moves one past that
// separator. A token that does not read gives 0 (false) and two red "Error" lines (the type word followed by
// " is invalid, please check it's loading way", then the token) and a debugger break request; floats read through
// EngineExtensions::ParseFloat/ParseDouble (',' as the decimal point, their own line on failure). A vector, colour or
// rotation skips the character at the index (its '('), splits the rest at blanks, ',', ';' and '(' and reads its
// components as float tokens; the index moves one past the next ')', or to the end of the text when there is none.
// The index counts bytes of the UTF-8 text.

#include "engine/base/Color.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Value.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "framework/core/QBLog.h"
#include "framework/data/forms/IStringSerializer.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace QBTools
{

class StringSerializer
{
public:
    // End of a single number or bool token.
    static constexpr std::string_view s_Separators = " ,;()";
    // Split of the components of a vector, colour or rotation.
    static constexpr std::string_view s_MultiValuesSeparators = " ,;(";

    // The text of a value. None throws ArgumentNullException; a kind without a text form (lists, tables, arrays,
    // StringUtf16, objects that are not IStringSerializer) throws NotSupportedException with the type's name.
    static std::string SerializeS(const Engine::Value& value);
    // A hash table is appended to `node` as a "Hashtable" element (CollectionSerializer::ToXML) and gives the empty
    // text; any other value gives SerializeS(value).
    static std::string SerializeS(const Engine::Value& value, pugi::xml_document& document, pugi::xml_node node);

    static std::string Serialize(uint8_t v);
    static std::string Serialize(int16_t v);
    static std::string Serialize(bool v);
    static std::string Serialize(uint32_t v);
    static std::string Serialize(int32_t v);
    static std::string Serialize(int64_t v);
    static std::string Serialize(float v);
    static std::string Serialize(double v);
    static std::string Serialize(std::string_view v);
    static std::string Serialize(const std::string& v) { return Serialize(std::string_view(v)); }
    static std::string Serialize(const char* v) { return Serialize(std::string_view(v)); }
    static std::string Serialize(const Engine::Vector2& v);
    static std::string Serialize(const Engine::Vector3& v);
    static std::string Serialize(const Engine::Color& v);
    static std::string Serialize(const Engine::Quaternion& v);
    static std::string Serialize(const IStringSerializer& v) { return v.SerializeS(); }

    // The untyped reader: reads by what `prototype` holds (string, byte, short, bool, uint, int or enumeration, long,
    // float, double, Vector2, Vector3, Color, Quaternion, IStringSerializer object) and replaces it with the value
    // read; an enumeration prototype becomes a 32-bit int, an IStringSerializer object reads itself in place. None
    // logs "Serializer::Unserialized - NullReff Passed by ref", another kind that it is undefined; both ask for a
    // debugger break and leave the prototype as it was.
    static void UnSerializeS(std::string_view buffer, int& index, Engine::Value& prototype);
    // The string reader: skips white space and the opening quote, reads to the closing quote and moves the index past
    // it. Escapes: \" \/ \\ give themselves, \b \f \n \r \t their characters, \u and four hexadecimal digits the
    // character (surrogate pairs joined); any other escaped character is dropped. A text that ends before the closing
    // quote or a \u escape without four hexadecimal digits gives the empty text and two red "Error" lines.
    static void UnSerializeS(std::string_view buffer, int& index, std::string& result);
    // The typed reader, by T: bool, byte, short, uint, int, enumeration (read as int), long, float, double, Color,
    // Vector2, Vector3, Quaternion; any other T is made new and reads itself when it is an IStringSerializer, else
    // the yellow line "Serializer::Unserialized - <type> is undefined" and T's default.
    template <class T>
    static void UnSerializeS(std::string_view buffer, int& index, T& result);

    static void UnSerialize(std::string_view buffer, int& index, uint8_t& result);
    static void UnSerialize(std::string_view buffer, int& index, int16_t& result);
    static void UnSerialize(std::string_view buffer, int& index, bool& result);
    static void UnSerialize(std::string_view buffer, int& index, uint32_t& result);
    static void UnSerialize(std::string_view buffer, int& index, int32_t& result);
    static void UnSerialize(std::string_view buffer, int& index, int64_t& result);
    static void UnSerialize(std::string_view buffer, int& index, float& result);
    static void UnSerialize(std::string_view buffer, int& index, double& result);
    static void UnSerialize(std::string_view buffer, int& index, Engine::Vector2& result);
    static void UnSerialize(std::string_view buffer, int& index, Engine::Vector3& result);
    static void UnSerialize(std::string_view buffer, int& index, Engine::Color& result);
    static void UnSerialize(std::string_view buffer, int& index, Engine::Quaternion& result);
    static void UnSerialize(std::string_view buffer, int& index, IStringSerializer& obj)
    {
        obj.UnSerializeS(buffer, index);
    }

    // Moves the index past blanks, tabs, line feeds and carriage returns.
    static void EatWhitespace(std::string_view text, int& index);
};

template <class T>
void StringSerializer::UnSerializeS(std::string_view buffer, int& index, T& result)
{
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, uint8_t> || std::is_same_v<T, int16_t> ||
                  std::is_same_v<T, uint32_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                  std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, Engine::Color> ||
                  std::is_same_v<T, Engine::Vector2> || std::is_same_v<T, Engine::Vector3> ||
                  std::is_same_v<T, Engine::Quaternion>)
        UnSerialize(buffer, index, result);
    else if constexpr (std::is_enum_v<T>)
    {
        int32_t v = 0;
        UnSerialize(buffer, index, v);
        result = static_cast<T>(v);
    }
    else if constexpr (std::is_base_of_v<IStringSerializer, T> && std::is_default_constructible_v<T>)
    {
        T made{};
        made.UnSerializeS(buffer, index);
        result = std::move(made);
    }
    else
    {
        QBLog::LogYellow("Errors",
                         "Serializer::Unserialized - " + Engine::ManagedTypeName(typeid(T)) + " is undefined");
        result = T{};
    }
}

} // namespace QBTools
