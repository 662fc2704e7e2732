/*
 * Turns the short number lists of a tuning row into vectors, colours and interpolated values. The
 * list conversions read through At, so a short list yields defaults instead of an out-of-range
 * read. Both Range forms settle null, empty and one-element lists first, and ask Position for the
 * blend factor only when two usable ends remain.
 */
#include "framework/data/sheets/BaseTBL.h"

#include "engine/base/Number.h"
#include "engine/runtime/Console.h"
#include "framework/util/Lehmer.h"

#include <algorithm>

namespace QBTools
{

namespace
{
template <class T>
T At(const std::vector<T>& list, size_t index, T missing)
{
    return index < list.size() ? list[index] : missing;
}

// t in [0, 1]; a negative t asks for a random position.
float Position(float t)
{
    if (t < 0.0f) t = Lehmer::Range(0.0f, 1.0f);
    return std::clamp(t, 0.0f, 1.0f);
}
} // namespace

Engine::Vector2 BaseTBL::GetVector2(const std::vector<float>& list)
{
    return {At(list, 0, 0.0f), At(list, 1, 0.0f)};
}

Engine::Vector3 BaseTBL::GetVector3(const std::vector<float>& list)
{
    return {At(list, 0, 0.0f), At(list, 1, 0.0f), At(list, 2, 0.0f)};
}

Engine::Color BaseTBL::GetColor(const std::vector<int32_t>& list)
{
    // The unsigned cast and mask keep the channel within 0 to 1 for any input: -1 counts as 255
    // and 256 as 0.
    const auto channel = [&list](size_t i)
    { return static_cast<float>(static_cast<uint32_t>(At(list, i, 255)) & 0xFFu) / 255.0f; };
    return {channel(0), channel(1), channel(2), channel(3)};
}

Engine::Color BaseTBL::GetColor(const std::vector<float>& list)
{
    return {At(list, 0, 1.0f), At(list, 1, 1.0f), At(list, 2, 1.0f), At(list, 3, 1.0f)};
}

int32_t BaseTBL::Range(const std::vector<int32_t>* values, float t)
{
    if (!values)
    {
        Engine::Console::LogError("LevelModule.Range() failed - values == null");
        return 0;
    }
    if (values->empty()) return 0;
    const int32_t a = (*values)[0];
    if (values->size() == 1) return a;
    const int32_t b = (*values)[1];
    // Returns before Position, so equal ends use up no random draw even when t is negative.
    if (a == b) return a;
    const float span = static_cast<float>(b) - static_cast<float>(a);
    // For {10, 5} and t = 0.5 this is 10 - 2.5 = 7.5, which becomes 7.
    return Engine::Number::ToInt32(static_cast<double>(static_cast<float>(a) + span * Position(t)));
}

float BaseTBL::Range(const std::vector<float>* values, float t)
{
    if (!values)
    {
        Engine::Console::LogError("LevelModule.Range() failed - values == null");
        return 0.0f;
    }
    if (values->empty()) return 0.0f;
    const float a = (*values)[0];
    if (values->size() == 1) return a;
    const float b = (*values)[1];
    // Written as a negation so that a NaN at either end also answers the first element.
    if (!(b > a)) return a;
    return a + (b - a) * Position(t);
}

} // namespace QBTools
