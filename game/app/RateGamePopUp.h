#pragma once
// RateGamePopUp: the rate prompt of the application state machine. Five stars (the UI pictures "Star0" to "Star4";
// a press on one lights it and those before it), Validate, Cancel and Close. Validating a low rating shows the
// "LowRate" information popup; a rating at or above the store threshold opens the store page and stops every later
// prompt (MainSave::Rate -1). The default rating comes from the monetization sheet.

#include "engine/base/Color.h"
#include "engine/base/Ptr.h"
#include "game/app/PopUp.h"

#include <array>

namespace Engine
{
class Image;
}

namespace VUDaza
{

class RateGamePopUp : public VUDaza::PopUp
{
public:
    // Colours of a lit and of an unlit star.
    static constexpr Engine::Color c_LitStar = Engine::Color(1.0f, 0.8f, 0.0f, 1.0f);
    static constexpr Engine::Color c_UnlitStar = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);

    RateGamePopUp();

    // The first initialised rate prompt, until it shuts down; none otherwise.
    static Engine::Ptr<RateGamePopUp> Instance();
    // Opens the rate prompt (nothing without an instance).
    static void PopUp();

    void Initialize() override;
    void Shutdown() override;
    void Enter() override;
    void OnGuiLoaded(const std::string& name) override;
    bool OnUIButton(const Engine::Ptr<Engine::Button>& button) override;
    void OnPopUpButton(Const::EPopUpButton button) override;

    // Lights stars 0 to m_Star.
    void SetupStars();

    // The highest lit star, 0 to 4 for the authored stars.
    int m_Star = 3;
    std::array<Engine::Ptr<Engine::Image>, 5> m_Stars;

private:
    static Engine::WeakPtr<RateGamePopUp>& s_Instance();
};

} // namespace VUDaza
