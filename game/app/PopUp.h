#pragma once
// PopUp: the generic message popup: a text, one action per button (a button shows exactly when it has an action;
// with none, Close shows), an exit action run when it leaves, and a template variant. Callers fill it through
// ReceiveData (Main::PopUp does): an EPopUpButton key with [action or empty] sets that button, "Info" with
// [text, exit action, variant] sets the rest and queues the popup as a Push (shown from the next update of its
// machine; while shown, the text changes at once).

#include "game/app/BasePopUpState.h"
#include "game/app/PopUpAction.h"

#include <array>
#include <optional>

namespace VUDaza
{

class PopUp : public BasePopUpState
{
public:
    using Action = PopUpAction::Action;

    explicit PopUp(const Engine::Value& reference);

    void Initialize() override;
    void ReceiveData(const Engine::Value& reference, const std::vector<Engine::Value>& args) override;
    void Enter() override;
    void Exit() override;
    void OnPopUpButton(Const::EPopUpButton button) override;

    const std::string& Info() const { return m_Info; }
    const Action& ButtonAction(Const::EPopUpButton button) const;
    // The stack option of the next queueing; none: Push.
    std::optional<QBTools::FSM::EStack> m_StackBehaviour;

protected:
    std::string m_Info;
    std::array<Action, 4> m_OnPopupButton;
    Action m_OnExitPopup;
};

} // namespace VUDaza
