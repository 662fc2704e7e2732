#include "game/app/TimeProfiler.h"

#include "engine/base/Number.h"
#include "engine/runtime/Time.h"
#include "framework/assets/AssetLoaderHooks.h"
#include "framework/core/QBLog.h"
#include "game/app/ETimeProfile.h"

#include <memory>
#include <unordered_map>

namespace VUDaza
{

namespace
{

struct Mark
{
    float time = 0;
    int steps = 0;
};

// Null until the profiler is activated.
std::unique_ptr<std::unordered_map<Engine::Value, Mark>>& Profile()
{
    static std::unique_ptr<std::unordered_map<Engine::Value, Mark>> profile;
    return profile;
}

} // namespace

void TimeProfiler::ActivateTimeProfiler()
{
    if (!Profile()) Profile() = std::make_unique<std::unordered_map<Engine::Value, Mark>>();
    // The package loaders mark their loads through the framework's hook; marks before activation do nothing anyway.
    QBTools::AssetLoaderHooks::MarkTime() = &TimeProfiler::MarkTime;
    QBTools::AssetLoaderHooks::BundleMarkReference() = Engine::Value(ETimeProfile::Bundle);
}

bool TimeProfiler::IsActive()
{
    return Profile() != nullptr;
}

void TimeProfiler::MarkTime(const Engine::Value& reference, bool removeReference)
{
    auto& profile = Profile();
    if (!profile) return;
    const float now = Engine::Time::RealtimeSinceStartup();
    const auto it = profile->find(reference);
    if (it == profile->end())
    {
        if (!removeReference) profile->emplace(reference, Mark{now, 0});
        return;
    }
    Mark& mark = it->second;
    ++mark.steps;
    QBTools::QBLog::Log("TimeProfiler", "TimeProfiler.MarkTime('" + reference.ToString() + "') -> '" +
                                            Engine::Number::ToString(mark.steps) + "' - " +
                                            Engine::Number::ToString(now - mark.time));
    if (removeReference)
        profile->erase(it);
    else
        mark.time = now;
}

void TimeProfiler::ResetForTests()
{
    Profile().reset();
}

} // namespace VUDaza
