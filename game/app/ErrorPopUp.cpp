/*
 * Collects error texts and shows them together in one popup. ReceiveData appends each text, then
 * either refreshes the visible popup or queues this state, whose Enter shows all that has
 * gathered; a button press ends it and empties the text.
 */
#include "game/app/ErrorPopUp.h"

#include "framework/core/MobileMain.h"

namespace VUDaza
{

ErrorPopUp::ErrorPopUp() : BasePopUpState(Engine::Value(Const::ECommonState::Error)) {}

void ErrorPopUp::Append(const std::string& text)
{
    m_Errors += text;
    m_Errors += '\n';
    if (m_Errors.size() <= c_MaxTextBytes) return;
    // Keep the newest lines; a single line longer than the cap keeps its end, from a whole character on.
    size_t cut = m_Errors.size() - c_MaxTextBytes;
    // The search starts one byte early, so a line that begins exactly at the cut is kept whole.
    // With 6 bytes too many it starts at byte 5: a break there leaves the cut at 6.
    const size_t lineStart = m_Errors.find('\n', cut == 0 ? 0 : cut - 1);
    if (lineStart != std::string::npos && lineStart + 1 < m_Errors.size()) cut = lineStart + 1;
    // Bytes of the form 10xxxxxx continue a UTF-8 character; skipping them avoids starting in the
    // middle of one.
    while (cut < m_Errors.size() && (static_cast<unsigned char>(m_Errors[cut]) & 0xC0) == 0x80)
        ++cut;
    m_Errors.erase(0, cut);
}

void ErrorPopUp::ReceiveData(const Engine::Value& reference, const std::vector<Engine::Value>& args)
{
    BasePopUpState::ReceiveData(reference, args);
    std::string key;
    if (!reference.TryGet(key) || key != "Error" || args.empty()) return;
    Append(args[0].ToString());
    if (m_Active)
    {
        if (m_PopUpRenderer) m_PopUpRenderer->SetText(m_Errors);
        return;
    }
    const Engine::Ptr<QBTools::FSM> fsm = Fsm();
    // Already queued: the text just appended will be shown by that Enter.
    if (fsm && !fsm->IsNextState(m_Reference))
        fsm->SetState(m_Reference, QBTools::FSM::EQueue::Push, QBTools::FSM::EStack::Push);
}

void ErrorPopUp::Enter()
{
    m_PopUpName = "ErrorPopUp";
    BasePopUpState::Enter();
    if (!m_PopUpRenderer) return;
    m_PopUpRenderer->SetText(m_Errors);
    for (const Const::EPopUpButton button : {Const::EPopUpButton::Cancel, Const::EPopUpButton::Retry,
                                             Const::EPopUpButton::Validate, Const::EPopUpButton::Close})
        m_PopUpRenderer->ActivateButton(button, button == Const::EPopUpButton::Close);
}

void ErrorPopUp::OnPopUpButton(Const::EPopUpButton button)
{
    (void)button;
    m_IsOver = true;
    m_Errors.clear();
}

void ErrorPopUp::Exit()
{
    QBTools::MobileMain::CaptureScreenshot();
    BasePopUpState::Exit();
}

} // namespace VUDaza
