#pragma once
// MouseLimiter: on a desktop, keeps two mouse buttons pressed in the same frame from both reaching the game. Rules
// name, for a pair of buttons, which one stays: the lower-numbered (Left), the higher-numbered (Right), the one that
// is not the middle button (Middle: the other is invalidated; a pair without the middle button loses both), or
// neither (None). A pair without a rule keeps both; three buttons at once lose all three. Touches are invalidated
// through Uninput::InvalidateTouch, so the mark lasts for each touch's life.
//
// It reads the table of the previous frame step (it runs before the manager builds the frame's table); a button is
// the FingerID of its record.

#include "engine/base/Hashtable.h"
#include "framework/input/UninputComponent.h"

#include <vector>

namespace QBTools
{

class MouseLimiter : public UninputComponent
{
public:
    QB_NESTED_ENUM(EMouseButton, int, Left = 0, Right = 1, Middle = 2, None = 3, Count = 4)

    MouseLimiter();

    // The base, then active only on a macOS editor or player, a Windows player or editor, or a Linux player.
    void Initialize() override;
    // While active: the child components' frame pass, then the conflict check.
    void FrameUpdate() override;

    // Stores the rule for the pair (in either order): which of the two stays.
    void AddLimit(EMouseButton first, EMouseButton second, EMouseButton priority);
    // The rule of a pair (in either order); Count when there is none.
    EMouseButton GetPriority(EMouseButton first, EMouseButton second) const;

    bool Active() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }

protected:
    bool m_Active = true;
    // First (lower-numbered) button -> table: second button -> priority.
    Engine::Hashtable m_PriorityTable;
    // The buttons that began in the frame being checked, and their indices in the final table.
    std::vector<EMouseButton> m_TestButtons;
    std::vector<int> m_TestIndices;

private:
    void CheckConflicts();
};

} // namespace QBTools
