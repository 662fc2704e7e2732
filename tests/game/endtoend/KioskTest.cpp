// The kiosk launch ("m_Airport", first map Airport): the map played to its end with taps, its "Validate" loading it
// again, and no save file written. Once on a small fixture airport whose objectives hide behind a bar and past the
// screen's edge (so the driver's pans are proven), once on the shipped Airport.

#include "tests/game/endtoend/EndToEndFixture.h"

#include "framework/data/localization/Localization.h"
#include "game/gameplay/BaseSceneManager.h"
#include "tests/support/KioskContent.h"

#include <gmock/gmock.h>

namespace EndToEndTests
{

using VUDaza::BaseSceneManager;
using VUDaza::GameManager;
using VUDaza::InteractiveBaseObjective;
using VUDaza::Const::EMap;

// Launch prepares the content and boots; PlayTwice then carries the run from the loaded Airport to
// the quit. The tests differ in the scene files they hand to Launch.
class KioskTest : public EndToEndFixture
{
protected:
    // Takes the map by value because it adds the kiosk's CoreSystems scene to it, replacing an
    // entry of that name. The overlay has to be in place before Boot, which loads its scenes from
    // the content path.
    void Launch(std::map<std::string, std::string> files)
    {
        files["Scenes/CoreSystems.json"] = QuorvaneTest::KioskCoreSystems(
            Engine::FileSystem::ReadFile(QuorvaneTest::SourceContentPath() + "/Scenes/CoreSystems.json").value_or(""));
        UseOverlay(files);
        ASSERT_TRUE(m_Driver->Boot()) << m_Driver->Error();
    }

