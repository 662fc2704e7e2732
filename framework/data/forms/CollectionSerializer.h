#pragma once
// CollectionSerializer: the framework's tables and lists as text and back: JSON text for hash tables and lists, XML
// elements for hash tables, typed collections and typed dictionaries. The JSON text is the framework's own form (save
// files depend on every byte of it); no JSON library writes or reads it.
//
// JSON writing. Values, first match wins: None -> null; an array or a list -> a JSON array; a string or StringUtf16 ->
// a JSON string; a hash table (change-tracked ones included) -> an object; bool -> true/false; int and byte -> the
// decimal integer; any other number -> converted to double and written in the general format with 15 significant
// digits, ".0" added when the text has no '.' (3 -> "3.0", 1e-5 -> "1.0E-05"; NaN and infinities as the bare words
// NaN, Infinity, -Infinity). Anything else (enumeration values, vectors, objects), as a value or a key, fails the whole
// conversion. Strings are escaped as TextEscape says, so the text is pure ASCII.
// Layout at level L (-1 compact, 0 and up indented with one tab a level): a line feed first when L >= 1, L tabs, "{",
// a line feed unless compact; members at level L + 1 (compact stays -1), each but the first after ", " and a line
// feed unless compact, then its tabs, the key written compact, ":" and the value; a line feed unless compact, L tabs,
// "}". Arrays the same with "[" and "]". {"BTR":{"Rev":2, "Value":2}} is the compact form of a save entry.
//
// JSON reading. An object becomes a hash table, an array a list, a string a string (\u escapes decoded to the
// character), true/false bools, null None. A number with a '.' is a decimal (float, or double with high precision);
// any other number an int, else a long, else the int -1 with an "Error" line. Commas may be missing or repeated; a
// repeated key keeps its last value; characters after the first complete value are ignored. A malformed text gives
// None (null table or list), except a '}', ']', ':' or ',' where a value is expected, which throws
// Engine::FormatException ("<token> / <index> / <rest of the text>").
//
// XML. A hash table is a "Hashtable" element with the attribute "Count" and one "Pair" per entry holding a "Key" and
// a "Value" element, each with the attribute "Type" (TypeName) and the value text of StringSerializer as its text; a
// table value is a nested "Hashtable" element instead of text. A None value is a "Value" element with neither.
//
// Nesting deeper than c_MaxDepth tables and lists (a table holding itself, as a rule) fails a writer; readers stop
// there with an "Error" line.

