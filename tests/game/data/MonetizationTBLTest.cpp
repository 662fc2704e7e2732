/*
 * Checks when the game asks for a rating and when ads or the solution may be shown. The rules
 * combine a Monetization row, the counter kept in MainSave and the launcher's kiosk flag.
 */
#include "game/data/MonetizationTBL.h"

#include "tests/game/data/GameDataFixture.h"

#include <climits>

namespace GameDataTests
{

using VUDaza::MainSave;
using VUDaza::MonetizationTBL;

class MonetizationTBLTest : public GameDataFixture
{
};

TEST_F(MonetizationTBLTest, TheRateCounterStepsAndPromptsAtTheSheetsValues)
{
    CreateCoreSystems();
    UseSheets(R"({"Monetization": [{"RateGameFrequency": "3,10"}]})");
    struct Case
    {
        int counter;
        bool prompt;
        int stored;
    };
    // The counter is raised first and then compared with 3 and 10, so 2 becomes 3 and prompts,
    // while 3 becomes 4 and does not. A counter of -1 stays as it is and never prompts, and
    // INT_MAX is kept so that the step cannot overflow.
    const Case cases[] = {{-1, false, -1}, {2, true, 3}, {3, false, 4}, {9, true, 10}, {INT_MAX, false, INT_MAX}};
    for (const Case& c : cases)
    {
        MainSave::SetRate(c.counter);
        EXPECT_EQ(MonetizationTBL::RateGame(), c.prompt) << c.counter;
        EXPECT_EQ(MainSave::Rate(), c.stored) << c.counter;
    }
}

TEST_F(MonetizationTBLTest, NoAdvertisementWithoutAProviderAndNoSolutionInKioskMode)
{
    CreateCoreSystems();
    // SkipAds is off, so the refusals below do not come from the sheet.
    UseSheets(R"({"Monetization": [{"SkipAds": false}]})");
    EXPECT_FALSE(MonetizationTBL::CanPlayAds(true));
    EXPECT_FALSE(MonetizationTBL::CanPlayAds()) << "no ad provider ships with the game";
    EXPECT_FALSE(MonetizationTBL::CanShowBanner());
    EXPECT_TRUE(MonetizationTBL::CanShowSolution());
    // The flag is switched after start-up, which shows that it is read at each call.
    m_Core->GetComponent<VUDaza::DC_Launcher>()->m_Airport = true;
    EXPECT_FALSE(MonetizationTBL::CanShowSolution());
}

} // namespace GameDataTests
