/*
 * Steps through the numbered pages of a strip, using the language table to find where it ends.
 * Loading the GUI shows page 0, and "Prev" and "Next" then go through SetStrip, which refreshes
 * the controls, text and picture together. No page count is stored: each page looks for the text
 * id after its own.
 */
#include "game/app/StripState.h"

#include "engine/base/Number.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichTextLabel.h"
#include "framework/data/localization/Localization.h"
#include "game/app/SpriteSelector.h"
#include "game/app/UnloadingState.h"

#include <limits>

namespace VUDaza
{

StripState::StripState(const Engine::Value& reference)
    : GameState(reference), m_StripTextFormat(reference.ToString() + c_StripTextFormat)
{
}

std::string StripState::StripTextId(int page) const
{
    // The format's one placeholder, "{0:00}", takes the page with at least two digits.
    std::string id = m_StripTextFormat;
    const size_t at = id.find("{0:00}");
    // Replaces the six characters of the placeholder: "Tutorial_{0:00}" with page 3 gives
    // "Tutorial_03".
    if (at != std::string::npos) id.replace(at, 6, Engine::Number::Format(static_cast<int32_t>(page), "00"));
    return id;
}

bool StripState::ContainsStripIdx(int page) const
{
    return QBTools::Localization::Contains(StripTextId(page), false);
}

void StripState::Enter()
{
    GameState::Enter();
    LoadGui();
}

void StripState::Exit()
{
    RemoveStateRenderers();
    GenericAppState::Exit();
    UnloadGui();
}

bool StripState::CanMoveTo(const Engine::Ptr<QBTools::FSMState>& nextState)
{
    return static_cast<bool>(nextState.As<UnloadingState>());
}

void StripState::OnGuiLoaded(const std::string& name)
{
    GameState::OnGuiLoaded(name);
    FindSceneObject(m_Prev, "Prev", false);
    FindSceneObject(m_Next, "Next", false);
    FindSceneObject(m_Ok, "Ok", false);
    FindComponent(m_Text, "Text");
    FindComponent(m_SpriteSelector, "Image");
    // Comes after the searches, because SetStrip skips the controls it does not have.
    SetStrip(0);
}

void StripState::SetStrip(int page)
{
    // The limit test keeps page + 1 from overflowing. With texts 00 to 02, page 2 finds no 03, so
    // "Ok" replaces "Next"; a gap in the numbers ends the strip too.
    const bool hasNext = page < std::numeric_limits<int>::max() && ContainsStripIdx(page + 1);
    if (m_Prev) m_Prev->SetActive(page > 0);
    if (m_Next) m_Next->SetActive(hasNext);
    if (m_Ok) m_Ok->SetActive(!hasNext);
    if (m_Text) m_Text->SetText(QBTools::Localization::GetLocalizedText(std::string_view(StripTextId(page))));
    // A page without a picture hides the image; a later page that has one shows it again.
    if (m_SpriteSelector) m_SpriteSelector->SetSprite(page, std::nullopt, true);
    // Set before OnSetStrip, so an override already sees the new page.
    m_StripIdx = page;
    OnSetStrip(page, hasNext);
}

bool StripState::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    if (GameState::OnUIButton(button)) return true;
    const std::string& name = button->GetSceneObject()->Name();
    if (name.find("Prev") != std::string::npos)
    {
        if (m_StripIdx > std::numeric_limits<int>::min()) SetStrip(m_StripIdx - 1);
        return true;
    }
    if (name.find("Next") != std::string::npos)
    {
        if (m_StripIdx < std::numeric_limits<int>::max()) SetStrip(m_StripIdx + 1);
        return true;
    }
    if (name.find("Ok") != std::string::npos)
    {
        m_IsOver = true;
        return true;
    }
    return false;
}

} // namespace VUDaza
