/*
 * Runs the life of scenes, objects and behaviours, from OnCreate through the frame passes to
 * teardown. Hooks follow from flags: a refresh compares what a behaviour should be with what it
 * was last told, and calls only the hooks that close the gap. Destroying marks at once and tears
 * down later, in ProcessDestroyQueue, unless DestroyImmediate is used. Hooks can re-enter nearly
 * everything here, so flags are set before calls, loops go by index or over copies, and list slots
 * are nulled during a pass and removed in EndOfFrame.
 */
#include "engine/scene/World.h"

#include "engine/base/TypeRegistry.h"
#include "engine/runtime/Console.h"

#include <algorithm>
#include <unordered_set>

namespace Engine
{

World& World::Get()
{
    // Never destroyed: a player kept in static storage tears the world down during the process's exit, after the
    // statics made later than it are gone.
    static World* world = new World();
    return *world;
}

namespace
{

// Looks through nested lists, so a list of lists of scene objects counts as well. Object fields
// without the sceneReference flag are left alone.
bool IsSceneReference(const FieldType& type)
{
    if (type.kind == ValueKind::Object) return type.sceneReference;
    return type.kind == ValueKind::List && type.element && IsSceneReference(*type.element);
}

// A component's fields that reference scene objects (set from scene files, as a rule) own what they point at; one
// that points back at its own object (a root listing itself) makes a cycle that would outlive every teardown. They
// are cleared once the component is torn down.
void ReleaseSceneReferences(Component& component)
{
    // Climbs the base types too, because each TypeInfo is read for its own fields. A type that is
    // not found ends the loop at once.
    for (const TypeInfo* type = TypeRegistry::Find(typeid(component)); type; type = type->base)
        for (const FieldInfo& field : type->fields)
            if (IsSceneReference(field.type)) field.set(component, Value());
}

} // namespace

// An exception stops at the behaviour that threw it and is logged with that object, so the rest of
// a pass or teardown still runs.
template <class Hook>
void World::Call(Behaviour& b, Hook hook)
{
    try
    {
        (b.*hook)();
    }
    catch (const std::exception& e)
    {
        Console::LogException(e, Ptr<Object>::FromThis(&b));
    }
    catch (...)
    {
        Console::LogError("Unknown exception in a hook of " + b.ToString(), Ptr<Object>::FromThis(&b));
    }
}

// ---- scenes ----

Ptr<Scene> World::ActiveScene()
{
    if (!m_Active)
    {
        // There is always a scene to put new objects in.
        m_Active = CreateScene("Untitled");
    }
    return m_Active;
}

// Neither checks the scene nor raises an event; SceneManager::SetActiveScene does both around this
// call.
void World::SetActiveScene(const Ptr<Scene>& scene) { m_Active = scene; }

Ptr<Scene> World::PersistentScene()
{
    if (!m_Persistent)
    {
        // Made directly and not through CreateScene, which would put it in m_Scenes, where a
        // single load would unload it.
        m_Persistent = Ptr<Scene>(std::make_shared<Scene>("DontDestroyOnLoad"));
        m_Persistent->m_Loaded = true;
    }
    return m_Persistent;
}

Ptr<Scene> World::PersistentSceneIfAny() const { return m_Persistent; }

Ptr<Scene> World::CreateScene(std::string name)
{
    auto scene = Ptr<Scene>(std::make_shared<Scene>(std::move(name)));
    scene->m_Loaded = true;
    m_Scenes.push_back(scene);
    return scene;
}

void World::UnloadScene(const Ptr<Scene>& scene)
{
    if (!scene)
        return;
    // Teardown may create or destroy objects: each round tears down the roots listed when it starts, in order, then
    // takes them out of the list in one pass (one at a time would cost the square of their number).
    while (!scene->m_Roots.empty())
    {
        const std::vector<Ptr<SceneObject>> roots = scene->m_Roots;
        std::vector<SceneObject*> tornDown;
        tornDown.reserve(roots.size());
        for (const auto& root : roots)
        {
            SceneObject& object = *root.Get();
            // A hook may have moved a later root under a parent or to another scene: it is not this scene's any more.
            if (object.m_Scene != scene.Get() || object.GetNode().m_Parent) continue;
            // Marked before the teardown hooks run, so that they already see the whole tree as
            // destroyed.
            if (!object.IsDestroyed()) MarkDestroyed(object);
            TeardownTree(object);
            tornDown.push_back(&object);
        }
        DetachTornDown(tornDown);
        // Whatever is still listed and was not torn down does not belong here.
        std::erase_if(scene->m_Roots, [&](const Ptr<SceneObject>& r)
                      { return r.Get()->m_Scene != scene.Get() || r.Get()->GetNode().m_Parent; });
    }
    // From here SceneManager::SetActiveScene refuses the scene. If it was the active one, the
    // first scene left takes over; with none left, the next ActiveScene call makes a new one.
    scene->m_Loaded = false;
    std::erase(m_Scenes, scene);
    if (m_Active == scene)
        m_Active = m_Scenes.empty() ? nullptr : m_Scenes.front();
}

// Does not take the object out of a list it is already in; KeepAcrossLoads does that before
// calling.
void World::AddRoot(Scene& scene, const Ptr<SceneObject>& object)
{
    object.Get()->m_Scene = &scene;
    scene.m_Roots.push_back(object);
    ++m_HierarchyVersion;
}

// Links without refreshing activity, so no behaviour hook runs until the caller calls
// RefreshHierarchy. The scene pointer is cleared because only top-level objects carry one.
void World::AddChildSilently(Node& parent, const Ptr<SceneObject>& object)
{
    object.Get()->m_Scene = nullptr;
    object.Get()->GetNode().m_Parent = &parent;
    object.Get()->GetNode().MarkChanged();
    parent.m_Children.push_back(object);
    object.Get()->GetNode().OnParentChanged();
    ++m_HierarchyVersion;
}

// ---- lifecycle ----

void World::RefreshHierarchy(SceneObject& object)
{
    ++m_HierarchyVersion;
    const Node* parent = object.GetNode().Parent();
    // The ancestors are walked once here and the result is handed down, so the subtree need not
    // climb again for each object. A detached top-level object has no scene and counts as
    // inactive.
    const bool parentActive = parent ? parent->Owner() && parent->Owner()->ActiveInHierarchy()
                                     : object.m_Scene != nullptr;
    RefreshSubtree(object, parentActive);
}

// Brings one object's behaviours up to date, then its children, so a parent's hooks run before
// those of its children.
void World::RefreshSubtree(SceneObject& object, bool parentActive)
{
    const Ptr<SceneObject> keep = Ptr<SceneObject>::FromThis(&object);
    const bool active = parentActive && object.m_ActiveSelf && !object.IsDestroyed();
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < object.m_Components.size(); ++i)
    {
        auto* b = dynamic_cast<Behaviour*>(object.m_Components[i].Get());
        if (!b || b->IsDestroyed())
            continue;
        // A hook may destroy the behaviour at once; keep it alive until this step is done.
        const Ptr<Object> keepBehaviour = Ptr<Object>::FromThis(b);
        // Creation depends on the object alone: a disabled behaviour on an active object gets
        // OnCreate now and OnEnable only once it is enabled.
        if (active && !b->m_Created)
            Create(*b);
        // A hook may have changed the object's activity meanwhile.
        const bool nowActive = parentActive && object.m_ActiveSelf && !object.IsDestroyed();
        if (!b->IsDestroyed())
            SetEnabledState(*b, nowActive && b->m_Enabled);
    }
    const auto& children = object.GetNode().m_Children;
    for (size_t i = 0; i < children.size(); ++i)
    {
        // Held by Ptr, since a hook may take the child out of the list. Activity is worked out
        // again for each child because an earlier child's hook may have switched this object off.
        const Ptr<SceneObject> child = children[i];
        RefreshSubtree(*child.Get(), parentActive && object.m_ActiveSelf && !object.IsDestroyed());
    }
}

