#pragma once
// MenuState: the base of the menu screens of the game machine (map menu, settings, kiosk settings, credits,
// information). Their GUI templates sit under "Menu/"; the object "CheatActivated" of a menu GUI shows while the
// developer mode is on, and OnCheatActivated runs when the mode switches on while the menu is shown. Each subclass
// loads its GUI in its Enter and unloads it in its Exit. CSelector cycles a list of texts on one GUI object.
//
// Main thread only.

#include "game/app/Const.h"
#include "game/app/ProjectAppState.h"

#include <string>
#include <vector>

namespace QBTools::UI
{
class RichTextLocalizer;
}

namespace Engine
{
class RichTextLabel;
}

namespace VUDaza
{

class MenuState : public ProjectAppState
{
public:
    // A choice among texts shown on the label child "Text" of a GUI object, with the arrows "Prev" and "Next"
    // (the first objects below it whose names contain those words).
    class CSelector
    {
    public:
        // The name of the label child below Root.
        static constexpr const char* c_LabelName = "Text";

        Engine::Ptr<Engine::SceneObject> Root;
        std::vector<std::string> Texts;
        // The number of choices used for wrapping; 0 or less: no wrapping.
        int TextCount = 0;
        Engine::Ptr<Engine::RichTextLabel> Text;
        Engine::Ptr<QBTools::UI::RichTextLocalizer> Localizer;
        Engine::Ptr<Engine::SceneObject> Prev;
        Engine::Ptr<Engine::SceneObject> Next;
        int CurrentSelection = 0;

        // Takes the label (and its localizer when hasLocalizer) and the arrows below Root; misses are reported.
        void FindComponents(bool hasLocalizer);
        // Shows the current choice (modulo the number of texts); nothing without label or texts.
        void UpdateData();
        void GoToPrev();
        void GoToNext();
        // The current choice; empty when the selection is outside the texts.
        std::string Selection() const;
        // Enables or disables the buttons below Root and greys them out when locked.
        void UnlockSelector(bool unlock);
    };

    explicit MenuState(const Engine::Value& reference);

    void Enter() override;
    void Exit() override;

    // Shows "CheatActivated" exactly while the developer mode is on; reported when missing.
    void ActivateCheatFeedback();
    // The developer mode switched on: the marker by default.
    virtual void OnCheatActivated() { ActivateCheatFeedback(); }
    // Clones "Menu/MenuBackground" into m_Background.
    void LoadBackground();
    // End of the fade to black before a map: queues Loading and ends the menu.
    void OnPlayFadeEnded();
    // A selector on the GUI object `objectName`; textCount below 0 means the number of texts.
    void FindSelector(CSelector& selector, std::string_view objectName, const std::vector<std::string>& texts,
                      int currentSelection = 0, int textCount = -1);

    bool m_LoadBackground = false;
    Engine::Ptr<Engine::SceneObject> m_Background;

protected:
    // OnGuiLoaded's common end: the marker, then OnCheatActivated when the developer mode is on.
    void EndGuiLoaded();

private:
    Engine::Delegate<void()> CheatHandler();
};

// The member of E named exactly `name` (case-sensitive; numbers are not names).
template <class E>
bool ParseMemberName(std::string_view name, E& out)
{
    const Engine::EnumMember* member = Engine::EnumInfoOf<E>().FindByName(name, false);
    if (!member) return false;
    out = static_cast<E>(member->value);
    return true;
}

} // namespace VUDaza
