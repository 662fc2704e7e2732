#pragma once
// PopUpRenderer: the GUI side of a popup: its text (the rich-text label "PopUpText", sized by the TextSizer of its
// parent when there is one, with clickable links) and its four buttons, the first objects below the GUI whose names
// contain "Cancel", "Retry", "Validate" and "Close". A pressed button is recognised by its object name and reported
// through OnPopUpButton.

#include "engine/base/Delegate.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/QBObject.h"
#include "game/app/Const.h"

#include <array>
#include <string>
#include <string_view>

namespace Engine
{
class Button;
class RichTextLabel;
} // namespace Engine

namespace QBTools::UI
{
class TextSizer;
}

namespace VUDaza
{

class RichTextLinkHandler;

class PopUpRenderer : public QBTools::QBObject
{
public:
    using PopupButtonDlg = Engine::Delegate<void(Const::EPopUpButton button)>;

    // Finds the text and the buttons below m_GuiRoot (set before adding) and hides every button.
    void Initialize() override;
    // The base step, then OnPopUpButton is cleared.
    void Shutdown() override;

    // By the button's object name, tested in the order Cancel, Retry, Validate, Close: the callback gets that
    // button. True whenever a word matched.
    virtual bool OnUIButton(const Engine::Ptr<Engine::Button>& button);

    void SetText(const std::string& text);
    void SetLocalizedText(std::string_view textId);
    const Engine::Ptr<Engine::RichTextLabel>& GetText() const { return m_Text; }
    void ActivateButton(Const::EPopUpButton button, bool b);
    bool IsActive(Const::EPopUpButton button) const;
    // The handler of the label's links (added when the label has none): mail links open the mail composer, others
    // open as URLs.
    void AddLinkHandler(const Engine::Ptr<Engine::RichTextLabel>& label);
    void OnLinkClicked(const std::string& link);
    static void SendEmail(const std::string& address);
    // URL form-encoding with blanks as "%20".
    static std::string EscapeURL(std::string_view text);

    PopupButtonDlg OnPopUpButton;
    Engine::Ptr<Engine::SceneObject> m_GuiRoot;

private:
    void PrepareGui();

    std::array<Engine::Ptr<Engine::SceneObject>, 4> m_Buttons;
    Engine::Ptr<Engine::RichTextLabel> m_Text;
    Engine::Ptr<QBTools::UI::TextSizer> m_TextSizer;
    Engine::Ptr<RichTextLinkHandler> m_LinkHandler;
};

} // namespace VUDaza
