/*
 * Checks that the analytics facade turns each event into a joined log line and answers 0. The
 * lines appear only while the facade's log type is on, so the tests enable it before they compare
 * texts. Initialisation is remembered statically, so the fixture resets it after each test.
 */
#include "game/app/QBAnalytics.h"

#include "framework/core/QBLog.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using VUDaza::QBAnalytics;
using VUDaza::Const::EAnalyticEvent;

class QBAnalyticsTest : public QuorvaneTest::TestEnvironment
{
protected:
    ~QBAnalyticsTest() override { QBAnalytics::ResetForTests(); }
};

TEST_F(QBAnalyticsTest, EventsAreLoggedJoinedAndSentNowhere)
{
    // Still answers 0 while logging is off. The event is dropped and not kept for later: it is
    // absent from the list compared at the end.
    EXPECT_EQ(QBAnalytics::Custom(EAnalyticEvent::MapTime, "Calanques", "42"), 0);
    EXPECT_TRUE(m_Log.Lines().empty()) << "the log type is off";

    QBTools::QBLog::EnableLogType(QBAnalytics::c_Tag, true);
    // The part between "Stars" and the value was not given and stays empty, which leaves the two
    // spaces in "Stars |  : 4".
    EXPECT_EQ(QBAnalytics::Custom(EAnalyticEvent::RateGame, "Stars", "4"), 0);
    // A table is logged by its type name, not its contents, and the null table on the next line is
    // accepted and logged as "null".
    EXPECT_EQ(QBAnalytics::Custom(EAnalyticEvent::GameEnded, Engine::Hashtable{{"Map", "Calanques"}}), 0);
    EXPECT_EQ(QBAnalytics::Custom(EAnalyticEvent::GameStarted, Engine::Hashtable(nullptr)), 0);
    // Each tutorial call leaves two lines, its own name and then the event it passes on.
    // TutorialComplete passes on TutorialEnd.
    QBAnalytics::TutorialStart();
    QBAnalytics::TutorialComplete();
    // Answers 0 like the others but adds no line: the expected list ends with TutorialEnd.
    EXPECT_EQ(QBAnalytics::AdEnd(true, VUDaza::EAdResult::Finished, "Clue"), 0);
    EXPECT_FALSE(QBAnalytics::Activated());
    EXPECT_THAT(m_Log.Texts(),
                testing::ElementsAre(testing::EndsWith(" - QBAnalytics - Custom | RateGame | Stars |  : 4"),
                                     testing::EndsWith("Custom | GameEnded | data | "
                                                       "System.Collections.Hashtable"),
                                     testing::EndsWith("Custom | GameStarted | data | null"),
                                     testing::EndsWith("QBAnalytics - TutorialStart"),
                                     testing::EndsWith("Custom | TutorialStart | data | null"),
                                     testing::EndsWith("QBAnalytics - TutorialComplete"),
                                     testing::EndsWith("Custom | TutorialEnd | data | null")));
}

TEST_F(QBAnalyticsTest, OnlyTheFirstFacadeLogsTheRevision)
{
    QBTools::QBLog::EnableLogType(QBAnalytics::c_Tag, true);
    const auto root = Engine::Ptr<QBTools::QBObject>(Engine::New<QBTools::QBObject>());
    root->AddQBComponent<QBAnalytics>();
    EXPECT_TRUE(QBAnalytics::Initialized());
    // The second component finds the facade initialised, so it logs an error in place of another
    // revision line.
    root->AddQBComponent<QBAnalytics>();
    EXPECT_THAT(m_Log.Texts(), testing::ElementsAre(testing::EndsWith("Custom | Revision | Revision |  : Git2987"),
                                                    testing::HasSubstr("QBAnalytics.Initialize() failed - already "
                                                                       "initialized")));
    EXPECT_EQ(m_Log.Errors().size(), 1u);
}

} // namespace
