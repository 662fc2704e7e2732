#pragma once
// ControlRegistration: the bookkeeping shared by the screens and the views that listen to the controls of a GUI
// (buttons, toggles, input fields). Each owner keeps one list per kind; a control is registered once (a second
// registration is an error line) and unregistered once (an unknown one is an error line). The listeners hold the
// owner and the control weakly, so neither keeps the other alive, and carry the owner as their token, so that
// unregistering removes exactly them.

#include "engine/base/Delegate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "framework/core/QBLog.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace VUDaza::ControlRegistration
{

template <class T>
bool Holds(const std::vector<Engine::Ptr<T>>& set, const Engine::Ptr<T>& control)
{
    return std::find(set.begin(), set.end(), control) != set.end();
}

// Registers each of `controls` not yet in `set` through `attach`; one already there is an error line naming the
// kind ("button", "toggle", "inputfield") when logError.
template <class T, class Attach>
void Register(const std::vector<Engine::Ptr<T>>& controls, std::vector<Engine::Ptr<T>>& set, std::string_view kind,
              bool logError, const Attach& attach)
{
    for (const Engine::Ptr<T>& control : controls)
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

// Takes each of `controls` out of `set` through `detach`; one not there is an error line when logError.
template <class T, class Detach>
void Unregister(const std::vector<Engine::Ptr<T>>& controls, std::vector<Engine::Ptr<T>>& set, std::string_view kind,
                bool logError, const Detach& detach)
{
    for (const Engine::Ptr<T>& control : controls)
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

// An owner's three lists of registered controls.
struct Lists
{
    std::vector<Engine::Ptr<Engine::Button>>& buttons;
    std::vector<Engine::Ptr<Engine::Toggle>>& toggles;
    std::vector<Engine::Ptr<Engine::InputField>>& fields;
};

// Registers the given controls; their listeners call `onButton(owner, button)`, `onToggle(owner, toggle, on)` and
// `onField(owner, field, text)` while both the owner and the control live.
template <class Owner, class OnButton, class OnToggle, class OnField>
void RegisterAll(Owner* owner, const Lists& lists, const std::vector<Engine::Ptr<Engine::Button>>& buttons,
                 const std::vector<Engine::Ptr<Engine::Toggle>>& toggles,
                 const std::vector<Engine::Ptr<Engine::InputField>>& fields, bool logError, OnButton onButton,
                 OnToggle onToggle, OnField onField)
{
    const Engine::WeakPtr<Owner> self = Engine::Ptr<Owner>::FromThis(owner);
    const void* token = owner;
    Register(buttons, lists.buttons, "button", logError,
             [&](const Engine::Ptr<Engine::Button>& button)
             {
                 const Engine::WeakPtr<Engine::Button> weak = button;
                 button->OnClick().Add(Engine::Delegate<void()>(token,
                                                                [self, weak, onButton]
                                                                {
                                                                    const Engine::Ptr<Owner> o = self.Lock();
                                                                    const Engine::Ptr<Engine::Button> b = weak.Lock();
                                                                    if (o && b) onButton(o, b);
                                                                }));
             });
    Register(toggles, lists.toggles, "toggle", logError,
             [&](const Engine::Ptr<Engine::Toggle>& toggle)
             {
                 const Engine::WeakPtr<Engine::Toggle> weak = toggle;
                 toggle->OnValueChanged().Add(Engine::Delegate<void(bool)>(token,
                                                                           [self, weak, onToggle](bool on)
                                                                           {
                                                                               const Engine::Ptr<Owner> o = self.Lock();
                                                                               const Engine::Ptr<Engine::Toggle> t =
                                                                                   weak.Lock();
                                                                               if (o && t) onToggle(o, t, on);
                                                                           }));
             });
    Register(fields, lists.fields, "inputfield", logError,
             [&](const Engine::Ptr<Engine::InputField>& field)
             {
                 const Engine::WeakPtr<Engine::InputField> weak = field;
                 field->OnEndEdit().Add(Engine::Delegate<void(const std::string&)>(
                     token,
                     [self, weak, onField](const std::string& text)
                     {
                         const Engine::Ptr<Owner> o = self.Lock();
                         const Engine::Ptr<Engine::InputField> f = weak.Lock();
                         if (o && f) onField(o, f, text);
                     }));
             });
}

// Takes the given controls out of the lists and removes the owner's listeners from them.
inline void UnregisterAll(const void* owner, const Lists& lists,
                          const std::vector<Engine::Ptr<Engine::Button>>& buttons,
                          const std::vector<Engine::Ptr<Engine::Toggle>>& toggles,
                          const std::vector<Engine::Ptr<Engine::InputField>>& fields, bool logError)
{
    const void* token = owner;
    Unregister(buttons, lists.buttons, "button", logError,
               [token](const Engine::Ptr<Engine::Button>& button)
               { button->OnClick().Remove(Engine::Delegate<void()>(token, [] {})); });
    Unregister(toggles, lists.toggles, "toggle", logError,
               [token](const Engine::Ptr<Engine::Toggle>& toggle)
               { toggle->OnValueChanged().Remove(Engine::Delegate<void(bool)>(token, [](bool) {})); });
    Unregister(
        fields, lists.fields, "inputfield", logError,
        [token](const Engine::Ptr<Engine::InputField>& field)
        { field->OnEndEdit().Remove(Engine::Delegate<void(const std::string&)>(token, [](const std::string&) {})); });
}

} // namespace VUDaza::ControlRegistration
