/*
 * Measures the time between successive marks of the same reference and logs it. The table's
 * existence is the active switch: activation creates it and hooks MarkTime into the package
 * loaders, and without it MarkTime returns at once.
 */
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

using ProfileTable = std::unordered_map<Engine::Value, TimeProfiler::CTimeProfile>;

// Null until the profiler is activated.
std::unique_ptr<ProfileTable>& s_ReferenceToStartTime()
{
    static std::unique_ptr<ProfileTable> table;
    return table;
}

} // namespace

void TimeProfiler::ActivateTimeProfiler()
{
    // A second activation keeps the table and its running marks.
    if (!s_ReferenceToStartTime()) s_ReferenceToStartTime() = std::make_unique<ProfileTable>();
    // The package loaders mark their loads through the framework's hook; marks before activation do nothing anyway.
    QBTools::AssetLoaderHooks::MarkTime() = &TimeProfiler::MarkTime;
    QBTools::AssetLoaderHooks::BundleMarkReference() = Engine::Value(ETimeProfile::Bundle);
}

bool TimeProfiler::IsActive()
{
    return s_ReferenceToStartTime() != nullptr;
}

void TimeProfiler::MarkTime(const Engine::Value& reference, bool removeReference)
{
    auto& profile = s_ReferenceToStartTime();
    if (!profile) return;
    const float now = Engine::Time::RealtimeSinceStartup();
    const auto it = profile->find(reference);
    if (it == profile->end())
    {
        // The first mark starts the clock and logs nothing. Marks at 2.0 and 3.5 seconds give one
        // log line, with step 1 and 1.5.
        if (!removeReference) profile->emplace(reference, CTimeProfile{0, now});
        return;
    }
    CTimeProfile& mark = it->second;
    ++mark.Step;
    // Logged before the entry is erased or its time replaced, since the text needs the old time.
    QBTools::QBLog::Log(c_Tag, "TimeProfiler.MarkTime('" + reference.ToString() + "') -> '" +
                                   Engine::Number::ToString(mark.Step) + "' - " +
                                   Engine::Number::ToString(now - mark.Time));
    if (removeReference)
        profile->erase(it);
    else
        mark.Time = now;
}

void TimeProfiler::ResetForTests()
{
    // The loader hooks stay set, but their marks do nothing without a table.
    s_ReferenceToStartTime().reset();
}

} // namespace VUDaza