// The flag is set before OnCreate, so a refresh started from inside that hook does not create the
// behaviour twice. The stored index lets Forget find the slot without a search.
void World::Create(Behaviour& b)
{
    b.m_Created = true;
    b.m_InWorld = true;
    b.m_WorldIndex = m_Behaviours.size();
    m_Behaviours.push_back(&b);
    Call(b, &Behaviour::OnCreate);
}

// m_EnableSent holds the last state told to the behaviour, so OnEnable and OnDisable alternate and
// a repeated refresh does nothing. A behaviour not yet created has it false, which makes a call
// with false harmless.
void World::SetEnabledState(Behaviour& b, bool shouldRun)
{
    if (shouldRun == b.m_EnableSent)
        return;
    b.m_EnableSent = shouldRun;
    if (shouldRun)
    {
        // Queued before OnEnable, so if that hook tears the behaviour down, Forget finds the entry
        // and nulls it.
        if (!b.m_Started) PushPendingStart(b);
        Call(b, &Behaviour::OnEnable);
    }
    else
        Call(b, &Behaviour::OnDisable);
}

void World::PushPendingStart(Behaviour& b)
{
    // Once in the list or in the batch being started is enough: the start pass checks the flags when it gets there.
    if (b.m_PendingSlot != Behaviour::c_NotPending) return;
    // The slot is the entry's index: with three entries already waiting, the new one gets slot 3.
    b.m_PendingSlot = m_PendingStart.size();
    m_PendingStart.push_back(&b);
}

