/*
 * Passes a change up a tree of tables through weak parent links. SetValue stores the value, then
 * OnDatasModified marks the table, links a table value to it and calls OnDaughterModified on its
 * parents; a parent still holding the daughter runs the same step on itself and commits the
 * daughter on the way back. With R holding P and P holding C, a default SetValue on C marks C, P
 * and R Dirty, then cleans P, then C, so R alone stays Dirty. Copying goes downwards instead: the
 * copying constructor and AddChild call each other through CheckBaseValueType until nested tables
 * are children.
 */
#include "framework/data/saves/QBHashtable.h"

#include <algorithm>

namespace QBTools
{

using Engine::Value;
using Engine::ValueKind;

namespace
{

// Keeps parent links unique: a daughter stored under two keys of one table has one link and
// reports a change to it once.
bool HoldsParent(const QBHashtableData& child, const QBHashtableData* parent)
{
    for (const auto& link : child.m_Parents)
        if (link.lock().get() == parent) return true;
    return false;
}

// The items of a list or array value, as Values; empty for other kinds.
std::vector<Value> ItemsOf(const Value& v)
{
    std::vector<Value> items;
    const auto& raw = v.Raw();
    switch (v.Kind())
    {
    case ValueKind::List:
    {
        const auto& list = std::get<std::shared_ptr<Engine::ArrayListData>>(raw)->items;
        return std::vector<Value>(list.begin(), list.end());
    }
    case ValueKind::ByteArray:
        for (uint8_t b : std::get<Engine::ByteArray>(raw))
            items.emplace_back(b);
        break;
    case ValueKind::IntArray:
        for (int32_t i : std::get<Engine::IntArray>(raw))
            items.emplace_back(i);
        break;
    case ValueKind::FloatArray:
        for (float f : std::get<Engine::FloatArray>(raw))
            items.emplace_back(f);
        break;
    default:
        break;
    }
    return items;
}

bool IsCollection(ValueKind kind)
{
    return kind == ValueKind::List || kind == ValueKind::ByteArray || kind == ValueKind::IntArray ||
           kind == ValueKind::FloatArray;
}

} // namespace

QBHashtable::QBHashtable() : Engine::Hashtable(std::make_shared<QBHashtableData>()) {}

QBHashtable::QBHashtable(const Engine::Hashtable& table) : QBHashtable(std::make_shared<QBHashtableData>(), &table) {}

QBHashtable::QBHashtable(std::shared_ptr<QBHashtableData> data, const Engine::Hashtable* source)
    : Engine::Hashtable(std::move(data))
{
    // From and Parents pass no source, to wrap storage that already exists without touching its
    // entries or state.
    if (!source || source->IsNull()) return;
    // The plain store: the entries go in directly, the table stays Clean.
    for (const auto& entry : *source)
        Set(entry.first, Storage().CheckEntry(*this, entry));
}

QBHashtable QBHashtable::From(const Engine::Hashtable& table)
{
    auto data = std::dynamic_pointer_cast<QBHashtableData>(table.Data());
    // The new handle shares the storage, so changes made through it are seen by the other holders;
    // a null table fails the cast as a plain one does.
    return data ? QBHashtable(std::move(data), nullptr) : QBHashtable(nullptr);
}

QBHashtable QBHashtable::From(const Value& value)
{
    if (value.Kind() != ValueKind::Table) return nullptr;
    return From(value.As<Engine::Hashtable>());
}

QBHashtableData& QBHashtable::Storage() const
{
    if (IsNull()) throw Engine::NullReferenceException("Object reference not set to an instance of an object");
    // The cast needs no check, because the constructors and From let in only this storage type or
    // null.
    return static_cast<QBHashtableData&>(*Data());
}

void QBHashtable::SetValue(const Value& key, Value value) const
{
    SetValue(key, std::move(value), Storage().m_DefaultModifiedState);
}

void QBHashtable::SetValue(const Value& key, Value value, EState modifiedState) const
{
    Set(key, value);
    OnDatasModified(key, value, modifiedState);
}

QBHashtable::EState QBHashtable::State() const
{
    return Storage().m_State;
}

std::vector<QBHashtable> QBHashtable::Parents() const
{
    std::vector<QBHashtable> parents;
    for (const auto& link : Storage().m_Parents)
        if (auto parent = link.lock()) parents.push_back(QBHashtable(std::move(parent), nullptr));
    return parents;
}

void QBHashtable::Commit() const
{
    Storage().Commit();
}

Value QBHashtable::CheckEntry(const std::pair<Value, Value>& entry) const
{
    return Storage().CheckEntry(*this, entry);
}

Value QBHashtable::CheckBaseValueType(const Value& val) const
{
    // Tables inside a list become children of this table, not of the list, since lists carry no
    // links. For example, [1, table] becomes a new list [1, child].
    if (val.Kind() == ValueKind::Table) return Value(AddChild(val.As<Engine::Hashtable>()));
    if (!IsCollection(val.Kind())) return val;
    Engine::ArrayList list;
    const std::vector<Value> items = ItemsOf(val);
    list.Data()->items.reserve(items.size());
    for (const auto& item : items)
        list.Add(CheckBaseValueType(item));
    return Value(list);
}

QBHashtable QBHashtable::AddChild(const Engine::Hashtable& table) const
{
    // The parameter is a plain Hashtable, so this picks the copying constructor even for a
    // change-tracked table; the original is not linked.
    QBHashtable child(table);
    // The child is not stored under any key yet. If it changes before the caller stores it, this
    // table does not find it and the link is dropped.
    child.Storage().m_Parents.push_back(std::static_pointer_cast<QBHashtableData>(Data()));
    return child;
}

Value QBHashtable::FindFirstKeyFor(const Value& value, bool seekInCollection) const
{
    for (const auto& [key, stored] : Storage().entries)
    {
        // None entries are skipped, so a None result means that nothing matched.
        if (stored.IsNone()) continue;
        if (stored.Equals(value)) return key;
        if (!seekInCollection || !IsCollection(stored.Kind())) continue;
        for (const auto& item : ItemsOf(stored))
            if (!item.IsNone() && item.Equals(value)) return key;
    }
    return {};
}

void QBHashtable::OnDatasModified(const Value& key, const Value& newValue, EState modifiedState) const
{
    (void)key;
    QBHashtableData& self = Storage();
    // The state is set before the cycle check below, so a table reached again still takes it.
    self.m_State = modifiedState;
    if (QBHashtable daughter = From(newValue); !daughter.IsNull() && !HoldsParent(daughter.Storage(), &self))
        daughter.Storage().m_Parents.push_back(std::static_pointer_cast<QBHashtableData>(Data()));
    // A change coming back round a cycle of tables stops here.
    if (self.m_Notifying) return;
    self.m_Notifying = true;
    // Clears the flag on a throw too; left set, it would stop later changes of this table from
    // reaching its parents.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{self.m_Notifying};

    // The walk runs over a snapshot: a parent's own step may relink tables.
    const std::vector<std::weak_ptr<QBHashtableData>> parents = self.m_Parents;
    // A null pointer stands for parents already destroyed; the erase below compares with lock(),
    // which gives null for those too, so they go along with the parents that answered false.
    std::vector<const QBHashtableData*> gone;
    for (const auto& link : parents)
    {
        auto parentData = link.lock();
        if (!parentData || !QBHashtable(parentData, nullptr).OnDaughterModified(*this, modifiedState))
            gone.push_back(parentData.get());
    }
    if (gone.empty()) return;
    std::erase_if(self.m_Parents,
                  [&](const std::weak_ptr<QBHashtableData>& link)
                  {
                      const auto locked = link.lock();
                      return std::find(gone.begin(), gone.end(), locked.get()) != gone.end();
                  });
}

bool QBHashtable::OnDaughterModified(const QBHashtable& daughter, EState modifiedState) const
{
    const Value daughterValue(daughter);
    // Looks into collections as well, because a daughter may sit in a list stored here rather than
    // directly under a key.
    if (FindFirstKeyFor(daughterValue, true).IsNone()) return false;
    OnDatasModified(Value(), daughterValue, modifiedState);
    // Commits only after the change went further up. The virtual Commit of the storage runs, so a
    // derived storage can add its own step.
    daughter.Storage().Commit();
    return true;
}

std::string QBHashtable::FullTypeNameOf(const Value& value)
{
    return value.IsNone() ? "null" : value.TypeName();
}

} // namespace QBTools
