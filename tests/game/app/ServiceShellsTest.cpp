/*
 * Tests two service components through small scenes written as JSON: one keeps a single instance
 * and stops time while the game is hidden, the other publishes lists of ad unit ids. Each test
 * writes its scene into a temporary content folder, loads it and runs a frame, then reads the
 * results through static accessors. Because that state outlives a scene, the fixture resets it
 * when a test ends.
 */
#include "game/app/QBService_Facebook.h"
#include "game/app/QBService_Mirvel.h"
#include "game/app/QBService_MoPub.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/Finder.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <regex>

namespace
{

using VUDaza::QBService_Facebook;
using VUDaza::QBService_MoPub;

class ServiceShellsTest : public QuorvaneTest::PlayerTest
{
protected:
    ~ServiceShellsTest() override
    {
        QBService_Facebook::ResetForTests();
        QBService_MoPub::ResetForTests();
        VUDaza::QBService_Mirvel::ResetForTests();
    }

    // Each call overwrites the same scene file, so a test can load other objects under the same
    // scene name. A failed assertion here ends only this helper, not the calling test.
    void LoadScene(const std::string& objects)
    {
        m_Content.Write("Scenes/Services.json", objects);
        Engine::Application::SetContentPath(m_Content.Path());
        ASSERT_TRUE(Engine::SceneManager::LoadScene("Services"));
        RunFrames(1);
    }

    QuorvaneTest::TempDir m_Content;
};

TEST_F(ServiceShellsTest, TheSocialShellKeepsOneInstanceAndFreezesTimeWhileTheGameIsHidden)
{
    LoadScene(R"([{"name": "Social", "components": [{"type": "VUDaza.QBService_Facebook"}]},
                  {"name": "Social2", "components": [{"type": "VUDaza.QBService_Facebook"}]}])");
    const Engine::Ptr<QBService_Facebook> shell = QBService_Facebook::Instance();
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->GetSceneObject()->Name(), "Social");
    EXPECT_FALSE(QBTools::Finder::FindInScene("Social2")) << "the second destroyed its object";

    // A scale other than 1 tells a restored value from a plain reset to 1.
    Engine::Time::SetTimeScale(0.5f);
    struct Step
    {
        // The argument of OnHideGame: false hides the game, true shows it again.
        bool shown;
        float timeScale;
    };
    // A repeated hide keeps the first saved scale; a show with nothing saved changes nothing.
    const Step steps[] = {{true, 0.5f}, {false, 0}, {false, 0}, {true, 0.5f}, {true, 0.5f}};
    for (const Step& step : steps)
    {
        shell->OnHideGame(step.shown);
        EXPECT_EQ(Engine::Time::TimeScale(), step.timeScale) << step.shown;
    }
}

TEST_F(ServiceShellsTest, TheMediationShellPublishesTheChosenSetOfAdUnits)
{
    // Built outside any scene, so its lists hold the defaults from the code, which the published
    // lists are compared with below.
    const QBService_MoPub defaults;
    const std::regex id("[0-9a-f]{32}");
    for (const auto* set :
         {&defaults.Demo_BannerAdUnits, &defaults.Demo_InterstitialAdUnits, &defaults.Demo_RewardedAdUnits,
          &defaults.QB_BannerAdUnits, &defaults.QB_InterstitialAdUnits, &defaults.QB_RewardedAdUnits})
        for (const std::string& unit : *set)
            EXPECT_TRUE(std::regex_match(unit, id)) << unit;
    EXPECT_EQ(defaults.Demo_RewardedAdUnits.size(), 2u);

    LoadScene(R"([{"name": "Mediation", "components": [{"type": "VUDaza.QBService_MoPub"}]}])");
    EXPECT_EQ(QBService_MoPub::BannerAdUnits(), defaults.QB_BannerAdUnits);
    EXPECT_EQ(QBService_MoPub::RewardedAdUnits(), defaults.QB_RewardedAdUnits);

    // Demo is chosen and one of its lists replaced; the lists not named in the fields keep their
    // defaults.
    LoadScene(R"([{"name": "Mediation", "components": [{"type": "VUDaza.QBService_MoPub",
                   "fields": {"m_Setup": "Demo", "Demo_InterstitialAdUnits": ["0123456789abcdef0123456789abcdef"]}}]}])");
    EXPECT_EQ(QBService_MoPub::BannerAdUnits(), defaults.Demo_BannerAdUnits);
    EXPECT_THAT(QBService_MoPub::InterstitialAdUnits(), testing::ElementsAre("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(QBService_MoPub::RewardedAdUnits(), defaults.Demo_RewardedAdUnits);
}

} // namespace