void World::ClearPendingStarts()
{
    for (std::vector<Behaviour*>* list : {&m_PendingStart, &m_StartBatch})
    {
        // Slots are reset before the lists are emptied; a behaviour that kept an old slot would
        // look queued and PushPendingStart would skip it. Null entries are those Forget took out.
        for (Behaviour* b : *list)
            if (b) b->m_PendingSlot = Behaviour::c_NotPending;
        list->clear();
    }
}

void World::OnComponentAdded(Component& component)
{
    auto* b = dynamic_cast<Behaviour*>(&component);
    SceneObject* owner = component.Owner();
    // On an inactive or detached object nothing happens yet; RefreshSubtree creates the behaviour
    // when the object becomes active.
    if (!b || !owner || !owner->ActiveInHierarchy())
        return;
    const Ptr<Object> keep = Ptr<Object>::FromThis(b);
    Create(*b);
    // Activity is read afresh after OnCreate, which may have deactivated the object or destroyed
    // the component.
    RefreshBehaviour(*b);
}

// Recomputes one behaviour's state from its owner and its enabled flag. One that was never created
// and is not active gets no hook.
void World::RefreshBehaviour(Behaviour& b)
{
    ++m_HierarchyVersion;
    SceneObject* owner = b.Owner();
    const bool active = owner && owner->ActiveInHierarchy() && !b.IsDestroyed();
    if (active && !b.m_Created)
        Create(b);
    if (b.m_Created)
        SetEnabledState(b, active && b.m_Enabled && !b.IsDestroyed());
}

// Sets flags only and calls no hook. The passes skip the marked behaviours from now on, while the
// objects stay in their lists until teardown.
void World::MarkDestroyed(SceneObject& object)
{
    ++m_HierarchyVersion;
    object.m_Destroyed = true;
    for (const auto& c : object.m_Components)
        c.Get()->m_Destroyed = true;
    for (const auto& child : object.GetNode().m_Children)
        MarkDestroyed(*child.Get());
}

void World::Destroy(Object& object)
{
    // A second call returns here, so the same object is not queued twice by Destroy.
    if (object.IsDestroyed())
        return;
    // Refused because a SceneObject reaches its node through a plain pointer for its whole life.
    if (auto* node = dynamic_cast<Node*>(&object))
    {
        Console::LogError("Destroying the node of an object is not permitted. Destroy the object instead.");
        (void)node;
        return;
    }
    if (auto* so = dynamic_cast<SceneObject*>(&object))
        MarkDestroyed(*so);
    else
        object.m_Destroyed = true;
    ++m_HierarchyVersion;
    m_DestroyQueue.push_back(Ptr<Object>::FromThis(&object));
}

void World::DestroyImmediate(Object& object)
{
    // Leaving its list may drop the last other reference, so the object is held until this
    // function returns.
    const Ptr<Object> keep = Ptr<Object>::FromThis(&object);
    if (dynamic_cast<Node*>(&object))
    {
        Console::LogError("Destroying the node of an object is not permitted. Destroy the object instead.");
        return;
    }
    ++m_HierarchyVersion;
    if (auto* so = dynamic_cast<SceneObject*>(&object))
    {
        // An object already marked by Destroy is still torn down now. When the queue reaches it
        // later, m_TornDown keeps its behaviours from getting their hooks again.
        if (!so->IsDestroyed())
            MarkDestroyed(*so);
        TeardownObject(*so);
    }
    else if (auto* b = dynamic_cast<Behaviour*>(&object))
    {
        b->m_Destroyed = true;
        // The owner is still set during teardown, so OnDisable and OnTeardown can reach sibling
        // components. It is cleared last.
        TeardownBehaviour(*b);
        ReleaseSceneReferences(*b);
        if (SceneObject* owner = b->Owner())
        {
            std::erase_if(owner->m_Components, [b](const Ptr<Component>& c) { return c.Get() == b; });
            b->m_Owner = nullptr;
        }
    }
    else if (auto* c = dynamic_cast<Component*>(&object))
    {
        c->m_Destroyed = true;
        if (SceneObject* owner = c->Owner())
        {
            std::erase_if(owner->m_Components, [c](const Ptr<Component>& x) { return x.Get() == c; });
            c->m_Owner = nullptr;
        }
    }
    else
        object.m_Destroyed = true;
}

