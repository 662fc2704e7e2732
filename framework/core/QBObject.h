#pragma once
// QBObject: the base of every framework object that is not an engine component. A node of a component tree: a
// parent, the behaviour at the top of its tree, ordered child components and an active flag. A parent drives its
// children through the frame passes (FrameUpdate, FixedStepUpdate, LateFrameUpdate, DebugGui, DebugDraw) and the
// lifecycle operations (Initialize, Shutdown, Reset, Recycle). A parent owns its children; the links back to the
// parent and to the behaviour root are weak.
//
// Passes walk the child list by index and re-read its length at every step: a child added during a pass is reached
// in that pass, and a removal at or before the current position makes the pass skip the child moving into it.

#include "engine/base/Ptr.h"
#include "engine/base/Value.h"
#include "framework/core/QBLog.h"

#include <string>
#include <vector>

namespace QBTools
{

class QBBehaviour;

class QBObject : public Engine::RefObject
{
public:
    QBObject();
    ~QBObject() override;
    QBObject(const QBObject&) = delete;
    QBObject& operator=(const QBObject&) = delete;

    Engine::Ptr<QBObject> QBParent() const { return m_QBParent.Lock(); }
    void SetQBParent(const Engine::Ptr<QBObject>& parent) { m_QBParent = parent; }
    Engine::Ptr<QBBehaviour> QBBehaviourRoot() const { return m_QBBehaviourRoot.Lock(); }
    void SetQBBehaviourRoot(const Engine::Ptr<QBBehaviour>& root) { m_QBBehaviourRoot = root; }

    bool QBActive() const { return m_Active; }
    // A change notifies this object and every descendant (OnSetQBActive, pre-order); the same value does nothing.
    void SetQBActive(bool active);
    // This object's flag and every ancestor's flag are set.
    bool QBActiveInHierarchy() const;

    // Lifecycle and passes (see the class comment).
    virtual void Initialize() {}
    // Shuts the children down from the last to the first, each before it leaves the list, then detaches this object.
    virtual void Shutdown();
    virtual void Reset();
    virtual void Recycle();
    // The update passes test for children inline, so that a leaf (most objects) costs no loop and no extra call.
    virtual void FixedStepUpdate()
    {
        if (!m_Children.empty())
            FixedStepUpdateChildren();
    }
    virtual void FrameUpdate()
    {
        if (!m_Children.empty())
            FrameUpdateChildren();
    }
    virtual void LateFrameUpdate()
    {
        if (!m_Children.empty())
            LateFrameUpdateChildren();
    }
    virtual void DebugGui();
    virtual void DebugDraw();
    // The framework's message hook: a reference naming the message and its arguments.
    virtual void ReceiveData(const Engine::Value& reference, const std::vector<Engine::Value>& args)
    {
        (void)reference;
        (void)args;
    }

    // Creates a T, links it under this object (parent, active flag, behaviour root), appends it, then initialises it.
    template <class T>
    Engine::Ptr<T> AddQBComponent(bool qbActive = true);
    // Links an existing object under this one without initialising it; an object already in this list stays once.
    template <class T>
    Engine::Ptr<T> AddExistingQBComponent(const Engine::Ptr<T>& cmp);
    // Removes the first occurrence, then shuts it down.
    template <class T>
    void RemoveQBComponent(const Engine::Ptr<T>& cpnt)
    {
        RemoveChild(cpnt.Get());
    }
    // The same, clearing the caller's variable after a successful removal.
    template <class T>
    void RemoveQBComponent(Engine::Ptr<T>* variable)
    {
        if (variable && RemoveChild(variable->Get()))
            variable->Reset();
    }
    // Every child that is a T is shut down and then removed; the others keep their order.
    template <class T>
    void RemoveQBComponents();
    // Shuts every child down, first to last, then empties the list.
    void ClearQBComponents();

    template <class T>
    Engine::Ptr<T> GetQBComponent() const;
    template <class T>
    std::vector<Engine::Ptr<T>> GetQBComponents() const;
    // The child list (transient: it changes as children come and go).
    const std::vector<Engine::Ptr<QBObject>>& QBComponents() const;

    template <class T>
    Engine::Ptr<T> FindQBParent(bool logError = true, bool considerSelf = false) const;
    template <class T>
    Engine::Ptr<QBObject> FindQBObjectParent(bool logError = true) const;
    // The last ancestor reached by following parents; this object when it has none.
    Engine::Ptr<QBObject> FindTopQBParent() const;
    // The parent's first child that is a T (this object included); none without a parent.
    template <class T>
    Engine::Ptr<T> FindQBBrother() const;
    template <class T>
    std::vector<Engine::Ptr<T>> FindQBBrothers() const;

    // Logs the tree ("QBObject Component Hierarchy:\n" then one line per node) under `logCat`.
    void LogQBComps(bool startFromTopParent = true, bool logInactiveChildren = true, std::string_view logCat = "Info");
    // One node and its subtree at a depth.
    void LogQBComps(bool logInactiveChildren, int ident, std::string& builder) const;

    // `arg` becomes args[idx] when that slot holds a T; otherwise an error line and the default.
    template <class T>
    static bool GetArgument(int idx, const std::vector<Engine::Value>& args, T& arg);

