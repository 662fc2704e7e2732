#pragma once
// SystemExtensions, hash-table access: typed reads with a default and a type check, an untyped read and write, a
// reverse lookup and a recursive difference. The state exchange table is read through these.
//
// Typed reads never convert: a stored Int64 does not read as an int. A stored value of another type is left in place,
// logged under "Error" and answered with the default; a stored None gives the zero value of the type; an absent key
// gives the default, stored under the key first when `addIfMissing` is set. A None key is reported through
// EngineExtensions::IsValid and answered with the default, the table untouched.

#include "engine/base/Hashtable.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/Value.h"
#include "framework/core/QBObject.h"
#include "framework/util/EngineExtensions.h"

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace QBTools::SystemExtensions
{

namespace detail
{
// Logs "Hastable.ReadValue - Trying to convert '<stored type>' to '<wanted type>'" under "Error".
void ReportWrongType(const Engine::Value& stored, const std::string& wantedTypeName);

// The runtime's full name of a framework object type (its registered name when it has one).
template <class T>
std::string ObjectTypeName()
{
    if (const Engine::TypeInfo* info = Engine::TypeRegistry::Find<T>()) return info->fullName;
    return Engine::ManagedTypeName(typeid(T));
}
} // namespace detail

// The value stored under `key` when it is exactly a V (a bool, a number, an enumeration, a text, a vector...).
template <class V>
V ReadValue(const Engine::Hashtable& table, const Engine::Value& key, V defaultValue, bool addIfMissing = false)
{
    static_assert(!std::is_pointer_v<V>, "read texts as std::string");
    static_assert(!std::is_same_v<V, Engine::Value>, "use ReadValueSimple for untyped reads");
    if (!EngineExtensions::IsValid(key, "Hashtable.ReadValue.key")) return defaultValue;
    if (const Engine::Value* stored = table.Find(key))
    {
        if (stored->IsNone()) return V{};
        if (stored->Is<V>()) return stored->As<V>();
        // Only the mismatch pays for the type name.
        detail::ReportWrongType(*stored, Engine::Value(V{}).TypeName());
        return defaultValue;
    }
    if (addIfMissing) table.Set(key, Engine::Value(defaultValue));
    return defaultValue;
}

// The framework object stored under `key` when it is a T or derives from T; a stored None gives none.
template <class T>
Engine::Ptr<T> ReadQBValue(const Engine::Hashtable& table, const Engine::Value& key, Engine::Ptr<T> defaultValue,
                           bool addIfMissing = false)
{
    static_assert(std::is_base_of_v<QBObject, T>);
    if (!EngineExtensions::IsValid(key, "Hashtable.ReadQBValue.key")) return defaultValue;
    if (const Engine::Value* stored = table.Find(key))
    {
        if (stored->IsNone()) return nullptr;
        if (stored->Is<Engine::Ptr<T>>()) return stored->As<Engine::Ptr<T>>();
        detail::ReportWrongType(*stored, detail::ObjectTypeName<T>());
        return defaultValue;
    }
    if (addIfMissing) table.Set(key, Engine::Value(defaultValue));
    return defaultValue;
}

// The stored value whatever its type, None included; the default for an absent key (stored when asked).
Engine::Value ReadValueSimple(const Engine::Hashtable& table, const Engine::Value& key,
                              const Engine::Value& defaultValue, bool addIfMissing = false);
// ReadValueSimple without the key check: the caller guarantees a key that is not None.
Engine::Value ReadValue(const Engine::Hashtable& table, const Engine::Value& key, const Engine::Value& defaultValue,
                        bool addIfMissing = false);
// Adds or replaces.
void WriteValue(const Engine::Hashtable& table, const Engine::Value& key, Engine::Value value);
// The first key, in table order, whose stored value is not None and equals `value`; None when none does or when
// `value` is None.
Engine::Value GetKey(const Engine::Hashtable& table, const Engine::Value& value);
// The (key, value) pairs of `table` that `other` lacks or holds with another value, in table order. A nested table
// that differs contributes its own differing pairs first, compared with `other`'s table under the same key (or with
// nothing when `other` holds no table there). Keys that only `other` holds are not reported.
std::vector<std::pair<Engine::Value, Engine::Value>> CheckDiff(const Engine::Hashtable& table,
                                                               const Engine::Hashtable& other);

} // namespace QBTools::SystemExtensions
