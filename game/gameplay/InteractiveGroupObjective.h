#pragma once
// InteractiveGroupObjective: the reward of a group of characters, hit by code when the group's last character is
// found (HitableObject::HitGroupObjectives). With ZoomToAveragePosition the camera flies to the mean position of the
// objects its activator shows.

#include "game/gameplay/InteractiveBaseObjective.h"

#include <vector>

namespace VUDaza
{

class InteractiveGroupObjective : public InteractiveBaseObjective
{
public:
    using List = std::vector<Engine::Ptr<InteractiveGroupObjective>>;

    // The live group rewards of the scene, in initialisation order.
    static const List& GroupObjectives();
    // A new list of the rewards of `group`, in registry order.
    static List GetGroupInteractions(int group);

    int Group() const { return m_Group; }
    bool ZoomToAveragePosition() const { return m_ZoomToAveragePosition; }

    static void ResetForTests();

    int m_Group = 0;
    bool m_ZoomToAveragePosition = true;

protected:
    void OnInitialize() override;
    void OnDelete() override;

private:
    static List& s_GroupObjectives();
};

} // namespace VUDaza