    // Airport played to its end popup, then Validate, then Airport in play again with nothing found.
    void PlayTwice()
    {
        // The map and the manager are awaited first, and the && keeps PlayToEnd from starting on a
        // scene that never loaded.
        QuorvaneTest::MapPlay play;
        const bool ended =
            m_Driver->RunUntil([] { return BaseSceneManager::Map() == EMap::Airport && GameManager::Instance(); }, 1500,
                               "the kiosk's Airport") &&
            QuorvaneTest::PlayToEnd(*m_Driver, play);
        // A failed play is reported and left here, since the checks below dereference the
        // GameManager instance.
        EXPECT_TRUE(ended) << m_Driver->Error();
        if (!ended) return;
        EXPECT_EQ(InteractiveBaseObjective::CountFound(),
                  static_cast<int>(InteractiveBaseObjective::BaseObjectives().size()));
        EXPECT_GT(play.finds, 0);
        EXPECT_TRUE(GameManager::Instance()->LevelCompleted());
        EXPECT_EQ(play.endText, QBTools::Localization::GetLocalizedText(std::string_view("YouFoundThemAll_Airport")));

        // Map and game state look the same before and after the reload, so a different GameManager
        // instance is the proof that the scene was loaded again. The old pointer is only compared,
        // never dereferenced, because its object goes away with the first scene.
        const GameManager* first = GameManager::Instance().Get();
        const bool again = m_Driver->PressButton("Validate") && m_Driver->RunUntil(
                                                                    [first] {
                                                                        return GameManager::Instance() &&
                                                                               GameManager::Instance().Get() != first &&
                                                                               GameDriver::GameState() == "Play";
                                                                    },
                                                                    1500, "Airport loaded again");
        EXPECT_TRUE(again) << m_Driver->Error();
        EXPECT_EQ(BaseSceneManager::Map(), EMap::Airport);
        EXPECT_EQ(InteractiveBaseObjective::CountFound(), 0) << "nothing of the first play is kept";
        EXPECT_FALSE(InteractiveBaseObjective::BaseObjectives().empty());

        // The game writes its saves at quit, so the folder is listed only afterwards. Matching by
        // prefix also covers side files such as "Progression.json.corrupt".
        m_Player->Quit();
        for (const auto& [name, text] : SaveFiles())
        {
            EXPECT_FALSE(name.starts_with("MainSave")) << name;
            EXPECT_FALSE(name.starts_with("Progression")) << name;
        }
    }
};

TEST_F(KioskTest, AFixtureAirportIsFoundPastTheBarAndTheEdgeAndValidatePlaysItAgain)
{
    std::map<std::string, std::string> files = {{"Scenes/Airport.json", QuorvaneTest::FixtureAirport()}};
    if (ShippedFile("Resources/UI/Common/MapEndPopUp.json").empty())
        files["Resources/UI/Common/MapEndPopUp.json"] = QuorvaneTest::FixtureMapEndPopUp();
    Launch(files);
    // Out of reach at the start: one under the bar, one past the edge.
    ASSERT_TRUE(m_Driver->RunUntil([] { return GameManager::Instance() && GameDriver::GameState() == "Play"; }, 1500,
                                   "the fixture Airport"))
        << m_Driver->Error();
    // The pixels below are worked out from world positions under the current view, so a map that
    // is still moving would make them wrong by the time of the tap.
    ASSERT_TRUE(m_Driver->WaitUntilSettled()) << m_Driver->Error();
    for (const auto& objective : InteractiveBaseObjective::BaseObjectives())
    {
        const std::string name = objective->GetSceneObject()->Name();
        const Engine::Vector2 pixel = GameDriver::PixelOf(objective->GetSceneObject()->GetNode().Position());
        // One comparison checks both directions: Objective_InView must be reachable, and every
        // other objective must not be.
        EXPECT_EQ(GameDriver::Reachable(pixel), name == "Objective_InView") << name;
        // The bar takes the tap: the character under it stays unfound.
        if (name == "Objective_UnderTheBar")
        {
            m_Driver->Tap(pixel);
            // Gives the tap several frames to take effect, so that an objective left unfound means
            // the bar stopped it and not that the input was still waiting.
            m_Driver->RunFrames(8);
            EXPECT_FALSE(objective->Found);
        }
    }
    PlayTwice();
    // The count is a lower bound, as one hidden character may take more than one pan to come into
    // view.
    EXPECT_GE(m_Driver->Pans(), 2) << "a pan for each hidden character";
}

TEST_F(KioskTest, TheShippedAirportPlaysToItsEndAndAgain)
{
    if (ShippedFile("Scenes/Airport.json").empty()) GTEST_SKIP() << "no shipped Airport scene yet";
    std::map<std::string, std::string> files;
    if (ShippedFile("Resources/UI/Common/MapEndPopUp.json").empty())
        files["Resources/UI/Common/MapEndPopUp.json"] = QuorvaneTest::FixtureMapEndPopUp();
    Launch(files);
    PlayTwice();
}

} // namespace EndToEndTests

namespace EndToEndTests
{

// Shows how the driver gives up: a character that no pan can reach ends PlayToEnd with an error
// naming it, instead of panning until some time limit.
TEST_F(KioskTest, ACharacterOutsideTheMapsBoxStopsThePlayWithWhereItShows)
{
    json airport = json::parse(QuorvaneTest::FixtureAirport());
    // Copies the last entry of the fixture scene, which therefore has to be an objective. Only the
    // name and the position change, and the original stays in the list, so the map has one
    // character more than before.
    json lost = airport.back();
    lost["name"] = "Objective_OutOfTheBox";
    // x = 100 lies so far out that the map reaches the limit of its movement before the character
    // comes into view.
    lost["node"]["position"] = {100, 0, 0};
    airport.push_back(lost);
    Launch({{"Scenes/Airport.json", airport.dump()},
            {"Resources/UI/Common/MapEndPopUp.json", QuorvaneTest::FixtureMapEndPopUp()}});
    QuorvaneTest::MapPlay play;
    EXPECT_FALSE(QuorvaneTest::PlayToEnd(*m_Driver, play));
    EXPECT_THAT(m_Driver->Error(),
                testing::HasSubstr("'Objective_OutOfTheBox' cannot be brought into view: the map stopped moving"));
    EXPECT_THAT(m_Driver->Error(), testing::HasSubstr("game state Play"));
    // The end needs every objective found, so the one that is left keeps the map in play and no
    // end popup opens.
    EXPECT_EQ(GameDriver::GameState(), "Play") << "the others are found, the map goes on";
}

} // namespace EndToEndTests
