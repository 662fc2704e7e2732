// The XML forms of CollectionSerializer (hash tables, typed collections and dictionaries), type names, and the
// binary wrappers. The JSON form is in CollectionSerializerJson.cpp.

#include "framework/data/forms/CollectionSerializer.h"

#include "engine/base/Number.h"
#include "engine/base/Text.h"
#include "engine/base/TypeRegistry.h"
#include "engine/runtime/Console.h"
#include "framework/data/forms/TypedBinarySerializer.h"

namespace QBTools
{

using Engine::Value;
using Engine::ValueKind;

namespace
{

// Writes hash tables as XML and reads them back through two recursive chains: WriteTable,
// WritePair and WriteElement going out, TableFromXML, ParseElement and ParseAs coming in. The
// public methods are thin entries that start these chains at depth 0, and each table held in an
// element adds one level, checked against this limit. StringSerializer converts the leaf texts,
// while type names decide which reader runs. Typed dictionaries check their declared types first
// and then read each pair through ParseAs. Readers report a bad type or a missing node in the log
// and give None or a null table, whereas a writer that goes too deep throws.
constexpr int kMaxDepth = CollectionSerializer::c_MaxDepth;

struct NamedKind
{
    std::string_view name;
    // Selects the prototype in PrototypeOf, so a kind added to the table below needs its own case
    // there.
    ValueKind kind;
};

// Types whose values the XML readers fill from a text.
constexpr NamedKind kTextTypes[] = {
    {"System.String", ValueKind::String},
    {"System.Boolean", ValueKind::Bool},
    {"System.Single", ValueKind::Float},
    {"System.Double", ValueKind::Double},
    {"System.Int64", ValueKind::Long},
    {"System.Int32", ValueKind::Int},
    {"System.UInt32", ValueKind::UInt},
    {"System.Int16", ValueKind::Short},
    {"System.Byte", ValueKind::Byte},
    {"Engine.Vector2", ValueKind::Vector2},
    {"Engine.Vector3", ValueKind::Vector3},
    {"Engine.Color", ValueKind::Color},
    {"Engine.Quaternion", ValueKind::Quaternion},
};

// As a declared type this means "look at the element's own Type attribute"; as an element's own
// Type it is refused.
constexpr std::string_view kObjectType = "System.Object";
// Both names are read into the same Engine::Hashtable, so the distinction between them is lost
// after reading.
constexpr std::string_view kTableTypes[] = {"System.Collections.Hashtable", "QBTools.QBHashtable"};
// Known types that have no text form here: reading them is refused with the "Hardcoded" line.
constexpr std::string_view kKnownOtherTypes[] = {"System.Collections.ArrayList", "QBTools.StringUtf16", "System.Byte[]",
                                                 "System.Int32[]", "System.Single[]"};
// These names are only compared with "ContainerType"; whichever one matches, the reader fills an
// Engine::Hashtable.
constexpr std::string_view kDictionaryTypes[] = {"System.Collections.Generic.Dictionary`2",
                                                 "System.Collections.Hashtable"};

// The match is exact and case-sensitive. The pointer refers to the constant table, so it stays
// valid, and null means the type has no text form.
const NamedKind* FindTextType(std::string_view name)
{
    for (const auto& t : kTextTypes)
        if (t.name == name) return &t;
    return nullptr;
}

bool IsTableType(std::string_view name)
{
    return name == kTableTypes[0] || name == kTableTypes[1];
}

// The type name of a "Type" text: the part before the first ',' ("System.Int32,  System" -> "System.Int32").
std::string_view BareName(std::string_view typeText)
{
    const size_t comma = typeText.find(',');
    // Without a comma, find gives npos and substr keeps the whole text. The result is a view into
    // typeText, so it must not outlive the caller's string.
    std::string_view name = typeText.substr(0, comma);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    return name;
}

// Known is wider than readable: "System.Collections.ArrayList" or a registered class passes here,
// and ParseAs then refuses it with the "Hardcoded" line instead of "is unsupported".
bool IsKnownType(std::string_view name)
{
    if (name == kObjectType || FindTextType(name) || IsTableType(name)) return true;
    for (std::string_view other : kKnownOtherTypes)
        if (other == name) return true;
    return Engine::TypeRegistry::FindByFullName(name) != nullptr;
}

// Control comes back after the log line and the break, so each caller still has to return its own
// failure value.
void Unserialized(std::string_view text)
{
    QBLog::LogRed("CollectionSerializer::Unserialized - " + std::string(text));
    Engine::Console::Break();
}

std::string LibraryName(std::string_view fullTypeName)
{
    const size_t dot = fullTypeName.find('.');
    // "System.Collections.Hashtable" gives "System" and "Engine.Vector3" gives "Engine"; a name
    // without a dot is its own library name.
    return std::string(dot == std::string_view::npos ? fullTypeName : fullTypeName.substr(0, dot));
}

// The type of each literal fixes the kind of the Value, so the casts and braces matter: a plain 0
// in place of int64_t{0} would no longer state a long.
Value PrototypeOf(ValueKind kind)
{
    switch (kind)
    {
    case ValueKind::String:
        return Value(std::string());
    case ValueKind::Bool:
        return Value(false);
    case ValueKind::Float:
        return Value(0.0f);
    case ValueKind::Double:
        return Value(0.0);
    case ValueKind::Long:
        return Value(int64_t{0});
    case ValueKind::Int:
        return Value(int32_t{0});
    case ValueKind::UInt:
        return Value(uint32_t{0});
    case ValueKind::Short:
        return Value(int16_t{0});
    case ValueKind::Byte:
        return Value(uint8_t{0});
    case ValueKind::Vector2:
        return Value(Engine::Vector2());
    case ValueKind::Vector3:
        return Value(Engine::Vector3());
    case ValueKind::Color:
        return Value(Engine::Color());
    // Quaternion is the one kind of kTextTypes without a case above. Any other kind that lands
    // here would also get a quaternion.
    default:
        return Value(Engine::Quaternion());
    }
}

// Steps over text and comments between elements. The empty handle returned when there is no
// element tests false, which callers rely on.
pugi::xml_node FirstElement(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) return child;
    return {};
}

// ---- the recursive pair of hash-table reader and element reader ----

Engine::Hashtable TableFromXML(pugi::xml_node node, int depth);
// Declared ahead because ParseAs calls both functions and they lead back to it.
Value ParseElement(pugi::xml_node node, int depth);

Value Hardcoded(std::string_view typeName)
{
    QBLog::LogRed("CollectionSerializer::Unserialized - Type Need to be Hardcoded, or need Constructor(void) : " +
                  Engine::Text::Excerpt(typeName));
    Engine::Console::Break();
    return {};
}

// Expects a bare name without the library part, since all comparisons are exact; callers pass it
// through BareName or GetValueType first.
Value ParseAs(pugi::xml_node node, std::string_view typeName, int depth)
{
    if (typeName == kObjectType) return ParseElement(node, depth);
    if (const NamedKind* text = FindTextType(typeName))
    {
        Value prototype = PrototypeOf(text->kind);
        int index = 0;
        // The prototype goes in with the wanted kind and is filled in place. For a missing node or
        // one without text, pugixml's text().get() gives an empty string, not a null pointer.
        StringSerializer::UnSerializeS(node.text().get(), index, prototype);
        return prototype;
    }
    // The one place where reading goes a level deeper. If the "Hashtable" child is missing,
    // TableFromXML receives an empty node, logs it and returns a null table.
    if (IsTableType(typeName)) return Value(TableFromXML(node.child("Hashtable"), depth + 1));
    // A registered class is never made from a name read in a file: the file would choose which constructors run.
    return Hardcoded(typeName);
}

Value ParseElement(pugi::xml_node node, int depth)
{
    // The form of None: neither a type nor content.
    if (!node.attribute("Type") && !node.first_child()) return {};
    const std::optional<std::string> type = CollectionSerializer::GetValueType(node);
    // GetValueType has already logged the reason, so None is returned without a second line.
    if (!type) return {};
    // A node that names the plain object type as its own type would send the reader back to itself forever.
    if (*type == kObjectType) return Hardcoded(*type);
    return ParseAs(node, *type, depth);
}

Engine::Hashtable TableFromXML(pugi::xml_node node, int depth)
{
    // The outermost table has depth 0, so depths 0 to 255 are read and depth 256 is refused. Only
    // the table at that point becomes null; the tables around it keep being filled.
    if (depth >= kMaxDepth)
    {
        QBLog::LogRed("Error", "XMLNode nested deeper than " + Engine::Number::ToString(kMaxDepth) +
                                   " levels at byte " +
                                   Engine::Number::ToString(static_cast<int64_t>(node.offset_debug())));
        return nullptr;
    }
    pugi::xml_node tableNode = node;
    if (std::string_view(node.name()) != "Hashtable")
    {
        // The first child element is taken whatever its name. An empty "Hashtable" element never
        // enters this branch, so it gives an empty table, not a null one.
        tableNode = FirstElement(node);
        if (!tableNode)
        {
            QBLog::LogRed("Error", "XMLNode read as Hastable " + Engine::Text::Excerpt(node.name()) +
                                       " is invalid, please check it's loading way");
            Engine::Console::Break();
            return nullptr;
        }
    }
    Engine::Hashtable table;
    for (pugi::xml_node pair : tableNode.children())
    {
        // Skips comments and stray text. Element names are not checked, so every child element
        // counts as a pair, and the "Count" attribute is not consulted.
        if (pair.type() != pugi::node_element) continue;
        // A pair without a "Key" child yields an empty node, which ParseElement turns into None.
        const Value key = ParseElement(pair.child("Key"), depth);
        Value value = ParseElement(pair.child("Value"), depth);
        // Nothing here catches what Add throws for a None or repeated key, so one bad pair
        // abandons the whole read, including any outer tables.
        table.Add(key, std::move(value));
    }
    return table;
}

// ---- writer ----

void WriteTable(const Engine::Hashtable& table, pugi::xml_document& document, pugi::xml_node parent, int depth);

// Fills an element the caller has already appended; withType is false when the container's
// attributes already state the type.
void WriteElement(pugi::xml_node element, const Value& value, bool withType, pugi::xml_document& document, int depth)
{
    // Leaves the element bare even when withType is set, because a bare element is what
    // ParseElement reads as None. An empty string written with its Type stays distinct from it.
    if (value.IsNone()) return;
    if (withType) element.append_attribute("Type") = CollectionSerializer::TypeName(value).c_str();
    if (value.Kind() == ValueKind::Table)
    {
        // Adds one level, as ParseAs does when reading, so both directions count nesting alike.
        WriteTable(value.As<Engine::Hashtable>(), document, element, depth + 1);
        return;
    }
    element.text().set(StringSerializer::SerializeS(value).c_str());
}

void WritePair(const std::pair<Value, Value>& entry, pugi::xml_document& document, pugi::xml_node tableNode, int depth)
{
    pugi::xml_node pair = tableNode.append_child("Pair");
    WriteElement(pair.append_child("Key"), entry.first, true, document, depth);
    WriteElement(pair.append_child("Value"), entry.second, true, document, depth);
}

void WriteTable(const Engine::Hashtable& table, pugi::xml_document& document, pugi::xml_node parent, int depth)
{
    // Checked before the element is appended, so the refused table leaves nothing behind, but the
    // outer elements already written stay in the document after the throw. The reader uses the
    // same bound and accepts any depth written here.
    if (depth >= kMaxDepth)
        throw Engine::InvalidOperationException("Hashtable nested deeper than " + Engine::Number::ToString(kMaxDepth) +
                                                " levels");
    pugi::xml_node element = parent.append_child("Hashtable");
    element.append_attribute("Count") = table.Count();
    for (const auto& entry : table)
        WritePair(entry, document, element, depth);
}

// Clears all three names together because one may already be resolved when the other fails; a
// caller never sees half a result.
void DictionaryError(std::string_view text, std::string& keyType, std::string& valueType, std::string& dictionaryType)
{
    Unserialized(text);
    keyType.clear();
    valueType.clear();
    dictionaryType.clear();
}

} // namespace

