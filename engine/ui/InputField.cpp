/*
 * Edits a line of text while focused and reports changes and the end of the edit. OnFrame splits
 * the frame's input at its control characters and passes the pieces to Append and Backspace, then
 * raises at most one value-changed event for the typing before it ends the edit. Return, escape,
 * deselection and disabling all finish in EndEdit, which acts once per focus.
 */
#include "engine/ui/InputField.h"

#include "engine/base/Text.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvents.h"

namespace Engine
{

namespace
{
// Counts decoded characters, not bytes. A decoded length of 0 still advances one byte, so the loop
// ends.
size_t CountChars(std::string_view text)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size();)
    {
        size_t length = 1;
        Text::DecodeUtf8(text, i, length);
        i += length == 0 ? 1 : length;
        ++count;
    }
    return count;
}
} // namespace

void InputField::ShowText()
{
    if (m_TextComponent) m_TextComponent->SetText(m_Text);
    if (m_Placeholder) m_Placeholder->SetEnabled(m_Text.empty());
}

void InputField::SetText(std::string text)
{
    const std::string previous = std::move(m_Text);
    m_Text.clear();
    // Going through Append applies the limit and drops control characters, so the comparison below
    // is with the text really stored.
    Append(text);
    if (m_Text == previous) return;
    ShowText();
    InvokeLogged(m_OnValueChanged, Ptr<Object>::FromThis(this), m_Text);
}

void InputField::SetCharacterLimit(int limit)
{
    m_CharacterLimit = limit < 0 ? 0 : limit;
    // Setting the text to itself cuts it to the new limit. SetText takes its argument by value, so
    // clearing m_Text doesn't destroy the source.
    if (m_CharacterLimit > 0 && CountChars(m_Text) > static_cast<size_t>(m_CharacterLimit)) SetText(m_Text);
}

void InputField::SetTextComponent(Ptr<TextLabel> label)
{
    m_TextComponent = std::move(label);
    ShowText();
}

void InputField::SetPlaceholder(Ptr<Graphic> placeholder)
{
    m_Placeholder = std::move(placeholder);
    ShowText();
}

void InputField::Append(std::string_view typed)
{
    size_t count = m_CharacterLimit > 0 ? CountChars(m_Text) : 0;
    for (size_t i = 0; i < typed.size();)
    {
        size_t length = 1;
        const char32_t c = Text::DecodeUtf8(typed, i, length);
        if (length == 0) length = 1;
        i += length;
        if (c < 0x20 || c == 0x7F) continue; // control characters are commands, not text
        // With a limit of 5, "abc" followed by "defg" becomes "abcde".
        if (m_CharacterLimit > 0 && count >= static_cast<size_t>(m_CharacterLimit)) break;
        Text::AppendUtf8(m_Text, c);
        ++count;
    }
}

void InputField::Backspace()
{
    if (m_Text.empty()) return;
    // Back over UTF-8 continuation bytes to the start of the last character.
    size_t at = m_Text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(m_Text[at]) & 0xC0) == 0x80)
        --at;
    m_Text.erase(at);
}

void InputField::ActivateInputField()
{
    if (!IsInteractable() || m_Focused) return;
    // Set before the selection changes, so a nested call returns at the check above.
    m_Focused = true;
    m_TextAtFocus = m_Text;
    if (EventSystem* events = EventSystem::Current()) events->SetSelectedGameObject(GetSceneObject());
}

void InputField::DeactivateInputField()
{
    EndEdit(false);
}

void InputField::EndEdit(bool restore)
{
    if (!m_Focused) return;
    // Cleared before any event is raised, so a listener that deselects or disables the field can't
    // end the same edit twice.
    m_Focused = false;
    if (restore && m_Text != m_TextAtFocus)
    {
        m_Text = m_TextAtFocus;
        ShowText();
        InvokeLogged(m_OnValueChanged, Ptr<Object>::FromThis(this), m_Text);
    }
    const Ptr<Object> self = Ptr<Object>::FromThis(this);
    // A copy, so the authored calls and the listeners get the same text even if one of them
    // changes the field.
    const std::string text = m_Text;
    m_OnEndEditCalls.Invoke(*this, Value(text));
    InvokeLogged(m_OnEndEdit, self, text);
}

void InputField::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != 0) return;
    ActivateInputField();
}

void InputField::OnDeselect()
{
    EndEdit(false);
}

void InputField::OnEnable()
{
    Selectable::OnEnable();
    ShowText();
}

void InputField::OnDisable()
{
    EndEdit(false);
    Selectable::OnDisable();
}

void InputField::OnFrame()
{
    if (!m_Focused) return;
    const std::string& typed = Input::InputString();
    const std::string before = m_Text;
    bool sawBackspace = false;
    bool end = false;
    bool cancel = false;
    size_t start = 0;
    // Runs one step past the last character to flush the remaining piece. "ab", backspace, "c"
    // appends "ab", removes "b" and appends "c", giving "ac". Input after a return or escape is
    // dropped.
    for (size_t i = 0; i <= typed.size() && !end; ++i)
    {
        const char c = i < typed.size() ? typed[i] : '\0';
        if (i < typed.size() && c != '\b' && c != '\n' && c != '\r' && c != '\x1b') continue;
        Append(std::string_view(typed).substr(start, i - start));
        start = i + 1;
        if (c == '\b')
        {
            sawBackspace = true;
            Backspace();
        }
        else if (c == '\n' || c == '\r')
            end = true;
        else if (c == '\x1b')
            end = cancel = true;
    }
    // Platforms that report the keys but not their characters.
    if (!sawBackspace && Input::GetKeyDown(KeyCode::Backspace)) Backspace();
    if (!end && (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter))) end = true;
    // Skipped when return has already ended the edit, so that edit keeps its text.
    if (!end && Input::GetKeyDown(KeyCode::Escape)) end = cancel = true;
    if (m_Text != before)
    {
        ShowText();
        InvokeLogged(m_OnValueChanged, Ptr<Object>::FromThis(this), m_Text);
    }
    if (end) EndEdit(cancel);
}

} // namespace Engine
