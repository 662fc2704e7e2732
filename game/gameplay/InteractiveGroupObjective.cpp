/*
 * Holds the group rewards in a static registry from their initialisation to their deletion, and
 * finds those of one group by scanning it from front to back.
 */
#include "game/gameplay/InteractiveGroupObjective.h"

namespace VUDaza
{

InteractiveGroupObjective::List& InteractiveGroupObjective::s_GroupObjectives()
{
    static List list;
    return list;
}

const InteractiveGroupObjective::List& InteractiveGroupObjective::GroupObjectives()
{
    return s_GroupObjectives();
}

InteractiveGroupObjective::List InteractiveGroupObjective::GetGroupInteractions(int group)
{
    // The list holds its own pointers, so a caller can walk it while the registry changes; a group
    // without rewards gives an empty list.
    List rewards;
    for (const auto& reward : s_GroupObjectives())
        if (reward->m_Group == group) rewards.push_back(reward);
    return rewards;
}

void InteractiveGroupObjective::OnInitialize()
{
    InteractiveBaseObjective::OnInitialize();
    s_GroupObjectives().push_back(Engine::Ptr<InteractiveGroupObjective>::FromThis(this));
}

void InteractiveGroupObjective::OnDelete()
{
    InteractiveBaseObjective::OnDelete();
    RemoveFrom(s_GroupObjectives(), this);
}

void InteractiveGroupObjective::ResetForTests()
{
    s_GroupObjectives().clear();
}

} // namespace VUDaza
