#pragma once
// QBHashtable: a hash table that knows whether it was changed since it was last committed, and that carries a change
// up to the tables holding it, so the owner of the root of a tree of tables knows when the tree needs saving.
//
// A QBHashtable is an Engine::Hashtable handle (shared by reference like any table; a Value made from it holds the
// same table and names it "QBTools.QBHashtable") whose storage, QBHashtableData, adds the change state and the links to
// the tables that hold it (weak: a parent owns its children, never the other way round).
//
// Only SetValue (and GetValue storing a missing default) changes the state; the table's plain writes (Set, Add,
// Remove) store without a state change, as the copying constructor does. After a SetValue inside a tree, the root holds
// the state that was asked for (Dirty by default) and every table between the changed one and the root is Clean again:
// each parent commits its daughter once it has taken the change further up. A parent that no longer holds a daughter
// is forgotten at the daughter's next change. A table that holds itself, directly or through its descendants, does
// not carry a change round forever: a table already passing a change on ignores it coming back.
//
// Readers of every table form give back plain tables, never change-tracked ones. Main thread only.

#include "engine/base/Value.h"
#include "framework/core/QBLog.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace QBTools
{

class QBHashtableData;

class QBHashtable : public Engine::Hashtable
{
public:
    QB_NESTED_ENUM(EState, int, Updated = 0, Dirty = 1, Clean = 2)

    // A new empty table, no parents, Clean.
    QBHashtable();
    // A new table holding every entry of `table` as CheckEntry returns it (nested tables become child QBHashtables,
    // other collections lists); Clean, and no parent is told.
    explicit QBHashtable(const Engine::Hashtable& table);
    // A null reference.
    QBHashtable(std::nullptr_t) : Engine::Hashtable(nullptr) {}

    // The change-tracked table behind a table handle or a Value; a null reference when it is a plain table (or none).
    static QBHashtable From(const Engine::Hashtable& table);
    static QBHashtable From(const Engine::Value& value);

    // Stores `value` under `key` (as given, not through CheckEntry) and runs the modification step with the default
    // state (Dirty) or the given one: this table takes the state, a QBHashtable value gets this table as a parent,
    // and every parent hears of the change.
    void SetValue(const Engine::Value& key, Engine::Value value) const;
    void SetValue(const Engine::Value& key, Engine::Value value, EState modifiedState) const;

    // The value under `key` when it is a T (exact type for values; T or a subclass for objects). A None key, or a
    // value of another type, logs under "Error" and gives `defaultValue` (the entry is left as it is). A missing key
    // stores `defaultValue` with SetValue (unless it is None) and gives it.
    template <class T>
    T GetValue(const Engine::Value& key, const T& defaultValue) const;

    bool IsDirty() const { return State() == EState::Dirty; }
    bool IsClean() const { return State() == EState::Clean; }
    EState State() const;
    // The tables that hold this one, in the order they were linked (those already gone are left out).
    std::vector<QBHashtable> Parents() const;

    // Makes the table Clean; nothing else changes.
    void Commit() const;
    // The value the copying constructor stores for an entry (a derived storage may convert its own entries).
    Engine::Value CheckEntry(const std::pair<Engine::Value, Engine::Value>& entry) const;
    // A table (change-tracked or not) becomes a new child table (AddChild); any other collection a new list of its
    // items each passed through here; every other value is returned as it is.
    Engine::Value CheckBaseValueType(const Engine::Value& val) const;
    // A new QBHashtable copied from `table`, with this table as its parent.
    QBHashtable AddChild(const Engine::Hashtable& table) const;
    // The first key whose value equals `value` (tables by identity), looking one level into list and array values
    // when `seekInCollection`; None when there is none.
    Engine::Value FindFirstKeyFor(const Engine::Value& value, bool seekInCollection) const;

    // The two halves of the modification step.
    void OnDatasModified(const Engine::Value& key, const Engine::Value& newValue, EState modifiedState) const;
    bool OnDaughterModified(const QBHashtable& daughter, EState modifiedState) const;

protected:
    // A table on a derived storage (which may override CheckEntry and Commit), filled from `source` when given.
    QBHashtable(std::shared_ptr<QBHashtableData> data, const Engine::Hashtable* source);
    QBHashtableData& Storage() const;

private:
    static std::string FullTypeNameOf(const Engine::Value& value);
    template <class T>
    static bool Holds(const Engine::Value& v);
    template <class T>
    static std::string StaticName();
};

// The storage of a QBHashtable.
class QBHashtableData : public Engine::HashtableData
{
public:
    std::string TypeName() const override { return "QBTools.QBHashtable"; }
    virtual void Commit() { m_State = QBHashtable::EState::Clean; }
    // `self` is the table this storage belongs to.
    virtual Engine::Value CheckEntry(const QBHashtable& self,
                                     const std::pair<Engine::Value, Engine::Value>& entry) const
    {
        return self.CheckBaseValueType(entry.second);
    }

    std::vector<std::weak_ptr<QBHashtableData>> m_Parents;
    QBHashtable::EState m_State = QBHashtable::EState::Clean;
    QBHashtable::EState m_DefaultModifiedState = QBHashtable::EState::Dirty;
    // Set while this table passes a change on to its parents.
    bool m_Notifying = false;
};

template <class T>
bool QBHashtable::Holds(const Engine::Value& v)
{
    if constexpr (std::is_same_v<T, QBHashtable>)
        return !From(v).IsNull();
    else if constexpr (std::is_same_v<T, Engine::Value>)
        return !v.IsNone();
    else
        return v.Is<T>();
}

template <class T>
std::string QBHashtable::StaticName()
{
    if constexpr (std::is_same_v<T, QBHashtable>)
        return "QBTools.QBHashtable";
    else if constexpr (std::is_same_v<T, Engine::Value>)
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
T QBHashtable::GetValue(const Engine::Value& key, const T& defaultValue) const
{
    if (key.IsNone())
    {
        QBLog::Log("Error", "QBHashtable.GetValue<T> has invalid null key");
        return defaultValue;
    }
    if (const Engine::Value* stored = Find(key))
    {
        if (Holds<T>(*stored))
        {
            if constexpr (std::is_same_v<T, QBHashtable>)
                return From(*stored);
            else
                return stored->As<T>();
        }
        QBLog::Log("Error", "QBHashtable.GetValue<" + StaticName<T>() + "> differs from " + FullTypeNameOf(*stored) +
                                " for the key " + key.ToString());
        return defaultValue;
    }
    Engine::Value boxed(defaultValue);
    if (!boxed.IsNone()) SetValue(key, std::move(boxed));
    return defaultValue;
}

} // namespace QBTools
