#pragma once
// TreeNode<T>: a node of a data tree built on the framework's component tree. Each node holds one value; its
// children are TreeNode children added with PushData. The parent link is a weak back reference taken from the
// framework parent at initialisation (or set by hand), and GetPath follows it up to the root.

#include "engine/base/Ptr.h"
#include "engine/base/Value.h"
#include "framework/core/QBObject.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

namespace QBTools::Tree
{

template <class T>
class TreeNode : public QBObject
{
public:
    TreeNode() = default;

    // The framework parent becomes the tree parent when it is a TreeNode<T>.
    void Initialize() override
    {
        m_Parent = QBParent().template As<TreeNode<T>>();
        QBObject::Initialize();
    }
    // The children are shut down first; then the value goes back to T's default.
    void Shutdown() override
    {
        QBObject::Shutdown();
        m_Data = T{};
    }

    // Adds an active child node holding `data` (its OnSetData is not called) and returns it. This node is no longer
    // a leaf.
    Engine::Ptr<TreeNode<T>> PushData(T data)
    {
        Engine::Ptr<TreeNode<T>> child = this->template AddQBComponent<TreeNode<T>>();
        if (!child) return child;
        child->m_Data = std::move(data);
        m_IsLeaf = false;
        return child;
    }

    // Appends the present values from this node up to the root (an empty reference is absent); with `reverse` the
    // whole list is reversed afterwards, entries held before the call included.
    void GetPath(std::vector<T>& lst, bool reverse) const
    {
        // A parent set by hand may close a loop; each node is visited once.
        std::vector<const TreeNode*> visited;
        Engine::Ptr<TreeNode<T>> hold;
        for (const TreeNode* node = this; node != nullptr; node = hold.Get())
        {
            if (std::find(visited.begin(), visited.end(), node) != visited.end()) break;
            visited.push_back(node);
            if (IsPresent(node->m_Data)) lst.push_back(node->m_Data);
            hold = node->m_Parent.Lock();
        }
        if (reverse) std::reverse(lst.begin(), lst.end());
    }

    const T& Data() const { return m_Data; }
    // Stores the value, then calls OnSetData.
    void SetData(T data)
    {
        m_Data = std::move(data);
        OnSetData();
    }
    Engine::Ptr<TreeNode<T>> Parent() const { return m_Parent.Lock(); }
    void SetParent(const Engine::Ptr<TreeNode<T>>& parent) { m_Parent = parent; }
    // True until the node is first given a child by PushData.
    bool IsLeaf() const { return m_IsLeaf; }
    // The framework parent is none or is not a TreeNode<T>.
    bool IsRootNode() const { return !QBParent().template As<TreeNode<T>>(); }

protected:
    // Called after Data is set.
    virtual void OnSetData() {}

private:
    static bool IsPresent(const T& value)
    {
        if constexpr (std::is_same_v<T, Engine::Value>)
            return !value.IsNone();
        else if constexpr (requires { value.IsNull(); })
            return !value.IsNull();
        else if constexpr (std::is_pointer_v<T> || requires { value == nullptr; })
            return value != nullptr;
        else
            return true;
    }

    Engine::WeakPtr<TreeNode<T>> m_Parent;
    T m_Data{};
    bool m_IsLeaf = true;
};

} // namespace QBTools::Tree