// ---- type names ----

std::string CollectionSerializer::TypeName(const Value& value)
{
    return value.IsNone() ? std::string() : TypeName(std::string_view(value.TypeName()));
}

std::string CollectionSerializer::TypeName(std::string_view fullTypeName)
{
    // The two blanks after the comma are part of the written form, as in "Engine.Vector3,
    // Engine"; BareName strips them again on reading.
    return std::string(fullTypeName) + ",  " + LibraryName(fullTypeName);
}

std::string CollectionSerializer::GenericTypeName(std::string_view fullTypeName)
{
    return std::string(fullTypeName) + ", " + LibraryName(fullTypeName);
}

std::optional<std::string> CollectionSerializer::GetValueType(pugi::xml_node node)
{
    const pugi::xml_attribute attribute = node.attribute("Type");
    if (!attribute)
    {
        Unserialized("No type Attribute Found");
        return std::nullopt;
    }
    const std::string_view name = BareName(attribute.value());
    if (!IsKnownType(name))
    {
        Unserialized(Engine::Text::Excerpt(attribute.value()) + " is unsupported");
        return std::nullopt;
    }
    // The view points into the attribute's own storage, so the name is copied before it leaves.
    return std::string(name);
}

// ---- hash tables ----

void CollectionSerializer::ToXML(const Engine::Hashtable& table, pugi::xml_document& document, pugi::xml_node parent)
{
    WriteTable(table, document, parent, 0);
}

