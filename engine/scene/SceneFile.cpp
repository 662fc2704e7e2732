/*
 * Turns JSON scene text into a checked SceneDescription, and that description into live objects,
 * in two separate stages. Parse reads the whole tree, interns its name paths and then
 * test-converts the fields, so that bad data is reported with its JSON path before anything is
 * built. Instantiate builds the trees detached, sets their fields once references can resolve,
 * applies the active flags, attaches the roots and only then refreshes the hierarchy. Scene text
 * comes from registered sources first, then from the content folder. The source list and the
 * resource resolver are shared by the whole process.
 */
#include "engine/scene/SceneFile.h"

#include "engine/base/Text.h"
#include "engine/io/FileSystem.h"
#include "engine/io/JsonDepth.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <map>

namespace Engine
{

using Json = nlohmann::json;

namespace
{

// Holds its own copy of the JSON value, since the parsed document is gone by the time Instantiate
// converts it. The field info is only pointed at, not owned.
struct FieldDesc
{
    const FieldInfo* field = nullptr;
    Json value;
    std::string key;
};

// Nothing links to one of these, so unlike an ObjectDesc it may be moved into its list after it is
// filled.
struct ComponentDesc
{
    const TypeInfo* type = nullptr;
    // Reaches the instance only when that is a Behaviour; Build does not use it for other
    // components.
    bool enabled = true;
    std::vector<FieldDesc> fields;
};

// One object of the file. Descriptions are made in place and never move afterwards, so the links to parents stay
// valid; the JSON path of an object (for error lines) is rebuilt from them only when one is needed, and its path of
// names is interned by References, so that reading costs the same for every depth.
struct ObjectDesc
{
    std::string name;
    const ObjectDesc* parent = nullptr;
    size_t index = 0; // among the parent's children, or among the file's top objects
    int pathId = 0;   // References' id of the '/'-joined path of names from the file's top
    int layer = 0;
    bool active = true;
    Vector3 position = Vector3(0, 0, 0);
    Quaternion rotation = Quaternion::Identity();
    Vector3 scale = Vector3(1, 1, 1);
    const TypeInfo* nodeType = nullptr; // a node kind (a RectNode); null for a plain node
    std::vector<FieldDesc> nodeFields;
    std::vector<ComponentDesc> components;
    // Sized once, before the first child is read. Growing it later could reallocate and leave the
    // grandchildren's parent links dangling.
    std::vector<ObjectDesc> children;
};

// Returned by reference so that SetResourceResolver can replace it in place. It is empty until
// then, which ConvertReference tests before calling it.
SceneFile::ResourceResolver& Resolver()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static SceneFile::ResourceResolver* resolver = new SceneFile::ResourceResolver();
    return *resolver;
}

struct SceneSources
{
    std::vector<std::pair<int, SceneFile::SceneSource>> sources;
    // Only counts up, so the id of a removed source is not handed out again and a late second
    // removal cannot hit a newer source.
    int nextId = 1;
};

SceneSources& Sources()
{
    // Never destroyed: packages held by other statics remove their sources during exit.
    static SceneSources* sources = new SceneSources;
    return *sources;
}

// Asks the sources in the order they were added. The first to return a text wins, even if that
// text is empty; nullopt means that all of them declined.
std::optional<std::string> FromSources(std::string_view nameOrPath)
{
    // A source may remove itself while asked: ask a copy.
    const auto sources = Sources().sources;
    for (const auto& [id, source] : sources)
        if (auto text = source(nameOrPath)) return text;
    return std::nullopt;
}

// Accepts "Level1" but refuses an empty name, "a/b" and "a..b", so that the path made by ScenePath
// stays directly inside the Scenes folder.
bool IsContentSceneName(std::string_view name)
{
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

// Error in the file, with the JSON path of the offending value.
struct FileError
{
    // Empty for an error about the document as a whole, which Parse prints as "/".
    std::string where;
    std::string what;
};

// Makes a key usable as one step of a JSON path: "a/b~c" becomes "a~1b~0c". The key is shortened
// before it is escaped, so the cut cannot split an escape pair.
std::string Escape(std::string_view key)
{
    std::string out;
    for (char c : Text::Excerpt(key, 40))
    {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// "/0/children/2": rebuilt from the parent links.
std::string JsonPath(const ObjectDesc& o)
{
    // Collected from the object upwards and then read backwards. Child 1 of child 2 of top object
    // 0 gives {1, 2, 0} and so "/0/children/2/children/1"; only the last entry, the top object,
    // gets the bare slash.
    std::vector<size_t> indices;
    for (const ObjectDesc* at = &o; at; at = at->parent)
        indices.push_back(at->index);
    std::string path;
    for (size_t i = indices.size(); i-- > 0;)
        path += (i + 1 == indices.size() ? "/" : "/children/") + std::to_string(indices[i]);
    return path;
}

// The component number counts the file's list, which leaves out the node, so it is one less than
// the index in the built object's Components().
std::string FieldPath(const ObjectDesc& o, size_t component, const FieldDesc& f)
{
    return JsonPath(o) + "/components/" + std::to_string(component) + "/fields/" + Escape(f.key);
}

std::string NodeFieldPath(const ObjectDesc& o, const FieldDesc& f)
{
    return JsonPath(o) + "/node/fields/" + Escape(f.key);
}

// Resolves "Root/Child" paths: while checking, against the description; while building, against the built objects.
// Paths are interned one name at a time (a parent's id and a name give the child's id), so a deep file costs no more
// than a flat one; the first object of a path wins.
class References
{
public:
    // A new id is the current size of `described`, which grows by one with each new path, so ids
    // run from 0 without gaps and can index both vectors. Siblings with equal names share an id:
    // of two objects "A" the first is found as "A", but a child "C" that only the second has is
    // still found as "A/C".
    int Intern(int parent, const std::string& name)
    {
        const auto [it, added] = m_Ids.try_emplace({parent, name}, static_cast<int>(described.size()));
        if (added) described.push_back(nullptr);
        return it->second;
    }
    // The id of a path of names, or -1 when no object has it.
    int Find(std::string_view path) const
    {
        // Goes down one name at a time: "A/B" looks up {-1, "A"} and then {id of A, "B"}. An empty
        // path looks for a top object with an empty name.
        int id = c_Top;
        while (true)
        {
            const size_t slash = path.find('/');
            const auto it = m_Ids.find({id, std::string(path.substr(0, slash))});
            if (it == m_Ids.end()) return -1;
            id = it->second;
            if (slash == std::string_view::npos) return id;
            path.remove_prefix(slash + 1);
        }
    }

    // Real ids start at 0, so as a parent this cannot clash with an object in the map's keys.
    static constexpr int c_Top = -1;
    std::vector<const ObjectDesc*> described; // by path id: the first object with the path
    std::vector<Ptr<SceneObject>> built;      // by path id, while building
    // Selects what conversion does with references: false only checks them and gives null values,
    // true gives the built objects and loaded resources.
    bool building = false;

private:
    std::map<std::pair<int, std::string>, int> m_Ids;
};

// A value as an error line may quote it: short.
std::string Quote(const Json& j)
{
    // A string is shortened before it is dumped, so that its closing quote survives. Other values
    // are dumped first, because only their text has a length to cut.
    if (j.is_string()) return Json(Text::Excerpt(j.get_ref<const std::string&>(), 60)).dump();
    return Text::Excerpt(j.dump(), 64);
}

std::optional<float> Number(const Json& j)
{
    if (!j.is_number()) return std::nullopt;
    return j.get<float>();
}

// `out` needs room for maxCount numbers and may be partly written on failure. Entries past the
// array's size keep what the caller put there, which Convert uses for a missing alpha.
bool FloatArray(const Json& j, size_t minCount, size_t maxCount, float* out)
{
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (size_t i = 0; i < j.size(); ++i)
    {
        const auto n = Number(j[i]);
        if (!n) return false;
        out[i] = *n;
    }
    return true;
}

// JSON without a declared type: whole numbers as Int (Long when they do not fit), decimals as Float.
Value GenericValue(const Json& j)
{
    switch (j.type())
    {
    case Json::value_t::boolean:
        return Value(j.get<bool>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    {
        // From 2^63 upwards no signed 64-bit integer fits, so the number becomes a double and may
        // lose its low digits.
        if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return Value(j.get<double>());
        const int64_t v = j.get<int64_t>();
        // 2147483647 stays an Int, 2147483648 becomes a Long.
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            return Value(static_cast<int32_t>(v));
        return Value(v);
    }
    case Json::value_t::number_float:
        return Value(j.get<float>());
    case Json::value_t::string:
        return Value(j.get<std::string>());
    case Json::value_t::array:
    {
        ArrayList list;
        for (const auto& item : j)
            list.Add(GenericValue(item));
        return Value(list);
    }
    case Json::value_t::object:
    {
        Hashtable table;
        for (const auto& [k, v] : j.items())
            table.Set(Value(k), GenericValue(v));
        return Value(table);
    }
    // JSON null ends up here, also as an item of a list or table.
    default:
        return Value();
    }
}

// Converts a whole number only if it fits I, so nothing is cut off: for uint8_t, 255 passes while
// 256 and -1 give nullopt. Decimals are refused even when their value is whole, such as 3.0.
template <class I>
std::optional<Value> IntegerValue(const Json& j)
{
    if (!j.is_number_integer()) return std::nullopt;
    // The parser stores non-negative numbers as unsigned. Read as int64_t, one above the signed
    // maximum would turn negative, so each form is compared in its own type.
    if (j.is_number_unsigned())
    {
        const uint64_t v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) return std::nullopt;
        return Value(static_cast<I>(v));
    }
    const int64_t v = j.get<int64_t>();
    // The test for v > 0 guards the cast: a negative v would become a huge unsigned number and
    // fail the upper limit although it may fit I.
    if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
        (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<I>::max())))
        return std::nullopt;
    return Value(static_cast<I>(v));
}

std::optional<Value> Convert(const Json& j, const FieldType& type, const References& refs, std::string& why);

// While checking, a good reference gives a null Value, the same as an explicit null in the file,
// so the result then tells success from failure and nothing more.
std::optional<Value> ConvertReference(const Json& j, const FieldType& type, const References& refs, std::string& why)
{
    if (j.is_null()) return Value();
    if (!j.is_string())
    {
        why = "expected a path text or null for " + type.Describe();
        return std::nullopt;
    }
    const std::string& path = j.get_ref<const std::string&>();
    if (!type.sceneReference)
    {
        if (!refs.building) return Value(); // resources are resolved while building
        if (!Resolver())
        {
            why = "no resource loader for the reference '" + Text::Excerpt(path) + "'";
            return std::nullopt;
        }
        auto resource = Resolver()(path, type);
        // A resource of the wrong kind is reported like a missing one. A type without `accepts`
        // takes whatever the resolver returns.
        if (!resource || (type.accepts && !type.accepts(*resource)))
        {
            why = "resource '" + Text::Excerpt(path) + "' not found as " + type.Describe();
            return std::nullopt;
        }
        return Value(resource);
    }
    const int id = refs.Find(path);
    if (id < 0 || (refs.building && !refs.built[static_cast<size_t>(id)]))
    {
        why = "reference to a missing object '" + Text::Excerpt(path) + "'";
        return std::nullopt;
    }
    // Whether the object has the wanted component can be asked only of a live object. A path that
    // exists but leads to an object without it therefore passes Parse and fails in Instantiate.
    if (!refs.building) return Value();
    const Ptr<SceneObject>& object = refs.built[static_cast<size_t>(id)];
    // The object itself is tried before its components; of those, the first match in component
    // order wins.
    if (type.accepts && type.accepts(*object)) return Value(object);
    for (const auto& c : object->Components())
        if (type.accepts && type.accepts(*c)) return Value(c);
    why = "object '" + Text::Excerpt(path) + "' has no " + type.Describe();
    return std::nullopt;
}

// Gives the value for the declared type, or nullopt with the reason in `why`, which callers pass
// in empty. It runs for a field once from CheckFields, which drops the result, and again from
// SetFields for each instantiation. Cases whose JSON form does not match break out to the shared
// message at the end.
std::optional<Value> Convert(const Json& j, const FieldType& type, const References& refs, std::string& why)
{
    // The 1 is the alpha of a Color given with 3 numbers. The vector and quaternion cases demand
    // their exact count, so the defaults do not show there.
    float f[4] = {0, 0, 0, 1};
    switch (type.kind)
    {
    case ValueKind::Bool:
        if (j.is_boolean()) return Value(j.get<bool>());
        break;
    case ValueKind::Byte:
        if (auto v = IntegerValue<uint8_t>(j)) return v;
        break;
    case ValueKind::Short:
        if (auto v = IntegerValue<int16_t>(j)) return v;
        break;
    case ValueKind::Int:
        if (auto v = IntegerValue<int32_t>(j)) return v;
        break;
    case ValueKind::UInt:
        if (auto v = IntegerValue<uint32_t>(j)) return v;
        break;
    case ValueKind::Long:
        if (auto v = IntegerValue<int64_t>(j)) return v;
        break;
    case ValueKind::Float:
        if (j.is_number()) return Value(j.get<float>());
        break;
    case ValueKind::Double:
        if (j.is_number()) return Value(j.get<double>());
        break;
    case ValueKind::String:
        if (j.is_string()) return Value(j.get<std::string>());
        break;
    case ValueKind::StringUtf16:
        if (j.is_string()) return Value(StringUtf16(j.get<std::string>()));
        break;
    case ValueKind::Vector2:
        if (FloatArray(j, 2, 2, f)) return Value(Vector2(f[0], f[1]));
        break;
    case ValueKind::Vector3:
        if (FloatArray(j, 3, 3, f)) return Value(Vector3(f[0], f[1], f[2]));
        break;
    case ValueKind::Quaternion:
        if (FloatArray(j, 4, 4, f)) return Value(Quaternion(f[0], f[1], f[2], f[3]));
        break;
    case ValueKind::Color:
        if (FloatArray(j, 3, 4, f)) return Value(Color(f[0], f[1], f[2], f[3]));
        break;
    case ValueKind::Enum:
        // Enums are written by member name. A number here breaks out to the general message
        // instead of being taken as the member's value.
        if (j.is_string() && type.enumInfo)
        {
            if (const EnumMember* m = type.enumInfo->FindByName(j.get<std::string>(), false))
                return Value(EnumValue{m->value, type.enumInfo});
            why = Quote(j) + " is no member of " + type.enumInfo->fullName;
            return std::nullopt;
        }
        break;
    case ValueKind::ByteArray:
    case ValueKind::IntArray:
    case ValueKind::FloatArray:
        if (j.is_array())
        {
            ByteArray bytes(j.size());
            IntArray ints(j.size());
            // Qualified because the helper function FloatArray in this unnamed namespace hides the
            // engine's type of the same name.
            Engine::FloatArray floats(j.size());
            for (size_t i = 0; i < j.size(); ++i)
            {
                if (type.kind == ValueKind::ByteArray)
                {
                    auto v = IntegerValue<uint8_t>(j[i]);
                    // Leaves the element loop, not the switch. The array is not empty then, so
                    // control passes the check below and reaches the error message.
                    if (!v) break;
                    bytes[i] = v->As<uint8_t>();
                }
                else if (type.kind == ValueKind::IntArray)
                {
                    auto v = IntegerValue<int32_t>(j[i]);
                    if (!v) break;
                    ints[i] = v->As<int32_t>();
                }
                else
                {
                    if (!j[i].is_number()) break;
                    floats[i] = j[i].get<float>();
                }
                // Success is returned from the last round of the loop. Code after the loop is thus
                // reached only with a bad element or with an empty array, which is valid and
                // handled separately.
                if (i + 1 == j.size())
                    return type.kind == ValueKind::ByteArray  ? Value(bytes)
                           : type.kind == ValueKind::IntArray ? Value(ints)
                                                              : Value(floats);
            }
            if (j.empty())
                return type.kind == ValueKind::ByteArray  ? Value(bytes)
                       : type.kind == ValueKind::IntArray ? Value(ints)
                                                          : Value(floats);
        }
        break;
    case ValueKind::Table:
        if (j.is_object()) return GenericValue(j);
        // Tables, lists and object references accept null; the other kinds refuse it.
        if (j.is_null()) return Value();
        break;
    case ValueKind::List:
        if (j.is_array())
        {
            // Without a declared element type, the JSON form of each item decides its type, so 1
            // becomes an Int and 1.5 a Float.
            if (!type.typedList || !type.element) return GenericValue(j);
            ArrayList list;
            for (const auto& item : j)
            {
                // The item's own reason is passed up, so the message describes the bad item while
                // the JSON path in front of it names the whole field.
                auto v = Convert(item, *type.element, refs, why);
                if (!v) return std::nullopt;
                list.Add(*v);
            }
            return Value(list);
        }
        if (j.is_null()) return Value();
        break;
    case ValueKind::Object:
        return ConvertReference(j, type, refs, why);
    default:
        break;
    }
    if (why.empty()) why = "expected " + type.Describe() + ", found " + Quote(j);
    return std::nullopt;
}

// An absent key leaves `out` at the default it came with, so a node without "scale" keeps (1, 1,
// 1).
void ReadVector3(const Json& node, const char* key, const std::string& where, Vector3& out)
{
    if (!node.contains(key)) return;
    float f[3];
    if (!FloatArray(node[key], 3, 3, f)) throw FileError{where + "/" + key, "expected 3 numbers"};
    out = Vector3(f[0], f[1], f[2]);
}

// The node's "type" (a registered node kind) and its "fields".
void ReadNodeKind(const Json& node, const std::string& at, ObjectDesc& o)
{
    if (node.contains("type"))
    {
        if (!node["type"].is_string()) throw FileError{at + "/type", "expected a node type name"};
        const std::string& typeName = node["type"].get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::FindByFullName(typeName);
        const TypeInfo* nodeInfo = TypeRegistry::Find<Node>();
        if (!type || !nodeInfo || !type->IsSubclassOf(*nodeInfo) || !type->factory)
            throw FileError{at + "/type", "'" + Text::Excerpt(typeName) + "' is not a node type that can be created"};
        // Naming the base node type is the same as naming none: nodeType stays null and Build
        // creates no special kind.
        if (type != nodeInfo) o.nodeType = type;
    }
    if (!node.contains("fields")) return;
    if (!node["fields"].is_object()) throw FileError{at + "/fields", "expected an object"};
    // Fields are looked up on the kind read just above, so "type" has to be handled first,
    // whatever the order of keys in the file. A plain node offers the base type's fields.
    const TypeInfo* type = o.nodeType ? o.nodeType : TypeRegistry::Find<Node>();
    for (const auto& [key, value] : node["fields"].items())
    {
        const FieldInfo* field = type ? type->FindField(key) : nullptr;
        if (!field)
            throw FileError{at + "/fields/" + Escape(key), "unknown node field '" + Text::Excerpt(key) + "'"};
        o.nodeFields.push_back(FieldDesc{field, value, key});
    }
}

// Fills `o` (its parent and index already set) from `j`. Recursion is bounded: the document was refused past
// JsonDepth::c_MaxDepth levels.
void ReadObject(const Json& j, ObjectDesc& o, References& refs)
{
    if (!j.is_object()) throw FileError{JsonPath(o), "expected an object"};
    // Unknown keys are errors, so a misspelt "childs" is reported at its path instead of silently
    // dropping a subtree.
    for (const auto& [key, value] : j.items())
        if (key != "name" && key != "layer" && key != "active" && key != "node" && key != "components" &&
            key != "children")
            throw FileError{JsonPath(o) + "/" + Escape(key), "unknown key"};
    // The contains() test must come first, because operator[] on a const json requires the key to
    // exist.
    if (!j.contains("name") || !j["name"].is_string()) throw FileError{JsonPath(o) + "/name", "expected a name text"};
    o.name = j["name"].get<std::string>();
    // The parent's pathId is already set, because an object interns its own name before it reads
    // its children.
    o.pathId = refs.Intern(o.parent ? o.parent->pathId : References::c_Top, o.name);
    if (j.contains("layer"))
    {
        // Compared as int64_t, so that 4294967296 is refused; read straight into an int it would
        // wrap to 0 and pass.
        if (!j["layer"].is_number_integer() || j["layer"].get<int64_t>() < 0 || j["layer"].get<int64_t>() > 31)
            throw FileError{JsonPath(o) + "/layer", "expected a layer number from 0 to 31"};
        o.layer = j["layer"].get<int>();
    }
    if (j.contains("active"))
    {
        if (!j["active"].is_boolean()) throw FileError{JsonPath(o) + "/active", "expected true or false"};
        o.active = j["active"].get<bool>();
    }
    if (j.contains("node"))
    {
        const Json& node = j["node"];
        const std::string at = JsonPath(o) + "/node";
        if (!node.is_object()) throw FileError{at, "expected an object"};
        for (const auto& [key, value] : node.items())
            if (key != "position" && key != "rotation" && key != "euler" && key != "scale" && key != "type" &&
                key != "fields")
                throw FileError{at + "/" + Escape(key), "unknown key"};
        ReadNodeKind(node, at, o);
        ReadVector3(node, "position", at, o.position);
        ReadVector3(node, "scale", at, o.scale);
        if (node.contains("rotation"))
        {
            float f[4];
            if (!FloatArray(node["rotation"], 4, 4, f)) throw FileError{at + "/rotation", "expected 4 numbers"};
            o.rotation = Quaternion(f[0], f[1], f[2], f[3]);
        }
        // Handled after "rotation", so the euler angles win when a node gives both.
        if (node.contains("euler"))
        {
            Vector3 e(0, 0, 0);
            ReadVector3(node, "euler", at, e);
            o.rotation = Quaternion::Euler(e.x, e.y, e.z);
        }
    }
    if (!refs.described[static_cast<size_t>(o.pathId)]) refs.described[static_cast<size_t>(o.pathId)] = &o;
    if (j.contains("components"))
    {
        const Json& list = j["components"];
        if (!list.is_array()) throw FileError{JsonPath(o) + "/components", "expected a list"};
        for (size_t i = 0; i < list.size(); ++i)
        {
            const Json& c = list[i];
            // A lambda, so that the path text is put together only when there is an error to
            // report.
            const auto at = [&] { return JsonPath(o) + "/components/" + std::to_string(i); };
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                throw FileError{at(), "expected an object with a type name"};
            for (const auto& [key, value] : c.items())
                if (key != "type" && key != "enabled" && key != "fields")
                    throw FileError{at() + "/" + Escape(key), "unknown key"};
            ComponentDesc cd;
            const std::string& typeName = c["type"].get_ref<const std::string&>();
            cd.type = TypeRegistry::FindByFullName(typeName);
            if (!cd.type) throw FileError{at() + "/type", "unknown component type '" + Text::Excerpt(typeName) + "'"};
            // Build gives the object its one node separately, and SetFields counts on the listed
            // components coming after it.
            if (TypeRegistry::Find<Node>() && cd.type->IsSubclassOf(*TypeRegistry::Find<Node>()))
                throw FileError{at() + "/type", "the node is given by the \"node\" key, not as a component"};
            // Build creates and casts without testing the result, so a type that has no factory or
            // is no Component has to be refused here.
            if (!cd.type->factory || !TypeRegistry::Find<Component>() ||
                !cd.type->IsSubclassOf(*TypeRegistry::Find<Component>()))
                throw FileError{at() + "/type", "'" + typeName + "' is not a component type that can be created"};
            if (c.contains("enabled"))
            {
                if (!c["enabled"].is_boolean()) throw FileError{at() + "/enabled", "expected true or false"};
                cd.enabled = c["enabled"].get<bool>();
            }
            if (c.contains("fields"))
            {
                if (!c["fields"].is_object()) throw FileError{at() + "/fields", "expected an object"};
                for (const auto& [key, value] : c["fields"].items())
                {
                    const FieldInfo* field = cd.type->FindField(key);
                    if (!field)
                        throw FileError{at() + "/fields/" + Escape(key),
                                        "unknown field '" + Text::Excerpt(key) + "' of " + typeName};
                    cd.fields.push_back(FieldDesc{field, value, key});
                }
            }
            o.components.push_back(std::move(cd));
        }
    }
    if (j.contains("children"))
    {
        const Json& list = j["children"];
        if (!list.is_array()) throw FileError{JsonPath(o) + "/children", "expected a list"};
        o.children.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i)
        {
            ObjectDesc& child = o.children[i];
            // Both links must be set before the recursive call, which needs them for the child's
            // name path and for its error paths.
            child.parent = &o;
            child.index = i;
            ReadObject(list[i], child, refs);
        }
    }
}

// Must run after the whole file has been interned, so that a field may refer to an object further
// down. The converted values are dropped; only a failure counts.
void CheckFields(const ObjectDesc& o, const References& refs)
{
    for (const auto& f : o.nodeFields)
    {
        std::string why;
        if (!Convert(f.value, f.field->type, refs, why)) throw FileError{NodeFieldPath(o, f), why};
    }
    for (size_t i = 0; i < o.components.size(); ++i)
        for (const auto& f : o.components[i].fields)
        {
            std::string why;
            if (!Convert(f.value, f.field->type, refs, why)) throw FileError{FieldPath(o, i, f), why};
        }
    for (const auto& child : o.children)
        CheckFields(child, refs);
}

// Makes one object and its subtree without touching the data fields. Children are attached in file
// order, which SetFields and the active flags rely on when they match children by index.
Ptr<SceneObject> Build(const ObjectDesc& o, References& refs)
{
    std::shared_ptr<Node> kind = o.nodeType ? std::dynamic_pointer_cast<Node>(o.nodeType->Create()) : nullptr;
    Ptr<SceneObject> object = SceneObject::CreateDetached(o.name, std::move(kind));
    object->SetLayer(o.layer);
    Node& node = object->GetNode();
    node.SetLocalPosition(o.position);
    node.SetLocalRotation(o.rotation);
    node.SetLocalScale(o.scale);
    // The first object of a path wins, as with described paths.
    if (!refs.built[static_cast<size_t>(o.pathId)]) refs.built[static_cast<size_t>(o.pathId)] = object;
    for (const auto& c : o.components)
    {
        auto instance = std::dynamic_pointer_cast<Component>(c.type->Create());
        // Set before the component is added, so that the object does not hold it with the wrong
        // flag even for a moment.
        if (auto* b = dynamic_cast<Behaviour*>(instance.get())) b->SetEnabled(c.enabled);
        object->AddComponent(instance);
    }
    for (const auto& child : o.children)
    {
        Ptr<SceneObject> built = Build(child, refs);
        built->GetNode().SetParent(&node, false);
    }
    return object;
}

// Walks the description and the object side by side, so `object` must be the one Build made from
// `o`, with its components and children still in the same order.
void SetFields(const ObjectDesc& o, const Ptr<SceneObject>& object, const References& refs)
{
    // The node's fields first (a child's rectangle follows its parent's), then the components in file order.
    for (const auto& f : o.nodeFields)
    {
        std::string why;
        auto value = Convert(f.value, f.field->type, refs, why);
        // Conversion gives a reason whenever it fails, so an empty `why` means that the value was
        // good and the setter refused it.
        if (!value || !f.field->set(object->GetNode(), *value))
            throw FileError{NodeFieldPath(o, f), why.empty() ? "cannot set the field" : why};
    }
    // Components after the node, in file order.
    for (size_t i = 0; i < o.components.size(); ++i)
    {
        // Index 0 is the node, so the file's component 0 is found at index 1.
        const Ptr<Component>& component = object->Components()[i + 1];
        for (const auto& f : o.components[i].fields)
        {
            std::string why;
            auto value = Convert(f.value, f.field->type, refs, why);
            if (!value || !f.field->set(*component, *value))
                throw FileError{FieldPath(o, i, f), why.empty() ? "cannot set the field" : why};
        }
    }
    for (size_t i = 0; i < o.children.size(); ++i)
        SetFields(o.children[i], object->GetNode().Children()[i], refs);
}

} // namespace

