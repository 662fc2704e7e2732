#pragma once
// InteractiveBaseObjective: the base of the findable objectives (characters, eco-citizen gestures, group rewards).
// It keeps the registry of the scene's objectives and their found flags (read from the progression save at
// initialisation), and carries every objective hit to the scene manager and the heads-up bars through
// OnBaseObjectiveHit. It does not save its found flag: the heads-up bars do on a first find.

#include "engine/base/Event.h"
#include "game/gameplay/InteractiveSprite.h"

#include <vector>

namespace VUDaza
{

class InteractiveBaseObjective : public InteractiveSprite
{
public:
    using HitEvent = Engine::Event<const Engine::Ptr<InteractiveBaseObjective>&, bool, bool>;

    // The live objectives of the scene, in initialisation order.
    static const std::vector<Engine::Ptr<InteractiveBaseObjective>>& BaseObjectives();
    // Every objective hit: the objective, justFound (not found before this hit) and restore.
    static HitEvent& OnBaseObjectiveHit();

    bool Found = false;

    // Sets Found and raises OnBaseObjectiveHit.
    void OnHit(bool restore) override;
    bool PlaysOwnHitSound() const override { return true; }

    // The map-start replay of the finds of earlier visits: the objectives under an initializer replay through it
    // (its whole chain of hits), the others one by one through their tap target.
    static void RestoreObjectives();
    // HitableObject::Restore on this objective's tap target ("<name>.HitableObject is invalid" without one).
    void Restore();

    // The found objectives in the registry.
    static int CountFound();

    static void ResetForTests();

protected:
    void OnInitialize() override;
    void OnDelete() override;

    // Removes `obj` from `list` (its first occurrence); true when it was there.
    template <class T>
    static bool RemoveFrom(std::vector<Engine::Ptr<T>>& list, const T* obj)
    {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->Get() == obj)
            {
                list.erase(it);
                return true;
            }
        return false;
    }

private:
    static std::vector<Engine::Ptr<InteractiveBaseObjective>>& s_BaseObjectives();
};

} // namespace VUDaza