#include "engine/base/Value.h"
#include "framework/core/QBLog.h"
#include "framework/data/forms/StringSerializer.h"

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace QBTools
{

class CollectionSerializer
{
public:
    static constexpr int c_MaxDepth = 256;

    // ---- JSON ----
    // The JSON text of `obj` at level 0 (indent) or compact, with full precision; nullopt when any part cannot be
    // written.
    static std::optional<std::string> ToJson(const Engine::Value& obj, bool indent);
    // The same with decimals cut after `decimalPrecision` digits (a negative precision cuts nothing).
    static std::optional<std::string> ToJson(const Engine::Value& obj, bool indent, int decimalPrecision);
    // The decoded value when it is a hash table, else a null table (a list root, an empty text, a failure).
    static Engine::Hashtable HashtableFromJson(std::string_view json, bool highPrecisionNumber = false);
    // The decoded value when it is a list, else a null list.
    static Engine::ArrayList ArrayListFromJson(std::string_view json, bool highPrecisionNumber = false);
    // The first value of the text, whatever it is; None when it cannot be read.
    static Engine::Value DecodeJson(std::string_view json, bool highPrecisionNumber = false);

    // ---- XML forms of hash tables ----
    // Appends the "Hashtable" element of `table` to `parent`. Throws for a key or value without a text form.
    static void ToXML(const Engine::Hashtable& table, pugi::xml_document& document, pugi::xml_node parent);
    // Appends one "Pair" for the entry.
    static void XMLWrite(const std::pair<Engine::Value, Engine::Value>& entry, pugi::xml_document& document,
                         pugi::xml_node tableNode);
    // Reads a "Hashtable" element (or the first child of another element). A node without children logs
    // "XMLNode read as Hastable <name> is invalid, please check it's loading way" and gives a null table. A repeated
    // or unreadable (None) key throws Engine::ArgumentException, as the table does.
    static Engine::Hashtable HashtableFromXML(pugi::xml_node node);
    // One "Key", "Value" or "Element" element, of the type named by its own "Type" attribute.
    static Engine::Value XMLParse(pugi::xml_node node);
    // One element read as the type named `typeName` ("System.Object" reads the node's own "Type" attribute):
    // string, bool, float, double, long, int, uint, short, byte, Vector2, Vector3, Color and Quaternion from the
    // node's text; a hash table from its "Hashtable" child. Any other type (registered classes included: no object
    // is made from a type name read in a file) logs "CollectionSerializer::Unserialized - Type Need to be Hardcoded,
    // or need Constructor(void) : <name>" and gives None.
    static Engine::Value XMLParse(pugi::xml_node node, std::string_view typeName);
    // A new T filled from the node's text by StringSerializer::UnSerializeS.
    template <class T>
    static T XMLParse(pugi::xml_node node);
    // The full type name of the node's "Type" attribute, when it names a type these forms know (a value type,
    // "System.Object" or a registered class); else nullopt after a red "Errors" line and a debugger break.
    static std::optional<std::string> GetValueType(pugi::xml_node node);

    // The "Type" text of a value's run-time type: its full name, ", " and its library name, which keeps its own
    // leading blank ("System.Int32,  System"). None gives the empty text.
    static std::string TypeName(const Engine::Value& value);
    static std::string TypeName(std::string_view fullTypeName);
    static std::string TypeName(const std::string& fullTypeName) { return TypeName(std::string_view(fullTypeName)); }
    static std::string TypeName(const char* fullTypeName) { return TypeName(std::string_view(fullTypeName)); }
    // A container type: its namespace-qualified name with the generic arity mark, ", " and its library name
    // ("System.Collections.Generic.List`1, System").
    static std::string GenericTypeName(std::string_view fullTypeName);
    // The full type name of a static type T ("System.Int32"; "System.Object" for Engine::Value).
    template <class T>
    static std::string StaticTypeName();

    // ---- XML forms of typed collections and dictionaries ----
    // Appends an "ICollection" element: attributes "ContainerType", "Count", "Type" and, when `inheritableStoredType`,
    // an empty "InheritableStoredType"; one "Element" per item. An item carries its own "Type" when items are written
    // as plain objects (inheritable, or T is Engine::Value).
    template <class T>
    static void ToXML(const std::vector<T>& collection, pugi::xml_document& document, pugi::xml_node parent,
                      bool inheritableStoredType);
    // Appends an "IDictionary" element: "ContainerType", "Count", "KeyType", "ValueType" and the empty
    // "InheritableKeyType"/"InheritableValueType" when asked; one "Pair" with "Key" and "Value" per entry.
    // `Map` is any map of K to V (std::map, std::unordered_map).
    template <class Map>
    static void ToXML(const Map& dictionary, pugi::xml_document& document, pugi::xml_node parent,
                      bool inheritableKeyType, bool inheritableValueType);
    // Adds the items of an "ICollection" element (or of the first child of another element) to `collection`.
    template <class T>
    static void FillICollectionFromXML(pugi::xml_node node, std::vector<T>& collection, bool inheritableStoredType);
    // Adds the pairs of an "IDictionary" element (or of the first child of another element) to `dictionary`.
    template <class Map>
    static void FillIDictionaryFromXML(pugi::xml_node node, Map& dictionary, bool inheritableKeyType,
                                       bool inheritableValueType);
    // A new object-to-object dictionary (a hash table) filled from an "IDictionary" element, with the key, value and
    // container type names it found; a null table (and empty names) after a red "Errors" line when the element lacks
    // its type attributes or names types these forms do not know.
    static Engine::Hashtable GetIDictionaryFromXML(pugi::xml_node node);
    static Engine::Hashtable GetIDictionaryFromXML(pugi::xml_node node, std::string& keyType, std::string& valueType);
    static Engine::Hashtable GetIDictionaryFromXML(pugi::xml_node node, std::string& keyType, std::string& valueType,
                                                   std::string& dictionaryType);

    // ---- binary ----
    // TypedBinarySerializer::ParseBinaryHashtable from `index` (typed unless told), its error flag dropped.
    static Engine::Hashtable HashtableFromBinary(std::span<const uint8_t> bytes, int& index);
    static Engine::Hashtable HashtableFromBinary(std::span<const uint8_t> bytes, bool typed, int& index);

private:
    static void AppendTypedElement(pugi::xml_node element, const Engine::Value& value, bool withType,
                                   pugi::xml_document& document);
    static pugi::xml_node ContainerNode(pugi::xml_node node, const char* name);
    template <class T>
    static bool ReadTyped(pugi::xml_node node, bool inheritable, T& out);
};

// ---- templates ----

template <class T>
std::string CollectionSerializer::StaticTypeName()
{
    if constexpr (std::is_same_v<T, Engine::Value>)
        return "System.Object";
    else if constexpr (std::is_same_v<T, Engine::Hashtable>)
        return "System.Collections.Hashtable";
    else if constexpr (std::is_same_v<T, Engine::ArrayList>)
        return "System.Collections.ArrayList";
    else if constexpr (std::is_default_constructible_v<T> && std::is_constructible_v<Engine::Value, T>)
        return Engine::Value(T{}).TypeName();
    else
        return Engine::ManagedTypeName(typeid(T));
}

template <class T>
T CollectionSerializer::XMLParse(pugi::xml_node node)
{
    T result{};
    int index = 0;
    StringSerializer::UnSerializeS(node.text().get(), index, result);
    return result;
}

template <class T>
void CollectionSerializer::ToXML(const std::vector<T>& collection, pugi::xml_document& document, pugi::xml_node parent,
                                 bool inheritableStoredType)
{
    pugi::xml_node element = parent.append_child("ICollection");
    element.append_attribute("ContainerType") = GenericTypeName("System.Collections.Generic.List`1").c_str();
    element.append_attribute("Count") = static_cast<long long>(collection.size());
    element.append_attribute("Type") = TypeName(StaticTypeName<T>()).c_str();
    if (inheritableStoredType) element.append_attribute("InheritableStoredType") = "";
    const bool withType = inheritableStoredType || std::is_same_v<T, Engine::Value>;
    for (const T& item : collection)
        AppendTypedElement(element.append_child("Element"), Engine::Value(item), withType, document);
}

template <class Map>
void CollectionSerializer::ToXML(const Map& dictionary, pugi::xml_document& document, pugi::xml_node parent,
                                 bool inheritableKeyType, bool inheritableValueType)
{
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;
    pugi::xml_node element = parent.append_child("IDictionary");
    element.append_attribute("ContainerType") = GenericTypeName("System.Collections.Generic.Dictionary`2").c_str();
    element.append_attribute("Count") = static_cast<long long>(dictionary.size());
    element.append_attribute("KeyType") = TypeName(StaticTypeName<K>()).c_str();
    element.append_attribute("ValueType") = TypeName(StaticTypeName<V>()).c_str();
    if (inheritableKeyType) element.append_attribute("InheritableKeyType") = "";
    if (inheritableValueType) element.append_attribute("InheritableValueType") = "";
    for (const auto& [key, value] : dictionary)
    {
        pugi::xml_node pair = element.append_child("Pair");
        AppendTypedElement(pair.append_child("Key"), Engine::Value(key),
                           inheritableKeyType || std::is_same_v<K, Engine::Value>, document);
        AppendTypedElement(pair.append_child("Value"), Engine::Value(value),
                           inheritableValueType || std::is_same_v<V, Engine::Value>, document);
    }
}

template <class T>
bool CollectionSerializer::ReadTyped(pugi::xml_node node, bool inheritable, T& out)
{
    // Plain objects carry their own "Type", inheritable or not.
    if (!inheritable && !std::is_same_v<T, Engine::Value>)
    {
        out = XMLParse<T>(node);
        return true;
    }
    const Engine::Value value = XMLParse(node);
    if constexpr (std::is_same_v<T, Engine::Value>)
    {
        out = value;
        return true;
    }
    else
        return value.TryGet(out);
}

template <class T>
void CollectionSerializer::FillICollectionFromXML(pugi::xml_node node, std::vector<T>& collection,
                                                  bool inheritableStoredType)
{
    const pugi::xml_node element = ContainerNode(node, "ICollection");
    if (!element) return;
    for (pugi::xml_node child : element.children())
    {
        T item{};
        if (ReadTyped(child, inheritableStoredType, item)) collection.push_back(std::move(item));
    }
}

template <class Map>
void CollectionSerializer::FillIDictionaryFromXML(pugi::xml_node node, Map& dictionary, bool inheritableKeyType,
                                                  bool inheritableValueType)
{
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;
    const pugi::xml_node element = ContainerNode(node, "IDictionary");
    if (!element) return;
    for (pugi::xml_node pair : element.children())
    {
        K key{};
        V value{};
        if (ReadTyped(pair.child("Key"), inheritableKeyType, key) &&
            ReadTyped(pair.child("Value"), inheritableValueType, value))
            dictionary[key] = std::move(value);
    }
}

} // namespace QBTools
