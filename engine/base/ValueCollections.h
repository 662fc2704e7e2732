#pragma once
// List and table handles of Value. Included by Value.h right after the Value class; include Value.h,
// ArrayList.h or Hashtable.h instead of this file.

#include "engine/base/TableArena.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>
// Engine::ArrayList: the runtime's untyped list, shared by reference. A handle copy is the same list.
// Enumerating a list that is changed meanwhile throws InvalidOperationException, as the runtime does.



namespace Engine
{

// The storage of lists and tables, taken through TableAllocator (from a reader's arena while one is open).
using ListItems = std::vector<Value, TableAllocator<Value>>;
using TableEntries = std::vector<std::pair<Value, Value>, TableAllocator<std::pair<Value, Value>>>;

class ArrayListData
{
public:
    ListItems items;
    uint64_t version = 0;
};

class ArrayList
{
public:
    // A new empty list.
    ArrayList();
    ArrayList(std::initializer_list<Value> items);
    // A null list reference.
    ArrayList(std::nullptr_t) {}
    explicit ArrayList(std::shared_ptr<ArrayListData> data) : m_Data(std::move(data)) {}

    bool IsNull() const { return !m_Data; }
    explicit operator bool() const { return m_Data != nullptr; }

    int Count() const;
    // Bounds-checked access; a bad index throws ArgumentOutOfRangeException.
    const Value& Get(int index) const;
    void Set(int index, Value value) const;
    const Value& operator[](int index) const { return Get(index); }

    // Appends and returns the new item's index.
    int Add(Value value) const;
    void AddRange(const ArrayList& other) const;
    void Insert(int index, Value value) const;
    void RemoveAt(int index) const;
    // Removes the first item equal to `value`; nothing when there is none.
    void Remove(const Value& value) const;
    void Clear() const;
    bool Contains(const Value& value) const;
    int IndexOf(const Value& value) const;
    void Reverse() const;
    // Stable sort with a caller's ordering.
    void Sort(const std::function<bool(const Value&, const Value&)>& less) const;
    // A new list holding the same items (a shallow copy).
    ArrayList Clone() const;
    std::vector<Value> ToVector() const;

    class Iterator
    {
    public:
        Iterator(const ArrayListData* data, size_t index, uint64_t version)
            : m_Data(data), m_Index(index), m_Version(version)
        {
        }
        const Value& operator*() const;
        const Value* operator->() const { return &**this; }
        Iterator& operator++();
        bool operator!=(const Iterator& other) const;
        bool operator==(const Iterator& other) const { return !(*this != other); }

    private:
        void CheckVersion() const;
        const ArrayListData* m_Data;
        size_t m_Index;
        uint64_t m_Version;
    };
    Iterator begin() const;
    Iterator end() const;

    friend bool operator==(const ArrayList& a, const ArrayList& b) { return a.m_Data == b.m_Data; }
    const std::shared_ptr<ArrayListData>& Data() const { return m_Data; }

private:
    ArrayListData& NotNull() const;
    std::shared_ptr<ArrayListData> m_Data;
};

} // namespace Engine
// Engine::Hashtable: the runtime's untyped hash table, shared by reference, keeping insertion order so that every file
// and log the system writes is deterministic. Keys are Values compared with Value::Equals; a None key throws
// ArgumentNullException. Replacing the value of a key keeps its position. Enumerating a table that is changed meanwhile
// throws InvalidOperationException.



namespace Engine
{

// The table's storage. A subclass may observe changes (the change-tracked table does).
class HashtableData
{
public:
    virtual ~HashtableData() = default;
    // Called after every change of the table's content.
    virtual void OnChanged() {}
    // The runtime type name of the table.
    virtual std::string TypeName() const { return "System.Collections.Hashtable"; }

    // The entries in insertion order. Read them freely; change them only through the operations below, which keep
    // the key index in step.
    TableEntries entries;
    uint64_t version = 0;

