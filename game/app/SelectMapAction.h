#pragma once
// SelectMapAction: a callback taking a map, boxed as an object so that it travels in the Value arrays of
// ReceiveData ("OnSelectMap" of the map-unlock and map-end popups). An absent callback travels as an empty Value.

#include "engine/base/Delegate.h"
#include "engine/base/RefObject.h"
#include "engine/base/Value.h"
#include "game/app/Const.h"

#include <string_view>

namespace VUDaza
{

class SelectMapAction final : public Engine::RefObject
{
public:
    using Callback = Engine::Delegate<void(Const::EMap map)>;

    explicit SelectMapAction(Callback callback) : m_Callback(std::move(callback)) {}

    const Callback& Get() const { return m_Callback; }

    // The callback as a Value; an empty callback gives the empty Value.
    static Engine::Value Box(const Callback& callback);
    // Reads `value` into `callback`: the boxed callback, or empty for the empty Value. A value of another kind is an
    // "Error" line naming `receiver`, and `callback` keeps what it held (false).
    static bool Unbox(const Engine::Value& value, Callback& callback, std::string_view receiver);

private:
    Callback m_Callback;
};

} // namespace VUDaza
