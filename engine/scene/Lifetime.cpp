/*
 * Passes destroying and keeping on to World, and clones hierarchies in two passes. CloneShape
 * builds the new objects, nodes and components and records each original with its copy in a
 * CloneMap. CopyFields then walks the originals again, copies their registered fields and
 * redirects references through the map. The map must be complete first, because a field may point
 * at an object further down the tree. Instantiate places the finished clone and refreshes it last.
 */
#include "engine/scene/Lifetime.h"

#include "engine/runtime/Console.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <unordered_map>

namespace Engine
{

void Destroy(const Ptr<Object>& object)
{
    // A destroyed object tests false, so destroying it a second time does nothing.
    if (object)
        World::Get().Destroy(*object);
}

void DestroyImmediate(const Ptr<Object>& object)
{
    if (object)
        World::Get().DestroyImmediate(*object);
}

void DontDestroyOnLoad(const Ptr<SceneObject>& object)
{
    if (object)
        World::Get().KeepAcrossLoads(*object);
}

namespace
{

using CloneMap = std::unordered_map<const RefObject*, std::shared_ptr<RefObject>>;

// Builds one object and recurses into its children. Only the top one is renamed; those below keep
// their names, so lookups by path inside the clone still match.
Ptr<SceneObject> CloneShape(const SceneObject& original, CloneMap& map, bool top)
{
    const Node& from = original.GetNode();
    // A node of another kind is made again through the type registry; its fields are copied with the components'.
    const TypeInfo* nodeInfo = typeid(from) == typeid(Node) ? nullptr : TypeRegistry::Find(typeid(from));
    std::shared_ptr<Node> kind = nodeInfo ? std::dynamic_pointer_cast<Node>(nodeInfo->Create()) : nullptr;
    Ptr<SceneObject> clone =
        SceneObject::CreateDetached(top ? original.Name() + "(Clone)" : original.Name(), std::move(kind));
    clone->SetLayer(original.Layer());
    World::Get().SetActiveSelfSilently(*clone, original.ActiveSelf());
    Node& to = clone->GetNode();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    // Object and node get separate entries, since a field may refer to either.
    map.emplace(&original, clone.Shared());
    map.emplace(&from, clone->NodePtr().Shared());
    // Slot 0 is the node, which was already made above.
    for (size_t i = 1; i < original.Components().size(); ++i)
    {
        const Ptr<Component>& component = original.Components()[i];
        const Component& source = *component.Get();
        const TypeInfo* info = TypeRegistry::Find(typeid(source));
        auto instance = info ? std::dynamic_pointer_cast<Component>(info->Create()) : nullptr;
        // A component skipped here gets no map entry, so CopyFields passes over it as well.
        if (!instance)
        {
            Console::LogError("Instantiate: the component type " + component->GetFullTypeName() +
                              " is not registered and is not cloned");
            continue;
        }
        if (auto* b = dynamic_cast<Behaviour*>(instance.get()))
            b->SetEnabled(static_cast<const Behaviour&>(*component.Get()).Enabled());
        map.emplace(component.Get(), instance);
        clone->AddComponent(instance);
    }
    for (const auto& child : from.Children())
        World::Get().AddChildSilently(to, CloneShape(*child, map, false));
    return clone;
}

// Swaps references to cloned objects for their clones and returns other values unchanged. Lists
// are rebuilt item by item, nested ones too, so the original's list is not written to: [child,
// outsider] becomes [clone of child, outsider].
Value Remap(const Value& v, const CloneMap& map)
{
    if (v.Kind() == ValueKind::Object)
    {
        auto it = map.find(v.AsObject().get());
        // An object outside the cloned hierarchy is not in the map, so the clone refers to the
        // same one as the original.
        return it == map.end() ? v : Value(it->second);
    }
    if (v.Kind() == ValueKind::List)
    {
        const ArrayList list = v.As<ArrayList>();
        ArrayList out;
        for (const Value& item : list)
            out.Add(Remap(item, map));
        return Value(out);
    }
    return v;
}

void CopyFields(const SceneObject& original, const CloneMap& map)
{
    // The node's own fields (a node kind's) first, as a scene file sets them.
    for (size_t i = 0; i < original.Components().size(); ++i)
    {
        const Ptr<Component>& component = original.Components()[i];
        auto it = map.find(component.Get());
        if (it == map.end())
            continue;
        const Component& source = *component.Get();
        const TypeInfo* info = TypeRegistry::Find(typeid(source));
        if (!info) continue;
        for (const FieldInfo* field : info->AllFields())
            field->set(*it->second, Remap(field->get(*component.Get()), map));
    }
    for (const auto& child : original.GetNode().Children())
        CopyFields(*child, map);
}

} // namespace

Ptr<SceneObject> Instantiate(const Ptr<SceneObject>& original, Node* parent, bool worldPositionStays)
{
    if (!original)
    {
        Console::LogError("Instantiate: the object to clone is null or destroyed");
        return nullptr;
    }
    CloneMap map;
    Ptr<SceneObject> clone = CloneShape(*original, map, true);
    CopyFields(*original, map);
    if (parent)
    {
        World::Get().AddChildSilently(*parent, clone);
        // Takes over world position and rotation only; the local scale stays as cloned. Without
        // this flag the local values count under the new parent: local x = 1 under an unrotated,
        // unscaled parent at x = 10 ends up at 11.
        if (worldPositionStays)
        {
            const Node& from = original->GetNode();
            clone->GetNode().SetPosition(from.Position());
            clone->GetNode().SetRotation(from.Rotation());
        }
    }
    else
        World::Get().AddRoot(*World::Get().ActiveScene(), clone);
    // Comes last so that World meets the clone with its fields copied and its place in the
    // hierarchy set.
    World::Get().RefreshHierarchy(*clone);
    return clone;
}

} // namespace Engine
