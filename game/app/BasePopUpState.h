#pragma once
// BasePopUpState: the base of every popup state. On entry it loads the template "Common/" + the variant (or
// m_PopUpName) and hides the game's GUI while a popup of the game state machine shows; once the GUI is loaded a
// PopUpRenderer routes its buttons to OnPopUpButton. A missing variant falls back to m_PopUpName's template, and a
// popup with no template at all leaves at the next processing (running its exit steps). A popup never lets a Replace
// or Clear of its machine through while it is stacked; a Push still goes on top.

#include "game/app/PopUpRenderer.h"
#include "game/app/ProjectAppState.h"

#include <string>

namespace VUDaza
{

class BasePopUpState : public ProjectAppState
{
public:
    explicit BasePopUpState(const Engine::Value& reference);

    void Enter() override;
    void Exit() override;
    bool CanMoveTo(const Engine::Ptr<QBTools::FSMState>& nextState) override
    {
        (void)nextState;
        return false;
    }
    bool OnUIButton(const Engine::Ptr<Engine::Button>& button) override;
    void OnGuiLoaded(const std::string& name) override;
    // A button of the popup was pressed.
    virtual void OnPopUpButton(Const::EPopUpButton button) = 0;

    const Engine::Ptr<PopUpRenderer>& Renderer() const { return m_PopUpRenderer; }
    const std::string& VariantPopUpName() const { return m_VariantPopUpName; }

protected:
    Engine::Ptr<PopUpRenderer> m_PopUpRenderer;
    // The template name under "Common/"; subclasses set theirs on entry.
    std::string m_PopUpName = "PopUp";
    // The caller's template variant; empty: m_PopUpName. Cleared on exit.
    std::string m_VariantPopUpName;
};

} // namespace VUDaza
