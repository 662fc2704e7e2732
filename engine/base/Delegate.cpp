/*
 * Issues unique serials by atomic increment, starting at 1, while 0 stays the value of an identity
 * without one.
 */
#include "engine/base/Delegate.h"

namespace Engine::detail
{

uint64_t NextDelegateSerial()
{
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace Engine::detail
