/*
 * Turns a star choice into either a store visit or an information popup. PopUp() hands the
 * registered prompt its button actions and text through ReceiveData; Enter then picks the default
 * rating, and OnGuiLoaded finds the pictures and paints them. Star presses change m_Star and
 * repaint, and Validate reads it. m_Star is a zero-based index, so it is one less than the number
 * of stars shown to the player.
 */
#include "game/app/RateGamePopUp.h"

#include "engine/base/Number.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/data/localization/Localization.h"
#include "game/app/Main.h"
#include "game/app/PopUpAction.h"
#include "game/app/QBAnalytics.h"
#include "game/data/MainSave.h"
#include "game/data/MonetizationTBL.h"

#include <algorithm>
#include <limits>

namespace VUDaza
{

using Const::EPopUpButton;

RateGamePopUp::RateGamePopUp() : VUDaza::PopUp(Engine::Value(Const::ECommonState::RateGame)) {}

Engine::WeakPtr<RateGamePopUp>& RateGamePopUp::s_Instance()
{
    static Engine::WeakPtr<RateGamePopUp> instance;
    return instance;
}

Engine::Ptr<RateGamePopUp> RateGamePopUp::Instance()
{
    // The slot is weak: it does not keep the prompt alive, and a destroyed prompt reads as none.
    return s_Instance().Lock();
}

void RateGamePopUp::PopUp()
{
    const Engine::Ptr<RateGamePopUp> instance = Instance();
    if (!instance) return;
    const Engine::Value doNothing = PopUpAction::Box(Main::DoNothing());
    instance->ReceiveData(Engine::Value(EPopUpButton::Validate), {doNothing});
    instance->ReceiveData(Engine::Value(EPopUpButton::Cancel), {doNothing});
    instance->ReceiveData(Engine::Value(EPopUpButton::Close), {Engine::Value()});
    instance->ReceiveData(Engine::Value("Info"),
                          {Engine::Value(QBTools::Localization::GetLocalizedText(std::string_view("RateGame")))});
}

void RateGamePopUp::Initialize()
{
    VUDaza::PopUp::Initialize();
    if (!Instance()) s_Instance() = Engine::Ptr<RateGamePopUp>::FromThis(this);
}

void RateGamePopUp::Shutdown()
{
    GenericAppState::Shutdown();
    if (Instance().Get() == this) s_Instance() = nullptr;
}

void RateGamePopUp::Enter()
{
    // A sheet value of 4 gives index 3, which lights Star0 to Star3. The subtraction is done in 64
    // bits and clamped, so a very low value cannot wrap round to a high rating. Without the sheet
    // m_Star keeps its previous value.
    if (const Engine::Ptr<MonetizationTBL> monetization = MonetizationTBL::Instance())
        m_Star = static_cast<int>(std::max<int64_t>(static_cast<int64_t>(monetization->RateGameDefaultValue) - 1,
                                                    std::numeric_limits<int>::min()));
    m_PopUpName = "RateGamePopUp";
    VUDaza::PopUp::Enter();
}

void RateGamePopUp::OnGuiLoaded(const std::string& name)
{
    VUDaza::PopUp::OnGuiLoaded(name);
    for (size_t i = 0; i < m_Stars.size(); ++i)
        FindComponent(m_Stars[i], "Star" + std::to_string(i));
    // Enter sets m_Star without painting, so the default rating becomes visible here.
    SetupStars();
}

void RateGamePopUp::SetupStars()
{
    // A picture that was not found is skipped. An index of -1 lights none.
    for (size_t i = 0; i < m_Stars.size(); ++i)
        if (m_Stars[i]) m_Stars[i]->SetColor(static_cast<int>(i) <= m_Star ? c_LitStar : c_UnlitStar);
}

bool RateGamePopUp::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    if (VUDaza::PopUp::OnUIButton(button)) return true;
    const std::string& name = button->GetSceneObject()->Name();
    int32_t star = 0;
    // "Star2" gives 2; a name without a number after "Star" is left unhandled.
    if (!name.starts_with("Star") || !Engine::Number::TryParse(std::string_view(name).substr(4), star)) return false;
    m_Star = star;
    SetupStars();
    return true;
}

void RateGamePopUp::OnPopUpButton(EPopUpButton button)
{
    VUDaza::PopUp::OnPopUpButton(button);
    if (button != EPopUpButton::Validate) return;
    // Wide arithmetic: a star number read from an object name may be any int.
    const int64_t stars = static_cast<int64_t>(m_Star) + 1;
    // Sent before the threshold test, so low and high ratings are both reported.
    QBAnalytics::Custom(Const::EAnalyticEvent::RateGame, "Stars", Engine::Number::ToString(stars));
    const Engine::Ptr<MonetizationTBL> monetization = MonetizationTBL::Instance();
    const int64_t threshold = monetization ? monetization->RateGameStoreThreshold : 0;
    // With a threshold of 4, index 2 (three stars) is below 3 and counts as low, while index 3
    // (four stars) goes to the store. Without the sheet the threshold is 0, so the authored stars
    // all lead to the store.
    if (m_Star < threshold - 1)
    {
        Main::PopUpInfo(QBTools::Localization::GetLocalizedText(std::string_view("LowRate")), {}, "InfoPopUp");
        return;
    }
    Engine::Application::OpenURL("market://details?id=" + Engine::Application::Identifier());
    MainSave::SetRate(-1);
}

} // namespace VUDaza
