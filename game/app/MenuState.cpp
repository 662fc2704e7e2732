/*
 * Holds what the menu screens share: the cheat marker, an optional background, the step to the
 * loading state and a selector that cycles through texts. Enter and Exit form a pair around the
 * background and the cheat subscription. FindSelector searches below m_GuiRoot, so it needs a
 * loaded GUI; it resets a CSelector, links it to its objects and draws it. After that GoToPrev and
 * GoToNext move the index and redraw through UpdateData.
 */
#include "game/app/MenuState.h"

#include "engine/ui/RichTextLabel.h"
#include "framework/assets/AssetManager.h"
#include "framework/assets/EResourcePath.h"
#include "framework/core/CheatActivator.h"
#include "framework/core/Finder.h"
#include "framework/data/localization/RichTextLocalizer.h"
#include "game/app/ButtonActivator.h"
#include "game/app/Const.h"
#include "game/app/GrayableUIController.h"

#include <limits>

namespace VUDaza
{

using namespace Const;
using QBTools::EngineExtensions::IsValid;

// ---- CSelector

void MenuState::CSelector::FindComponents(bool hasLocalizer)
{
    if (!Root) return;
    const Engine::Ptr<Engine::SceneObject> label = QBTools::Finder::FindSceneObject(Root, c_LabelName);
    if (IsValid(label, std::string("MainMenuState.") + c_LabelName))
    {
        Text = label->GetComponent<Engine::RichTextLabel>();
        IsValid(Text, std::string("MainMenuState.") + c_LabelName + ".RichTextLabel");
        if (hasLocalizer) Localizer = label->GetComponent<QBTools::UI::RichTextLocalizer>();
    }
    Prev = QBTools::Finder::FindSceneObjectC(Root, "Prev");
    IsValid(Prev, "MainMenuState.Prev");
    Next = QBTools::Finder::FindSceneObjectC(Root, "Next");
    IsValid(Next, "MainMenuState.Next");
}

void MenuState::CSelector::UpdateData()
{
    if (!Text || Texts.empty()) return;
    const int count = static_cast<int>(Texts.size());
    // A non-negative index whatever the selection: wrapping arithmetic keeps it defined.
    const int index = ((CurrentSelection % count) + count) % count;
    Text->SetText(Texts[static_cast<size_t>(index)]);
    if (Localizer)
    {
        // Switched off and on after SetText, so that the localizer is enabled anew with the new
        // text in place.
        Localizer->SetEnabled(false);
        Localizer->SetEnabled(true);
    }
}

void MenuState::CSelector::GoToPrev()
{
    // Without wrapping the index keeps falling, and this check stops it before the decrement
    // overflows.
    if (CurrentSelection > std::numeric_limits<int>::min()) --CurrentSelection;
    // With 3 texts, going back from 0 gives -1, and (3 - 1) % 3 = 2, the last one. The second
    // modulo handles lower values, since % keeps the sign: -5 gives -2, then (-2 + 3) % 3 = 1.
    if (TextCount > 0) CurrentSelection = ((TextCount + CurrentSelection) % TextCount + TextCount) % TextCount;
    UpdateData();
}

void MenuState::CSelector::GoToNext()
{
    if (CurrentSelection < std::numeric_limits<int>::max()) ++CurrentSelection;
    if (TextCount > 0) CurrentSelection = (CurrentSelection % TextCount + TextCount) % TextCount;
    UpdateData();
}

std::string MenuState::CSelector::Selection() const
{
    // Unlike UpdateData this does not wrap: with 3 texts and a TextCount of 0, selection 4 shows
    // text 1 but returns an empty string here.
    if (CurrentSelection < 0 || static_cast<size_t>(CurrentSelection) >= Texts.size()) return {};
    return Texts[static_cast<size_t>(CurrentSelection)];
}

void MenuState::CSelector::UnlockSelector(bool unlock)
{
    if (!Root) return;
    for (const Engine::Ptr<ButtonActivator>& activator : Root->GetComponentsInChildren<ButtonActivator>())
        activator->ActivateButton(unlock);
    for (const Engine::Ptr<GrayableUIController>& gray : Root->GetComponentsInChildren<GrayableUIController>())
        gray->SetGrayLevel(unlock ? 0.0f : 1.0f);
}

// ---- MenuState

MenuState::MenuState(const Engine::Value& reference) : ProjectAppState(reference)
{
    m_GuiPath = "Menu/";
}

Engine::Delegate<void()> MenuState::CheatHandler()
{
    // Enter and Exit both take the delegate from here, so Remove gets one bound to the same object
    // and method as Add. The method is virtual, so a subclass override is what runs.
    return Engine::Delegate<void()>::Bind(this, &MenuState::OnCheatActivated);
}

void MenuState::Enter()
{
    GenericAppState::Enter();
    if (m_LoadBackground) LoadBackground();
    QBTools::CheatActivator::OnCheatActivated().Add(CheatHandler());
}

void MenuState::Exit()
{
    GenericAppState::Exit();
    if (m_Background)
    {
        Engine::Destroy(m_Background);
        // Reset so that a later Exit without a new background does not destroy the same object
        // twice.
        m_Background = nullptr;
    }
    QBTools::CheatActivator::OnCheatActivated().Remove(CheatHandler());
}

void MenuState::ActivateCheatFeedback()
{
    Engine::Ptr<Engine::SceneObject> marker;
    if (FindSceneObject(marker, "CheatActivated")) marker->SetActive(QBTools::CheatActivator::CheatEnabled());
}

void MenuState::EndGuiLoaded()
{
    ActivateCheatFeedback();
    // A GUI that loads while the mode is already on has missed the switch, so the handler is
    // called directly.
    if (QBTools::CheatActivator::CheatEnabled()) OnCheatActivated();
}

void MenuState::LoadBackground()
{
    m_Background =
        QBTools::AssetManager::InstantiateTemplate(Engine::Value(QBTools::EResourcePath::UI), "Menu/MenuBackground");
    IsValid(m_Background, "MainMenuState.MenuBackground");
}

void MenuState::OnPlayFadeEnded()
{
    if (const Engine::Ptr<QBTools::FSM> fsm = Fsm()) fsm->SetState(Engine::Value(EGameState::Loading));
    m_IsOver = true;
}

void MenuState::FindSelector(CSelector& selector, std::string_view objectName, const std::vector<std::string>& texts,
                             int currentSelection, int textCount)
{
    // Starting from a blank selector drops the objects of an earlier GUI.
    selector = CSelector();
    selector.Texts = texts;
    // A count of 0 is kept and turns wrapping off; -1 takes the number of texts.
    selector.TextCount = textCount >= 0 ? textCount : static_cast<int>(texts.size());
    selector.Root = QBTools::Finder::FindSceneObject(m_GuiRoot, objectName);
    if (!IsValid(selector.Root, objectName)) return;
    selector.FindComponents(true);
    // Set before UpdateData, which draws this index. When the root is missing, the method has
    // returned already and the selection stays 0.
    selector.CurrentSelection = currentSelection;
    selector.UpdateData();
}

} // namespace VUDaza