// Instantiate takes this as const and writes nothing back, so one description can be built many
// times, giving new objects each time.
struct SceneDescription
{
    std::string fileName;
    std::vector<ObjectDesc> roots;
};

// Returns null with `error` filled on failure and leaves `error` as it was on success. Resource
// paths are not looked up here, so a missing resource shows only in Instantiate.
std::shared_ptr<const SceneDescription> SceneFile::Parse(std::string_view text, const std::string& fileName,
                                                         std::string& error)
{
    Json json;
    JsonDepth::Refusal refusal;
    if (!JsonDepth::Parse(text, json, refusal))
    {
        error = "Scene file '" + fileName + "' " + refusal.Describe();
        return nullptr;
    }
    auto description = std::make_shared<SceneDescription>();
    description->fileName = fileName;
    try
    {
        if (!json.is_array()) throw FileError{"", "expected a list of objects"};
        References refs;
        // Made in place: the descriptions link to their parents.
        description->roots.resize(json.size());
        for (size_t i = 0; i < json.size(); ++i)
        {
            description->roots[i].index = i;
            ReadObject(json[i], description->roots[i], refs);
        }
        for (const auto& root : description->roots)
            CheckFields(root, refs);
    }
    catch (const FileError& e)
    {
        error = "Scene file '" + fileName + "' at " + (e.where.empty() ? std::string("/") : e.where) + ": " + e.what;
        return nullptr;
    }
    return description;
}