// Runs once for each behaviour. OnDisable is sent only if OnEnable was the last sent, and
// OnTeardown only after OnCreate; a behaviour that was never active gets neither.
void World::TeardownBehaviour(Behaviour& b)
{
    if (b.m_TornDown)
        return;
    b.m_TornDown = true;
    if (b.m_EnableSent)
    {
        b.m_EnableSent = false;
        Call(b, &Behaviour::OnDisable);
    }
    if (b.m_Created)
        Call(b, &Behaviour::OnTeardown);
    Forget(b);
}

void World::TeardownObject(SceneObject& object)
{
    const Ptr<SceneObject> keep = Ptr<SceneObject>::FromThis(&object);
    TeardownTree(object);
    Detach(object);
}

// Tears down a whole subtree, the object's own behaviours before its children. The object itself
// stays in its parent's or scene's list; the caller removes it, alone through Detach or with
// others through DetachTornDown.
void World::TeardownTree(SceneObject& object)
{
    const Ptr<SceneObject> keep = Ptr<SceneObject>::FromThis(&object);
    object.m_TornDown = true;
    for (size_t i = 0; i < object.m_Components.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(object.m_Components[i].Get()))
            TeardownBehaviour(*b);
    // Children are torn down from a copy: teardown hooks may reparent or destroy objects.
    Node& node = object.GetNode();
    const std::vector<Ptr<SceneObject>> children = node.m_Children;
    for (const auto& child : children)
    {
        if (!child.Get()->IsDestroyed())
            MarkDestroyed(*child.Get());
        TeardownTree(*child.Get());
    }
    // A child that a hook moved elsewhere meanwhile leaves its new place on its own; the others go together.
    for (const auto& child : children)
        if (child.Get()->GetNode().m_Parent != &node) Detach(*child.Get());
    // Parent links are cleared before the erase, which may free the children.
    for (const auto& child : node.m_Children)
        if (child.Get()->m_TornDown) child.Get()->GetNode().m_Parent = nullptr;
    std::erase_if(node.m_Children, [](const Ptr<SceneObject>& c) { return c.Get()->m_TornDown; });
    // Done after the children's teardown, so hooks in the subtree could still use these
    // references.
    for (const auto& component : object.m_Components)
        ReleaseSceneReferences(*component.Get());
}

void World::Detach(SceneObject& object)
{
    ++m_HierarchyVersion;
    Node& node = object.GetNode();
    const Ptr<SceneObject> keep = Ptr<SceneObject>::FromThis(&object);
    // An object is in a parent's list or in a scene's, not both, since AddChildSilently clears the
    // scene pointer.
    if (Node* parent = node.m_Parent)
    {
        std::erase_if(parent->m_Children, [&](const Ptr<SceneObject>& c) { return c.Get() == &object; });
        node.m_Parent = nullptr;
        node.MarkChanged();
    }
    else if (Scene* scene = object.m_Scene)
    {
        std::erase_if(scene->m_Roots, [&](const Ptr<SceneObject>& c) { return c.Get() == &object; });
        object.m_Scene = nullptr;
    }
}

