/*
 * Box and Unbox form a pair: what one wraps in a Value the other restores, including the absence
 * of a callback.
 */
#include "game/app/SelectMapAction.h"

#include "framework/core/QBLog.h"

#include <memory>

namespace VUDaza
{

Engine::Value SelectMapAction::Box(const Callback& callback)
{
    if (!callback) return Engine::Value();
    return Engine::Value(Engine::New<SelectMapAction>(callback));
}

bool SelectMapAction::Unbox(const Engine::Value& value, Callback& callback, std::string_view receiver)
{
    // An empty Value is a valid answer, so it clears the callback and succeeds instead of being
    // reported as a wrong type.
    if (value.IsNone())
    {
        callback = nullptr;
        return true;
    }
    std::shared_ptr<SelectMapAction> boxed;
    if (value.TryGet(boxed) && boxed)
    {
        callback = boxed->Get();
        return true;
    }
    QBTools::QBLog::LogRed("Error", std::string(receiver) + "() failed - a map callback was expected, not a " +
                                        value.TypeName());
    return false;
}

} // namespace VUDaza
