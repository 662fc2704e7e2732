/*
 * Keeps one process-wide table of type descriptions and answers lookups by C++ type, full name or
 * simple name. The first access builds the table with the basic types in it; registrations then
 * pass through AddTo, which creates or reuses an entry, links its base and indexes its names, and
 * the caller fills in fields, methods and factory. One vector owns the entries, while the maps,
 * base links and returned pointers refer to them by address, so an entry must stay where it is
 * until ResetForTests. The maps are not locked: registration has to be over before other threads
 * look types up.
 */
#include "engine/base/TypeRegistry.h"

#include <map>
#include <unordered_map>

namespace Engine
{

namespace
{

struct Registry
{
    // Held through unique_ptr so that growth of the vector never moves a TypeInfo that a map, a
    // derived type or a caller points to.
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::string, TypeInfo*> byFullName;
    std::unordered_map<std::string, TypeInfo*> bySimpleName;
    // Base links by C++ type, resolved on lookup so registration order of unrelated libraries does not matter.
    std::unordered_map<TypeInfo*, std::type_index> pendingBase;
};

// Declared ahead because AddBasicTypes calls it before its definition. The default argument
// belongs here only, as C++ forbids repeating it there.
TypeInfo& AddTo(Registry& r, const std::type_info& type, std::string fullName, const std::type_info* base,
                bool bySimpleName = true);

// Tags for the generic collection definitions, which have no C++ type of their own.
struct GenericListTag
{
};
struct GenericDictionaryTag
{
};

// The platform's basic types: every kind a Value holds besides enumerations and objects, the root "System.Object"
// and the generic collections the XML form names. They can be found by full name and by C++ type, never created.
void AddBasicTypes(Registry& r)
{
    // The pairs hold references because std::type_info cannot be copied.
    const std::pair<const std::type_info&, const char*> basics[] = {
        {typeid(Value), "System.Object"},
        {typeid(bool), "System.Boolean"},
        {typeid(uint8_t), "System.Byte"},
        {typeid(int16_t), "System.Int16"},
        {typeid(int32_t), "System.Int32"},
        {typeid(uint32_t), "System.UInt32"},
        {typeid(int64_t), "System.Int64"},
        {typeid(float), "System.Single"},
        {typeid(double), "System.Double"},
        {typeid(std::string), "System.String"},
        {typeid(StringUtf16), "QBTools.StringUtf16"},
        {typeid(Vector2), "Engine.Vector2"},
        {typeid(Vector3), "Engine.Vector3"},
        {typeid(Quaternion), "Engine.Quaternion"},
        {typeid(Color), "Engine.Color"},
        {typeid(ByteArray), "System.Byte[]"},
        {typeid(IntArray), "System.Int32[]"},
        {typeid(FloatArray), "System.Single[]"},
        {typeid(ArrayList), "System.Collections.ArrayList"},
        {typeid(Hashtable), "System.Collections.Hashtable"},
        {typeid(GenericListTag), "System.Collections.Generic.List`1"},
        {typeid(GenericDictionaryTag), "System.Collections.Generic.Dictionary`2"},
    };
    // By full name only: a simple name ("Object", "String") keeps naming a registered class.
    for (const auto& [type, name] : basics)
        AddTo(r, type, name, nullptr, false);
}

Registry& Instance()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static Registry* registry = []
    {
        // The basic types are added inside the initialiser, so no lookup can see a table without
        // them. AddBasicTypes gets the registry as an argument, since calling Instance() from here
        // would re-enter the initialisation of the static.
        auto* r = new Registry();
        AddBasicTypes(*r);
        return r;
    }();
    return *registry;
}

} // namespace

// Recurses through the element type, so a vector of vectors of float reads "List<List<Float>>",
// while a plain ArrayList has no element and stays "List".
std::string FieldType::Describe() const
{
    std::string text(ValueKindName(kind));
    if (kind == ValueKind::Enum && enumInfo)
        text += " " + enumInfo->fullName;
    else if (kind == ValueKind::Object && objectType)
    {
        const TypeInfo* info = TypeRegistry::Find(*objectType);
        // A class that is not registered is still named, from its C++ type.
        text += " " + (info ? info->fullName : ManagedTypeName(*objectType));
    }
    else if (kind == ValueKind::List && element)
        text += "<" + element->Describe() + ">";
    return text;
}

