#pragma once
// InteractiveObject: the base of the map's components that react to a tap. It measures its object's size, finds the
// anchor of its effects, and is initialised and deleted once each (by its own creation and teardown, or by an
// InteractiveInitializer above it). The tap target (HitableObject) delivers its hits through OnHit.

#include "engine/scene/Node.h"
#include "framework/core/QBBehaviour.h"
#include "game/gameplay/EFx.h"

namespace VUDaza
{

class InteractiveObject : public QBTools::QBBehaviour
{
public:
    // Hit after the tap target's bump (true) or before it.
    bool ApplyPostAnimation() const { return m_ApplyPostAnimation; }
    void SetApplyPostAnimation(bool value) { m_ApplyPostAnimation = value; }
    // Hit by the map-start restore.
    bool ApplyOnRestore() const { return m_ApplyOnRestore; }
    void SetApplyOnRestore(bool value) { m_ApplyOnRestore = value; }
    // The length of the bounds size of the object's first collider (inactive ones included) at creation; 1 without.
    float Size() const { return m_Size; }
    bool IsInitialized() const { return m_Initialized; }

    // OnInitialize, the first time only.
    void Initialize();
    // OnDelete, once, and only after an initialisation.
    void Delete();

    // The hit of the tap pipeline; `restore` for the map-start replay of earlier finds. Base: nothing.
    virtual void OnHit(bool restore) { (void)restore; }
    // The interactive plays its own sound on a hit, so the tap target plays no action-in-progress sound.
    virtual bool PlaysOwnHitSound() const { return false; }

    // Marks this object found in the progression save under the current scene (a first write only).
    void SaveObjectFound();
    // The effect at the effect anchor, scaled by Size x 0.25 x sizeCoef, destroyed after it played.
    void PlayFX(Const::EFx fx, float sizeCoef);
    // The cached anchor, else the child named "FXAnchor", else the object's own node.
    Engine::Ptr<Engine::Node> FindFXAnchor();

    // The object's size measured, then Initialize.
    void OnCreate() override;
    // The base teardown, then Delete.
    void OnTeardown() override;

    bool m_ApplyPostAnimation = true;
    bool m_ApplyOnRestore = true;

protected:
    virtual void OnInitialize() {}
    virtual void OnDelete() {}

private:
    float m_Size = 1.0f;
    bool m_Initialized = false;
    bool m_Deleted = false;
    // Weak: the anchor is this object's node or one below it.
    Engine::WeakPtr<Engine::Node> m_FXAnchor;
};

} // namespace VUDaza
