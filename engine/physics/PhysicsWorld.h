#pragma once
// Engine::PhysicsWorld: the physics engine's state behind Physics: the live colliders with their measured world
// shapes and the tree over them, the live rigid bodies, the contacts of the last step. Colliders and bodies join it
// while enabled on active objects. Shapes are measured again when their nodes move (Node::WorldVersion), lazily, at
// the next query or step.

#include "engine/physics/ColliderTree.h"
#include "engine/physics/RayHit.h"
#include "engine/physics/WorldShape.h"

#include <cstdint>
#include <vector>

namespace Engine
{

class Collider;
class RigidBody;
struct Collision;

class PhysicsWorld
{
public:
    static PhysicsWorld& Get();

    // Colliders: joined while live; Remove sends the exits of its contacts at once, Forget (a collider freed while
    // live) sends nothing.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Forget(Collider& collider);
    // The collider's shape parameters changed.
    void Remeasure(Collider& collider);
    // Bodies, likewise.
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void Forget(RigidBody& body);

    // Queries; the direction is a unit vector, the distance above 0 (Physics checks both).
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, bool triggers,
                 RayHit& hit);
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, bool triggers,
                    std::vector<RayHit>& hits);

    void Step(float seconds);
    size_t ColliderCount() const { return m_Entries.size(); }
    void ResetForTests();

private:
    struct Entry
    {
        Collider* collider = nullptr;
        int32_t id = 0; // the collider's instance id: creation order
        WorldShape shape;
        uint64_t version = 0;
        bool measured = false;
        RigidBody* body = nullptr; // the attached live body, when measured
    };
    // A contact of the last step, between colliders `first` and `second` (first created first).
    struct Contact
    {
        int32_t firstId = 0, secondId = 0;
        bool trigger = false;
        Ptr<Collider> first, second;
        Vector3 point;  // on the second's surface
        Vector3 normal; // from the second towards the first
    };
    enum class Phase : uint8_t
    {
        Enter,
        Stay,
        Exit,
    };
    struct Event
    {
        Phase phase;
        Contact contact;
    };

    void EnsureStepHook();
    void Sync();
    void Measure(Entry& entry);
    bool Accepts(const Entry& entry, int layerMask, bool triggers) const;
    void MoveBodies(float seconds);
    void ResolvePenetrations();
    void FindContacts();
    void Deliver(const std::vector<Event>& events);
    void Send(const Event& event, bool firstSide);
    void RemoveEntry(int slot);

    std::vector<Entry> m_Entries;
    std::vector<Bounds> m_Boxes; // m_Entries[i].shape.bounds, for the tree
    ColliderTree m_Tree;
    bool m_TreeStale = true; // colliders came or went: rebuild
    int m_Moved = 0;         // boxes measured again since the tree was fitted
    int m_RefitsSinceBuild = 0;
    bool m_NeedsSync = true;
    bool m_BodiesChanged = false;
    uint64_t m_SyncedEpoch = 0;
    std::vector<RigidBody*> m_Bodies; // enabling order
    std::vector<Contact> m_Contacts;  // sorted by (firstId, secondId, trigger)
    std::vector<Contact> m_Found;     // scratch of FindContacts
    std::vector<Event> m_Events;      // scratch of FindContacts
    std::vector<Event> m_Delivery;    // the events being delivered
    bool m_Delivering = false;
    std::vector<int> m_Candidates; // scratch of the steps
    int m_StepHook = 0;
};

} // namespace Engine