// Joins the parts without testing the name; HasScene and LoadScene pair it with IsContentSceneName
// before they touch the disk.
std::string SceneFile::ScenePath(const std::string& name)
{
    return Application::ContentPath() + "/Scenes/" + name + ".json";
}

// The first call returns 1, the next 2. The id is what RemoveSceneSource needs later, and a source
// added earlier is asked earlier.
int SceneFile::AddSceneSource(SceneSource source)
{
    SceneSources& s = Sources();
    s.sources.emplace_back(s.nextId, std::move(source));
    return s.nextId++;
}

// An id that is not in the list changes nothing, so a second removal has no effect.
void SceneFile::RemoveSceneSource(int id)
{
    std::erase_if(Sources().sources, [id](const auto& entry) { return entry.first == id; });
}

// Searches in the same order as LoadScene. True means only that a text or file exists, not that it
// will parse, and a source has to produce its text to give the answer.
bool SceneFile::HasScene(std::string_view nameOrPath)
{
    if (FromSources(nameOrPath)) return true;
    return IsContentSceneName(nameOrPath) && FileSystem::IsFile(ScenePath(std::string(nameOrPath)));
}

// Sources get the name as given, so they may serve names with slashes, which the content folder
// refuses. Parse errors carry the scene name for a source's text and the file path for text from
// disk.
std::shared_ptr<const SceneDescription> SceneFile::LoadScene(const std::string& name, std::string& error)
{
    if (auto text = FromSources(name)) return Parse(*text, name, error);
    const std::string path = ScenePath(name);
    if (!IsContentSceneName(name))
    {
        error = "Scene '" + name + "' is not a scene name";
        return nullptr;
    }
    std::string readError;
    const auto text = FileSystem::ReadFile(path, &readError);
    if (!text)
    {
        error = "Scene '" + name + "' cannot be loaded: " + readError;
        return nullptr;
    }
    return Parse(*text, path, error);
}

