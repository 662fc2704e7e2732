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

#include <algorithm>

namespace VUDaza
{

using Engine::Ptr;
using Engine::SceneObject;

namespace
{

template <class T>
bool Holds(const std::vector<Ptr<T>>& set, const Ptr<T>& control)
{
    return std::find(set.begin(), set.end(), control) != set.end();
}

// Registers each control of `controls` not yet in `set` through `attach`; one already there is an error line.
template <class T, class Attach>
void Register(const std::vector<Ptr<T>>& controls, std::vector<Ptr<T>>& set, std::string_view kind, bool logError,
              const Attach& attach)
{
    for (const Ptr<T>& control : controls)
    {
        if (Holds(set, control))
        {
            if (logError)
                QBTools::QBLog::LogRedWithContext("Error",
                                                  "RegisterButtonsCallback() - Double " + std::string(kind) +
                                                      " registration detected on: " + control->GetSceneObject()->Name(),
                                                  control);
            continue;
        }
        attach(control);
        set.push_back(control);
    }
}

// Takes each active control below `root` out of `set` through `detach`; one not there is an error line.
template <class T, class Detach>
void Unregister(const Ptr<SceneObject>& root, std::vector<Ptr<T>>& set, std::string_view kind, bool logError,
                const Detach& detach)
{
    for (const Ptr<T>& control : root->GetComponentsInChildren<T>(false))
    {
        if (!Holds(set, control))
        {
            if (logError)
                QBTools::QBLog::LogRedWithContext("Error",
                                                  "UnregisterButtonsCallback() - Unregistered " + std::string(kind) +
                                                      " detected on: " + control->GetSceneObject()->Name(),
                                                  control);
            continue;
        }
        std::erase(set, control);
        detach(control);
    }
}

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
    FindComponents();
}

void BaseUI::RegisterUICallback(const Ptr<SceneObject>& root, bool logError)
{
    if (!root) return;
    // The listeners hold the view and the control weakly; their token is the view, so that unregistering removes
    // exactly them.
    const Engine::WeakPtr<BaseUI> self = Ptr<BaseUI>::FromThis(this);
    Register<Engine::Button>(
        root->GetComponentsInChildren<Engine::Button>(true), m_RegisteredButtons, "button", logError,
        [this, &self](const Ptr<Engine::Button>& button)
        {
            const Engine::WeakPtr<Engine::Button> weak = button;
            button->OnClick().Add(Engine::Delegate<void()>(this,
                                                           [self, weak]
                                                           {
                                                               const Ptr<BaseUI> view = self.Lock();
                                                               const Ptr<Engine::Button> b = weak.Lock();
                                                               if (view && b) view->OnButtonInternal(b);
                                                           }));
        });
    Register<Engine::Toggle>(
        root->GetComponentsInChildren<Engine::Toggle>(false), m_RegisteredToggles, "toggle", logError,
        [this, &self](const Ptr<Engine::Toggle>& toggle)
        {
            const Engine::WeakPtr<Engine::Toggle> weak = toggle;
            toggle->OnValueChanged().Add(Engine::Delegate<void(bool)>(this,
                                                                      [self, weak](bool on)
                                                                      {
                                                                          const Ptr<BaseUI> view = self.Lock();
                                                                          const Ptr<Engine::Toggle> t = weak.Lock();
                                                                          if (view && t) view->OnToggleInternal(t, on);
                                                                      }));
        });
    Register<Engine::InputField>(root->GetComponentsInChildren<Engine::InputField>(false), m_RegisteredInputFields,
                                 "inputfield", logError,
                                 [this, &self](const Ptr<Engine::InputField>& field)
                                 {
                                     const Engine::WeakPtr<Engine::InputField> weak = field;
                                     field->OnEndEdit().Add(Engine::Delegate<void(const std::string&)>(
                                         this,
                                         [self, weak](const std::string& text)
                                         {
                                             const Ptr<BaseUI> view = self.Lock();
                                             const Ptr<Engine::InputField> f = weak.Lock();
                                             if (view && f) view->OnInputFieldInternal(f, text);
                                         }));
                                 });
}

void BaseUI::UnregisterCallback(const Ptr<SceneObject>& root, bool logError)
{
    if (!root) return;
    Unregister<Engine::Button>(root, m_RegisteredButtons, "button", logError,
                               [this](const Ptr<Engine::Button>& button)
                               { button->OnClick().Remove(Engine::Delegate<void()>(this, [] {})); });
    Unregister<Engine::Toggle>(root, m_RegisteredToggles, "toggle", logError,
                               [this](const Ptr<Engine::Toggle>& toggle)
                               { toggle->OnValueChanged().Remove(Engine::Delegate<void(bool)>(this, [](bool) {})); });
    Unregister<Engine::InputField>(
        root, m_RegisteredInputFields, "inputfield", logError,
        [this](const Ptr<Engine::InputField>& field)
        { field->OnEndEdit().Remove(Engine::Delegate<void(const std::string&)>(this, [](const std::string&) {})); });
}

void BaseUI::OnButtonInternal(const Ptr<Engine::Button>& button)
{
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
    if (button->GetSceneObject()->Name().find("PullData") == std::string::npos) return false;
    QBTools::TBL::PullData();
    return true;
}

bool BaseUI::OnUIToggle(const Ptr<Engine::Toggle>& toggle, bool on)
{
    (void)toggle;
    (void)on;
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
    if (comp) comp->GetSceneObject()->SetActive(active);
}

void BaseUI::SetText(const Ptr<Engine::RichTextLabel>& label, const std::string& text, bool localize)
{
    if (!label) return;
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
    return Engine::Vector2(width > 0 ? position.x / width : 0.0f, height > 0 ? position.y / height : 0.0f);
}

} // namespace VUDaza
