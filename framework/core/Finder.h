#pragma once
// Finder: finds authored scene objects by name and keeps the table of named root objects.
//
// Screens, states and managers locate the parts of their templates by object name, so the search order decides which
// object wins when names repeat. Naming scheme of the searches:
//   result  SceneObject: a scene object; Transform: a node; a final 's': every match, in the order found.
//   rule    no suffix: the name equals the text; C: the name contains the text; CA: contains, active objects only;
//           Upward: the node, then each ancestor and that ancestor's direct children; UpwardStraight: the ancestors
//           (the node forms without considerRoot: the relatives, as Upward).
//   considerRoot: the root itself may match; otherwise only its descendants (or ancestors) are tested.
// A single search given no root (null or destroyed) is the scene-wide lookup by exact name (FindInScene), which sees
// active objects only; plural searches give an empty list without a root. Below a root, inactive objects are found
// like active ones (except by the CA forms); destroyed objects are never found.
//
// Named roots are well-known top-level objects under which the system parents what it creates ("CoreSystems",
// "Canvas", "Game"). A root reference is a Value (a text or an enumeration member; a text and a member with the same
// text are different references); its text is the object's name.
//
// Searches walk the hierarchy on every call: look objects up once when a screen is built and keep the references.
// Main thread only.

#include "engine/base/Value.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Recycler.h"
#include "framework/core/TypeNames.h"
#include "framework/util/EngineExtensions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QBTools
{

class Finder
{
public:
    using SceneObjectPtr = Engine::Ptr<Engine::SceneObject>;
    using NodePtr = Engine::Ptr<Engine::Node>;

    // The scene-wide lookup by exact name: active objects only, the loaded scenes in load order (then the objects
    // kept across loads), each scene's top-level objects in order, depth first.
    static SceneObjectPtr FindInScene(std::string_view name);

    // ---- Single searches (none when nothing matches) ----

    // Exact search: at every node all direct children (and a "/"-separated path) are tried before the search
    // descends into the first child.
    static SceneObjectPtr FindSceneObject(const SceneObjectPtr& root, std::string_view name, bool considerRoot = false);
    static SceneObjectPtr FindSceneObject(const NodePtr& root, std::string_view name, bool considerRoot = false);
    // Finds `objectName` under `root` (exact, root excluded) into `obj`; a miss logs "<objectName> is invalid" under
    // "Error" when logError is set. A found object's active flag becomes `setActive` when that has a value.
    static bool FindSceneObject(SceneObjectPtr& obj, const SceneObjectPtr& root, std::string_view objectName,
                                std::optional<bool> setActive = std::nullopt, bool logError = true);
    static NodePtr FindTransform(const NodePtr& root, std::string_view name, bool considerRoot = false);
    // The exact search under the node's parent (the scene-wide lookup for a top-level node).
    static NodePtr FindBrother(const NodePtr& node, std::string_view name);

    // Contains search: depth first, pre-order (a child's subtree is searched before the next child).
    static SceneObjectPtr FindSceneObjectC(const SceneObjectPtr& root, std::string_view name,
                                           bool considerRoot = false);
    static SceneObjectPtr FindSceneObjectC(const NodePtr& root, std::string_view name, bool considerRoot = false);
    static NodePtr FindTransformC(const NodePtr& root, std::string_view name, bool considerRoot = false);
    // The contains search under the node's parent (the scene-wide exact lookup for a top-level node).
    static NodePtr FindBrotherC(const NodePtr& node, std::string_view name);

    // Relatives search: the object, its siblings (itself included), then the parent, the parent's siblings, and so
    // on to the top. Only direct children of the ancestors are examined.
    static SceneObjectPtr FindSceneObjectUpward(const SceneObjectPtr& obj, std::string_view name);
    static SceneObjectPtr FindSceneObjectUpwardC(const SceneObjectPtr& obj, std::string_view name);

    // Ancestors search: the object itself when considerRoot, then the parent, the grandparent...
    static SceneObjectPtr FindSceneObjectUpwardStraight(const SceneObjectPtr& obj, std::string_view name,
                                                        bool considerRoot);
    static SceneObjectPtr FindSceneObjectUpwardStraight(const NodePtr& node, std::string_view name, bool considerRoot);
    static NodePtr FindTransformUpwardStraight(const NodePtr& node, std::string_view name, bool considerRoot);
    static SceneObjectPtr FindSceneObjectUpwardStraightC(const SceneObjectPtr& obj, std::string_view name,
                                                         bool considerRoot);
    static SceneObjectPtr FindSceneObjectUpwardStraightC(const NodePtr& node, std::string_view name, bool considerRoot);
    static NodePtr FindTransformUpwardStraightC(const NodePtr& node, std::string_view name, bool considerRoot);
    // NOTE: without considerRoot these node forms run the relatives search (as FindSceneObjectUpward and
    // FindSceneObjectUpwardC do), not the ancestors search: callers written against them rely on it.
    static SceneObjectPtr FindSceneObjectUpwardStraight(const NodePtr& node, std::string_view name);
    static NodePtr FindTransformUpwardStraight(const NodePtr& node, std::string_view name);
    static SceneObjectPtr FindSceneObjectUpwardStraightC(const NodePtr& node, std::string_view name);
    static NodePtr FindTransformUpwardStraightC(const NodePtr& node, std::string_view name);

    // ---- Plural searches (every match once, in pre-order, the root first when it counts) ----

    static std::vector<SceneObjectPtr> FindSceneObjects(const SceneObjectPtr& root, std::string_view name,
                                                        bool considerRoot = false);
    static std::vector<NodePtr> FindTransforms(const NodePtr& root, std::string_view name, bool considerRoot = false);
    static std::vector<SceneObjectPtr> FindSceneObjectsC(const SceneObjectPtr& root, std::string_view name,
                                                         bool considerRoot = false);
    static std::vector<NodePtr> FindTransformsC(const NodePtr& root, std::string_view name, bool considerRoot = false);
    // Contains, limited to objects whose own active flag is set: an inactive object hides its whole subtree, and an
    // inactive root gives nothing.
    static std::vector<NodePtr> FindTransformsCA(const NodePtr& root, std::string_view name, bool considerRoot = false);
    // The root when considerRoot and it matches, then every matching ancestor, nearest first.
    static std::vector<SceneObjectPtr> FindSceneObjectsUpward(const SceneObjectPtr& root, std::string_view name,
                                                              bool considerRoot = false);
    static std::vector<NodePtr> FindTransformsUpward(const NodePtr& root, std::string_view name,
                                                     bool considerRoot = false);
    static std::vector<SceneObjectPtr> FindSceneObjectsUpwardC(const SceneObjectPtr& root, std::string_view name,
                                                               bool considerRoot = false);
    static std::vector<NodePtr> FindTransformsUpwardC(const NodePtr& root, std::string_view name,
                                                      bool considerRoot = false);

    static std::vector<SceneObjectPtr> TransformListToSceneObjects(const std::vector<NodePtr>& list);

    // ---- Component searches ----

    // The first T of the object found scene-wide by exact name.
    template <class T>
    static Engine::Ptr<T> FindComponent(std::string_view name);
    // The first T of the object found by the exact search under the root.
    template <class T>
    static Engine::Ptr<T> FindComponent(const SceneObjectPtr& root, std::string_view name, bool considerRoot = false);
    template <class T>
    static Engine::Ptr<T> FindComponent(const NodePtr& root, std::string_view name, bool considerRoot = false);
    // As the out form of FindSceneObject, for the component; a miss is reported as "<objName>.<T's full name>".
    template <class T>
    static bool FindComponent(Engine::Ptr<T>& comp, const SceneObjectPtr& root, std::string_view objName,
                              std::optional<bool> setActive = std::nullopt, bool considerRoot = false,
                              bool logError = true);
    // The first T of the object found by the contains search (root excluded).
    template <class T>
    static Engine::Ptr<T> FindComponentC(const SceneObjectPtr& root, std::string_view name);
    template <class T>
    static Engine::Ptr<T> FindComponentC(const NodePtr& root, std::string_view name);
    // Every T of the object found by the exact search and of its descendants (inactive ones when asked).
    template <class T>
    static std::vector<Engine::Ptr<T>> FindComponents(const NodePtr& root, std::string_view name,
                                                      bool considerRoot = false, bool includeInactive = false);
    // The T of the root's descendants down to maxDepth levels, level by level (the root's own first when
    // considerRoot). Temporary lists come from the pools.
    template <class T>
    static std::vector<Engine::Ptr<T>> FindComponents(const NodePtr& root, int maxDepth = 1, bool considerRoot = false);
    // The first T on the node, else on its parent, and so on upward.
    template <class T>
    static Engine::Ptr<T> FindComponentInDirectParents(const NodePtr& node);
    // Appends every T of the node's object.
    template <class T>
    static void AddComponentsRange(const NodePtr& node, std::vector<Engine::Ptr<T>>& list);

    // ---- Hierarchy ----

    // The object, its parent, and so on to the top (empty for none).
    static std::vector<SceneObjectPtr> FindParents(const SceneObjectPtr& obj);
    // The topmost ancestor (the node itself at the top; none for none).
    static NodePtr FindRootParent(const NodePtr& node);
    // A direct child by name (or a "/"-separated path), with an error line when the root is none or nothing matches.
    static NodePtr FindInChildren(const NodePtr& root, std::string_view name);
    // The objects of the node and of its active descendants (nothing below an inactive object).
    static std::vector<SceneObjectPtr> FindAllSceneObjectsIn(const NodePtr& root);
    // The nodes of the subtree, the node included (0 for none).
    static int CountNodesRecursively(const NodePtr& node);

    // ---- Named roots ----

    // Stores the node under the reference, replacing an earlier entry.
    static void AddRoot(const Engine::Value& rootRef, const NodePtr& node);
    // Removes the entry; an error line when the reference is none or not registered.
    static void RemoveRoot(const Engine::Value& rootRef);
    // The registered node while its object lives; otherwise the active object named after the reference found
    // scene-wide, or a new top-level object of that name, registered and returned. None for a none reference.
    static NodePtr FindRoot(const Engine::Value& rootRef);
    // Always a new top-level object named after the reference, registered under it.
    static NodePtr CreateRoot(const Engine::Value& rootRef);
    // Parents the node under FindRoot of the reference, keeping its local placement; returns the root.
    static NodePtr PushToRoot(const Engine::Value& rootRef, const NodePtr& node);
    // Destroys FindRoot's object (at the end of the frame / at once) and removes the entry.
    static void DestroyRoot(const Engine::Value& rootRef);
    static void DestroyRootImmediate(const Engine::Value& rootRef);
    // Empties the table without destroying anything.
    static void ClearRoots();

    static void ResetForTests();

private:
    using Node = Engine::Node;
    using Match = bool (*)(std::string_view objectName, std::string_view text);

    static bool Equal(std::string_view objectName, std::string_view text) { return objectName == text; }
    static bool Contains(std::string_view objectName, std::string_view text)
    {
        return objectName.find(text) != std::string_view::npos;
    }

    static Node* NodeOf(const SceneObjectPtr& obj) { return obj ? &obj->GetNode() : nullptr; }
    static Node* NodeOf(const NodePtr& node) { return node ? node.Get() : nullptr; }
    static NodePtr PtrOf(Node* node);
    static SceneObjectPtr ObjectOf(Node* node);

    // The core routines.
    static Node* FindObject(Node* root, std::string_view name, bool considerRoot);
    static Node* FindObjectC(Node* root, std::string_view name, bool considerRoot);
    static Node* FindObjectUpward(Node* node, std::string_view name, Match match);
    static Node* FindObjectUpwardStraight(Node* node, std::string_view name, bool considerRoot, Match match);
    static void FindObjects(Node* root, std::string_view name, bool considerRoot, Match match, bool activeOnly,
                            std::vector<Node*>& list);
    static void FindObjectsUpwardStraight(Node* root, std::string_view name, bool considerRoot, Match match,
                                          std::vector<Node*>& list);
    static std::vector<NodePtr> ToNodes(const std::vector<Node*>& list);
    static std::vector<SceneObjectPtr> ToSceneObjects(const std::vector<Node*>& list);
};

template <class T>
Engine::Ptr<T> Finder::FindComponent(std::string_view name)
{
    const SceneObjectPtr found = FindInScene(name);
    return found ? found->GetComponent<T>() : nullptr;
}

template <class T>
Engine::Ptr<T> Finder::FindComponent(const SceneObjectPtr& root, std::string_view name, bool considerRoot)
{
    Node* found = FindObject(NodeOf(root), name, considerRoot);
    return found ? found->Owner()->GetComponent<T>() : nullptr;
}

template <class T>
Engine::Ptr<T> Finder::FindComponent(const NodePtr& root, std::string_view name, bool considerRoot)
{
    Node* found = FindObject(NodeOf(root), name, considerRoot);
    return found ? found->Owner()->GetComponent<T>() : nullptr;
}

template <class T>
bool Finder::FindComponent(Engine::Ptr<T>& comp, const SceneObjectPtr& root, std::string_view objName,
                           std::optional<bool> setActive, bool considerRoot, bool logError)
{
    comp = FindComponent<T>(root, objName, considerRoot);
    if (!EngineExtensions::IsValid(comp, std::string(objName) + "." + FullTypeName<T>(), true, nullptr, logError))
        return false;
    if (setActive) comp->GetSceneObject()->SetActive(*setActive);
    return true;
}

template <class T>
Engine::Ptr<T> Finder::FindComponentC(const SceneObjectPtr& root, std::string_view name)
{
    Node* found = FindObjectC(NodeOf(root), name, false);
    return found ? found->Owner()->GetComponent<T>() : nullptr;
}

template <class T>
Engine::Ptr<T> Finder::FindComponentC(const NodePtr& root, std::string_view name)
{
    Node* found = FindObjectC(NodeOf(root), name, false);
    return found ? found->Owner()->GetComponent<T>() : nullptr;
}

template <class T>
std::vector<Engine::Ptr<T>> Finder::FindComponents(const NodePtr& root, std::string_view name, bool considerRoot,
                                                   bool includeInactive)
{
    Node* found = FindObject(NodeOf(root), name, considerRoot);
    return found ? found->Owner()->GetComponentsInChildren<T>(includeInactive) : std::vector<Engine::Ptr<T>>{};
}

template <class T>
std::vector<Engine::Ptr<T>> Finder::FindComponents(const NodePtr& root, int maxDepth, bool considerRoot)
{
    std::vector<Engine::Ptr<T>> components;
    if (!root) return components;
    auto found = Recycler::Create<Recycler::List<T>>();
    auto level = Recycler::Create<Recycler::List<Node>>();
    auto next = Recycler::Create<Recycler::List<Node>>();
    if (considerRoot) AddComponentsRange<T>(root, *found);
    level->push_back(root);
    for (int depth = 1; depth <= maxDepth && !level->empty(); ++depth)
    {
        for (const NodePtr& node : *level)
            for (const SceneObjectPtr& child : node.Get()->Children())
            {
                const NodePtr childNode = child.Get()->NodePtr();
                AddComponentsRange<T>(childNode, *found);
                if (depth < maxDepth) next->push_back(childNode);
            }
        std::swap(level, next);
        next->clear();
    }
    components.assign(found->begin(), found->end());
    Recycler::ReturnList<T>(found, false, true);
    Recycler::ReturnList<Node>(level, false, true);
    Recycler::ReturnList<Node>(next, false, true);
    return components;
}

template <class T>
Engine::Ptr<T> Finder::FindComponentInDirectParents(const NodePtr& node)
{
    for (Node* n = NodeOf(node); n; n = n->Parent())
        if (auto component = n->Owner()->GetComponent<T>()) return component;
    return nullptr;
}

template <class T>
void Finder::AddComponentsRange(const NodePtr& node, std::vector<Engine::Ptr<T>>& list)
{
    if (Node* n = NodeOf(node))
        for (auto& component : n->Owner()->GetComponents<T>())
            list.push_back(std::move(component));
}

} // namespace QBTools