// Returns the roots in file order, or an empty list with `error` set. A description without
// objects also gives an empty list, and `error` is not cleared on success, so pass it in empty to
// tell the two apart. A failure happens before any root is attached to the scene or parent.
std::vector<Ptr<SceneObject>> SceneFile::Instantiate(const SceneDescription& description, Scene* scene, Node* parent,
                                                     std::string& error)
{
    References refs;
    refs.building = true;
    // Paths are interned again in file order, so they get the ids they had while checking.
    std::function<void(const ObjectDesc&)> intern = [&](const ObjectDesc& o)
    {
        refs.Intern(o.parent ? o.parent->pathId : References::c_Top, o.name);
        for (const auto& child : o.children)
            intern(child);
    };
    for (const auto& o : description.roots)
        intern(o);
    // Build indexes this by the ids that Parse stored, so it needs one slot per path before the
    // first object is made. The entries of `described` stay null here; only their number is used.
    refs.built.resize(refs.described.size());
    std::vector<Ptr<SceneObject>> roots;
    try
    {
        for (const auto& o : description.roots)
            roots.push_back(Build(o, refs));
        // A separate loop, because a field in root 0 may refer to an object in root 1, which has
        // to exist by then.
        for (size_t i = 0; i < roots.size(); ++i)
            SetFields(description.roots[i], roots[i], refs);
    }
    catch (const FileError& e)
    {
        error = "Scene file '" + description.fileName + "' at " + e.where + ": " + e.what;
        return {};
    }
    // Active flags last, so that building ran no hook; then the hooks, in file order.
    std::function<void(const ObjectDesc&, SceneObject&)> applyActive = [&](const ObjectDesc& o, SceneObject& so)
    {
        World::Get().SetActiveSelfSilently(so, o.active);
        for (size_t i = 0; i < o.children.size(); ++i)
            applyActive(o.children[i], *so.GetNode().Children()[i]);
    };
    for (size_t i = 0; i < roots.size(); ++i)
        applyActive(description.roots[i], *roots[i]);
    for (const auto& root : roots)
    {
        // The parent wins when both are given, and the scene is then not used. With neither, the
        // roots stay unattached but are still refreshed and returned.
        if (parent)
            World::Get().AddChildSilently(*parent, root);
        else if (scene)
            World::Get().AddRoot(*scene, root);
    }
    // Kept apart from the attaching loop, so that the later roots are already in place when the
    // first one is refreshed.
    for (const auto& root : roots)
        World::Get().RefreshHierarchy(*root);
    return roots;
}

// Replaces the earlier resolver for the whole process. With an empty one, a resource reference
// that is not null makes Instantiate fail, while Parse still accepts it.
void SceneFile::SetResourceResolver(ResourceResolver resolver)
{
    Resolver() = std::move(resolver);
}

} // namespace Engine
