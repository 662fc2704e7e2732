#pragma once
// Filling a new plain table straight through its storage, for the readers of the table forms: one key lookup per entry
// instead of the checked Add's several. Only for a table that nobody else
// sees yet (nothing enumerates it, nothing observes its changes).

#include "engine/base/Value.h"

#include <utility>

namespace QBTools::TableFill
{

// Adds the entry; an existing key keeps its place and takes the new value when `replace`, else nothing changes and
// the answer is false (and `key` and `value` are left as they were). The key must not be None.
inline bool Put(Engine::HashtableData& table, Engine::Value&& key, Engine::Value&& value, bool replace)
{
    if (!table.Put(std::move(key), std::move(value), replace))
        return false;
    ++table.version;
    return true;
}

} // namespace QBTools::TableFill
