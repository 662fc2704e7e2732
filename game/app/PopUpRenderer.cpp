/*
 * Drives the GUI of a popup: its text, its buttons and the links inside the text. PrepareGui looks
 * up the objects below m_GuiRoot and hides the buttons, after which the popup sets the text and
 * switches on the buttons it wants. A press is recognised by object name in OnUIButton and passed
 * to the OnPopUpButton callback. Link clicks take their own path, through RichTextLinkHandler to
 * OnLinkClicked, and end in OpenURL.
 */
#include "game/app/PopUpRenderer.h"

#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichTextLabel.h"
#include "framework/core/Finder.h"
#include "framework/data/localization/Localization.h"
#include "framework/data/localization/TextSizer.h"
#include "framework/util/EngineExtensions.h"
#include "game/app/RichTextLinkHandler.h"

namespace VUDaza
{

using Const::EPopUpButton;

namespace
{

constexpr EPopUpButton c_Buttons[] = {EPopUpButton::Cancel, EPopUpButton::Retry, EPopUpButton::Validate,
                                      EPopUpButton::Close};

size_t Index(EPopUpButton button)
{
    // A negative value would turn into a huge size_t, so the upper-bound checks in ActivateButton
    // and IsActive reject it too.
    return static_cast<size_t>(button);
}

} // namespace

void PopUpRenderer::Initialize()
{
    QBObject::Initialize();
    PrepareGui();
}

void PopUpRenderer::PrepareGui()
{
    if (!m_GuiRoot) return;
    m_Text = QBTools::Finder::FindComponent<Engine::RichTextLabel>(m_GuiRoot, "PopUpText");
    if (QBTools::EngineExtensions::IsValid(m_Text, "PopUpText"))
    {
        const Engine::Node* parent = m_Text->GetSceneObject()->GetNode().Parent();
        // The sizer is looked up on the label's parent and may be absent; SetText then skips the
        // refresh.
        m_TextSizer = parent ? parent->GetSceneObject()->GetComponent<QBTools::UI::TextSizer>() : nullptr;
        AddLinkHandler(m_Text);
    }
    for (const EPopUpButton button : c_Buttons)
    {
        Engine::Ptr<Engine::SceneObject>& object = m_Buttons[Index(button)];
        object = QBTools::Finder::FindSceneObjectC(m_GuiRoot, Engine::EnumName(button));
        // Hidden from the start, so a button shows only after ActivateButton asks for it.
        if (object) object->SetActive(false);
    }
}

void PopUpRenderer::Shutdown()
{
    QBObject::Shutdown();
    // A press after this is still recognised by OnUIButton but calls nothing.
    OnPopUpButton = nullptr;
}

void PopUpRenderer::AddLinkHandler(const Engine::Ptr<Engine::RichTextLabel>& label)
{
    if (!label) return;
    Engine::Ptr<RichTextLinkHandler> handler = label->GetComponent<RichTextLinkHandler>();
    // An existing handler is reused, so preparing the GUI again does not add a second one.
    if (!handler) handler = label->GetSceneObject()->AddComponent<RichTextLinkHandler>();
    m_LinkHandler = handler;
    // The handler keeps this callback, so a strong pointer would hold the renderer for as long as
    // the handler lives. With the weak one, a click after the renderer is gone does nothing.
    const Engine::WeakPtr<PopUpRenderer> self = Engine::Ptr<PopUpRenderer>::FromThis(this);
    handler->OnLinkClicked = [self](const std::string& link)
    {
        if (const Engine::Ptr<PopUpRenderer> renderer = self.Lock()) renderer->OnLinkClicked(link);
    };
}

void PopUpRenderer::OnLinkClicked(const std::string& link)
{
    if (link.find("mailto:") == std::string::npos)
    {
        Engine::Application::OpenURL(link);
        return;
    }
    std::string address = link;
    // The prefix, 7 characters long, is removed wherever it occurs, because SendEmail puts its own
    // in front: "mailto:name" becomes "name".
    for (size_t at; (at = address.find("mailto:")) != std::string::npos;)
        address.erase(at, 7);
    SendEmail(address);
}

void PopUpRenderer::SendEmail(const std::string& address)
{
    Engine::Application::OpenURL("mailto:" + address + "?subject=" + EscapeURL("Quorvane") + "&body=" + EscapeURL(""));
}

std::string PopUpRenderer::EscapeURL(std::string_view text)
{
    // Form-encoding keeps letters, digits and "-_.!*()"; a blank is "+", which then reads "%20".
    static constexpr char c_Hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text)
    {
        // std::isalnum is undefined for negative values other than EOF, and the shift below needs
        // 0 to 255 to stay inside c_Hex.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '*' || c == '(' || c == ')')
            out += ch;
        else if (c == ' ')
            out += "%20";
        else
        {
            // The high half comes first: "/" is 0x2F, so c >> 4 gives 2 and c & 15 gives 15, which
            // makes "%2F". A UTF-8 character of several bytes is written byte by byte.
            out += '%';
            out += c_Hex[c >> 4];
            out += c_Hex[c & 15];
        }
    }
    return out;
}

void PopUpRenderer::SetText(const std::string& text)
{
    if (!m_Text) return;
    m_Text->SetText(text);
    // Refreshed after SetText, so that the sizer works on the new text.
    if (m_TextSizer) m_TextSizer->Refresh(true);
}

void PopUpRenderer::SetLocalizedText(std::string_view textId)
{
    SetText(QBTools::Localization::GetLocalizedText(textId));
}

void PopUpRenderer::ActivateButton(EPopUpButton button, bool b)
{
    if (Index(button) >= m_Buttons.size()) return;
    if (const Engine::Ptr<Engine::SceneObject>& object = m_Buttons[Index(button)]) object->SetActive(b);
}

bool PopUpRenderer::IsActive(EPopUpButton button) const
{
    if (Index(button) >= m_Buttons.size()) return false;
    const Engine::Ptr<Engine::SceneObject>& object = m_Buttons[Index(button)];
    return object && object->ActiveSelf();
}

bool PopUpRenderer::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    const std::string& name = button->GetSceneObject()->Name();
    for (const EPopUpButton which : c_Buttons)
    {
        // The first match in the order of c_Buttons wins: an object named "RetryCancel" counts as
        // Cancel.
        if (name.find(Engine::EnumName(which)) == std::string::npos) continue;
        if (OnPopUpButton) OnPopUpButton(which);
        return true;
    }
    return false;
}

} // namespace VUDaza
