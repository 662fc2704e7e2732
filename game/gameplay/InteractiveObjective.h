#pragma once
// InteractiveObjective: a character to find. A first find raises the global character counter (outside tutorials
// and replays); every find plays the character's voice (half volume when already found) and its effect. The
// characters are listed by the heads-up bars group by group: sorted by group number, each group by priority.

#include "game/app/Const.h"
#include "game/gameplay/InteractiveBaseObjective.h"

#include <map>
#include <vector>

namespace VUDaza
{

class InteractiveObjective : public InteractiveBaseObjective
{
public:
    using List = std::vector<Engine::Ptr<InteractiveObjective>>;

    // The live characters of the scene, in initialisation order.
    static const List& Objectives();
    // The characters by group (ascending group number), each group by ascending priority; equal keys keep registry
    // order. Built on the first request after a change.
    static const std::vector<List>& GetSortedObjectives();
    // Builds the groups again.
    static void Sort();
    // The group's list, or none.
    static const List* GetGroup(int group);
    // Forgets the groups (any registration or removal does), so the next request builds them again.
    static void ClearSorted();

    int Group() const { return m_Group; }
    int Priority() const { return m_Priority; }

    void OnHit(bool restore) override;

    static void ResetForTests();

    int m_Group = 0;
    int m_Priority = 0;
    // The voice; Count plays none.
    Const::EObjectiveSound m_SoundToPlay = Const::EObjectiveSound::Other;

protected:
    void OnInitialize() override;
    void OnDelete() override;

private:
    static List& s_Objectives();
    static std::vector<List>& s_SortedObjectives();
    static std::map<int, size_t>& s_GroupIdxToSortedObjectives();
};

} // namespace VUDaza
