#pragma once
// HitableObject: the tap target of a map object. It owns the collider that the tap's ray meets (found, or made on the
// object's renderer, and enlarged to the settings row's ColliderSizeMin), and runs the hit pipeline: the
// interactives hit before the bump, the bump, the interactives hit after it, and the action-in-progress sound. The
// same pipeline serves the automatic hit, the map-start restore and the developer keys. It also holds the group
// operations that the heads-up bars run when a group of characters is complete.

#include "engine/base/Event.h"
#include "engine/base/Vector3.h"
#include "engine/physics/Collider.h"
#include "framework/core/QBBehaviour.h"
#include "game/gameplay/EAnimation.h"

#include <vector>

namespace VUDaza
{

class InteractiveObject;

class HitableObject : public QBTools::QBBehaviour
{
public:
    // Every target created and not yet torn down, in creation order.
    static const std::vector<Engine::Ptr<HitableObject>>& HitableObjects();
    // Raised after each interactive's hit, with the interactive and restore.
    static Engine::Event<const Engine::Ptr<InteractiveObject>&, bool>& OnInteractiveHit();

    bool HitableByUser() const { return m_HitableByUser; }
    const Engine::Ptr<Engine::Collider>& GetCollider() const { return m_Collider; }
    Engine::Ptr<Engine::SceneObject> StartObject() const { return m_StartObject.Lock(); }
    float AutoHitTime() const { return m_AutoHitTime; }

    // The hit pipeline from `startObject` (the collider's object for a tap).
    void OnHit(const Engine::Ptr<Engine::SceneObject>& startObject, bool restore);
    // OnHit with restore, from the collider's object (the own object without a collider).
    void Restore();
    // The post-animation pass of the latest hit (the bump's end).
    void OnAnimationEnd();
    // Enables or disables the collider when there is one.
    void ActivateCollider(bool active);
    // The interactives on the collider's object (the own object without one) and its active ancestors, nearest first.
    std::vector<Engine::Ptr<InteractiveObject>> FindInteractiveObjects() const;

    // One pass: every interactive on `startObject` and its active ancestors whose ApplyPostAnimation equals
    // `postAnimation` (and, on a restore, with ApplyOnRestore) is hit, each followed by OnInteractiveHit.
    static void HitInteractives(const Engine::Ptr<Engine::SceneObject>& startObject, bool postAnimation, bool restore);
    // Whether the hit deserves the action-in-progress sound: never on a restore; always without interactives; never
    // when one of them plays its own sound (objectives, map icons).
    static bool PlayActionInProgressSound(const Engine::Ptr<Engine::SceneObject>& startObject, bool restore);

    // ---- group operations ----
    // Saves every group reward of `group` as found.
    static void PreSaveGroup(int group);
    // Where the camera goes for `group`: the mean position of the objects shown by a reward's activator, or the
    // first reward's position; the zero vector (with an error line) without reward.
    static Engine::Vector3 GetGroupObjectivesPosition(int group);
    // Hits every reward of `group` that is not a user target, then plays the group sound (not on a restore).
    static void HitGroupObjectives(int group, bool restore);

    // The collider found or made and enlarged, the layer Interactive below the object, the registration.
    void OnCreate() override;
    // The base frame, then the automatic hit's countdown.
    void OnFrame() override;
    void OnTeardown() override;

    // The collider grows, when its bounds are shorter than `minLength`, by minLength / bounds length (box size,
    // sphere radius, capsule radius and height; other kinds stay). Bounds of about zero length do not grow.
    static void EnlargeCollider(Engine::Collider& collider, float minLength);

    static void ResetForTests();

    bool m_HitableByUser = true;
    bool m_DeactivateColliderAtHit = false;
    Const::EAnimation m_OnHitAnimation = Const::EAnimation::Bump;
    float m_OnHitAnimationStrength = 1.0f;
    // Seconds until an automatic hit; 0 or less: none.
    float m_AutoHitTime = -1.0f;

private:
    static std::vector<Engine::Ptr<HitableObject>>& s_HitableObjects();
    Engine::Ptr<Engine::SceneObject> HitOrigin() const;

    Engine::Ptr<Engine::Collider> m_Collider;
    // Weak: the start object is this object or one below it, which own this component.
    Engine::WeakPtr<Engine::SceneObject> m_StartObject;
};

} // namespace VUDaza
