#pragma once
// TimeProfiler: load-time marks. Each reference (a value: an ETimeProfile member, a package reference) keeps the
// real time of its last mark and a step count; marking it again logs the seconds since then on the log type
// "TimeProfiler". Does nothing until ActivateTimeProfiler. Main thread only.

#include "engine/base/Value.h"

namespace VUDaza
{

class TimeProfiler
{
public:
    static constexpr const char* c_Tag = "TimeProfiler";

    // A reference's marks: the steps counted so far and the real time since start-up of its last mark, in seconds.
    struct CTimeProfile
    {
        int Step = 0;
        float Time = 0;
    };

    // Creates the profile table (an active profiler keeps its marks).
    static void ActivateTimeProfiler();
    static bool IsActive();

    // A reference not yet marked is entered with the current real time since start-up (unless `removeReference`).
    // A marked one counts one more step and logs "TimeProfiler.MarkTime('<reference>') -> '<step>' - <seconds since
    // its last mark>", then is removed with `removeReference`, or else marked with the current time.
    static void MarkTime(const Engine::Value& reference, bool removeReference = false);

    static void ResetForTests();
};

} // namespace VUDaza
