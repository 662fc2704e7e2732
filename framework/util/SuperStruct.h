#pragma once
// SuperStruct: a framework object holding a fixed array of items of any type. The array is the one given at
// construction, shared with the caller (no copy); its length never changes.

#include "engine/base/Exception.h"
#include "engine/base/Value.h"
#include "framework/core/QBObject.h"

#include <memory>
#include <string>
#include <vector>

namespace QBTools
{

class SuperStruct : public QBObject
{
public:
    using Items = std::shared_ptr<std::vector<Engine::Value>>;

    explicit SuperStruct(Items items)
        : m_Items(items ? std::move(items) : std::make_shared<std::vector<Engine::Value>>())
    {
    }

    int Length() const { return static_cast<int>(m_Items->size()); }
    // The item at `itemId`, or None for an index outside the array.
    Engine::Value GetItem(int itemId) const
    {
        return InRange(itemId) ? (*m_Items)[static_cast<size_t>(itemId)] : Engine::Value();
    }
    // The item as a T, or T's default for an index outside the array; an item of another type throws
    // InvalidCastException.
    template <class T>
    T GetItem(int itemId) const
    {
        if (!InRange(itemId)) return T{};
        return (*m_Items)[static_cast<size_t>(itemId)].template As<T>();
    }
    // Reads or replaces an item. An index outside the array throws IndexOutOfRangeException.
    Engine::Value& operator[](int itemId) const
    {
        if (!InRange(itemId)) throw Engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
        return (*m_Items)[static_cast<size_t>(itemId)];
    }
    // The runtime type name of each item ("System.Int32"); empty for a None item.
    std::vector<std::string> GetTypes() const
    {
        std::vector<std::string> types;
        types.reserve(m_Items->size());
        for (const Engine::Value& item : *m_Items)
            types.push_back(item.TypeName());
        return types;
    }
    // The runtime type name of one item; empty for an index outside the array or a None item.
    std::string GetTypeOf(int itemId) const
    {
        return InRange(itemId) ? (*m_Items)[static_cast<size_t>(itemId)].TypeName() : std::string();
    }

    const Items& GetItems() const { return m_Items; }

private:
    bool InRange(int itemId) const { return itemId >= 0 && static_cast<size_t>(itemId) < m_Items->size(); }

    Items m_Items;
};

} // namespace QBTools
