/*
 * Connects a view to the controls below its object and gives derived views helpers for finding and
 * changing GUI parts. Each listener enters through an On...Internal() method, which asks the
 * matching virtual OnUI...() handler and logs an error when that returns false. The three
 * m_Registered... lists are the record that registration and unregistration both consult, so
 * controls created later have to go through RegisterUICallback() as well, or their events never
 * arrive here. Most of the static helpers accept a null target and then do nothing.
 */
#include "game/app/BaseUI.h"

#include "engine/runtime/Console.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Toggle.h"
#include "framework/core/QBLog.h"
#include "framework/data/localization/Localization.h"
#include "framework/data/sheets/TBL.h"
#include "game/app/ControlRegistration.h"

#include <algorithm>

namespace VUDaza
{

using Engine::Ptr;
using Engine::SceneObject;

namespace
{

// An unhandled control event, tied to the control.
void LogUnhandled(std::string_view what, const Ptr<Engine::Component>& control)
{
    Engine::Console::LogError(std::string(what) + control->GetSceneObject()->Name(), control);
}

} // namespace

void BaseUI::OnCreate()
{
    QBBehaviour::OnCreate();
    RegisterUICallback(GetSceneObject(), true);
    // Comes after the registration, so an override that hides toggles or input fields here does
    // not keep them from being registered: the search for those two kinds skips inactive objects.
    FindComponents();
}

void BaseUI::RegisterUICallback(const Ptr<SceneObject>& root, bool logError)
{
    if (!root) return;
    // Lists holds references, so the helper appends to this view's own vectors. The lambdas
    // capture nothing and get the view as an argument, locked for the duration of the call, so a
    // listener never keeps the view alive. To pick up rows added to a GUI that is already
    // registered, call this again with logError false: known controls are skipped silently and
    // only the new ones get a listener.
    ControlRegistration::RegisterAll(
        this, ControlRegistration::Lists{m_RegisteredButtons, m_RegisteredToggles, m_RegisteredInputFields},
        root->GetComponentsInChildren<Engine::Button>(true), root->GetComponentsInChildren<Engine::Toggle>(false),
        root->GetComponentsInChildren<Engine::InputField>(false), logError,
        [](const Ptr<BaseUI>& view, const Ptr<Engine::Button>& button) { view->OnButtonInternal(button); },
        [](const Ptr<BaseUI>& view, const Ptr<Engine::Toggle>& toggle, bool on) { view->OnToggleInternal(toggle, on); },
        [](const Ptr<BaseUI>& view, const Ptr<Engine::InputField>& field, const std::string& text)
        { view->OnInputFieldInternal(field, text); });
}

// Only the active controls: an inactive one keeps its listener (and its registration).
void BaseUI::UnregisterCallback(const Ptr<SceneObject>& root, bool logError)
{
    if (!root) return;
    // Registration also took inactive buttons, but this search does not. A button that is hidden
    // now stays in m_RegisteredButtons, so a later registration skips it instead of adding a
    // second listener, and reports it as a double when logError is set.
    ControlRegistration::UnregisterAll(
        this, ControlRegistration::Lists{m_RegisteredButtons, m_RegisteredToggles, m_RegisteredInputFields},
        root->GetComponentsInChildren<Engine::Button>(false), root->GetComponentsInChildren<Engine::Toggle>(false),
        root->GetComponentsInChildren<Engine::InputField>(false), logError);
}

void BaseUI::OnButtonInternal(const Ptr<Engine::Button>& button)
{
    // The most derived override decides. One that handles its own buttons should pass the rest on
    // to BaseUI::OnUIButton(), or "PullData" buttons end up in the error line.
    if (!OnUIButton(button))
        LogUnhandled("OnButtonInternal() failed - A Button got hit but no one listened to it! - ", button);
}

void BaseUI::OnToggleInternal(const Ptr<Engine::Toggle>& toggle, bool on)
{
    if (!OnUIToggle(toggle, on))
        LogUnhandled("OnToggleInternal() failed - A Toggle got hit but no one listened to it! - ", toggle);
}

void BaseUI::OnInputFieldInternal(const Ptr<Engine::InputField>& inputField, const std::string& text)
{
    if (!OnUIInputField(inputField, text))
        LogUnhandled("OnInputFieldInternal() failed - A InputField got hit but no one listened to it! - ", inputField);
}

bool BaseUI::OnUIButton(const Ptr<Engine::Button>& button)
{
    // A case-sensitive substring test: "Button_PullData_2" matches, "Pulldata" does not. The click
    // counts as handled whatever the pull brings.
    if (button->GetSceneObject()->Name().find("PullData") == std::string::npos) return false;
    QBTools::TBL::PullData();
    return true;
}

bool BaseUI::OnUIToggle(const Ptr<Engine::Toggle>& toggle, bool on)
{
    (void)toggle;
    (void)on;
    // With no override, each change of a registered toggle is therefore logged as unhandled.
    return false;
}

bool BaseUI::OnUIInputField(const Ptr<Engine::InputField>& inputField, const std::string& text)
{
    (void)inputField;
    (void)text;
    return false;
}

bool BaseUI::FindSceneObject(Ptr<SceneObject>& obj, std::string_view name, bool setActive, const Ptr<SceneObject>& root)
{
    return QBTools::Finder::FindSceneObject(obj, root ? root : GetSceneObject(), name, setActive);
}

void BaseUI::DeactivateObject(std::string_view name)
{
    const Ptr<SceneObject> obj = QBTools::Finder::FindSceneObject(GetSceneObject(), name);
    // IsValid() is given the name so that a missing object can be reported; the object is touched
    // only when the test passes.
    if (QBTools::EngineExtensions::IsValid(obj, name)) obj->SetActive(false);
}

void BaseUI::DeactivateObjectC(std::string_view name)
{
    const Ptr<SceneObject> obj = QBTools::Finder::FindSceneObjectC(GetSceneObject(), name);
    if (QBTools::EngineExtensions::IsValid(obj, name)) obj->SetActive(false);
}

void BaseUI::SetActive(const Ptr<SceneObject>& obj, bool active)
{
    if (obj) obj->SetActive(active);
}

void BaseUI::SetActive(const Ptr<Engine::Component>& comp, bool active)
{
    // Switches the whole object, and with it everything below it, not just the component.
    if (comp) comp->GetSceneObject()->SetActive(active);
}

void BaseUI::SetText(const Ptr<Engine::RichTextLabel>& label, const std::string& text, bool localize)
{
    if (!label) return;
    // With localize, `text` is the key to look up; otherwise it is shown as it stands.
    label->SetText(localize ? QBTools::Localization::GetLocalizedText(std::string_view(text)) : text);
}

void BaseUI::SetColor(const Ptr<Engine::Graphic>& graphic, const Engine::Color& color)
{
    if (graphic) graphic->SetColor(color);
}

Engine::Vector2 BaseUI::GetRelativePosition(const Ptr<Engine::Component>& comp)
{
    if (!comp) return Engine::Vector2(0, 0);
    const Engine::Vector3 position = comp->GetSceneObject()->GetNode().Position();
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    // A screen side of zero gives 0 instead of a division by zero. Nothing is clamped, so a
    // position outside the screen gives values below 0 or above 1. On a 1920 x 1080 screen, (960,
    // 270) gives (0.5, 0.25).
    return Engine::Vector2(width > 0 ? position.x / width : 0.0f, height > 0 ? position.y / height : 0.0f);
}

} // namespace VUDaza
