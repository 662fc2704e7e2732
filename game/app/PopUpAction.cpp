/*
 * Carries actions in and out of Values; an empty action makes the round trip without being boxed
 * and without an error line.
 */
#include "game/app/PopUpAction.h"

#include "framework/core/QBLog.h"

namespace VUDaza
{

Engine::Value PopUpAction::Box(const Action& action)
{
    if (!action) return Engine::Value();
    return Engine::Value(Engine::New<PopUpAction>(action));
}

PopUpAction::Action PopUpAction::Unbox(const Engine::Value& value, std::string_view receiver)
{
    if (value.IsNone()) return {};
    std::shared_ptr<PopUpAction> boxed;
    // A value that yields a null box falls through to the error as well.
    if (value.TryGet(boxed) && boxed) return boxed->Get();
    QBTools::QBLog::LogRed("Error",
                           std::string(receiver) + "() failed - an action was expected, not a " + value.TypeName());
    return {};
}

} // namespace VUDaza
