#pragma once
// ErrorPopUp: the one error popup of the application state machine. Each "Error" text it receives is added as a
// line; the popup queues itself as a Push and shows the lines with only a Close button. It keeps the newest
// c_MaxTextBytes of text (cut at a line break), so an error in every frame cannot grow it without end; every text is
// still logged by its sender. A screenshot is taken when it leaves.

#include "game/app/BasePopUpState.h"

namespace VUDaza
{

class ErrorPopUp : public BasePopUpState
{
public:
    static constexpr size_t c_MaxTextBytes = 16 * 1024;

    ErrorPopUp();

    void ReceiveData(const Engine::Value& reference, const std::vector<Engine::Value>& args) override;
    void Enter() override;
    void Exit() override;
    void OnPopUpButton(Const::EPopUpButton button) override;

    const std::string& Errors() const { return m_Errors; }

private:
    void Append(const std::string& text);

    std::string m_Errors;
};

} // namespace VUDaza
