#pragma once
// InteractiveActivator: shows or hides other objects when hit, then sets its own object's active flag. On a restore
// hit the objects it shows come with their particle effects stopped, so nothing plays at map start.

#include "engine/scene/SceneObject.h"
#include "game/gameplay/InteractiveObject.h"

#include <vector>

namespace VUDaza
{

class InteractiveActivator : public InteractiveObject
{
public:
    bool OthersState() const { return m_OthersState; }
    const std::vector<Engine::Ptr<Engine::SceneObject>>& Others() const { return m_Others; }

    // ActivateOthers.
    void OnHit(bool restore) override;
    // Every present entry of Others takes OthersState (effects stopped on a restore that shows them); then the own
    // object takes m_SelfState.
    void ActivateOthers(bool restore);
    // The references go with the object (one of them may be an ancestor, which owns this component).
    void OnTeardown() override;

    bool m_OthersState = true;
    std::vector<Engine::Ptr<Engine::SceneObject>> m_Others = std::vector<Engine::Ptr<Engine::SceneObject>>(1);
    bool m_SelfState = true;
};

} // namespace VUDaza
