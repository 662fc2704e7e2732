/*
 * Keeps the part of the recycler that does not depend on T: one process-wide set of tables, built
 * on first use. The header's templates find a pool here by type and cast it back to Pool<T>,
 * adding one when a return or a stack request finds none. Creation counts are kept apart from the
 * pools, so a type that was created but never returned has a count and no pool.
 */
#include "framework/core/Recycler.h"

#include "engine/runtime/Console.h"

#include <unordered_map>

namespace QBTools
{

struct Recycler::Tables
{
    struct Count
    {
        const std::type_info* type;
        int count;
    };

    std::unordered_map<std::type_index, std::unique_ptr<PoolBase>> pools;
    // In the order the types were first made, as the report lists them.
    std::vector<Count> created;
    std::unordered_map<std::type_index, size_t> createdIndex;
};

Recycler::Tables& Recycler::State()
{
    static Tables tables;
    return tables;
}

Recycler::PoolBase* Recycler::FindPool(const std::type_info& type)
{
    Tables& t = State();
    const auto it = t.pools.find(type);
    return it == t.pools.end() ? nullptr : it->second.get();
}

Recycler::PoolBase& Recycler::AddPool(const std::type_info& type, std::unique_ptr<PoolBase> pool)
{
    // The map owns the pool through a pointer, so the returned reference survives a later rehash.
    return *State().pools.emplace(type, std::move(pool)).first->second;
}

void Recycler::CountCreation(const std::type_info& type)
{
    Tables& t = State();
    // The index offered is the vector's size before the push: the third new type gets 2 and its
    // entry then lands in slot 2. For a known type emplace changes nothing and yields the stored
    // index.
    const auto [it, added] = t.createdIndex.emplace(type, t.created.size());
    if (added) t.created.push_back({&type, 0});
    ++t.created[it->second].count;
}

int Recycler::CreatedCount(const std::type_info& type)
{
    const Tables& t = State();
    const auto it = t.createdIndex.find(type);
    return it == t.createdIndex.end() ? 0 : t.created[it->second].count;
}

void Recycler::ReportDoubleReturn(const std::string& typeName)
{
    QBLog::LogYellow("Warning", "Recycler: the object is already in the pool of " + typeName + "; it is kept once");
}

void Recycler::Log()
{
    for (const Tables::Count& c : State().created)
        Engine::Console::Log(FullTypeName(*c.type) + " = " + std::to_string(c.count));
}

void Recycler::ResetForTests()
{
    Tables& t = State();
    t.pools.clear();
    t.created.clear();
    // Cleared together with created, since an index left behind would point past the end of the
    // emptied vector.
    t.createdIndex.clear();
}

} // namespace QBTools