void CollectionSerializer::XMLWrite(const std::pair<Value, Value>& entry, pugi::xml_document& document,
                                    pugi::xml_node tableNode)
{
    // Depth restarts at 0 whatever the position of tableNode, so a table inside this entry counts
    // as level 1.
    WritePair(entry, document, tableNode, 0);
}

Engine::Hashtable CollectionSerializer::HashtableFromXML(pugi::xml_node node)
{
    return TableFromXML(node, 0);
}

Value CollectionSerializer::XMLParse(pugi::xml_node node)
{
    return ParseElement(node, 0);
}

Value CollectionSerializer::XMLParse(pugi::xml_node node, std::string_view typeName)
{
    // BareName lets callers pass either "System.Int32" or the full "System.Int32,  System".
    return ParseAs(node, BareName(typeName), 0);
}

// ---- typed collections ----

void CollectionSerializer::AppendTypedElement(pugi::xml_node element, const Value& value, bool withType,
                                              pugi::xml_document& document)
{
    // Gives the header's templates access to WriteElement, which is local to this source. Table
    // items start at level 1.
    WriteElement(element, value, withType, document, 0);
}

// Accepts the container itself or a wrapper around it. The wrapper's first child element is
// returned without a name check, and an empty node, already logged, tells callers to stop.
pugi::xml_node CollectionSerializer::ContainerNode(pugi::xml_node node, const char* name)
{
    if (std::string_view(node.name()) == name) return node;
    pugi::xml_node first = FirstElement(node);
    if (!first)
        QBLog::LogRed("Error", "XMLNode read as " + std::string(name) + " " + Engine::Text::Excerpt(node.name()) +
                                   " is invalid, please check it's loading way");
    return first;
}

