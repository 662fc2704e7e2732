#pragma once
// ButtonActivator: switches the button of its object on or off. It needs no frame calls and disables itself.

#include "engine/scene/Behaviour.h"

namespace Engine
{
class Button;
}

namespace VUDaza
{

class ButtonActivator : public Engine::Behaviour
{
public:
    // Disables itself and takes the button of the object ("TutorialButton.Button is invalid" without one).
    void OnCreate() override;
    // Enables or disables the button component; nothing without one.
    void ActivateButton(bool b);

    const Engine::Ptr<Engine::Button>& Button() const { return m_Button; }

private:
    Engine::Ptr<Engine::Button> m_Button;
};

} // namespace VUDaza
