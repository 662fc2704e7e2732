#pragma once
// Engine::InputField: a one-line text entry. A click focuses it; while focused, the text typed each frame is
// appended (within the character limit, counted in characters), backspace removes the last character, return ends
// the edit, escape ends it restoring the text it began with. A press elsewhere (another selection) also ends it.
// Its label shows the text, and its placeholder shows while the text is empty.
//
// Events: a change of text raises the value-changed event; the end of an edit runs the calls authored in its file
// and the end-edit listeners with the text.

#include "engine/base/Event.h"
#include "engine/ui/PersistentCalls.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace Engine
{

class InputField : public Selectable, public IPointerClickHandler
{
public:
    InputField() = default;

    const std::string& Text() const { return m_Text; }
    // Sets the text (cut to the character limit); a change raises the value-changed event.
    void SetText(std::string text);
    // 0: no limit.
    int CharacterLimit() const { return m_CharacterLimit; }
    void SetCharacterLimit(int limit);
    const Ptr<TextLabel>& TextComponent() const { return m_TextComponent; }
    void SetTextComponent(Ptr<TextLabel> label);
    const Ptr<Graphic>& Placeholder() const { return m_Placeholder; }
    void SetPlaceholder(Ptr<Graphic> placeholder);

    bool IsFocused() const { return m_Focused; }
    // Starts an edit (nothing unless interactable).
    void ActivateInputField();
    // Ends the edit, as return does.
    void DeactivateInputField();

    Event<const std::string&>& OnValueChanged() { return m_OnValueChanged; }
    Event<const std::string&>& OnEndEdit() { return m_OnEndEdit; }
    PersistentCalls& OnEndEditCalls() { return m_OnEndEditCalls; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    friend void RegisterUiTypes();
    void ShowText();
    void EndEdit(bool restore);
    void Backspace();
    // Appends what the limit leaves room for.
    void Append(std::string_view typed);

    std::string m_Text;
    int m_CharacterLimit = 0;
    Ptr<TextLabel> m_TextComponent;
    Ptr<Graphic> m_Placeholder;
    Event<const std::string&> m_OnValueChanged;
    Event<const std::string&> m_OnEndEdit;
    PersistentCalls m_OnEndEditCalls;
    bool m_Focused = false;
    std::string m_TextAtFocus;
};

} // namespace Engine
