/*
 * Copies transforms from one node tree onto another, or builds a bare tree with the same names and
 * shape. Both copies set a node before its children and recurse in parallel; they differ in using
 * local or world poses and in how they treat unequal child counts. Both nodes must be non-null, as
 * they are dereferenced unchecked.
 */
#include "framework/toolkits/animation/HierarchyCopier.h"

#include "framework/core/QBLog.h"
#include "framework/util/EngineExtensionsNodes.h"

#include <string>

namespace QBTools
{

using Engine::Node;
using Engine::Ptr;

namespace
{

std::string CountMismatch(const Node& from, const Node& to)
{
    return "from.transform.GetChildCount(" + std::to_string(from.ChildCount()) + ") != to.transform.GetChildCount(" +
           std::to_string(to.ChildCount()) + ")";
}

// Returns the first direct child with this name, or null; deeper descendants are not searched.
Ptr<Node> ChildNamed(const Node& parent, const std::string& name)
{
    for (const auto& child : parent.Children())
        if (child.Get()->Name() == name) return child->NodePtr();
    return nullptr;
}

} // namespace

void HierarchyCopier::CopyHierarchyRecursively(const Ptr<Node>& from, const Ptr<Node>& to)
{
    to->SetLocalScale(from->LocalScale());
    to->SetLocalPosition(from->LocalPosition());
    to->SetLocalRotation(from->LocalRotation());
    const int count = from->ChildCount();
    // With equal counts children are paired by index and names are ignored.
    if (count == to->ChildCount())
    {
        for (int i = 0; i < count; ++i)
            CopyHierarchyRecursively(from->GetChild(i), to->GetChild(i));
        return;
    }
    // With unequal counts children are paired by name: from A, B, C onto A, C copies A and C and
    // logs B. Source siblings sharing a name all land on the same target, so the last one wins.
    for (int i = 0; i < count; ++i)
    {
        const Ptr<Node> child = from->GetChild(i);
        if (const Ptr<Node> namesake = ChildNamed(*to, child->Name()))
            CopyHierarchyRecursively(child, namesake);
        else
            QBLog::Log("Error", CountMismatch(*from, *to) + " - from: " + EngineExtensions::GetPath(from) +
                                    " - to: " + EngineExtensions::GetPath(to));
    }
}

void HierarchyCopier::CopyHierarchyRecursivelyGlobal(const Ptr<Node>& from, const Ptr<Node>& to)
{
    to->SetLocalScale(from->LocalScale());
    // The parent is placed first, since moving it afterwards would shift children already set in
    // world space.
    to->SetPosition(from->Position());
    to->SetRotation(from->Rotation());
    const int count = from->ChildCount();
    if (count != to->ChildCount())
    {
        QBLog::Log("Error", CountMismatch(*from, *to));
        // Stops this branch only; the node itself is already set, and its siblings are still
        // copied.
        return;
    }
    for (int i = 0; i < count; ++i)
        CopyHierarchyRecursivelyGlobal(from->GetChild(i), to->GetChild(i));
}

Ptr<Engine::SceneObject> HierarchyCopier::CreateEmptyHierearchy(const Ptr<Engine::SceneObject>& sceneObject)
{
    if (!sceneObject) return nullptr;
    return CreateEmptyHierearchy(sceneObject->NodePtr());
}

Ptr<Engine::SceneObject> HierarchyCopier::CreateEmptyHierearchy(const Ptr<Node>& node)
{
    if (!node) return nullptr;
    // Only the name is taken over; transforms and components are not copied.
    Ptr<Engine::SceneObject> copy = Engine::SceneObject::Create(node->Name());
    for (const auto& child : node->Children())
    {
        const Ptr<Engine::SceneObject> childCopy = CreateEmptyHierearchy(child->NodePtr());
        childCopy->GetNode().SetParent(&copy->GetNode(), true);
    }
    return copy;
}

} // namespace QBTools
