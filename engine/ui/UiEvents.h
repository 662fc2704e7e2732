#pragma once
// Running a UI event's listeners so that one that throws is logged and the next still runs.

#include "engine/base/Event.h"
#include "engine/runtime/Console.h"

#include <type_traits>

namespace Engine
{

template <class... Args>
void InvokeLogged(const Event<Args...>& event, const Ptr<Object>& context, std::type_identity_t<Args>... args)
{
    event.ForEach(
        [&](const auto& handler)
        {
            try
            {
                handler(args...);
            }
            catch (const std::exception& e)
            {
                Console::LogException(e, context);
            }
        });
}

} // namespace Engine
