#pragma once
// ProceduralViewUI: a view that builds a scrolling list at run time from row templates found below it by name
// ("Title", "SubTitle", "Property", "Category", "Space", "Button", "Toggle", all kept under the hidden "Templates"),
// appending the rows under "Content" in creation order; the layout of "Content" arranges them. Rows are pooled per
// kind: a recycled row goes back under "Templates" and comes back as the last child of "Content" when reused. Row
// objects are named after their texts. A row kind without its template gives no rows.

#include "engine/base/Hashtable.h"
#include "engine/base/Value.h"
#include "game/app/BaseUI.h"

#include <stack>

namespace Engine
{
class Node;
}

namespace VUDaza
{

class ProceduralViewUI : public BaseUI
{
public:
    static constexpr const char* c_PropertyFormat = "{0}{1}: <color=red>{2}</color>";
    static constexpr const char* c_CategoryFormat = "{0}{1}";

    void FindComponents() override;
    // Shows or hides the whole list ("ProceduralView").
    void ActivateView(bool active);

    // Sends every title, subtitle, category, property and button row back to its pool (spaces and toggles stay).
    void RecycleUIElements();

    Engine::Ptr<Engine::RichTextLabel> CreateTitle(const std::string& name, bool localize);
    Engine::Ptr<Engine::RichTextLabel> CreateSubTitle(const std::string& name, bool localize);
    Engine::Ptr<Engine::RichTextLabel> CreateCategory(const std::string& name, bool localize,
                                                      const std::string& suffix = {});
    Engine::Ptr<Engine::RichTextLabel> CreateProperty(const std::string& name, const Engine::Value& value,
                                                      bool localizeName, bool localizeValue,
                                                      const std::string& suffix = {});
    Engine::Ptr<Engine::Node> CreateSpace();
    Engine::Ptr<Engine::Button> CreateButton(const std::string& name, bool localize, const std::string& suffix = {});
    // A button standing for `reference` (none for none), labelled with its display name.
    Engine::Ptr<Engine::Button> CreateLink(const Engine::Value& reference);
    Engine::Ptr<Engine::Toggle> CreateToggle(const std::string& name, bool localize, bool isOn,
                                             const std::string& suffix = {});
    void SetTitle(const std::string& title, bool localize);
    // A property row with the element count, then one link per element.
    template <class T>
    void CreateList(const std::string& propertyName, const std::vector<T>& list, bool localizeName,
                    const std::string& suffix = {})
    {
        CreateProperty(propertyName, Engine::Value(static_cast<int32_t>(list.size())), localizeName, false, suffix);
        for (const T& element : list)
            CreateLink(Engine::Value(element));
    }
    // One link per value 0 to count - 1 of the enumeration T.
    template <class T>
    void CreateEnumButtonsList(int count)
    {
        for (int i = 0; i < count; ++i)
            CreateLink(Engine::Value(static_cast<T>(i)));
    }
    // The text a link shows for its reference.
    virtual std::string GetDisplayNameFromReference(const Engine::Value& reference) { return reference.ToString(); }

    Engine::Ptr<Engine::RichTextLabel> m_Title;
    Engine::Ptr<Engine::SceneObject> m_ProceduralView;
    Engine::Ptr<Engine::Node> m_Content;
    Engine::Ptr<Engine::Node> m_Templates;
    Engine::Ptr<Engine::RichTextLabel> m_TitleTemplate, m_SubTitleTemplate, m_PropertyTemplate, m_CategoryTemplate;
    Engine::Ptr<Engine::Node> m_SpaceTemplate;
    Engine::Ptr<Engine::Button> m_ButtonTemplate;
    Engine::Ptr<Engine::Toggle> m_ToggleTemplate;
    std::vector<Engine::Ptr<Engine::RichTextLabel>> m_Titles, m_SubTitles, m_Properties, m_Categories;
    std::vector<Engine::Ptr<Engine::Node>> m_Spaces;
    std::vector<Engine::Ptr<Engine::Button>> m_Buttons;
    std::vector<Engine::Ptr<Engine::Toggle>> m_Toggles;
    std::stack<Engine::Ptr<Engine::RichTextLabel>> m_UnusedTitles, m_UnusedSubTitles, m_UnusedProperties,
        m_UnusedCategories;
    std::stack<Engine::Ptr<Engine::Node>> m_UnusedSpaces;
    std::stack<Engine::Ptr<Engine::Button>> m_UnusedButtons;
    std::stack<Engine::Ptr<Engine::Toggle>> m_UnusedToggles;
    // The object each link button stands for, keyed by the button.
    Engine::Hashtable m_ButtonToReference;

protected:
    // A recycled row or a clone of the template under "Content", appended to `active`; none without either.
    template <class T>
    Engine::Ptr<T> CreateComponent(std::vector<Engine::Ptr<T>>& active, std::stack<Engine::Ptr<T>>& unused,
                                   const Engine::Ptr<T>& rowTemplate);
    template <class T>
    void Recycle(std::stack<Engine::Ptr<T>>& unused, const Engine::Ptr<T>& row);
    template <class T>
    void Recycle(std::stack<Engine::Ptr<T>>& unused, std::vector<Engine::Ptr<T>>& active);

private:
    // The text of a button or toggle row: its first label shows `name` (localized when asked) and the suffix.
    static void SetControlText(const Engine::Ptr<Engine::Component>& row, const std::string& name, bool localize,
                               const std::string& suffix);
    static std::string Text(const std::string& text, bool localize);
};

} // namespace VUDaza
