#include "game/app/QBAnalytics.h"

#include "framework/core/QBLog.h"
#include "tests/support/TestEnvironment.h"

namespace
{

using VUDaza::QBAnalytics;
using VUDaza::Const::EAnalyticEvent;

class QBAnalyticsTest : public QuorvaneTest::TestEnvironment
{
};

TEST_F(QBAnalyticsTest, ACustomEventIsLoggedAndNotSent)
{
    EXPECT_FALSE(QBAnalytics::Custom(EAnalyticEvent::MapTime, "Calanques", "42"));
    EXPECT_TRUE(m_Log.Lines().empty()) << "the log type is off";

    QBTools::QBLog::EnableLogType("QBAnalytics", true);
    EXPECT_FALSE(QBAnalytics::Custom(EAnalyticEvent::ResetMap, "Map", "Calanques"));
    ASSERT_EQ(m_Log.Lines().size(), 1u);
    EXPECT_TRUE(m_Log.Contains(" - QBAnalytics - Custom | ResetMap | Map |  : Calanques"));
}

} // namespace