// Collects the distinct lists first and sweeps each once: a thousand destroyed siblings cost one
// pass over their parent's list, not a thousand. Relies on m_TornDown, set by TeardownTree, and on
// the caller keeping the objects alive through its own Ptr copies.
void World::DetachTornDown(const std::vector<SceneObject*>& objects)
{
    std::unordered_set<Node*> parents;
    std::unordered_set<Scene*> scenes;
    for (SceneObject* object : objects)
    {
        // An object whose parent was torn down earlier in the batch has neither link any more and
        // adds nothing here.
        if (Node* parent = object->GetNode().m_Parent)
            parents.insert(parent);
        else if (object->m_Scene)
            scenes.insert(object->m_Scene);
    }
    for (Node* parent : parents)
    {
        for (const auto& child : parent->m_Children)
            if (child.Get()->m_TornDown) child.Get()->GetNode().m_Parent = nullptr;
        std::erase_if(parent->m_Children, [](const Ptr<SceneObject>& c) { return c.Get()->m_TornDown; });
    }
    for (Scene* scene : scenes)
    {
        for (const auto& root : scene->m_Roots)
            if (root.Get()->m_TornDown) root.Get()->m_Scene = nullptr;
        std::erase_if(scene->m_Roots, [](const Ptr<SceneObject>& r) { return r.Get()->m_TornDown; });
    }
}

void World::ProcessDestroyQueue()
{
    // Teardown hooks may destroy more objects; those are torn down in the same end of frame. The objects of a round
    // leave their lists together at its end.
    for (int round = 0; !m_DestroyQueue.empty() && round < 64; ++round)
    {
        std::vector<Ptr<Object>> queue;
        // Swapping gives this round a fixed list, and what hooks destroy meanwhile goes to the
        // next round. After 64 rounds the rest stays queued for the next call, so hooks that keep
        // destroying new objects cannot hang the frame.
        queue.swap(m_DestroyQueue);
        std::vector<SceneObject*> tornDown;
        for (const auto& object : queue)
        {
            if (auto* so = dynamic_cast<SceneObject*>(object.Get()))
            {
                TeardownTree(*so);
                tornDown.push_back(so);
            }
            else if (auto* c = dynamic_cast<Component*>(object.Get()))
            {
                if (auto* b = dynamic_cast<Behaviour*>(c))
                    TeardownBehaviour(*b);
                ReleaseSceneReferences(*c);
                if (SceneObject* owner = c->Owner())
                {
                    std::erase_if(owner->m_Components, [c](const Ptr<Component>& x) { return x.Get() == c; });
                    c->m_Owner = nullptr;
                }
            }
        }
        DetachTornDown(tornDown);
    }
}

void World::KeepAcrossLoads(SceneObject& object)
{
    // Only a top-level object moves; a child is kept with its top-level object.
    Node& top = object.GetNode().Root();
    SceneObject* root = top.Owner();
    // Detached objects and those already in the persistent scene are left as they are.
    if (!root || root->m_Scene == nullptr || root->m_Scene == m_Persistent.Get())
        return;
    // The scene's list may hold the only reference, so it is held across the erase. No refresh
    // follows, so the behaviours get no hook from the move.
    const Ptr<SceneObject> keep = Ptr<SceneObject>::FromThis(root);
    std::erase_if(root->m_Scene->m_Roots, [&](const Ptr<SceneObject>& c) { return c.Get() == root; });
    AddRoot(*PersistentScene(), keep);
}

// ---- passes ----

template <class Hook>
void World::RunningPass(Hook hook)
{
    // Goes by index and reads the size each time, because a hook may create behaviours and make
    // the vector grow. Those newcomers are skipped until StartPass has set m_Started.
    for (size_t i = 0; i < m_Behaviours.size(); ++i)
    {
        Behaviour* b = m_Behaviours[i];
        if (b && b->m_EnableSent && b->m_Started && !b->IsDestroyed())
            Call(*b, hook);
    }
}

void World::FixedStepPass() { RunningPass(&Behaviour::OnFixedStep); }

void World::StartPass()
{
    // Behaviours enabled during the pass start in the same pass. A behaviour's slot stays valid in the batch: the
    // lists swap whole.
    for (int round = 0; !m_PendingStart.empty() && round < 64; ++round)
    {
        m_StartBatch.clear();
        m_StartBatch.swap(m_PendingStart);
        for (size_t i = 0; i < m_StartBatch.size(); ++i)
        {
            Behaviour* b = m_StartBatch[i];
            if (!b) continue;
            // Freed before the checks: a behaviour that was disabled while waiting is dropped here
            // and can queue again at its next OnEnable.
            b->m_PendingSlot = Behaviour::c_NotPending;
            if (b->m_Started || !b->m_EnableSent || b->IsDestroyed()) continue;
            // Set before the call, so OnFirstFrame runs once even if the hook disables and enables
            // its own behaviour.
            b->m_Started = true;
            Call(*b, &Behaviour::OnFirstFrame);
        }
    }
    // Entries with a freed slot are no longer nulled by Forget, so their raw pointers must not
    // stay in the batch.
    m_StartBatch.clear();
}