    void OnSetQBActiveInternal(QBObject& affectedObject);
    explicit operator bool() const { return true; }

protected:
    // Called when the active flag of this object or of an ancestor changes.
    virtual void OnSetQBActive(QBObject& affectedObject) { (void)affectedObject; }

    struct SerializedTag
    {
    };
    // An object without a child list, as a serialiser would make it: operations needing the list refuse.
    explicit QBObject(SerializedTag);

private:
    void FixedStepUpdateChildren();
    void FrameUpdateChildren();
    void LateFrameUpdateChildren();
    bool RemoveChild(QBObject* child);
    bool HasList(const char* refusal) const;
    void Link(QBObject& child);

    // What the update passes read comes first, next to the object's header, so a pass touches one cache line.
    bool m_Active = true;
    bool m_HasList = true;
    // The child list; children in it are never null. A serialised object has none (m_HasList false) and its list
    // stays empty.
    std::vector<Engine::Ptr<QBObject>> m_Children;
    Engine::WeakPtr<QBObject> m_QBParent;
    Engine::WeakPtr<QBBehaviour> m_QBBehaviourRoot;
};

template <class T>
Engine::Ptr<T> QBObject::AddQBComponent(bool qbActive)
{
    static_assert(std::is_base_of_v<QBObject, T>);
    if (!HasList("Serializaed QBObjects cannot add components"))
        return nullptr;
    auto child = Engine::Ptr<T>(std::make_shared<T>());
    child->SetQBParent(Engine::Ptr<QBObject>::FromThis(this));
    child->SetQBActive(qbActive);
    child->m_QBBehaviourRoot = m_QBBehaviourRoot;
    m_Children.push_back(child);
    child->Initialize();
    return child;
}

template <class T>
Engine::Ptr<T> QBObject::AddExistingQBComponent(const Engine::Ptr<T>& cmp)
{
    if (!cmp)
        return cmp;
    if (!HasList("Serializaed QBObjects cannot add components"))
        return cmp;
    Link(*cmp);
    return cmp;
}

template <class T>
void QBObject::RemoveQBComponents()
{
    if (!HasList("Serializaed QBObjects cannot remove components"))
        return;
    for (size_t i = 0; i < m_Children.size();)
    {
        const Engine::Ptr<QBObject> child = m_Children[i];
        if (dynamic_cast<T*>(child.Get()))
        {
            child->Shutdown();
            // The child's shutdown may have changed the list; remove that very child.
            if (i < m_Children.size() && m_Children[i] == child)
                m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
            ++i;
    }
}

template <class T>
Engine::Ptr<T> QBObject::GetQBComponent() const
{
    if (!HasList("Serializaed QBObjects cannot get components"))
        return nullptr;
    for (const auto& c : m_Children)
        if (auto p = c.template As<T>())
            return p;
    return nullptr;
}

template <class T>
std::vector<Engine::Ptr<T>> QBObject::GetQBComponents() const
{
    std::vector<Engine::Ptr<T>> found;
    if (!HasList("Serializaed QBObjects cannot get components"))
        return found;
    for (const auto& c : m_Children)
        if (auto p = c.template As<T>())
            found.push_back(std::move(p));
    return found;
}

template <class T>
Engine::Ptr<T> QBObject::FindQBParent(bool logError, bool considerSelf) const
{
    Engine::Ptr<QBObject> node = considerSelf ? Engine::Ptr<QBObject>::FromThis(const_cast<QBObject*>(this)) : QBParent();
    for (; node; node = node->QBParent())
        if (auto p = node.template As<T>())
            return p;
    if (logError)
        QBLog::LogRed("Errors", GetFullTypeName() + "." + Engine::ManagedTypeName(typeid(T)));
    return nullptr;
}

namespace detail
{
void ReportMissingParent(const std::string& name);
}

template <class T>
Engine::Ptr<QBObject> QBObject::FindQBObjectParent(bool logError) const
{
    for (Engine::Ptr<QBObject> node = QBParent(); node; node = node->QBParent())
        if (dynamic_cast<T*>(node.Get()))
            return node;
    if (logError)
        detail::ReportMissingParent(GetFullTypeName() + "." + Engine::ManagedTypeName(typeid(T)));
    return nullptr;
}

template <class T>
Engine::Ptr<T> QBObject::FindQBBrother() const
{
    const Engine::Ptr<QBObject> parent = QBParent();
    return parent ? parent->GetQBComponent<T>() : nullptr;
}

template <class T>
std::vector<Engine::Ptr<T>> QBObject::FindQBBrothers() const
{
    const Engine::Ptr<QBObject> parent = QBParent();
    return parent ? parent->GetQBComponents<T>() : std::vector<Engine::Ptr<T>>{};
}

template <class T>
bool QBObject::GetArgument(int idx, const std::vector<Engine::Value>& args, T& arg)
{
    arg = T{};
    if (idx >= 0 && static_cast<size_t>(idx) < args.size() && args[static_cast<size_t>(idx)].template Is<T>())
        arg = args[static_cast<size_t>(idx)].template As<T>();
    else
        QBLog::LogRed("Errors", "Unable to extract Argument from args at idx: " + std::to_string(idx));
    if constexpr (requires { arg.IsNull(); })
        return !arg.IsNull();
    else if constexpr (requires { static_cast<bool>(arg); } && !std::is_arithmetic_v<T> && !std::is_enum_v<T>)
        return static_cast<bool>(arg);
    else
        return true;
}

} // namespace QBTools