// The pointers lead into the `fields` vectors of this type and its bases, so adding a field to one
// of them or registering it again invalidates the result.
std::vector<const FieldInfo*> TypeInfo::AllFields() const
{
    std::vector<const FieldInfo*> all = base ? base->AllFields() : std::vector<const FieldInfo*>{};
    for (const auto& f : fields)
        all.push_back(&f);
    return all;
}

// Walks from the derived type towards the root, so a field hides one of the same name in a base;
// AllFields lists both.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName)
                return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

// Comparing addresses is enough because a C++ type has a single entry. While a base is still
// pending the chain ends early and the answer is false.
bool TypeInfo::IsSubclassOf(const TypeInfo& other) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other)
            return true;
    return false;
}

namespace
{

TypeInfo& AddTo(Registry& r, const std::type_info& type, std::string fullName, const std::type_info* base,
                bool bySimpleName)
{
    TypeInfo* info = nullptr;
    if (auto it = r.byType.find(type); it != r.byType.end())
    {
        // Registering a type again reuses its entry, which keeps the base pointers of derived
        // types valid. The old full name leaves the map before the new one is stored.
        info = it->second;
        r.byFullName.erase(info->fullName);
    }
    else
    {
        r.types.push_back(std::make_unique<TypeInfo>());
        info = r.types.back().get();
        info->type = type;
        r.byType.emplace(type, info);
    }
    info->fullName = std::move(fullName);
    info->name = SimpleTypeName(info->fullName);
    info->base = nullptr;
    if (base)
    {
        if (auto it = r.byType.find(*base); it != r.byType.end())
            info->base = it->second;
        else
            r.pendingBase.insert_or_assign(info, std::type_index(*base));
    }
    // A full name goes to the latest registration, a simple name stays with the first, as emplace
    // does not overwrite: after "A.Main" and "B.Main", "Main" still finds "A.Main".
    r.byFullName[info->fullName] = info;
    if (bySimpleName) r.bySimpleName.emplace(info->name, info);
    // A type registered later may be the missing base of earlier ones.
    for (auto it = r.pendingBase.begin(); it != r.pendingBase.end();)
    {
        // Several types can wait for the same base, so the scan goes on after a match.
        if (it->second == std::type_index(type))
        {
            it->first->base = info;
            it = r.pendingBase.erase(it);
        }
        else
            ++it;
    }
    return *info;
}

} // namespace

TypeInfo& TypeRegistry::Add(const std::type_info& type, std::string fullName, const std::type_info* base)
{
    return AddTo(Instance(), type, std::move(fullName), base);
}

const TypeInfo* TypeRegistry::FindByFullName(std::string_view fullName)
{
    const Registry& r = Instance();
    auto it = r.byFullName.find(std::string(fullName));
    return it == r.byFullName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindBySimpleName(std::string_view simpleName)
{
    const Registry& r = Instance();
    auto it = r.bySimpleName.find(std::string(simpleName));
    return it == r.bySimpleName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name)
{
    if (const TypeInfo* info = FindByFullName(name))
        return info;
    return FindBySimpleName(name);
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type)
{
    const Registry& r = Instance();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All()
{
    std::vector<const TypeInfo*> all;
    for (const auto& t : Instance().types)
        all.push_back(t.get());
    return all;
}

// Returns nullptr for an unknown name and also for an entry with an empty factory, as abstract and
// basic types have.
std::shared_ptr<RefObject> TypeRegistry::Create(std::string_view name)
{
    const TypeInfo* info = Find(name);
    return info ? info->Create() : nullptr;
}

// Ends the life of every TypeInfo, so pointers obtained earlier must not be used afterwards.
void TypeRegistry::ResetForTests()
{
    Registry& r = Instance();
    r.byType.clear();
    r.byFullName.clear();
    r.bySimpleName.clear();
    r.pendingBase.clear();
    r.types.clear();
    AddBasicTypes(r);
}

} // namespace Engine