void World::FramePass() { RunningPass(&Behaviour::OnFrame); }

void World::LatePass() { RunningPass(&Behaviour::OnLateFrame); }

void World::DebugDrawPass() { RunningPass(&Behaviour::OnDebugDraw); }

void World::ImmediateGuiPass() { RunningPass(&Behaviour::OnImmediateGui); }

void World::EndOfFrame()
{
    ProcessDestroyQueue();
    if (m_HasHoles)
    {
        // Closing the gaps waits until here because passes walk the list by index. [A, null, C]
        // becomes [A, C], and C's stored index goes from 2 to 1.
        std::erase(m_Behaviours, nullptr);
        for (size_t i = 0; i < m_Behaviours.size(); ++i)
            m_Behaviours[i]->m_WorldIndex = i;
        m_HasHoles = false;
    }
}

void World::AppPause(bool paused)
{
    // Unlike RunningPass, this does not ask for m_Started, so an enabled behaviour is told before
    // its first frame too. The hook takes an argument, which Call cannot pass, hence the separate
    // try block.
    for (size_t i = 0; i < m_Behaviours.size(); ++i)
        if (Behaviour* b = m_Behaviours[i]; b && b->m_EnableSent && !b->IsDestroyed())
        {
            try
            {
                b->OnAppPause(paused);
            }
            catch (const std::exception& e)
            {
                Console::LogException(e, Ptr<Object>::FromThis(b));
            }
        }
}

void World::AppFocus(bool focused)
{
    for (size_t i = 0; i < m_Behaviours.size(); ++i)
        if (Behaviour* b = m_Behaviours[i]; b && b->m_EnableSent && !b->IsDestroyed())
        {
            try
            {
                b->OnAppFocus(focused);
            }
            catch (const std::exception& e)
            {
                Console::LogException(e, Ptr<Object>::FromThis(b));
            }
        }
}

void World::AppQuit()
{
    for (size_t i = 0; i < m_Behaviours.size(); ++i)
        if (Behaviour* b = m_Behaviours[i]; b && b->m_EnableSent && !b->IsDestroyed())
            Call(*b, &Behaviour::OnAppQuit);
}

// Nulls the entries instead of erasing them, so a pass that is under way keeps its place and the
// other stored indexes stay right.
void World::Forget(Behaviour& b)
{
    if (!b.m_InWorld)
        return;
    b.m_InWorld = false;
    if (b.m_WorldIndex < m_Behaviours.size() && m_Behaviours[b.m_WorldIndex] == &b)
    {
        m_Behaviours[b.m_WorldIndex] = nullptr;
        m_HasHoles = true;
    }
    if (const size_t slot = b.m_PendingSlot; slot != Behaviour::c_NotPending)
    {
        // The slot does not say which list it belongs to, so both are compared by pointer: slot 0
        // of one list may hold another behaviour while this one is at slot 0 of the other.
        if (slot < m_PendingStart.size() && m_PendingStart[slot] == &b) m_PendingStart[slot] = nullptr;
        if (slot < m_StartBatch.size() && m_StartBatch[slot] == &b) m_StartBatch[slot] = nullptr;
        b.m_PendingSlot = Behaviour::c_NotPending;
    }
}

void World::TeardownAll()
{
    while (!m_Scenes.empty())
        UnloadScene(m_Scenes.back());
    if (m_Persistent)
    {
        const Ptr<Scene> persistent = m_Persistent;
        // Listed for the moment of its unloading like an ordinary scene; UnloadScene takes it out
        // again. m_Persistent is cleared afterwards, so hooks that ask for the persistent scene
        // meanwhile get this one.
        m_Scenes.push_back(persistent);
        UnloadScene(persistent);
        m_Persistent = nullptr;
    }
    // Comes after the scenes, to handle what was still queued and what teardown hooks added. The
    // behaviour list and pending starts are emptied only then.
    ProcessDestroyQueue();
    m_Behaviours.clear();
    ClearPendingStarts();
    m_Active = nullptr;
}

void World::ResetForTests()
{
    TeardownAll();
    // Drops whatever the round limit left in the queue.
    m_DestroyQueue.clear();
}

} // namespace Engine