    // Position of the key in `entries`, or -1. The key must not be None.
    std::ptrdiff_t IndexOf(const Value& key) const;
    // Adds the entry; an existing key keeps its position and takes the new value when `replace`, else nothing
    // changes (key and value are left as they were) and the answer is false. Does not bump the version nor call
    // OnChanged (the caller does).
    bool Put(Value&& key, Value&& value, bool replace);
    bool Put(const Value& key, Value&& value, bool replace);
    // Removes the key's entry; false when absent.
    bool Erase(const Value& key);
    void ClearEntries();
    // Room for `count` entries, key index included, so that filling the table allocates nothing more.
    void Reserve(size_t count);

    // In-place filling, for readers building a new table: EmplaceBack appends an entry (key and value None) that
    // lookups do not see yet, to be built where it stands; AddBack then indexes its key, or answers false when the key
    // is already there (the entry stays, for the caller to read and drop with DropBack). Nothing else may use the
    // table in between. Neither bumps the version.
    std::pair<Value, Value>& EmplaceBack() { return entries.emplace_back(); }
    bool AddBack();
    void DropBack() { entries.pop_back(); }

private:
    // Up to c_LinearLimit entries, their hashes are kept here and searched in order (no allocation). Larger tables
    // keep an open-addressing index instead: per slot the entry's hash (high half) and its index + 1 (low half), 0
    // for an empty slot, so that lookups and inserts allocate nothing per entry and the hashes need no list of their
    // own.
    static constexpr size_t c_LinearLimit = 8;
    // Among the first `count` entries (the indexed ones).
    std::ptrdiff_t Find(const Value& key, int32_t hash, size_t count) const;
    // Indexes the last entry under `hash`.
    void IndexBack(int32_t hash);
    // Makes the index hold at least `count` entries at half load (or drops it for a small table), keeping the
    // hashes; `skip` is an entry being removed (its slot is dropped and later indices move down by one).
    void Reindex(size_t count, size_t skip = SIZE_MAX);
    template <class Key>
    bool PutEntry(Key&& key, Value&& value, bool replace);
    int32_t m_SmallHashes[c_LinearLimit] = {};
    std::vector<uint64_t, TableAllocator<uint64_t>> m_Slots;
};

class Hashtable
{
public:
    // A new empty table.
    Hashtable();
    Hashtable(std::initializer_list<std::pair<Value, Value>> entries);
    // A null table reference.
    Hashtable(std::nullptr_t) {}
    explicit Hashtable(std::shared_ptr<HashtableData> data) : m_Data(std::move(data)) {}

    bool IsNull() const { return !m_Data; }
    explicit operator bool() const { return m_Data != nullptr; }

    int Count() const;
    bool ContainsKey(const Value& key) const;
    bool Contains(const Value& key) const { return ContainsKey(key); }
    bool ContainsValue(const Value& value) const;
    // The value under `key`, None when absent (the indexer's read).
    Value Get(const Value& key) const;
    // Pointer to the stored value, nullptr when absent. Valid until the table changes.
    const Value* Find(const Value& key) const;
    // Adds or replaces (the indexer's write).
    void Set(const Value& key, Value value) const;
    // Adds a new key; an existing key throws ArgumentException.
    void Add(const Value& key, Value value) const;
    void Remove(const Value& key) const;
    void Clear() const;
    std::vector<Value> Keys() const;
    std::vector<Value> Values() const;
    // A new plain table with the same entries (a shallow copy).
    Hashtable Clone() const;

    class Iterator
    {
    public:
        Iterator(const HashtableData* data, size_t index, uint64_t version)
            : m_Data(data), m_Index(index), m_Version(version)
        {
        }
        const std::pair<Value, Value>& operator*() const;
        const std::pair<Value, Value>* operator->() const { return &**this; }
        Iterator& operator++();
        bool operator!=(const Iterator& other) const;
        bool operator==(const Iterator& other) const { return !(*this != other); }

    private:
        void CheckVersion() const;
        const HashtableData* m_Data;
        size_t m_Index;
        uint64_t m_Version;
    };
    Iterator begin() const;
    Iterator end() const;

    friend bool operator==(const Hashtable& a, const Hashtable& b) { return a.m_Data == b.m_Data; }
    const std::shared_ptr<HashtableData>& Data() const { return m_Data; }

private:
    HashtableData& NotNull() const;
    std::shared_ptr<HashtableData> m_Data;
};

} // namespace Engine
