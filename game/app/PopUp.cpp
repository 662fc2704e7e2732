/*
 * Gathers the content of a popup from separate messages, then shows it and runs the chosen
 * actions. ReceiveData stores one action per button key, and "Info" stores the text and queues the
 * state. Enter copies text and buttons into the renderer, so an action that arrives later is
 * stored but does not change which buttons show. A press ends the state and runs its action; Exit
 * runs the exit action.
 */
#include "game/app/PopUp.h"

namespace VUDaza
{

using Const::EPopUpButton;

namespace
{

constexpr EPopUpButton c_Buttons[] = {EPopUpButton::Cancel, EPopUpButton::Retry, EPopUpButton::Validate,
                                      EPopUpButton::Close};

} // namespace

PopUp::PopUp(const Engine::Value& reference) : BasePopUpState(reference) {}

void PopUp::Initialize()
{
    GenericAppState::Initialize();
    m_PopUpName = "PopUp";
}

const PopUp::Action& PopUp::ButtonAction(EPopUpButton button) const
{
    // The method returns a reference, so the empty action has to outlive the call.
    static const Action none;
    const size_t index = static_cast<size_t>(button);
    return index < m_OnPopupButton.size() ? m_OnPopupButton[index] : none;
}

void PopUp::ReceiveData(const Engine::Value& reference, const std::vector<Engine::Value>& args)
{
    BasePopUpState::ReceiveData(reference, args);
    if (args.empty()) return;
    // Comparing the enum type keeps a member of another enum with the same number from being taken
    // for a button; the range check protects the array index, which runs from 0 to 3.
    if (const Engine::EnumValue* key = reference.AsEnum(); key && key->info == &Engine::EnumInfoOf<EPopUpButton>() &&
                                                           key->value >= 0 &&
                                                           static_cast<size_t>(key->value) < m_OnPopupButton.size())
    {
        m_OnPopupButton[static_cast<size_t>(key->value)] = PopUpAction::Unbox(args[0], GetTypeName() + ".ReceiveData");
        return;
    }
    std::string key;
    if (!reference.TryGet(key) || key != "Info") return;

    m_Info.clear();
    if (!args[0].IsNone() && !args[0].TryGet(m_Info))
        QBTools::QBLog::LogRed("Error", GetTypeName() + ".ReceiveData() failed - the text is a " + args[0].TypeName());
    m_OnExitPopup = args.size() > 1 ? PopUpAction::Unbox(args[1], GetTypeName() + ".ReceiveData") : Action();
    m_VariantPopUpName.clear();
    if (args.size() > 2) args[2].TryGet(m_VariantPopUpName);

    // While shown, the popup is not queued again: the text is redrawn, and the new exit action
    // waits for Exit.
    if (m_Active)
    {
        if (m_PopUpRenderer) m_PopUpRenderer->SetText(m_Info);
        return;
    }
    const Engine::Ptr<QBTools::FSM> fsm = Fsm();
    // A popup already waiting keeps its one place in the queue and picks up the new content in
    // Enter.
    if (fsm && !fsm->IsNextState(m_Reference))
        fsm->SetState(m_Reference, QBTools::FSM::EQueue::Push, m_StackBehaviour.value_or(QBTools::FSM::EStack::Push));
    // The stacking choice counts for one "Info" message, even if nothing was queued.
    m_StackBehaviour.reset();
}

void PopUp::Enter()
{
    BasePopUpState::Enter();
    if (!m_PopUpRenderer) return;
    m_PopUpRenderer->SetText(m_Info);
    bool any = false;
    for (const EPopUpButton button : c_Buttons)
    {
        const bool present = static_cast<bool>(ButtonAction(button));
        any = any || present;
        m_PopUpRenderer->ActivateButton(button, present);
    }
    // Every popup can be closed.
    if (!any) m_PopUpRenderer->ActivateButton(EPopUpButton::Close, true);
}

void PopUp::OnPopUpButton(EPopUpButton button)
{
    m_IsOver = true;
    // Cleared before the action runs, so a new text that the action sends to this popup is not
    // wiped.
    m_Info.clear();
    if (const Action& action = ButtonAction(button)) action();
}

void PopUp::Exit()
{
    BasePopUpState::Exit();
    if (m_OnExitPopup)
    {
        // Run from a copy, because the action may send "Info" to this popup and so replace
        // m_OnExitPopup while it is running.
        const Action onExit = m_OnExitPopup;
        onExit();
    }
}

} // namespace VUDaza
