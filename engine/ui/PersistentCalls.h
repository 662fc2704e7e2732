#pragma once
// Engine::PersistentCalls: the calls authored in a scene or template file for a UI event (a button's click, a
// toggle's change, an input field's end of edit, a scroll view's move). Call i names a target object (by its path
// in the file), a method registered with the type registry as "Full.Type.Method" (TypeBuilder::Method), and
// optionally an argument object:
//
//   "m_OnClickTargets": ["HUD"], "m_OnClickMethods": ["VUDaza.GameplayBars.OnUIButton"],
//   "m_OnClickArguments": ["HUD/Landscape/Basic/Entry/Sprite"]
//
// The method runs on the target's component of that type (or on the object itself for a SceneObject method). Its
// parameter, if any, gets the argument object (or its component of the parameter's type), else the event's own value
// when it fits (the toggle's state, the field's text, the scroll position), else the component that raised the
// event when it fits. A call that cannot be made logs an error naming the event's object and the method; a method
// that throws is logged; the other calls go on.

#include "engine/base/Value.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <vector>

namespace Engine
{

struct PersistentCalls
{
    std::vector<Ptr<SceneObject>> targets;
    std::vector<std::string> methods;
    std::vector<Ptr<SceneObject>> arguments; // may be shorter; a missing or null entry is no argument

    bool Empty() const { return methods.empty(); }
    // Runs the calls in order; `sender` raised the event, `eventValue` is its value (none for a click).
    void Invoke(const Component& sender, const Value& eventValue) const;
};

} // namespace Engine
