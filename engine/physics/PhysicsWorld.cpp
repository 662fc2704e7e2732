/*
 * Measures the registered colliders into world shapes, answers ray casts through a tree of their
 * boxes and runs the physics step. A step moves the bodies, pushes dynamic ones out of solid
 * colliders, lets slow ones sleep, then compares contacts with the previous step's and sends
 * events. Ray casts and the stages of the step start from a Sync, which measures what moved and
 * updates the tree. m_Entries and m_Boxes run in parallel: a collider's m_Slot indexes both, and
 * the tree reports the same indices.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/FrameHooks.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Engine
{

namespace
{

// A dynamic body rests when it moves slower than this (world units per second) for c_RestSeconds.
constexpr float c_RestSpeed = 0.05f;
constexpr float c_RestSeconds = 0.5f;
// A push out of one collider can press a body into another, so the pushing is repeated up to this
// often.
constexpr int c_PushRounds = 4;

bool LayersMeet(int a, int b)
{
    return Physics::LayersCollide(a, b);
}

// A movement with the body's frozen axes taken out.
Vector3 OnFreeAxes(const Vector3& v, int constraints)
{
    // The constraints are bit flags, so several axes can be frozen at once.
    return Vector3((constraints & static_cast<int>(RigidBodyConstraints::FreezePositionX)) ? 0.0f : v.x,
                   (constraints & static_cast<int>(RigidBodyConstraints::FreezePositionY)) ? 0.0f : v.y,
                   (constraints & static_cast<int>(RigidBodyConstraints::FreezePositionZ)) ? 0.0f : v.z);
}

// A collider without a body is static, so null is a valid argument and counts as not dynamic.
bool Dynamic(const RigidBody* body)
{
    return body && !body->IsKinematic();
}

// Identity and sort order of a contact. The trigger flag belongs to it: when a touching collider
// becomes a trigger, the collision exits and a trigger contact enters.
auto ContactKey(const auto& c)
{
    return std::make_tuple(c.firstId, c.secondId, c.trigger);
}

} // namespace

PhysicsWorld& PhysicsWorld::Get()
{
    // Never destroyed: colliders held by other statics leave it during exit.
    static PhysicsWorld* world = new PhysicsWorld;
    return *world;
}

void PhysicsWorld::EnsureStepHook()
{
    // A handle of 0 means not hooked yet; a second hook would run the step twice per fixed step.
    if (m_StepHook == 0)
        m_StepHook = FrameHooks::Add(FramePhase::FixedStep, [] { PhysicsWorld::Get().Step(Time::FixedDeltaTime()); });
}

// ---- membership ----

void PhysicsWorld::Add(Collider& collider)
{
    if (collider.m_Slot >= 0) return;
    EnsureStepHook();
    collider.m_Slot = static_cast<int>(m_Entries.size());
    Entry entry;
    entry.collider = &collider;
    entry.id = collider.GetInstanceID();
    m_Entries.push_back(std::move(entry));
    // A placeholder keeps m_Boxes as long as m_Entries until the collider is measured.
    m_Boxes.emplace_back();
    m_TreeStale = true;
    m_NeedsSync = true;
}

// Fills the gap with the last entry, so the others keep their slots. With 5 entries, removing slot
// 1 moves entry 4 there and sets its collider's m_Slot to 1. The tree still knows the old indices,
// so it has to be rebuilt.
void PhysicsWorld::RemoveEntry(int slot)
{
    const auto at = static_cast<size_t>(slot);
    m_Entries[at].collider->m_Slot = -1;
    if (at + 1 != m_Entries.size())
    {
        m_Entries[at] = std::move(m_Entries.back());
        m_Boxes[at] = m_Boxes.back();
        m_Entries[at].collider->m_Slot = slot;
    }
    m_Entries.pop_back();
    m_Boxes.pop_back();
    m_TreeStale = true;
    m_NeedsSync = true;
}

void PhysicsWorld::Remove(Collider& collider)
{
    if (collider.m_Slot < 0) return;
    RemoveEntry(collider.m_Slot);
    // Its contacts end now; the handlers run once the world is consistent again.
    const int32_t id = collider.GetInstanceID();
    std::vector<Event> exits;
    // Taking the contacts out here also keeps the next FindContacts from sending a second Exit for
    // them.
    std::erase_if(m_Contacts,
                  [&](const Contact& c)
                  {
                      if (c.firstId != id && c.secondId != id) return false;
                      exits.push_back(Event{Phase::Exit, c});
                      return true;
                  });
    Deliver(exits);
}

// Takes the collider out silently: unlike Remove, it sends no Exit events.
void PhysicsWorld::Forget(Collider& collider)
{
    if (collider.m_Slot >= 0) RemoveEntry(collider.m_Slot);
}

void PhysicsWorld::Remeasure(Collider& collider)
{
    // Only marks the entry; several changes before the next Sync cost one measurement.
    if (collider.m_Slot < 0) return;
    m_Entries[static_cast<size_t>(collider.m_Slot)].measured = false;
    m_NeedsSync = true;
}

void PhysicsWorld::Add(RigidBody& body)
{
    if (body.m_Registered) return;
    EnsureStepHook();
    body.m_Registered = true;
    // Without this the first step would take the body's earlier placement for a move by code.
    body.m_SeenNodeVersion = body.GetNode().WorldVersion();
    m_Bodies.push_back(&body);
    // Colliders may now belong to this body, so Sync looks up the body of each one again.
    m_BodiesChanged = true;
    m_NeedsSync = true;
}

void PhysicsWorld::Remove(RigidBody& body)
{
    Forget(body);
}

void PhysicsWorld::Forget(RigidBody& body)
{
    if (!body.m_Registered) return;
    body.m_Registered = false;
    std::erase(m_Bodies, &body);
    // Cleared at once, not at the next Sync, so that no entry keeps a raw pointer to a body that
    // is leaving.
    for (Entry& e : m_Entries)
        if (e.body == &body) e.body = nullptr;
    m_BodiesChanged = true;
    m_NeedsSync = true;
}

// ---- measuring ----

void PhysicsWorld::Measure(Entry& entry)
{
    Collider& collider = *entry.collider;
    entry.version = collider.GetNode().WorldVersion();
    // A collider that gives no shape gets a default one, so its previous geometry is not tested
    // any more.
    if (!collider.ComputeShape(entry.shape)) entry.shape = WorldShape{};
    entry.measured = true;
    entry.body = collider.AttachedRigidBody().Get();
    m_Boxes[static_cast<size_t>(collider.m_Slot)] = entry.shape.bounds;
    ++m_Moved;
}

void PhysicsWorld::Sync()
{
    const uint64_t epoch = Node::TransformEpoch();
    // An unchanged epoch means that no node moved, so the walk over the entries can be skipped.
    // m_Moved is tested as well because ResolvePenetrations measures entries itself, which leaves
    // the tree behind.
    if (!m_NeedsSync && !m_BodiesChanged && epoch == m_SyncedEpoch && m_Moved == 0) return;
    for (Entry& e : m_Entries)
    {
        if (!e.measured || e.version != e.collider->GetNode().WorldVersion())
            Measure(e);
        else if (m_BodiesChanged)
            e.body = e.collider->AttachedRigidBody().Get();
    }
    // Refitting keeps the tree's shape; once many boxes moved, or after many refits, a new tree is better.
    const auto count = static_cast<int>(m_Entries.size());
    // With 100 colliders, 25 moved boxes refit the tree and 26 rebuild it. m_RefitsSinceBuild adds
    // up moved boxes, not calls, and a sum above 100 also leads to a rebuild.
    if (m_TreeStale || m_Moved * 4 > count || m_RefitsSinceBuild > count)
    {
        m_Tree.Build(m_Boxes);
        m_TreeStale = false;
        m_RefitsSinceBuild = 0;
    }
    else if (m_Moved > 0)
    {
        m_Tree.Refit(m_Boxes);
        m_RefitsSinceBuild += m_Moved;
    }
    m_Moved = 0;
    m_NeedsSync = false;
    m_BodiesChanged = false;
    m_SyncedEpoch = Node::TransformEpoch();
}

bool PhysicsWorld::Accepts(const Entry& entry, int layerMask, bool triggers) const
{
    const Collider& collider = *entry.collider;
    if (collider.IsDestroyed() || (collider.IsTrigger() && !triggers)) return false;
    // A collider without an object gets layer -1 and fails the range test, which must come before
    // the shift.
    const int layer = collider.Owner() ? collider.Owner()->Layer() : -1;
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(layerMask) >> layer) & 1u);
}

// ---- ray casts ----

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           bool triggers, RayHit& hit)
{
    // Nodes may have moved since the last step, so the shapes are brought up to date first.
    Sync();
    float limit = maxDistance;
    const Entry* best = nullptr;
    ShapeHit bestHit;
    // The callback shortens `reach` to the nearest hit so far, so that colliders farther away need
    // no test.
    m_Tree.Ray(origin, direction, limit,
               [&](int32_t index, float& reach)
               {
                   const Entry& e = m_Entries[static_cast<size_t>(index)];
                   ShapeHit h;
                   if (!Accepts(e, layerMask, triggers) ||
                       !ShapeGeometry::Raycast(e.shape, origin, direction, reach, h))
                       return;
                   // Equal distances go to the collider created first.
                   if (best && (h.distance > bestHit.distance || (h.distance == bestHit.distance && e.id > best->id)))
                       return;
                   best = &e;
                   bestHit = h;
                   reach = h.distance;
               });
    if (!best) return false;
    hit.collider = Ptr<Collider>::FromThis(best->collider);
    hit.point = origin + direction * bestHit.distance;
    hit.normal = bestHit.normal;
    hit.distance = bestHit.distance;
    return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                              bool triggers, std::vector<RayHit>& hits)
{
    Sync();
    // The id travels with each hit so that equal distances sort as in Raycast, the collider
    // created first in front.
    std::vector<std::pair<int32_t, RayHit>> found;
    float limit = maxDistance;
    // All hits are wanted, so the reach is not shortened and each shape is tested over the full
    // distance.
    m_Tree.Ray(origin, direction, limit,
               [&](int32_t index, float&)
               {
                   const Entry& e = m_Entries[static_cast<size_t>(index)];
                   ShapeHit h;
                   if (!Accepts(e, layerMask, triggers) ||
                       !ShapeGeometry::Raycast(e.shape, origin, direction, maxDistance, h))
                       return;
                   found.emplace_back(e.id, RayHit{Ptr<Collider>::FromThis(e.collider), origin + direction * h.distance,
                                                   h.normal, h.distance});
               });
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) {
                  return a.second.distance != b.second.distance ? a.second.distance < b.second.distance
                                                                : a.first < b.first;
              });
    hits.clear();
    for (auto& [id, h] : found)
        hits.push_back(std::move(h));
}

// ---- the step ----

void PhysicsWorld::Step(float seconds)
{
    // Refuses a NaN time as well; the division by `seconds` below needs a value above 0.
    if (!(seconds > 0.0f)) return;
    // Repeated after each stage that moves bodies, so that the next one works on shapes where the
    // bodies are now.
    Sync();
    MoveBodies(seconds);
    Sync();
    ResolvePenetrations();
    Sync();
    // At a step of 0.02 s this makes 25 slow steps in a row.
    const int restSteps = static_cast<int>(std::ceil(c_RestSeconds / seconds));
    for (RigidBody* body : m_Bodies)
    {
        if (Dynamic(body) && !body->m_Sleeping)
        {
            // A single fast step starts the count again from 0.
            body->m_RestingSteps = body->m_Velocity.SqrMagnitude() < c_RestSpeed * c_RestSpeed && !body->m_MoveTarget
                                       ? body->m_RestingSteps + 1
                                       : 0;
            if (body->m_RestingSteps >= restSteps) body->Sleep();
        }
        // Noted after the step's own moves, so that MoveBodies wakes a body only for changes made
        // since.
        body->m_SeenNodeVersion = body->GetNode().WorldVersion();
    }
    // Comes last because its handlers may add or remove bodies, which would invalidate the loop
    // above.
    FindContacts();
}

void PhysicsWorld::MoveBodies(float seconds)
{
    const Vector3 gravity = PhysicsSettings::Current().gravity;
    for (RigidBody* body : m_Bodies)
    {
        Node& node = body->GetNode();
        if (node.WorldVersion() != body->m_SeenNodeVersion) body->WakeUp(); // moved by code
        const int constraints = body->m_Constraints;
        if (body->m_MoveTarget)
        {
            const Vector3 from = node.Position();
            // Only the difference is constrained, so a frozen axis keeps its present coordinate
            // and does not jump to 0.
            node.SetPosition(from + OnFreeAxes(*body->m_MoveTarget - from, constraints));
            body->m_MoveTarget.reset();
        }
        // Comes after the move target, which is how a kinematic body is moved by the step.
        if (body->m_IsKinematic || body->m_Sleeping) continue;
        // Velocity changes before position: from rest with gravity -10 and a step of 0.1 s, the
        // velocity becomes -1 and the body falls 0.1 in this step.
        if (body->m_UseGravity) body->m_Velocity += gravity * seconds;
        body->m_Velocity = OnFreeAxes(body->m_Velocity, constraints);
        if (body->m_Velocity.SqrMagnitude() > 0.0f) node.SetPosition(node.Position() + body->m_Velocity * seconds);
    }
}

void PhysicsWorld::ResolvePenetrations()
{
    // Each round pushes every awake dynamic body out of the solid colliders it is in, by the deepest contact first
    // found, and takes away its velocity into them.
    for (int round = 0; round < c_PushRounds; ++round)
    {
        bool pushed = false;
        for (size_t i = 0; i < m_Entries.size(); ++i)
        {
            Entry& e = m_Entries[i];
            RigidBody* body = e.body;
            // Triggers neither push nor are pushed: they are skipped here and again among the
            // candidates.
            if (!Dynamic(body) || body->m_Sleeping || e.collider->IsTrigger() || e.collider->IsDestroyed()) continue;
            const int layer = e.collider->Owner()->Layer();
            // The candidates are collected first, because the pushes below change shapes and boxes
            // that the tree walk must not see changing.
            m_Candidates.clear();
            Bounds reach = e.shape.bounds;
            reach.Expand(2.0f * Physics::c_ContactOffset);
            m_Tree.Overlap(reach, [&](int32_t other) { m_Candidates.push_back(other); });
            for (const int other : m_Candidates)
            {
                const Entry& o = m_Entries[static_cast<size_t>(other)];
                if (&o == &e || o.body == body || o.collider->IsTrigger() || o.collider->IsDestroyed() ||
                    !LayersMeet(layer, o.collider->Owner()->Layer()))
                    continue;
                ShapeContact contact;
                // An earlier push measured this same entry again, so e.shape is current. Depths up
                // to 1e-6 are left alone, or rounding could keep the rounds going.
                if (!ShapeGeometry::Touch(e.shape, o.shape, 0.0f, contact) || contact.depth <= 1e-6f) continue;
                // Two dynamic bodies each take half.
                const float share = Dynamic(o.body) && !o.body->m_Sleeping ? 0.5f : 1.0f;
                // With depth 0.2 between two awake dynamic bodies on free axes, the first moves
                // 0.1; the second, when its entry comes up, moves half of the remaining 0.1, and
                // later rounds go on halving.
                const Vector3 push = OnFreeAxes(contact.normal * (contact.depth * share), body->m_Constraints);
                // A push along frozen axes alone comes to nothing, and must not count as pushed or
                // the rounds would repeat in vain.
                if (push.SqrMagnitude() < 1e-14f) continue;
                Node& node = body->GetNode();
                node.SetPosition(node.Position() + push);
                // The normal points away from the other collider, so a negative value means moving
                // into it. Velocity (2, -3, 0) against normal (0, 1, 0) gives -3 and leaves (2, 0,
                // 0), a slide along the surface.
                const float into = Vector3::Dot(body->m_Velocity, contact.normal);
                if (into < 0.0f)
                    body->m_Velocity = OnFreeAxes(body->m_Velocity - contact.normal * into, body->m_Constraints);
                // The body's colliders moved: measure them before its next contact.
                for (Entry& mine : m_Entries)
                    if (mine.body == body) Measure(mine);
                pushed = true;
            }
        }
        if (!pushed) break;
        // Passes the boxes measured during this round on to the tree before the next one.
        Sync();
    }
}

// Collects the present contacts, merges them with the previous step's into Enter, Stay and Exit
// events, and delivers those. Only colliders with a body start a search, so two static colliders
// never make a contact.
void PhysicsWorld::FindContacts()
{
    m_Found.clear();
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const Entry& e = m_Entries[i];
        if (!e.body || e.collider->IsDestroyed()) continue;
        const int layer = e.collider->Owner()->Layer();
        Bounds reach = e.shape.bounds;
        reach.Expand(2.0f * Physics::c_ContactOffset);
        m_Candidates.clear();
        m_Tree.Overlap(reach, [&](int32_t other) { m_Candidates.push_back(other); });
        for (const int other : m_Candidates)
        {
            // When only one side has a body, the pair is found from that side whatever the ids
            // are.
            const Entry& o = m_Entries[static_cast<size_t>(other)];
            // A pair of two bodies is found from the collider created first.
            if (&o == &e || o.body == e.body || o.collider->IsDestroyed() || (o.body && o.id < e.id) ||
                !LayersMeet(layer, o.collider->Owner()->Layer()))
                continue;
            const bool trigger = e.collider->IsTrigger() || o.collider->IsTrigger();
            ShapeContact contact;
            // Triggers report overlaps; solid colliders also report resting contact.
            if (!ShapeGeometry::Touch(e.shape, o.shape, trigger ? 0.0f : Physics::c_ContactOffset, contact) ||
                (trigger && contact.depth < 0.0f))
                continue;
            // The lower id goes first, so a pair has the same key whichever side found it.
            const bool eFirst = e.id < o.id;
            Contact c;
            c.firstId = eFirst ? e.id : o.id;
            c.secondId = eFirst ? o.id : e.id;
            c.trigger = trigger;
            c.first = Ptr<Collider>::FromThis(eFirst ? e.collider : o.collider);
            c.second = Ptr<Collider>::FromThis(eFirst ? o.collider : e.collider);
            // The contact was measured from e's side: turn it when o comes first.
            c.normal = eFirst ? contact.normal : -contact.normal;
            // With normal (0, 1, 0) and depth 0.1, point (0, 1, 0) becomes (0, 0.9, 0). For solid
            // colliders slightly apart the depth is negative, and the point moves the other way.
            c.point = eFirst ? contact.point : contact.point - contact.normal * contact.depth;
            m_Found.push_back(std::move(c));
        }
    }
    // The merge below needs both lists in key order; m_Contacts has it from its own sort in an
    // earlier step.
    std::sort(m_Found.begin(), m_Found.end(),
              [](const Contact& a, const Contact& b) { return ContactKey(a) < ContactKey(b); });

    m_Events.clear();
    // Old keys A, B and new keys B, C give Exit A, Stay B, Enter C.
    size_t old = 0;
    for (const Contact& now : m_Found)
    {
        while (old < m_Contacts.size() && ContactKey(m_Contacts[old]) < ContactKey(now))
            m_Events.push_back(Event{Phase::Exit, m_Contacts[old++]});
        const bool known = old < m_Contacts.size() && ContactKey(m_Contacts[old]) == ContactKey(now);
        // Enter and Stay carry this step's point and normal; an Exit carries the last ones known.
        m_Events.push_back(Event{known ? Phase::Stay : Phase::Enter, now});
        if (known) ++old;
    }
    while (old < m_Contacts.size())
        m_Events.push_back(Event{Phase::Exit, m_Contacts[old++]});
    // Done before any handler runs, so that a collider removed by a handler finds its current
    // contacts and ends them.
    m_Contacts.swap(m_Found);
    // Handlers may add or remove colliders, or even step again: deliver from a list of its own, kept between steps
    // so that delivery allocates nothing (a step from inside a handler takes a copy).
    if (m_Delivering)
    {
        // The outer delivery is still walking m_Delivery, so a nested step must not swap it.
        const std::vector<Event> events = m_Events;
        Deliver(events);
        return;
    }
    m_Delivering = true;
    m_Delivery.swap(m_Events);
    Deliver(m_Delivery);
    m_Delivery.clear();
    m_Delivering = false;
}

// ---- events ----

void PhysicsWorld::Deliver(const std::vector<Event>& events)
{
    for (const Event& event : events)
    {
        // A sleeping body gets no gravity in MoveBodies, so it would stay in the air when the
        // collider under it is gone.
        if (event.phase == Phase::Exit)
            for (const Ptr<Collider>& c : {event.contact.first, event.contact.second})
                if (RigidBody* body = c.Get()->AttachedRigidBody().Get()) body->WakeUp(); // what held it may be gone
        Send(event, true);
        Send(event, false);
    }
}

// Calls the behaviours on one side's collider object, then those on its body's object if that is a
// different one, so no object is served twice.
void PhysicsWorld::Send(const Event& event, bool firstSide)
{
    const Ptr<Collider>& self = firstSide ? event.contact.first : event.contact.second;
    const Ptr<Collider>& other = firstSide ? event.contact.second : event.contact.first;
    SceneObject* objects[2] = {self.Get()->Owner(), nullptr};
    if (const Ptr<RigidBody> body = self.Get()->AttachedRigidBody(); body && body->Owner() != objects[0])
        objects[1] = body->Owner();
    Collision collision;
    // Trigger handlers receive only the other collider, so a trigger contact needs no Collision.
    if (!event.contact.trigger)
    {
        collision.collider = other;
        collision.rigidBody = other.Get()->AttachedRigidBody();
        collision.point = event.contact.point;
        // The stored normal points towards the first collider; the second one receives it
        // reversed.
        collision.normal = firstSide ? event.contact.normal : -event.contact.normal;
    }
    for (SceneObject* object : objects)
    {
        if (!object) continue;
        // Held through the loop, since a handler may destroy the object it belongs to.
        const Ptr<SceneObject> keep = Ptr<SceneObject>::FromThis(object);
        // Goes by index and reads the size anew each time, because a handler may add or remove
        // components.
        for (size_t i = 0; i < object->Components().size(); ++i)
        {
            const Ptr<Component> component = object->Components()[i];
            auto* receiver = dynamic_cast<Behaviour*>(component.Get());
            // Tested right before the call: an earlier handler of the same event may have disabled
            // or destroyed this one.
            if (!receiver || !receiver->IsActiveAndEnabled() || receiver->IsDestroyed()) continue;
            try
            {
                if (event.contact.trigger)
                {
                    if (event.phase == Phase::Enter)
                        receiver->OnTriggerEnter(other);
                    else if (event.phase == Phase::Stay)
                        receiver->OnTriggerStay(other);
                    else
                        receiver->OnTriggerExit(other);
                }
                else if (event.phase == Phase::Enter)
                    receiver->OnCollisionEnter(collision);
                else if (event.phase == Phase::Stay)
                    receiver->OnCollisionStay(collision);
                else
                    receiver->OnCollisionExit(collision);
            }
            catch (const std::exception& e)
            {
                // The remaining receivers still get the event, and FindContacts gets to clear
                // m_Delivering.
                Console::LogException(e, Ptr<Object>::FromThis(receiver));
            }
        }
    }
}

void PhysicsWorld::ResetForTests()
{
    // Colliders and bodies can outlive the reset; with their marks cleared they can be added
    // again.
    for (Entry& e : m_Entries)
        e.collider->m_Slot = -1;
    for (RigidBody* body : m_Bodies)
        body->m_Registered = false;
    // Must come before the assignment, which loses the handle.
    if (m_StepHook != 0) FrameHooks::Remove(m_StepHook);
    *this = PhysicsWorld{};
}

} // namespace Engine