Engine::Hashtable CollectionSerializer::GetIDictionaryFromXML(pugi::xml_node node)
{
    std::string keyType, valueType, dictionaryType;
    return GetIDictionaryFromXML(node, keyType, valueType, dictionaryType);
}

Engine::Hashtable CollectionSerializer::GetIDictionaryFromXML(pugi::xml_node node, std::string& keyType,
                                                              std::string& valueType)
{
    std::string dictionaryType;
    return GetIDictionaryFromXML(node, keyType, valueType, dictionaryType);
}

Engine::Hashtable CollectionSerializer::GetIDictionaryFromXML(pugi::xml_node node, std::string& keyType,
                                                              std::string& valueType, std::string& dictionaryType)
{
    // Cleared up front because the return for a missing container does not go through
    // DictionaryError.
    keyType.clear();
    valueType.clear();
    dictionaryType.clear();
    const pugi::xml_node element = ContainerNode(node, "IDictionary");
    if (!element) return nullptr;
    const pugi::xml_attribute container = element.attribute("ContainerType");
    if (!container)
    {
        DictionaryError("No type Configuration Found", keyType, valueType, dictionaryType);
        return nullptr;
    }
    const std::string_view containerName = BareName(container.value());
    if (containerName != kDictionaryTypes[0] && containerName != kDictionaryTypes[1])
    {
        DictionaryError("No type Found corresponding to " + std::string(element.name()), keyType, valueType,
                        dictionaryType);
        return nullptr;
    }
    const pugi::xml_attribute keyText = element.attribute("KeyType");
    const pugi::xml_attribute valueText = element.attribute("ValueType");
    // Both attributes are required even when the inheritable marks below make their values
    // irrelevant.
    if (!keyText || !valueText)
    {
        DictionaryError("No type Attribute Found", keyType, valueType, dictionaryType);
        return nullptr;
    }
    const auto resolve = [](pugi::xml_attribute inheritable, pugi::xml_attribute text) -> std::string
    {
        // The mark counts by its presence, as its value is written empty. Returning the object
        // type makes ParseAs use each element's own "Type".
        if (inheritable) return std::string(kObjectType);
        const std::string_view name = BareName(text.value());
        // An empty result stands for an unknown type and is tested below.
        return IsKnownType(name) ? std::string(name) : std::string();
    };
    keyType = resolve(element.attribute("InheritableKeyType"), keyText);
    valueType = resolve(element.attribute("InheritableValueType"), valueText);
    if (keyType.empty() || valueType.empty())
    {
        DictionaryError(std::string(keyText.value()) + " or " + valueText.value() + " is unsupported", keyType,
                        valueType, dictionaryType);
        return nullptr;
    }
    // Set only once both types are accepted, so a filled name means the pairs were about to be
    // read.
    dictionaryType = std::string(containerName);
    Engine::Hashtable dictionary;
    for (pugi::xml_node pair : element.children())
    {
        if (pair.type() != pugi::node_element) continue;
        // A type can be known yet unreadable: with ValueType "System.Single[]" each value is
        // logged and stored as None, while such a KeyType gives a None key, which Add rejects by
        // throwing.
        const Value key = ParseAs(pair.child("Key"), keyType, 0);
        dictionary.Add(key, ParseAs(pair.child("Value"), valueType, 0));
    }
    return dictionary;
}

// ---- binary ----

Engine::Hashtable CollectionSerializer::HashtableFromBinary(std::span<const uint8_t> bytes, int& index)
{
    return HashtableFromBinary(bytes, true, index);
}

Engine::Hashtable CollectionSerializer::HashtableFromBinary(std::span<const uint8_t> bytes, bool typed, int& index)
{
    // Needed only as an argument for the parser; callers of this wrapper have just the returned
    // table and index to go by.
    bool error = false;
    return TypedBinarySerializer::ParseBinaryHashtable(bytes, typed, index, error);
}

} // namespace QBTools
