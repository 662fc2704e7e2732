/*
 * Drives the profiler's static marks with a clock that the test advances by hand, so the logged
 * seconds can be compared as exact text.
 */
#include "game/app/TimeProfiler.h"

#include "engine/runtime/HeadlessBackend.h"
#include "framework/core/QBLog.h"
#include "game/app/ETimeProfile.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using Engine::Value;
using VUDaza::ETimeProfile;
using VUDaza::TimeProfiler;

class TimeProfilerTest : public QuorvaneTest::PlayerTest
{
protected:
    TimeProfilerTest() { QBTools::QBLog::EnableLogType("TimeProfiler", true); }
    // Activation and open marks are static state, so they would otherwise carry over into the next
    // test.
    ~TimeProfilerTest() override { TimeProfiler::ResetForTests(); }
};

TEST_F(TimeProfilerTest, MarksLogTheStepsAndTheSecondsSinceTheLastMark)
{
    TimeProfiler::MarkTime(Value(ETimeProfile::Bundle));
    Backend().AdvanceClock(1);
    TimeProfiler::MarkTime(Value(ETimeProfile::Bundle));
    EXPECT_TRUE(m_Log.Lines().empty()) << "inactive: nothing is kept";

    TimeProfiler::ActivateTimeProfiler();
    TimeProfiler::MarkTime(Value(ETimeProfile::Bundle));
    // The flag ends a series: with no earlier Scene mark this logs nothing, and the Bundle series
    // goes on untouched.
    TimeProfiler::MarkTime(Value(ETimeProfile::Scene), true);
    Backend().AdvanceClock(0.5);
    TimeProfiler::MarkTime(Value(ETimeProfile::Bundle));
    Backend().AdvanceClock(0.25);
    TimeProfiler::MarkTime(Value(ETimeProfile::Bundle), true);
    // The flagged mark above closed the series at step 2, so this one starts afresh and has no
    // step to log.
    TimeProfiler::MarkTime(Value(ETimeProfile::Bundle), true);
    TimeProfiler::MarkTime(Value(1)); // the number of Bundle is another reference
    TimeProfiler::MarkTime(Value(1));
    EXPECT_THAT(m_Log.Texts(),
                testing::ElementsAre(testing::HasSubstr("TimeProfiler - TimeProfiler.MarkTime('Bundle') -> '1' - 0.5"),
                                     testing::HasSubstr("TimeProfiler - TimeProfiler.MarkTime('Bundle') -> '2' - 0.25"),
                                     testing::HasSubstr("TimeProfiler - TimeProfiler.MarkTime('1') -> '1' - 0")));
}

} // namespace
