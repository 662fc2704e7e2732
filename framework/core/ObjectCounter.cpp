/*
 * Counts living objects by type, either through explicit add and remove calls or by tracking
 * QBObject addresses. A tracked object waits in a list until a query resolves its type and counts
 * it; its destruction then blanks the waiting slot or takes one off the count. Snapshots stored
 * under a reference let a report show the change since an earlier call. All of it shares one
 * static state without a lock, so calls must not overlap between threads.
 */
#include "framework/core/ObjectCounter.h"

#include "engine/base/RefObject.h"
#include "engine/base/TypeRegistry.h"
#include "framework/core/QBLog.h"
#include "framework/core/QBObject.h"

#include <unordered_map>

namespace QBTools
{

namespace
{
// A copy of the two live columns; counts[i] belongs to types[i].
struct Snapshot
{
    std::vector<const std::type_info*> types;
    std::vector<int> counts;
};

struct CounterState
{
    bool active = false;
    std::vector<const std::type_info*> types;
    std::vector<int> counts;
    std::unordered_map<Engine::Value, Snapshot> snapshots;
    // Objects born while active whose type is read on the next query (their constructors had not finished), in
    // birth order; one that dies first leaves an empty slot, found through its index.
    std::vector<const QBObject*> unresolved;
    std::unordered_map<const QBObject*, size_t> unresolvedIndex;
    // Remembers the type read while the object was whole, since typeid during destruction may name
    // only a base class.
    std::unordered_map<const QBObject*, const std::type_info*> resolved;
};

CounterState& State()
{
    static CounterState state;
    return state;
}

// Compares the type_info objects by value, because one type may have several at different
// addresses across shared libraries.
int IndexOf(const std::vector<const std::type_info*>& types, const std::type_info* t)
{
    for (size_t i = 0; i < types.size(); ++i)
        if (*types[i] == *t)
            return static_cast<int>(i);
    return -1;
}

// A decrease for a type without a row is ignored. A row that falls to zero stays, so indices
// remain stable.
void Count(const std::type_info* type, int delta)
{
    CounterState& s = State();
    const int i = IndexOf(s.types, type);
    if (i >= 0)
        s.counts[static_cast<size_t>(i)] += delta;
    else if (delta > 0)
    {
        s.types.push_back(type);
        s.counts.push_back(delta);
    }
}

// Must run only when the waiting objects have finished construction, or typeid would give a base
// type.
void Resolve()
{
    CounterState& s = State();
    for (const QBObject* object : s.unresolved)
    {
        if (!object) continue;
        const std::type_info* type = &typeid(*object);
        s.resolved.emplace(object, type);
        Count(type, 1);
    }
    s.unresolved.clear();
    s.unresolvedIndex.clear();
}

std::string TypeName(const std::type_info* type)
{
    if (const Engine::TypeInfo* info = Engine::TypeRegistry::Find(*type))
        return info->fullName;
    return Engine::ManagedTypeName(*type);
}
} // namespace

bool ObjectCounter::Active() { return State().active; }
void ObjectCounter::SetActive(bool active) { State().active = active; }

void ObjectCounter::AddInstance(const std::type_info& type)
{
    if (State().active)
        Count(&type, 1);
}

void ObjectCounter::RemoveInstance(const std::type_info& type)
{
    if (State().active)
        Count(&type, -1);
}

void ObjectCounter::TrackConstruction(const QBObject* object)
{
    CounterState& s = State();
    if (!s.active) return;
    // The size before the push is the slot the object is about to take.
    s.unresolvedIndex[object] = s.unresolved.size();
    s.unresolved.push_back(object);
}

// Runs even while counting is off: a dead address left in the list would be dereferenced by the
// next Resolve, and a later object may reuse it.
void ObjectCounter::TrackDestruction(const QBObject* object)
{
    CounterState& s = State();
    if (auto it = s.unresolvedIndex.find(object); it != s.unresolvedIndex.end())
    {
        s.unresolved[it->second] = nullptr; // born and gone between two queries: never counted
        s.unresolvedIndex.erase(it);
        return;
    }
    if (auto it = s.resolved.find(object); it != s.resolved.end())
    {
        if (s.active)
            Count(it->second, -1);
        s.resolved.erase(it);
    }
}

int ObjectCounter::GetObjectCount()
{
    Resolve();
    int total = 0;
    for (int c : State().counts)
        total += c;
    return total;
}

void ObjectCounter::DisplayCountersSinceLastCall(const Engine::Value& reference, bool log)
{
    CounterState& s = State();
    if (!s.active)
    {
        QBLog::Log(c_Tag, "ObjectCounter is not activated");
        return;
    }
    Resolve();
    if (log)
    {
        const Snapshot* snapshot = nullptr;
        if (!reference.IsNone())
            if (auto it = s.snapshots.find(reference); it != s.snapshots.end())
                snapshot = &it->second;
        int total = 0;
        int diffSum = 0;
        std::string lines;
        for (size_t i = 0; i < s.types.size(); ++i)
        {
            total += s.counts[i];
            // A type absent from the snapshot keeps its full count as the difference. With 5 in
            // the snapshot and 8 now the difference is 3; a new type with 2 objects gives 2.
            int diff = s.counts[i];
            if (snapshot)
                if (const int j = IndexOf(snapshot->types, s.types[i]); j >= 0)
                    diff = s.counts[i] - snapshot->counts[static_cast<size_t>(j)];
            if (diff != 0)
                lines += "ObjCount: " + std::to_string(diff) + ", \t\t Type :" + TypeName(s.types[i]) + "\n";
            diffSum += diff;
        }
        QBLog::Log(c_Tag, "Counters for " + reference.ToString() + " - Total:" + std::to_string(total) +
                              " - Diff:" + std::to_string(diffSum) + "\n" + lines);
    }
    // Stored even when log is false, so a silent call can set the baseline for a later report.
    if (!reference.IsNone())
        s.snapshots.insert_or_assign(reference, Snapshot{s.types, s.counts});
}

// Also switches counting off, as a fresh state starts inactive.
void ObjectCounter::ResetForTests() { State() = CounterState{}; }

} // namespace QBTools
