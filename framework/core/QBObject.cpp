/*
 * Implements the child-list edits and the tree walks behind QBObject. Notifications, resets, debug
 * passes and the log go down m_Children by index, while hierarchy queries climb the weak parent
 * links through QBParent. Removing and clearing first ask HasList, which logs the refusal for a
 * serialised object. Shutdown and the activity hooks are virtual and may change the list being
 * walked, so the loops that call them hold a strong handle to the current child.
 */
#include "framework/core/QBObject.h"

#include "framework/core/ObjectCounter.h"
#include "framework/util/EngineExtensions.h"

namespace QBTools
{

QBObject::QBObject() { ObjectCounter::TrackConstruction(this); }

// With m_HasList false, the operations that add, remove, clear or look up components refuse
// through HasList. The passes need no such test, because they simply find an empty list.
QBObject::QBObject(SerializedTag) : m_HasList(false) { ObjectCounter::TrackConstruction(this); }

QBObject::~QBObject() { ObjectCounter::TrackDestruction(this); }

// Kept out of line so that the FindQBObjectParent template can call it without the header
// including EngineExtensions.
void detail::ReportMissingParent(const std::string& name) { EngineExtensions::IsValid(nullptr, name); }

bool QBObject::HasList(const char* refusal) const
{
    if (m_HasList)
        return true;
    QBLog::Log("Error", refusal);
    return false;
}

const std::vector<Engine::Ptr<QBObject>>& QBObject::QBComponents() const
{
    return m_Children;
}

void QBObject::SetQBActive(bool active)
{
    if (m_Active == active)
        return;
    // Stored before the notification, so an OnSetQBActive override that asks for the flag already
    // reads the new value.
    m_Active = active;
    OnSetQBActiveInternal(*this);
}

// Worked out by climbing at every call, nothing is cached. For an active leaf under an active
// parent under an inactive root, the loop passes the parent, stops at the root and gives false. A
// parent link that has expired ends the climb as a missing parent does.
bool QBObject::QBActiveInHierarchy() const
{
    if (!m_Active)
        return false;
    for (Engine::Ptr<QBObject> node = QBParent(); node; node = node->QBParent())
        if (!node->m_Active)
            return false;
    return true;
}

// affectedObject stays the object whose flag changed all the way down, so a descendant can tell
// its own change from an ancestor's. Inactive descendants are notified too, and their own flags
// are not altered.
void QBObject::OnSetQBActiveInternal(QBObject& affectedObject)
{
    OnSetQBActive(affectedObject);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        // A handle of its own keeps the child alive if its handler takes it out of the list.
        const Engine::Ptr<QBObject> child = m_Children[i];
        child->OnSetQBActiveInternal(affectedObject);
    }
}

void QBObject::Link(QBObject& child)
{
    // Parent and root are written before the duplicate test, so linking a listed child again still
    // refreshes both.
    child.SetQBParent(Engine::Ptr<QBObject>::FromThis(this));
    child.m_QBBehaviourRoot = m_QBBehaviourRoot;
    for (const auto& c : m_Children)
        if (c.Get() == &child)
            return; // already a child: linking again never lists it twice
    m_Children.push_back(Engine::Ptr<QBObject>::FromThis(&child));
}

bool QBObject::RemoveChild(QBObject* child)
{
    if (!child)
        return false;
    if (!HasList("Serializaed QBObjects cannot remove components"))
        return false;
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (m_Children[i].Get() == child)
        {
            // The erase may drop the last other handle, so this one keeps the child alive for its
            // Shutdown. The child has left the list by then, and passes started from that Shutdown
            // no longer reach it.
            const Engine::Ptr<QBObject> keep = m_Children[i];
            m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(i));
            keep->Shutdown();
            return true;
        }
    QBLog::Log("Error", "The component 'cpnt<" + child->GetFullTypeName() + ">' does not belong ot this object");
    return false;
}

void QBObject::ClearQBComponents()
{
    if (!HasList("Serializaed QBObjects cannot clear components"))
        return;
    // Unlike in RemoveChild, the children stay listed while they shut down. The length is read
    // again at each step, so a child added by one of these shutdowns is shut down as well.
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        const Engine::Ptr<QBObject> child = m_Children[i];
        child->Shutdown();
    }
    m_Children.clear();
}

void QBObject::Shutdown()
{
    while (!m_Children.empty())
    {
        const Engine::Ptr<QBObject> last = m_Children.back();
        last->Shutdown();
        // The child's Shutdown may have emptied this list, and pop_back on an empty vector is
        // undefined behaviour.
        if (!m_Children.empty())
            m_Children.pop_back();
    }
    // Cleared after the children, so that their Shutdown can still climb through this object to
    // its parent and root.
    m_QBParent.Reset();
    m_QBBehaviourRoot.Reset();
}

// Reaches inactive children too, as do Recycle and the debug passes; only the three update passes
// test m_Active. An override that still wants the children reset has to call this one.
void QBObject::Reset()
{
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i].Get()->Reset();
}

void QBObject::Recycle()
{
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i].Get()->Recycle();
}

void QBObject::DebugGui()
{
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i].Get()->DebugGui();
}

void QBObject::DebugDraw()
{
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i].Get()->DebugDraw();
}

// Children are never null in the list; the raw pointer skips the checked handle's test on this hot path.
void QBObject::FixedStepUpdateChildren()
{
    // Testing the child's own flag is enough: its descendants are updated through it, so skipping
    // it skips its whole subtree without a climb through the ancestors.
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (QBObject* child = m_Children[i].Get(); child->m_Active)
            child->FixedStepUpdate();
}

void QBObject::FrameUpdateChildren()
{
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (QBObject* child = m_Children[i].Get(); child->m_Active)
            child->FrameUpdate();
}

void QBObject::LateFrameUpdateChildren()
{
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (QBObject* child = m_Children[i].Get(); child->m_Active)
            child->LateFrameUpdate();
}

Engine::Ptr<QBObject> QBObject::FindTopQBParent() const
{
    Engine::Ptr<QBObject> top = Engine::Ptr<QBObject>::FromThis(const_cast<QBObject*>(this));
    for (Engine::Ptr<QBObject> node = QBParent(); node; node = node->QBParent())
        top = node;
    return top;
}

void QBObject::LogQBComps(bool startFromTopParent, bool logInactiveChildren, std::string_view logCat)
{
    std::string text = "QBObject Component Hierarchy:\n";
    const QBObject* start = this;
    // Declared outside the block so that it keeps the top parent alive while start, a raw pointer,
    // is in use.
    Engine::Ptr<QBObject> top;
    if (startFromTopParent)
    {
        top = FindTopQBParent();
        if (top)
            start = top.Get();
    }
    start->LogQBComps(logInactiveChildren, 0, text);
    QBLog::Log(logCat, text);
}

void QBObject::LogQBComps(bool logInactiveChildren, int ident, std::string& builder) const
{
    // A negative depth counts as 0; cast directly to size_t it would ask for an enormous run of
    // tabs.
    builder.append(static_cast<size_t>(ident > 0 ? ident : 0), '\t');
    builder += m_Active ? "+ " : "- ";
    builder += GetFullTypeName() + " (" + std::to_string(m_Children.size()) + ")\n";
    // The node's own line is already written, so an inactive node still shows with its child count
    // and only its subtree is left out. At depth 2, an inactive node with 3 children gives two
    // tabs, "- ", its type name and " (3)".
    if (!m_Active && !logInactiveChildren)
        return;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        const QBObject& child = *m_Children[i];
        child.LogQBComps(logInactiveChildren, ident + 1, builder);
    }
}

} // namespace QBTools
