/*
 * Walks the scene hierarchy to find objects by name, and maps named references to top-level nodes
 * in one static table. The public searches turn a handle into a raw Node pointer with NodeOf, run
 * a shared core routine, and wrap the hits again with ObjectOf, PtrOf or their list forms. Equal
 * or Contains is passed in as a function pointer where one routine serves both rules. Single
 * searches without a start node fall back to FindInScene, while the plural ones leave their list
 * empty. FindRoot fills the root table on demand through the same scene lookup, and pushing to or
 * destroying a root goes through it.
 */
#include "framework/core/Finder.h"

#include "engine/scene/Lifetime.h"
#include "engine/scene/World.h"

#include <unordered_map>

namespace QBTools
{

namespace
{

using Engine::Node;
using Engine::SceneObject;

bool Alive(const SceneObject& obj)
{
    return !obj.IsDestroyed();
}

// Pre-order search that tests the object before its children. An object that is destroyed or
// inactive returns before its children are visited, so it hides its whole subtree. With an
// inactive A holding X, followed by an active B holding X, the search returns the X under B.
SceneObject* FindActiveByName(SceneObject& obj, std::string_view name)
{
    if (!Alive(obj) || !obj.ActiveSelf()) return nullptr;
    if (obj.Name() == name) return &obj;
    for (const auto& child : obj.GetNode().Children())
        if (SceneObject* found = FindActiveByName(*child.Get(), name)) return found;
    return nullptr;
}

SceneObject* FindActiveInScene(const Engine::Scene& scene, std::string_view name)
{
    for (const auto& root : scene.Roots())
        if (SceneObject* found = FindActiveByName(*root.Get(), name)) return found;
    return nullptr;
}

// Keys are root references; values keep the node (its memory, not its life: a destroyed object tests false).
std::unordered_map<Engine::Value, Engine::Ptr<Node>>& Roots()
{
    // A function-local static is built on first use, so the table exists whenever a caller asks
    // for it, even during static initialisation. Nothing here locks the map itself.
    static std::unordered_map<Engine::Value, Engine::Ptr<Node>> roots;
    return roots;
}

} // namespace

// ---- conversions ----

Finder::NodePtr Finder::PtrOf(Node* node)
{
    return node ? node->Owner()->NodePtr() : nullptr;
}

Finder::SceneObjectPtr Finder::ObjectOf(Node* node)
{
    return node ? SceneObjectPtr::FromThis(node->Owner()) : nullptr;
}

// Keeps the order and length of the list, so the search order of the core routines reaches the
// caller unchanged.
std::vector<Finder::NodePtr> Finder::ToNodes(const std::vector<Node*>& list)
{
    std::vector<NodePtr> nodes;
    nodes.reserve(list.size());
    for (Node* node : list)
        nodes.push_back(PtrOf(node));
    return nodes;
}

std::vector<Finder::SceneObjectPtr> Finder::ToSceneObjects(const std::vector<Node*>& list)
{
    std::vector<SceneObjectPtr> objects;
    objects.reserve(list.size());
    for (Node* node : list)
        objects.push_back(ObjectOf(node));
    return objects;
}

// An entry that tests false yields a null entry rather than being dropped, so index i of the
// result still belongs to index i of the input.
std::vector<Finder::SceneObjectPtr> Finder::TransformListToSceneObjects(const std::vector<NodePtr>& list)
{
    std::vector<SceneObjectPtr> objects;
    objects.reserve(list.size());
    for (const NodePtr& node : list)
        objects.push_back(node ? node->GetSceneObject() : nullptr);
    return objects;
}

// ---- core routines ----

Finder::SceneObjectPtr Finder::FindInScene(std::string_view name)
{
    Engine::World& world = Engine::World::Get();
    for (const auto& scene : world.Scenes())
        if (SceneObject* found = FindActiveInScene(*scene.Get(), name)) return SceneObjectPtr::FromThis(found);
    // Searched last, so an object in a loaded scene wins over a persistent one of the same name.
    if (const auto kept = world.PersistentSceneIfAny())
        if (SceneObject* found = FindActiveInScene(*kept.Get(), name))
            return SceneObjectPtr::FromThis(found);
    return nullptr;
}

Node* Finder::FindObject(Node* root, std::string_view name, bool considerRoot)
{
    // The recursion below passes the address of a real node, so this scene-wide fallback can apply
    // to the outermost call alone. It also means a null root widens the search instead of ending
    // it.
    if (!root) return NodeOf(FindInScene(name));
    if (considerRoot && root->Name() == name) return root;
    // Trying the direct children first lets a shallow match beat a deeper one in an earlier
    // branch. With children Panel (holding Ok) and Ok, a search for Ok returns the direct child,
    // not the one inside Panel. As this runs again at each node visited, a path such as Panel/Ok
    // may begin at any depth below the root.
    if (const NodePtr direct = root->Find(name)) return direct.Get();
    for (const auto& child : root->Children())
    {
        if (!Alive(*child.Get())) continue;
        Node& node = child.Get()->GetNode();
        if (child.Get()->Name() == name) return &node;
        // The child's own name has just failed the comparison, so passing considerRoot on cannot
        // change the result for it.
        if (Node* found = FindObject(&node, name, considerRoot)) return found;
    }
    return nullptr;
}

// Has no pass over the direct children first, unlike FindObject, so order alone decides. With
// children Panel (holding OkButton) and Button, the text Button returns OkButton, because Panel's
// subtree is finished before the next child is looked at.
Node* Finder::FindObjectC(Node* root, std::string_view name, bool considerRoot)
{
    // This fallback compares whole names, so a partial text that would match below a root finds
    // nothing here unless an active object bears exactly that name.
    if (!root) return NodeOf(FindInScene(name));
    if (considerRoot && Contains(root->Name(), name)) return root;
    for (const auto& child : root->Children())
    {
        if (!Alive(*child.Get())) continue;
        Node& node = child.Get()->GetNode();
        if (Contains(child.Get()->Name(), name)) return &node;
        if (Node* found = FindObjectC(&node, name, considerRoot)) return found;
    }
    return nullptr;
}

// Climbs one level per round, testing the current node and then the children of its parent. Take
// Canvas holding Menu and Popup, with Ok and Cancel inside Menu: starting at Ok, the search tests
// Ok and Cancel, then Menu and Popup. Objects inside Popup are not visited.
Node* Finder::FindObjectUpward(Node* node, std::string_view name, Match match)
{
    if (!node) return NodeOf(FindInScene(name));
    for (Node* current = node; current; current = current->Parent())
    {
        if (match(current->Name(), name)) return current;
        Node* parent = current->Parent();
        // A top-level node has no parent whose children could be listed, so the other top-level
        // objects of the scene are not examined.
        if (!parent) return nullptr;
        // The current node is in this list too; it has already failed the match, so testing it
        // again is harmless.
        for (const auto& sibling : parent->Children())
            if (Alive(*sibling.Get()) && match(sibling.Get()->Name(), name)) return &sibling.Get()->GetNode();
    }
    return nullptr;
}

// considerRoot governs the start node alone; the climb begins at its parent and ignores siblings.
Node* Finder::FindObjectUpwardStraight(Node* node, std::string_view name, bool considerRoot, Match match)
{
    if (!node) return NodeOf(FindInScene(name));
    if (considerRoot && match(node->Name(), name)) return node;
    for (Node* ancestor = node->Parent(); ancestor; ancestor = ancestor->Parent())
        if (match(ancestor->Name(), name)) return ancestor;
    return nullptr;
}

// Appends to the list without clearing it, so the callers pass a fresh one. The root is handled
// apart from the walk because it is subject to considerRoot, while its descendants are tested
// regardless.
void Finder::FindObjects(Node* root, std::string_view name, bool considerRoot, Match match, bool activeOnly,
                         std::vector<Node*>& list)
{
    if (!root || (activeOnly && !root->Owner()->ActiveSelf())) return;
    if (considerRoot && match(root->Name(), name)) list.push_back(root);
    // Every matching descendant once, in pre-order.
    struct Walk
    {
        // A static member of a local struct gives the recursion a name, which a plain local
        // function cannot have in C++.
        static void Below(Node& node, std::string_view name, Match match, bool activeOnly, std::vector<Node*>& list)
        {
            for (const auto& child : node.Children())
            {
                SceneObject& obj = *child.Get();
                // Skipping here also skips the subtree, since the recursive call comes later in
                // the same round.
                if (!Alive(obj) || (activeOnly && !obj.ActiveSelf())) continue;
                if (match(obj.Name(), name)) list.push_back(&obj.GetNode());
                // The walk goes on below a match, so nested hits are collected as well: an Item
                // inside another Item gives two entries, the outer one first.
                Below(obj.GetNode(), name, match, activeOnly, list);
            }
        }
    };
    Walk::Below(*root, name, match, activeOnly, list);
}

// Appends the nearest ancestor first. A null root adds nothing, in contrast to the single form,
// which then searches the scenes.
void Finder::FindObjectsUpwardStraight(Node* root, std::string_view name, bool considerRoot, Match match,
                                       std::vector<Node*>& list)
{
    if (!root) return;
    if (considerRoot && match(root->Name(), name)) list.push_back(root);
    for (Node* ancestor = root->Parent(); ancestor; ancestor = ancestor->Parent())
        if (match(ancestor->Name(), name)) list.push_back(ancestor);
}

// ---- single searches ----

Finder::SceneObjectPtr Finder::FindSceneObject(const SceneObjectPtr& root, std::string_view name, bool considerRoot)
{
    return ObjectOf(FindObject(NodeOf(root), name, considerRoot));
}

Finder::SceneObjectPtr Finder::FindSceneObject(const NodePtr& root, std::string_view name, bool considerRoot)
{
    return ObjectOf(FindObject(NodeOf(root), name, considerRoot));
}

bool Finder::FindSceneObject(SceneObjectPtr& obj, const SceneObjectPtr& root, std::string_view objectName,
                             std::optional<bool> setActive, bool logError)
{
    // The out parameter is overwritten before the check, so after a miss it no longer holds the
    // caller's earlier object. A null root makes this a scene-wide lookup.
    obj = FindSceneObject(root, objectName, false);
    if (!EngineExtensions::IsValid(obj, objectName, true, nullptr, logError)) return false;
    // Tests whether a value is present, not what it is: an optional holding false deactivates the
    // object, and an empty one leaves the flag alone.
    if (setActive) obj->SetActive(*setActive);
    return true;
}

Finder::NodePtr Finder::FindTransform(const NodePtr& root, std::string_view name, bool considerRoot)
{
    return PtrOf(FindObject(NodeOf(root), name, considerRoot));
}

Finder::NodePtr Finder::FindBrother(const NodePtr& node, std::string_view name)
{
    Node* n = NodeOf(node);
    // The parent's whole subtree is searched, so the result may be the node itself or something
    // deeper than a sibling. The parent is excluded by the false flag.
    return PtrOf(FindObject(n ? n->Parent() : nullptr, name, false));
}

Finder::SceneObjectPtr Finder::FindSceneObjectC(const SceneObjectPtr& root, std::string_view name, bool considerRoot)
{
    return ObjectOf(FindObjectC(NodeOf(root), name, considerRoot));
}

Finder::SceneObjectPtr Finder::FindSceneObjectC(const NodePtr& root, std::string_view name, bool considerRoot)
{
    return ObjectOf(FindObjectC(NodeOf(root), name, considerRoot));
}

Finder::NodePtr Finder::FindTransformC(const NodePtr& root, std::string_view name, bool considerRoot)
{
    return PtrOf(FindObjectC(NodeOf(root), name, considerRoot));
}

Finder::NodePtr Finder::FindBrotherC(const NodePtr& node, std::string_view name)
{
    Node* n = NodeOf(node);
    // For a top-level node the null parent switches the rule from contains to the exact scene-wide
    // name.
    return PtrOf(FindObjectC(n ? n->Parent() : nullptr, name, false));
}

Finder::SceneObjectPtr Finder::FindSceneObjectUpward(const SceneObjectPtr& obj, std::string_view name)
{
    return ObjectOf(FindObjectUpward(NodeOf(obj), name, &Equal));
}

Finder::SceneObjectPtr Finder::FindSceneObjectUpwardC(const SceneObjectPtr& obj, std::string_view name)
{
    return ObjectOf(FindObjectUpward(NodeOf(obj), name, &Contains));
}

Finder::SceneObjectPtr Finder::FindSceneObjectUpwardStraight(const SceneObjectPtr& obj, std::string_view name,
                                                             bool considerRoot)
{
    return ObjectOf(FindObjectUpwardStraight(NodeOf(obj), name, considerRoot, &Equal));
}

Finder::SceneObjectPtr Finder::FindSceneObjectUpwardStraight(const NodePtr& node, std::string_view name,
                                                             bool considerRoot)
{
    return ObjectOf(FindObjectUpwardStraight(NodeOf(node), name, considerRoot, &Equal));
}

Finder::NodePtr Finder::FindTransformUpwardStraight(const NodePtr& node, std::string_view name, bool considerRoot)
{
    return PtrOf(FindObjectUpwardStraight(NodeOf(node), name, considerRoot, &Equal));
}

Finder::SceneObjectPtr Finder::FindSceneObjectUpwardStraightC(const SceneObjectPtr& obj, std::string_view name,
                                                              bool considerRoot)
{
    return ObjectOf(FindObjectUpwardStraight(NodeOf(obj), name, considerRoot, &Contains));
}

Finder::SceneObjectPtr Finder::FindSceneObjectUpwardStraightC(const NodePtr& node, std::string_view name,
                                                              bool considerRoot)
{
    return ObjectOf(FindObjectUpwardStraight(NodeOf(node), name, considerRoot, &Contains));
}

Finder::NodePtr Finder::FindTransformUpwardStraightC(const NodePtr& node, std::string_view name, bool considerRoot)
{
    return PtrOf(FindObjectUpwardStraight(NodeOf(node), name, considerRoot, &Contains));
}

// Leaving out considerRoot selects a different search, not a default value. From Ok with a sibling
// Cancel, this form finds Cancel, while the three-argument form looks at ancestors alone. Giving
// that form a default argument would make two-argument calls ambiguous.
Finder::SceneObjectPtr Finder::FindSceneObjectUpwardStraight(const NodePtr& node, std::string_view name)
{
    return ObjectOf(FindObjectUpward(NodeOf(node), name, &Equal));
}

Finder::NodePtr Finder::FindTransformUpwardStraight(const NodePtr& node, std::string_view name)
{
    return PtrOf(FindObjectUpward(NodeOf(node), name, &Equal));
}

Finder::SceneObjectPtr Finder::FindSceneObjectUpwardStraightC(const NodePtr& node, std::string_view name)
{
    return ObjectOf(FindObjectUpward(NodeOf(node), name, &Contains));
}

Finder::NodePtr Finder::FindTransformUpwardStraightC(const NodePtr& node, std::string_view name)
{
    return PtrOf(FindObjectUpward(NodeOf(node), name, &Contains));
}

// ---- plural searches ----

std::vector<Finder::SceneObjectPtr> Finder::FindSceneObjects(const SceneObjectPtr& root, std::string_view name,
                                                             bool considerRoot)
{
    // The raw pointers live just until the conversion in the return statement, with no other code
    // running in between.
    std::vector<Node*> list;
    FindObjects(NodeOf(root), name, considerRoot, &Equal, false, list);
    return ToSceneObjects(list);
}

std::vector<Finder::NodePtr> Finder::FindTransforms(const NodePtr& root, std::string_view name, bool considerRoot)
{
    std::vector<Node*> list;
    FindObjects(NodeOf(root), name, considerRoot, &Equal, false, list);
    return ToNodes(list);
}

std::vector<Finder::SceneObjectPtr> Finder::FindSceneObjectsC(const SceneObjectPtr& root, std::string_view name,
                                                              bool considerRoot)
{
    std::vector<Node*> list;
    FindObjects(NodeOf(root), name, considerRoot, &Contains, false, list);
    return ToSceneObjects(list);
}

std::vector<Finder::NodePtr> Finder::FindTransformsC(const NodePtr& root, std::string_view name, bool considerRoot)
{
    std::vector<Node*> list;
    FindObjects(NodeOf(root), name, considerRoot, &Contains, false, list);
    return ToNodes(list);
}

std::vector<Finder::NodePtr> Finder::FindTransformsCA(const NodePtr& root, std::string_view name, bool considerRoot)
{
    std::vector<Node*> list;
    // The active test starts at the root and goes down; it does not look above it, so a root that
    // is active itself is searched even under an inactive parent.
    FindObjects(NodeOf(root), name, considerRoot, &Contains, true, list);
    return ToNodes(list);
}

std::vector<Finder::SceneObjectPtr> Finder::FindSceneObjectsUpward(const SceneObjectPtr& root, std::string_view name,
                                                                   bool considerRoot)
{
    std::vector<Node*> list;
    // Despite the similar name, this uses the ancestors routine, so siblings are left out, unlike
    // in FindSceneObjectUpward.
    FindObjectsUpwardStraight(NodeOf(root), name, considerRoot, &Equal, list);
    return ToSceneObjects(list);
}

std::vector<Finder::NodePtr> Finder::FindTransformsUpward(const NodePtr& root, std::string_view name, bool considerRoot)
{
    std::vector<Node*> list;
    FindObjectsUpwardStraight(NodeOf(root), name, considerRoot, &Equal, list);
    return ToNodes(list);
}

std::vector<Finder::SceneObjectPtr> Finder::FindSceneObjectsUpwardC(const SceneObjectPtr& root, std::string_view name,
                                                                    bool considerRoot)
{
    std::vector<Node*> list;
    FindObjectsUpwardStraight(NodeOf(root), name, considerRoot, &Contains, list);
    return ToSceneObjects(list);
}

std::vector<Finder::NodePtr> Finder::FindTransformsUpwardC(const NodePtr& root, std::string_view name,
                                                           bool considerRoot)
{
    std::vector<Node*> list;
    FindObjectsUpwardStraight(NodeOf(root), name, considerRoot, &Contains, list);
    return ToNodes(list);
}

// ---- hierarchy ----

std::vector<Finder::SceneObjectPtr> Finder::FindParents(const SceneObjectPtr& obj)
{
    std::vector<SceneObjectPtr> parents;
    for (Node* node = NodeOf(obj); node; node = node->Parent())
        parents.push_back(ObjectOf(node));
    return parents;
}

Finder::NodePtr Finder::FindRootParent(const NodePtr& node)
{
    Node* top = NodeOf(node);
    if (!top) return nullptr;
    while (top->Parent())
        top = top->Parent();
    return PtrOf(top);
}

// Asks the root's Find once and does not descend further as FindObject does. A null root is
// reported rather than widened to a scene search.
Finder::NodePtr Finder::FindInChildren(const NodePtr& root, std::string_view name)
{
    if (!root)
    {
        QBLog::LogRed("Error", "Finder :: FindInChildren -> The given parent is null");
        return nullptr;
    }
    NodePtr found = root->Find(name);
    if (!found)
    {
        // The name is copied into a std::string because a string_view cannot be joined to a string
        // with plus.
        QBLog::LogRed("Error", "Finder :: FindInChildren -> Cannot find any object of name " + std::string(name) +
                                   " in " + root->Name() + " children");
        return nullptr;
    }
    return found;
}

std::vector<Finder::SceneObjectPtr> Finder::FindAllSceneObjectsIn(const NodePtr& root)
{
    std::vector<SceneObjectPtr> objects;
    if (!root)
    {
        QBLog::LogRed("Error", "Finder :: FindInAllChildren -> The given root is null");
        return objects;
    }
    for (const NodePtr& node : root->GetComponentsInChildren<Node>(false))
        objects.push_back(node->GetSceneObject());
    return objects;
}

int Finder::CountNodesRecursively(const NodePtr& node)
{
    struct Walk
    {
        // Counts one for the node plus the totals of its children, inactive ones included. A root
        // with two children, one of which has a child of its own, gives 1 + (1 + 1) + 1 = 4.
        static int Count(const Node& n)
        {
            int count = 1;
            for (const auto& child : n.Children())
                count += Count(child.Get()->GetNode());
            return count;
        }
    };
    Node* n = NodeOf(node);
    return n ? Walk::Count(*n) : 0;
}

// ---- named roots ----

void Finder::AddRoot(const Engine::Value& rootRef, const NodePtr& node)
{
    if (!EngineExtensions::IsValid(rootRef, "Finder.AddRoot.rootRef")) return;
    // A null node is stored as well; FindRoot treats such an entry as absent and resolves the name
    // again.
    Roots()[rootRef] = node;
}

void Finder::RemoveRoot(const Engine::Value& rootRef)
{
    if (!EngineExtensions::IsValid(rootRef, "Finder.RemoveRoot.rootRef")) return;
    // Erasing drops the table entry and leaves the object in its scene, so a later FindRoot can
    // pick it up again by name if it is active.
    if (Roots().erase(rootRef) == 0)
        QBLog::LogRed("Error", "RemoveRoot(" + rootRef.ToString() + "): Root is not referenced");
}

Finder::NodePtr Finder::FindRoot(const Engine::Value& rootRef)
{
    if (!EngineExtensions::IsValid(rootRef, "Finder.FindRoot.rootRef")) return nullptr;
    auto& roots = Roots();
    // An entry can outlast its object, so finding the key is not enough; the stored node must also
    // test true. Otherwise the steps below replace the stale entry.
    if (const auto it = roots.find(rootRef); it != roots.end() && it->second) return it->second;
    const std::string name = rootRef.ToString();
    SceneObjectPtr obj = FindInScene(name);
    // FindInScene skips inactive objects, so a deactivated object of this name does not prevent a
    // new one from being created.
    if (!obj) obj = SceneObject::Create(name);
    NodePtr node = obj->NodePtr();
    roots[rootRef] = node;
    return node;
}

Finder::NodePtr Finder::CreateRoot(const Engine::Value& rootRef)
{
    if (!EngineExtensions::IsValid(rootRef, "Finder.CreateRoot.rootRef")) return nullptr;
    // Makes no search for an existing object. One registered earlier under this reference stays in
    // its scene and just loses its table entry.
    NodePtr node = SceneObject::Create(rootRef.ToString())->NodePtr();
    AddRoot(rootRef, node);
    return node;
}

Finder::NodePtr Finder::PushToRoot(const Engine::Value& rootRef, const NodePtr& node)
{
    NodePtr root = FindRoot(rootRef);
    // The root is resolved, and created if need be, even when the node is null, so the call still
    // returns a usable root. With an invalid reference the node keeps its parent.
    if (root && node) node->SetParent(root, false);
    return root;
}

void Finder::DestroyRoot(const Engine::Value& rootRef)
{
    // FindRoot also resolves by name, so an active object named after the reference is destroyed
    // even if it was not registered. The local handle stays valid while the table entry is erased.
    if (const NodePtr root = FindRoot(rootRef))
    {
        Engine::Destroy(root->GetSceneObject());
        // Removed at once although the destruction is deferred, so the table does not hand out the
        // node in the meantime.
        Roots().erase(rootRef);
    }
}

void Finder::DestroyRootImmediate(const Engine::Value& rootRef)
{
    if (const NodePtr root = FindRoot(rootRef))
    {
        Engine::DestroyImmediate(root->GetSceneObject());
        Roots().erase(rootRef);
    }
}

void Finder::ClearRoots()
{
    // The objects stay in their scenes, and FindRoot registers the active ones again by name when
    // asked for them.
    Roots().clear();
}

void Finder::ResetForTests()
{
    // The table is static and would otherwise carry its entries from one test into the next.
    Roots().clear();
}

} // namespace QBTools
