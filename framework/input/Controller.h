#pragma once
// Controller: one player's source of actions. Listeners register reactions under an action (any value used as a key:
// an enumeration member, a text, an object); TrigAction runs the action's reactions in registration order. A
// controller's frame step runs through the controller manager while it is enabled.

#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/base/Value.h"
#include "framework/core/QBObject.h"

#include <utility>
#include <vector>

namespace QBTools
{

class Controller : public QBObject
{
public:
    // A reaction to an action, given the trigger's arguments. The argument list is transient: copy what is kept.
    using Reaction = Engine::Delegate<void(const std::vector<Engine::Value>& args)>;

    void Initialize() override;
    void Shutdown() override;
    void FrameUpdate() override;

    // Adds a reaction to an action (the first one makes the action's entry). A missing action (None) is reported
    // under "Controller.RegisterListener.action" and nothing is registered.
    void RegisterListener(const Engine::Value& action, const Reaction& reaction);
    // Removes the last reaction equal to `reaction` (the same object and method, or a copy of the same delegate).
    void UnRegisterListener(const Engine::Value& action, const Reaction& reaction);
    // Runs the action's reactions in registration order with `args`; an action without reactions does nothing.
    void TrigAction(const Engine::Value& action, const std::vector<Engine::Value>& args = {});

    int PlayerId() const { return m_PlayerId; }
    void SetPlayerId(int playerId) { m_PlayerId = playerId; }
    bool Enabled() const { return m_Enabled; }
    // A change calls OnActivated or OnDeactivated.
    void SetEnabled(bool enabled);

protected:
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}

    bool m_Enabled = false;
    int m_PlayerId = -1;
    // Action -> its reactions, in the order the actions were first registered.
    std::vector<std::pair<Engine::Value, Engine::Event<const std::vector<Engine::Value>&>>> m_Events;

private:
    Engine::Event<const std::vector<Engine::Value>&>* FindReactions(const Engine::Value& action);
};

} // namespace QBTools
