/*
 * Builds a list of UI rows by cloning templates found in the scene, and reuses rows through one
 * pool per kind. FindComponents must run first, because CreateComponent needs the templates and
 * the "Content" node it stores. The Create methods get a row from CreateComponent, then write its
 * object name and text. RecycleUIElements moves rows from the active vectors to the unused stacks,
 * where the next Create call finds them before it clones anything.
 */
#include "game/app/ProceduralViewUI.h"

#include "engine/scene/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Toggle.h"
#include "framework/data/localization/Localization.h"

#include <fmt/format.h>

namespace VUDaza
{

using Engine::Ptr;
using Engine::RichTextLabel;

std::string ProceduralViewUI::Text(const std::string& text, bool localize)
{
    return localize ? QBTools::Localization::GetLocalizedText(std::string_view(text)) : text;
}

void ProceduralViewUI::FindComponents()
{
    // The found objects serve both as models to clone and as the fallback test: CreateComponent
    // returns null for a kind whose template is missing, and the Create methods pass that null on.
    FindComponent(m_TitleTemplate, "Title");
    FindComponent(m_SubTitleTemplate, "SubTitle");
    FindComponent(m_PropertyTemplate, "Property");
    FindComponent(m_CategoryTemplate, "Category");
    const Ptr<Engine::Node> root = GetSceneObject()->NodePtr();
    m_SpaceTemplate = QBTools::Finder::FindTransform(root, "Space");
    QBTools::EngineExtensions::IsValid(m_SpaceTemplate, "Space");
    FindComponent(m_ButtonTemplate, "Button");
    FindComponent(m_ToggleTemplate, "Toggle");
    m_Content = QBTools::Finder::FindTransform(root, "Content");
    QBTools::EngineExtensions::IsValid(m_Content, "Content");
    m_Templates = QBTools::Finder::FindTransform(root, "Templates");
    // Recycle only moves a row below this node and never deactivates the row itself, so pooled
    // rows stay out of sight because this parent is inactive.
    if (QBTools::EngineExtensions::IsValid(m_Templates, "Templates")) m_Templates->GetSceneObject()->SetActive(false);
    FindSceneObject(m_ProceduralView, "ProceduralView", false);
}

void ProceduralViewUI::ActivateView(bool active)
{
    if (m_ProceduralView) m_ProceduralView->SetActive(active);
}

// Takes a pooled row if there is one and clones the template otherwise. A pooled row still carries
// its former name and text, so the caller has to set both again. Callers must also check for null,
// which comes back when the pool is empty and the template or "Content" is missing, or when
// cloning fails.
template <class T>
Ptr<T> ProceduralViewUI::CreateComponent(std::vector<Ptr<T>>& active, std::stack<Ptr<T>>& unused,
                                         const Ptr<T>& rowTemplate)
{
    Ptr<T> row;
    if (!unused.empty())
    {
        row = unused.top();
        unused.pop();
        row->GetSceneObject()->GetNode().SetParent(m_Content, false);
    }
    else if (rowTemplate && m_Content)
    {
        row = Engine::Instantiate(rowTemplate, m_Content.Get());
        // Registration happens once, when the row is cloned. The pooled branch does not repeat it,
        // so a row keeps its first registration through each reuse.
        if (row) RegisterUICallback(row->GetSceneObject(), true);
    }
    if (row) active.push_back(row);
    return row;
}

// Moves one row to the pool but leaves it in its active vector. The caller has to remove it there,
// or the same row would be both active and available for reuse.
template <class T>
void ProceduralViewUI::Recycle(std::stack<Ptr<T>>& unused, const Ptr<T>& row)
{
    if (!row) return;
    row->GetSceneObject()->GetNode().SetParent(m_Templates, false);
    unused.push(row);
}

template <class T>
void ProceduralViewUI::Recycle(std::stack<Ptr<T>>& unused, std::vector<Ptr<T>>& active)
{
    // Walking backwards keeps the order on reuse. Active rows A, B, C are pushed as C, B, A, so
    // the next three Create calls pop A, B, C and rebuild the list with the rows in their old
    // order.
    for (auto it = active.rbegin(); it != active.rend(); ++it)
        Recycle(unused, *it);
    active.clear();
}

void ProceduralViewUI::RecycleUIElements()
{
    Recycle(m_UnusedTitles, m_Titles);
    Recycle(m_UnusedSubTitles, m_SubTitles);
    Recycle(m_UnusedCategories, m_Categories);
    Recycle(m_UnusedProperties, m_Properties);
    Recycle(m_UnusedButtons, m_Buttons);
    // The links' buttons have just gone back to the pool. Without this, a button reused by
    // CreateButton as a plain button would still map to its old reference.
    m_ButtonToReference.Clear();
}

Ptr<RichTextLabel> ProceduralViewUI::CreateTitle(const std::string& name, bool localize)
{
    const Ptr<RichTextLabel> row = CreateComponent(m_Titles, m_UnusedTitles, m_TitleTemplate);
    if (!row) return nullptr;
    row->GetSceneObject()->SetName(name);
    row->SetText(Text(name, localize));
    return row;
}

Ptr<RichTextLabel> ProceduralViewUI::CreateSubTitle(const std::string& name, bool localize)
{
    const Ptr<RichTextLabel> row = CreateComponent(m_SubTitles, m_UnusedSubTitles, m_SubTitleTemplate);
    if (!row) return nullptr;
    row->GetSceneObject()->SetName(name);
    row->SetText(Text(name, localize));
    return row;
}

Ptr<RichTextLabel> ProceduralViewUI::CreateCategory(const std::string& name, bool localize, const std::string& suffix)
{
    const Ptr<RichTextLabel> row = CreateComponent(m_Categories, m_UnusedCategories, m_CategoryTemplate);
    if (!row) return nullptr;
    // The object name takes the raw name, not the localized text, so it stays the same in every
    // language.
    row->GetSceneObject()->SetName(name + suffix);
    // The texts are passed as arguments, so braces inside them are copied as they are.
    // fmt::runtime moves the check of the format string to run time, so a mistake made when
    // editing it does not stop the build.
    row->SetText(fmt::format(fmt::runtime(c_CategoryFormat), Text(name, localize), suffix));
    return row;
}

Ptr<RichTextLabel> ProceduralViewUI::CreateProperty(const std::string& name, const Engine::Value& value,
                                                    bool localizeName, bool localizeValue, const std::string& suffix)
{
    const Ptr<RichTextLabel> row = CreateComponent(m_Properties, m_UnusedProperties, m_PropertyTemplate);
    if (!row) return nullptr;
    row->GetSceneObject()->SetName(name + suffix);
    // With nothing localized, name "Speed", suffix " max" and a value whose text is "5" give
    // "Speed max: <color=red>5</color>". The suffix is never localized, and localizeValue treats
    // the value's text as a text id.
    row->SetText(fmt::format(fmt::runtime(c_PropertyFormat), Text(name, localizeName), suffix,
                             Text(value.ToString(), localizeValue)));
    return row;
}

Ptr<Engine::Node> ProceduralViewUI::CreateSpace()
{
    return CreateComponent(m_Spaces, m_UnusedSpaces, m_SpaceTemplate);
}

// Expects a non-null row, which both callers check. A row without a label below it still gets its
// object name.
void ProceduralViewUI::SetControlText(const Ptr<Engine::Component>& row, const std::string& name, bool localize,
                                      const std::string& suffix)
{
    row->GetSceneObject()->SetName(name + suffix);
    if (const Ptr<RichTextLabel> label = row->GetSceneObject()->GetComponentInChildren<RichTextLabel>(true))
        label->SetText(fmt::format(fmt::runtime(c_CategoryFormat), Text(name, localize), suffix));
}

Ptr<Engine::Button> ProceduralViewUI::CreateButton(const std::string& name, bool localize, const std::string& suffix)
{
    const Ptr<Engine::Button> row = CreateComponent(m_Buttons, m_UnusedButtons, m_ButtonTemplate);
    if (row) SetControlText(row, name, localize, suffix);
    return row;
}

Ptr<Engine::Button> ProceduralViewUI::CreateLink(const Engine::Value& reference)
{
    if (reference.IsNone()) return nullptr;
    const Ptr<Engine::Button> button = CreateButton(GetDisplayNameFromReference(reference), false, {});
    // Only links are entered here, so a button made directly by CreateButton has no reference to
    // look up. The display name is passed unlocalized, so an override of
    // GetDisplayNameFromReference has to return the final text.
    if (button) m_ButtonToReference.Set(Engine::Value(button), reference);
    return button;
}

Ptr<Engine::Toggle> ProceduralViewUI::CreateToggle(const std::string& name, bool localize, bool isOn,
                                                   const std::string& suffix)
{
    const Ptr<Engine::Toggle> row = CreateComponent(m_Toggles, m_UnusedToggles, m_ToggleTemplate);
    if (!row) return nullptr;
    SetControlText(row, name, localize, suffix);
    // A reused or cloned toggle may be in either state, so it is compared first and set only on a
    // difference.
    if (row->IsOn() != isOn) row->SetIsOn(isOn);
    return row;
}

void ProceduralViewUI::SetTitle(const std::string& title, bool localize)
{
    // The first call creates the title row, and later calls change that row's text without adding
    // another. They leave its object name as the first call set it.
    if (m_Title)
        m_Title->SetText(Text(title, localize));
    else
        m_Title = CreateTitle(title, localize);
}

} // namespace VUDaza
