#include "game/app/BasePopUpState.h"

#include "game/app/GameAppState.h"

namespace VUDaza
{

BasePopUpState::BasePopUpState(const Engine::Value& reference) : ProjectAppState(reference)
{
    m_GuiPath = "Common/";
}

void BasePopUpState::Enter()
{
    GenericAppState::Enter();
    // A missing variant falls back to the popup's own template; with no template at all the popup could never be
    // closed and would hold its machine for good, so it leaves at the next processing instead.
    if (!LoadGui(m_VariantPopUpName.empty() ? m_PopUpName : m_VariantPopUpName) && !m_GuiRoot &&
        !m_VariantPopUpName.empty())
        LoadGui(m_PopUpName);
    if (!m_GuiRoot) m_IsOver = true;
    ActivateParentGui<GameAppState>(false);
}

void BasePopUpState::OnGuiLoaded(const std::string& name)
{
    GenericAppState::OnGuiLoaded(name);
    if (!m_GuiRoot) return;
    // The renderer finds its parts in Initialize, so its GUI is set before it joins.
    m_PopUpRenderer = Engine::Ptr<PopUpRenderer>(Engine::New<PopUpRenderer>());
    m_PopUpRenderer->m_GuiRoot = m_GuiRoot;
    AddExistingQBComponent(m_PopUpRenderer);
    m_PopUpRenderer->Initialize();
    const Engine::WeakPtr<BasePopUpState> self = Engine::Ptr<BasePopUpState>::FromThis(this);
    m_PopUpRenderer->OnPopUpButton = [self](Const::EPopUpButton button)
    {
        if (const Engine::Ptr<BasePopUpState> state = self.Lock()) state->OnPopUpButton(button);
    };
}

bool BasePopUpState::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    if (GenericAppState::OnUIButton(button)) return true;
    return m_PopUpRenderer && m_PopUpRenderer->OnUIButton(button);
}

void BasePopUpState::Exit()
{
    ActivateParentGui<GameAppState>(true);
    if (m_PopUpRenderer)
    {
        RemoveQBComponent(m_PopUpRenderer);
        m_PopUpRenderer = nullptr;
    }
    GenericAppState::Exit();
    UnloadGui();
    m_VariantPopUpName.clear();
}

} // namespace VUDaza
