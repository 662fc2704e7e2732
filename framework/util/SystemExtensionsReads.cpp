/*
 * Looks up, stores and compares hash-table entries as untyped values. Reads turn on the pointer
 * Find returns: null means an absent key, while a stored None counts as present and is returned as
 * it is. Tables arrive by const reference, yet Set still works through them, so const does not
 * promise unchanged contents. CheckDiff owns the result list and the path, and a recursive helper
 * fills both.
 */
#include "framework/util/SystemExtensionsReads.h"

#include "framework/core/QBLog.h"

#include <algorithm>

namespace QBTools::SystemExtensions
{

void detail::ReportWrongType(const Engine::Value& stored, const std::string& wantedTypeName)
{
    QBLog::Log("Error",
               "Hastable.ReadValue - Trying to convert '" + stored.TypeName() + "' to '" + wantedTypeName + "'");
}

Engine::Value ReadValueSimple(const Engine::Hashtable& table, const Engine::Value& key,
                              const Engine::Value& defaultValue, bool addIfMissing)
{
    if (!EngineExtensions::IsValid(key, "Hashtable.ReadValueSimple.key")) return defaultValue;
    return ReadValue(table, key, defaultValue, addIfMissing);
}

Engine::Value ReadValue(const Engine::Hashtable& table, const Engine::Value& key, const Engine::Value& defaultValue,
                        bool addIfMissing)
{
    if (const Engine::Value* stored = table.Find(key)) return *stored;
    if (addIfMissing) table.Set(key, defaultValue);
    return defaultValue;
}

void WriteValue(const Engine::Hashtable& table, const Engine::Value& key, Engine::Value value)
{
    table.Set(key, std::move(value));
}

Engine::Value GetKey(const Engine::Hashtable& table, const Engine::Value& value)
{
    if (value.IsNone()) return {};
    // A linear scan over the values, so the cost grows with the table.
    for (const auto& [key, stored] : table)
        if (!stored.IsNone() && stored.Equals(value)) return key;
    return {};
}

namespace
{
// `path` holds the tables being compared above this one, so a table that contains itself ends the descent.
void AppendDiff(const Engine::Hashtable& table, const Engine::Hashtable& other,
                std::vector<std::pair<Engine::Value, Engine::Value>>& diff, std::vector<const void*>& path)
{
    // The address pushed here is what nested values' Identity is matched against. It is popped on
    // the way out, so a table reachable through two sibling keys is still compared under each.
    path.push_back(table.Data().get());
    for (const auto& [key, value] : table)
    {
        // A null `other` counts as holding no keys.
        const Engine::Value* theirs = other.IsNull() ? nullptr : other.Find(key);
        if (theirs && theirs->Equals(value)) continue;
        if (value.Is<Engine::Hashtable>() && std::find(path.begin(), path.end(), value.Identity()) == path.end())
        {
            // Against no table every nested pair differs.
            const Engine::Hashtable nestedOther = theirs && theirs->Is<Engine::Hashtable>()
                                                      ? theirs->As<Engine::Hashtable>()
                                                      : Engine::Hashtable(nullptr);
            AppendDiff(value.As<Engine::Hashtable>(), nestedOther, diff, path);
        }
        // Added even when the descent was skipped. For {a: {x: 1}} against an empty table the list
        // becomes (x, 1), then (a, {x: 1}).
        diff.emplace_back(key, value);
    }
    path.pop_back();
}
} // namespace

std::vector<std::pair<Engine::Value, Engine::Value>> CheckDiff(const Engine::Hashtable& table,
                                                               const Engine::Hashtable& other)
{
    std::vector<std::pair<Engine::Value, Engine::Value>> diff;
    std::vector<const void*> path;
    AppendDiff(table, other, diff, path);
    return diff;
}

} // namespace QBTools::SystemExtensions
