#pragma once
// PopUpAction: a popup button's action boxed as an object, so that it travels in the Value arrays of ReceiveData.
// An absent action travels as an empty Value.

#include "engine/base/Delegate.h"
#include "engine/base/RefObject.h"
#include "engine/base/Value.h"

#include <string_view>

namespace VUDaza
{

class PopUpAction final : public Engine::RefObject
{
public:
    using Action = Engine::Delegate<void()>;

    explicit PopUpAction(Action action) : m_Action(std::move(action)) {}

    const Action& Get() const { return m_Action; }

    // The action as a Value; an empty action gives the empty Value.
    static Engine::Value Box(const Action& action);
    // The action held by `value`; empty for the empty Value. A value of another kind is an "Error" line naming
    // `receiver` and gives the empty action.
    static Action Unbox(const Engine::Value& value, std::string_view receiver);

private:
    Action m_Action;
};

} // namespace VUDaza
