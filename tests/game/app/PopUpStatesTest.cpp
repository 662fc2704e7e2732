// The rate prompt on the application state machine and the map popups in their slots of the game state machine, on
// the shipped core scene with fixture templates, pressed through the event system.

#include "engine/runtime/HeadlessBackend.h"
#include "game/app/DC_Launcher.h"
#include "game/app/GrayBinStripState.h"
#include "game/app/LockedMapPopUp.h"
#include "game/app/MapEndPopUp.h"
#include "game/app/MapUnlockPopUp.h"
#include "game/app/PauseState.h"
#include "game/app/PopUpAction.h"
#include "game/app/PopUpMaps.h"
#include "game/app/RateGamePopUp.h"
#include "game/app/SelectMapAction.h"
#include "game/app/StripState.h"
#include "tests/game/app/ScreenFixture.h"

#include <gmock/gmock.h>

#include <set>

namespace ScreenTests
{

using namespace VUDaza;
using namespace VUDaza::Const;
using Engine::Value;
using testing::ElementsAre;

// Fixture for the rating prompt, which lives on the application machine and not on the game
// machine. SetUp supplies the prompt, the information popup and a sheet with the default rating
// and the store threshold; the tests press stars and buttons, read the star colours back through
// LitStars and follow the result in the saved counter and the opened addresses.
class RateGamePopUpTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        // StarX and Star9999999999 are decoys: they begin like a star, but the rest is no usable
        // number.
        json controls = json::array({Label("PopUpText"), Button("Validate"), Button("Cancel"), Button("Close"),
                                     Button("StarX"), Button("Star9999999999")});
        // Star names count from 0 while ratings count from 1, so Star3 stands for a rating of 4.
        for (int i = 0; i < 5; ++i)
            controls.push_back(Button("Star" + std::to_string(i)));
        Start({{"Resources/UI/Common/RateGamePopUp.json", Template("RateGamePopUp", controls)},
               {"Resources/UI/Common/InfoPopUp.json",
                Template("InfoPopUp", json::array({Label("PopUpText"), Button("Close")}))},
               {"Resources/Localization/English.xml",
                Texts({{"RateGame", "Do you like the game?"}, {"LowRate", "Tell us why"}})}});
        UseSheets(json{{"Monetization", {{{"RateGameDefaultValue", 4}, {"RateGameStoreThreshold", 4}}}}}.dump());
        m_Rate = Main::ApplicationFsm()->GetState(Value(ECommonState::RateGame)).As<RateGamePopUp>();
        // The prompt is reached through Instance() in some places and through its slot in others;
        // both have to be the same object.
        ASSERT_EQ(RateGamePopUp::Instance(), m_Rate);
        // A counter value that differs from the -1 written after a good rating, so the tests can
        // tell "unchanged" from "switched off".
        MainSave::SetRate(2);
    }

    // The lit stars, by index.
    std::vector<int> LitStars() const
    {
        std::vector<int> lit;
        for (int i = 0; i < 5; ++i)
        {
            // The five stars have to be on screen, because the lookup is not checked.
            const Engine::Color c = Shown("Star" + std::to_string(i))->GetComponent<Engine::Image>()->Color();
            if (c == RateGamePopUp::c_LitStar)
                lit.push_back(i);
            else
                EXPECT_EQ(c, RateGamePopUp::c_UnlitStar) << "star " << i;
        }
        return lit;
    }

    // The same object as in the state machine's slot, so the tests can read its chosen star
    // directly.
    Engine::Ptr<RateGamePopUp> m_Rate;
};

TEST_F(RateGamePopUpTest, TheDeveloperKeyTOpensThePromptOnlyWhileTheUiCheatHolds)
{
    using Engine::KeyCode;
    // Switches the developer keys on; even so, T alone must not open the prompt.
    DC_Launcher::Inst()->m_EasyCheat = true;
    Backend().PressKey(KeyCode::T);
    RunFrames(2);
    EXPECT_NE(AppTop(), Value(ECommonState::RateGame)) << "without U held";
    // T is let go for a frame so that the second press counts as a new one, this time with U held.
    Backend().ReleaseKey(KeyCode::T);
    RunFrames(1);

    Backend().PressKey(KeyCode::U);
    Backend().PressKey(KeyCode::T);
    RunFrames(2);
    EXPECT_EQ(AppTop(), Value(ECommonState::RateGame));
}

TEST_F(RateGamePopUpTest, TheDefaultRatingIsLitAndAStarPressLightsUpToIt)
{
    RateGamePopUp::PopUp();
    RunFrames(1);
    ASSERT_EQ(AppTop(), Value(ECommonState::RateGame));
    EXPECT_EQ(ShownText("PopUpText"), "Do you like the game?");
    EXPECT_TRUE(Shown("Validate") && Shown("Cancel"));
    EXPECT_FALSE(Shown("Close")) << "no close action";
    // The default is a rating and not an index: 4 lights the four stars 0 to 3.
    EXPECT_THAT(LitStars(), ElementsAre(0, 1, 2, 3)) << "RateGameDefaultValue 4";

    // Pressing a lower star also puts out those above it.
    ASSERT_TRUE(Press("Star0"));
    EXPECT_THAT(LitStars(), ElementsAre(0));
    ASSERT_TRUE(Press("Star4"));
    EXPECT_THAT(LitStars(), ElementsAre(0, 1, 2, 3, 4));
    // A name whose rest is no integer is not a star; one out of the int range neither.
    ASSERT_TRUE(Press("StarX"));
    // The digits are a valid number, but 9999999999 is above the largest int, 2147483647.
    ASSERT_TRUE(Press("Star9999999999"));
    // m_Star holds the index of the last valid press, Star4, not a count of stars.
    EXPECT_EQ(m_Rate->m_Star, 4);
    EXPECT_EQ(AppTop(), Value(ECommonState::RateGame));

    // Cancelling neither touches the counter nor opens the store, even with five stars lit.
    ASSERT_TRUE(Press("Cancel"));
    RunFrames(1);
    EXPECT_EQ(AppTop(), Value(EAppState::Game));
    EXPECT_EQ(MainSave::Rate(), 2) << "the counter runs on";
    EXPECT_THAT(Engine::Application::OpenedUrls(), testing::IsEmpty());
}

TEST_F(RateGamePopUpTest, ALowRatingAsksWhyAndAGoodOneOpensTheStoreForGood)
{
    struct Case
    {
        const char* star;
        bool store;
    };
    // With the threshold at 4, Star2 is a rating of 3 and asks for a reason, while Star3 is a
    // rating of 4 and goes to the store. The store case comes last because it sets the counter to
    // -1, and the low rating expects to find it still at 2.
    for (const Case c : {Case{"Star2", false}, Case{"Star3", true}})
    {
        SCOPED_TRACE(c.star);
        RateGamePopUp::PopUp();
        RunFrames(1);
        ASSERT_TRUE(Press(c.star));
        ASSERT_TRUE(Press("Validate"));
        RunFrames(2);
        if (c.store)
        {
            // The list of opened addresses is not cleared between the cases, so a single entry
            // also shows that the low rating opened nothing.
            EXPECT_THAT(Engine::Application::OpenedUrls(),
                        ElementsAre("market://details?id=" + Engine::Application::Identifier()));
            EXPECT_EQ(MainSave::Rate(), -1) << "no prompt ever again";
            EXPECT_EQ(AppTop(), Value(EAppState::Game));
        }
        else
        {
            // The question is a separate numbered popup that takes the prompt's place on the
            // application machine.
            EXPECT_EQ(AppTop(), Value("PopUp0"));
            EXPECT_EQ(ShownText("PopUpText"), "Tell us why");
            EXPECT_TRUE(Shown("InfoPopUp")) << "the information variant";
            EXPECT_EQ(MainSave::Rate(), 2);
            // Brings the application machine back to the game before the next prompt is opened.
            ASSERT_TRUE(Press("Close"));
            RunFrames(1);
        }
    }
}

TEST_F(RateGamePopUpTest, EachScreenHoldsItsSlotWithItsClass)
{
    EXPECT_TRUE(Main::ApplicationFsm()->GetState(Value(ECommonState::RateGame)).As<RateGamePopUp>());
    EXPECT_TRUE(GameState<LockedMapPopUp>(Value(ECommonState::LockedMap)));
    EXPECT_TRUE(GameState<MapUnlockPopUp>(Value(ECommonState::MapUnlock)));
    EXPECT_TRUE(GameState<MapEndPopUp>(Value(ECommonState::MapEnd)));
    // These three slots share the plain strip class; the second check makes sure that none of them
    // got the gray bin's subclass.
    for (const EGameState strip : {EGameState::Tutorial, EGameState::GreenBin, EGameState::YellowBin})
    {
        const Engine::Ptr<StripState> state = GameState<StripState>(Value(strip));
        ASSERT_TRUE(state) << Engine::EnumName(strip);
        EXPECT_FALSE(state.As<GrayBinStripState>());
        // The text key is the state's name and a number of at least two digits: for Tutorial,
        // number 3 would give "Tutorial_03".
        EXPECT_EQ(state->m_StripTextFormat, Engine::EnumName(strip) + "_{0:00}");
    }
    EXPECT_TRUE(GameState<GrayBinStripState>(Value(EGameState::GrayBin)));
}

// Fixture for the three map popups, which live in slots of the game machine. UseMaps decides
// through the sheets which maps are unlocked, Send passes data to a popup as another state would,
// and the "Info" data is what queues it; data the popup needs on opening therefore has to be sent
// before it.
class MapPopUpsTest : public ScreenFixture
{
protected:
    // The map entries of a popup template: six maps, each with its gauge.
    json MapEntries()
    {
        // The order here is the template's own, and the popups rearrange it. Mucem is left out on
        // purpose, so that a known map without an object can be tested.
        json maps = json::array();
        for (const char* map : {"Basilique", "Calanques", "BrellacStreet", "PanierStreet", "VieuxPort", "Airport"})
            maps.push_back(Button(map, json::array({Picture("Filler")})));
        return maps;
    }
    void SetUp() override
    {
        // The two popups hold their entries in containers of different names, "Maps" here and
        // "availableMaps" in the end popup.
        json unlock = json::array({Label("PopUpText"), Button("Close"), Rect("Maps", json::array(), MapEntries())});
        json end = json::array({Label("PopUpText"), Button("Close"), Picture("Actors"),
                                Rect("availableMaps", json::array(), MapEntries())});
        Start({{"Resources/UI/Common/LockedMap.json",
                Template("LockedMap", json::array({Label("PopUpText"), Label("CharactersText"), Label("GesturesText"),
                                                   Button("Close")}))},
               {"Resources/UI/Common/MapUnlockPopUp.json", Template("MapUnlockPopUp", unlock)},
               {"Resources/UI/Common/MapEndPopUp.json", Template("MapEndPopUp", end)},
               {"Scenes/Calanques.json", R"([{"name": "CalanquesMarker"}])"},
               {"Resources/Localization/English.xml", Texts({{"Hello", "Hello"}})}});
        m_Locked = GameState<LockedMapPopUp>(Value(ECommonState::LockedMap));
        m_Unlock = GameState<MapUnlockPopUp>(Value(ECommonState::MapUnlock));
        m_End = GameState<MapEndPopUp>(Value(ECommonState::MapEnd));
        // Also catches a slot held by another class, before a test goes through the pointer.
        ASSERT_TRUE(m_Locked && m_Unlock && m_End);
    }

    // A row for each of the eleven maps: those of `open` unlocked from the start, the others locked for good.
    void UseMaps(const std::set<EMap>& open)
    {
        json rows = json::array();
        // Starts at 1, which skips the first enum value, and stops before Count, the end marker.
        for (int i = 1; i < static_cast<int>(EMap::Count); ++i)
            rows.push_back({{"Map", Engine::EnumName(static_cast<EMap>(i))},
                            {"UnlockCharacterCount", open.contains(static_cast<EMap>(i)) ? 0 : 1000},
                            {"UnlockGestureCount", 0}});
        // Pure red and pure blue, so that a gauge's colour tells a first play from a replay.
        UseSheets(json{{"LevelDesign", rows},
                       {"Settings", {{{"FillerColorFirstPlay", "255,0,0"}, {"FillerColorReplay", "0,0,255"}}}}}
                      .dump());
        // Drops what reading the sheets may have logged, so that log checks see the popup's own
        // lines.
        m_Log.Clear();
    }
    static std::vector<std::string> ShownMaps(const std::string& container)
    {
        std::vector<std::string> shown;
        // Gives entries such as "Basilique@1": the name and the place among all children. Hidden
        // children count for the place, so a gap in front of an entry stays visible to the test.
        for (const auto& child : Shown(container)->GetNode().Children())
            if (child->ActiveSelf())
                shown.push_back(child->Name() + "@" + std::to_string(child->GetNode().GetSiblingIndex()));
        return shown;
    }
    // Loads Calanques through Unloading and Loading: Play ends on top of the game machine.
    void PlayCalanques()
    {
        // The level has to be in the exchange before the queued states run, since loading takes it
        // from there.
        QBTools::FSMState::WriteValue(Value(EStateExchange::LevelToLoad), Value(EMap::Calanques));
        GameFsm()->SetState(Value(EGameState::Unloading));
        GameFsm()->SetState(Value(EGameState::Loading));
        // Waits for the load to finish, at most 100 frames; the ASSERT after it reports a load
        // that did not reach Play.
        for (int i = 0; i < 100 && GameTop() != Value(EGameState::Play); ++i)
            RunFrames(1);
        ASSERT_EQ(GameTop(), Value(EGameState::Play));
    }
    static void Send(const Engine::Ptr<QBTools::FSMState>& state, const char* key, Value value)
    {
        // ReceiveData takes a list of arguments, and this wraps the single value into one. Data of
        // several parts has to be sent directly.
        state->ReceiveData(Value(key), {std::move(value)});
    }

    // These are the objects in the machine's slots, not copies, so what a test sends here is what
    // the popup shows.
    Engine::Ptr<LockedMapPopUp> m_Locked;
    Engine::Ptr<MapUnlockPopUp> m_Unlock;
    Engine::Ptr<MapEndPopUp> m_End;
};

TEST_F(MapPopUpsTest, TheLockedMapTellsTheCountsRedWhileShortAndGreenOnceReached)
{
    json rows = json::array({{{"Map", "Calanques"}, {"UnlockCharacterCount", 3}, {"UnlockGestureCount", 2}}});
    UseSheets(json{{"LevelDesign", rows}}.dump());
    // One character of the 3 needed is short and shows red; two gestures of the 2 needed are
    // enough and show green.
    ProgressionSave::SetUnlockedObjectiveCount(1);
    ProgressionSave::SetUnlockedEcoCount(2);
    // The map goes first because "Info" queues the popup, which needs the map to work out its
    // counts.
    Send(m_Locked, "Map", Value(EMap::Calanques));
    Send(m_Locked, "Info", Value("Locked"));
    RunFrames(1);
    ASSERT_EQ(GameTop(), Value(ECommonState::LockedMap));
    EXPECT_EQ(ShownText("PopUpText"), "Locked");
    EXPECT_EQ(ShownText("CharactersText"), "<color=red>1</color> / 3");
    EXPECT_EQ(ShownText("GesturesText"), "<color=green>2</color> / 2");
    EXPECT_FALSE(Shown("Game")) << "the game's GUI hides behind a popup of the game machine";

    ASSERT_TRUE(Press("Close"));
    RunFrames(1);
    EXPECT_EQ(GameTop(), Value(EAppState::MainMenu));
    // Equal counts already count as reached.
    EXPECT_EQ(LockedMapPopUp::FormatCount(3, 3), "<color=green>3</color> / 3");

    // Data of another kind: a line, no throw.
    EXPECT_NO_THROW(Send(m_Locked, "Map", Value(7)));
    EXPECT_TRUE(m_Log.Contains("a map was expected, not a System.Int32"));
}

TEST_F(MapPopUpsTest, TheUnlockPopUpShowsTheFirstFourMapsInListOrderAndAPressChoosesOne)
{
    UseMaps({EMap::Calanques, EMap::Basilique});
    std::vector<EMap> chosen;
    // Six maps in an order unlike the template's, so that the result shows whether the list's
    // order was followed.
    const Engine::ArrayList six{Value(EMap::Airport),      Value(EMap::Calanques), Value(EMap::VieuxPort),
                                Value(EMap::PanierStreet), Value(EMap::Basilique), Value(EMap::BrellacStreet)};
    Send(m_Unlock, "UnlockedMaps", Value(six));
    // The callback holds `chosen` by reference, so the vector has to outlive it; the popup drops
    // the callback when it closes.
    Send(m_Unlock, "OnSelectMap", SelectMapAction::Box([&chosen](EMap map) { chosen.push_back(map); }));
    // A callback of another kind is refused and the stored one stays.
    Send(m_Unlock, "OnSelectMap", Value("Calanques"));
    EXPECT_TRUE(m_Log.Contains("a map callback was expected, not a System.String"));
    Send(m_Unlock, "Info", Value("New maps"));
    RunFrames(1);
    ASSERT_EQ(GameTop(), Value(ECommonState::MapUnlock));
    // Basilique and BrellacStreet are fifth and sixth and stay hidden. Airport shows although
    // UseMaps left it locked: the list that was sent decides, not the lock.
    EXPECT_THAT(ShownMaps("Maps"), ElementsAre("Airport@0", "Calanques@1", "VieuxPort@2", "PanierStreet@3"));

    ASSERT_TRUE(Press("VieuxPort"));
    // The callback has already run at the press, before the frame in which the popup leaves.
    EXPECT_THAT(chosen, ElementsAre(EMap::VieuxPort));
    RunFrames(1);
    EXPECT_EQ(GameTop(), Value(EAppState::MainMenu));
    EXPECT_TRUE(m_Unlock->m_UnlockedMaps.empty() && !m_Unlock->m_OnSelectMap) << "cleared on exit";
}

TEST_F(MapPopUpsTest, AMapWithoutObjectIsAConsoleErrorAndTheOthersStillShow)
{
    UseMaps({EMap::Calanques, EMap::Basilique});
    Send(m_Unlock, "UnlockedMaps", Value(Engine::ArrayList{Value(EMap::Mucem), Value(EMap::Basilique)}));
    Send(m_Unlock, "Info", Value("New maps"));
    RunFrames(1);
    EXPECT_TRUE(m_Log.Contains("MapUnlockPopUp.OnPrefabLoaded() failed - unknown Map: Mucem"));
    // Basilique keeps place 1, its index in the list that was sent, although Mucem before it could
    // not be shown.
    EXPECT_THAT(ShownMaps("Maps"), ElementsAre("Basilique@1"));
    // Not a list, and a list holding something else than maps.
    EXPECT_NO_THROW(Send(m_Unlock, "UnlockedMaps", Value(3)));
    EXPECT_NO_THROW(Send(m_Unlock, "UnlockedMaps", Value(Engine::ArrayList{Value("Mucem")})));
    EXPECT_TRUE(m_Log.Contains("a list of maps was expected, not a System.Int32"));
    // The text "Mucem" is not accepted for the map of that name; the list has to hold enum values.
    EXPECT_TRUE(m_Log.Contains("not a map: Mucem"));
}

TEST_F(MapPopUpsTest, AMissingVariantShowsThePopUpsOwnTemplate)
{
    UseMaps({});
    // Sent directly because the variant's name is the third argument, which Send cannot pass.
    m_Unlock->ReceiveData(Value("Info"), {Value("New maps"), Value(), Value("NoSuchPopUp")});
    RunFrames(1);
    EXPECT_EQ(GameTop(), Value(ECommonState::MapUnlock));
    // The unknown variant is logged, and the popup falls back to its own template with the text
    // still filled in.
    EXPECT_TRUE(m_Log.Contains("NoSuchPopUp is invalid"));
    EXPECT_TRUE(Shown("MapUnlockPopUp"));
    EXPECT_EQ(ShownText("PopUpText"), "New maps");
}

TEST_F(MapPopUpsTest, OnlyExactMapNamesChooseAMap)
{
    struct Case
    {
        const char* name;
        std::optional<EMap> map;
    };
    // A name has to match to the letter. Another case, a trailing space, a number and the end
    // marker Count give no map, while MapMenu is accepted.
    const Case cases[] = {{"MapMenu", EMap::MapMenu},
                          {"Calanques", EMap::Calanques},
                          {"VallonDesAuffes", EMap::VallonDesAuffes},
                          {"calanques", std::nullopt},
                          {"2", std::nullopt},
                          {"Count", std::nullopt},
                          {"InteractiveTester", std::nullopt},
                          {"Calanques ", std::nullopt},
                          {"", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(PopUpMaps::MapFromName(c.name), c.map) << c.name;
}

TEST_F(MapPopUpsTest, TheEndPopUpIsPushedOverPlayAndReplacesOtherwise)
{
    UseMaps({EMap::Calanques, EMap::Basilique});
    // From the map menu: Replace.
    Send(m_End, "Close", PopUpAction::Box(Main::DoNothing()));
    EXPECT_EQ(m_End->m_StackBehaviour, QBTools::FSM::EStack::Replace);
    Send(m_End, "Info", Value("Well done"));
    // Read while the state is still queued, since the queue entry is what carries the stack
    // behaviour.
    ASSERT_EQ(GameFsm()->NextStatesCount(), 1);
    EXPECT_EQ(GameFsm()->NextStates()[0]->Stack(), QBTools::FSM::EStack::Replace);
    // Cleared once used, so the next opening chooses anew; that is why the same object can be
    // pushed further down.
    EXPECT_FALSE(m_End->m_StackBehaviour) << "used once";
    // Takes the popup out of the queue again, so that it does not open ahead of the states that
    // load Calanques.
    GameFsm()->RemoveState(Value(ECommonState::MapEnd));

    PlayCalanques();
    Send(m_End, "Info", Value("Well done"));
    // With Play on top the popup is pushed, because the running map has to survive beneath it.
    EXPECT_EQ(GameFsm()->NextStates()[0]->Stack(), QBTools::FSM::EStack::Push);
    RunFrames(1);
    ASSERT_EQ(GameTop(), Value(ECommonState::MapEnd));
    // Index 1 is the state just under the top.
    EXPECT_EQ(GameFsm()->GetStackState(1)->Reference(), Value(EGameState::Play));
}

TEST_F(MapPopUpsTest, TheEndPopUpShowsTheMapsLeftWithTheirGauges)
{
    UseMaps({EMap::Calanques, EMap::Basilique, EMap::Airport, EMap::BrellacStreet});
    // Calanques is the map just played, so it is missing from the choice although it is unlocked.
    BaseSceneManager::SetMap(EMap::Calanques);
    // Basilique has 4 + 0 objectives and 1 found, so its gauge stands at 1 / 4 = 0.25.
    ProgressionSave::SetCharacterObjectiveCount("Basilique", 4);
    ProgressionSave::SetEcoCitizenObjectiveCount("Basilique", 0);
    ProgressionSave::SetCharacterObjectiveFound("Basilique", 1);
    // Marks BrellacStreet as played before, which puts it behind the first plays and gives it the
    // other colour.
    ProgressionSave::SetMapState(EMap::BrellacStreet, EMapState::Replay);
    std::vector<EMap> chosen;
    Send(m_End, "OnSelectMap", SelectMapAction::Box([&chosen](EMap map) { chosen.push_back(map); }));
    Send(m_End, "Info", Value("Well done"));
    RunFrames(1);
    ASSERT_EQ(GameTop(), Value(ECommonState::MapEnd));
    EXPECT_FALSE(m_End->m_GameComplete);
    EXPECT_FALSE(Shown("Actors"));
    ASSERT_TRUE(Shown("availableMaps"));
    // First plays first, the least complete first.
    EXPECT_THAT(ShownMaps("availableMaps"), ElementsAre("Airport@0", "Basilique@1", "BrellacStreet@2"));
    // The map entries hold a "Filler" of the same name, so the search starts at the map's own
    // object.
    const auto gauge = [](const char* map)
    { return QBTools::Finder::FindSceneObject(Shown(map), "Filler")->GetComponent<Engine::Image>(); };
    EXPECT_FLOAT_EQ(gauge("Basilique")->FillAmount(), 0.25f);
    // The sheet gives colours from 0 to 255, the image from 0 to 1: "255,0,0" becomes 1, 0, 0 with
    // full opacity.
    EXPECT_EQ(gauge("Basilique")->Color(), Engine::Color(1, 0, 0, 1)) << "first play";
    EXPECT_EQ(gauge("BrellacStreet")->Color(), Engine::Color(0, 0, 1, 1)) << "replay";

    ASSERT_TRUE(Press("Basilique"));
    EXPECT_THAT(chosen, ElementsAre(EMap::Basilique));
    RunFrames(1);
    // Maps are left to play, so the game is not complete and no credits are queued.
    EXPECT_FALSE(GameFsm()->IsNextState(Value(EAppState::Credits)));
    EXPECT_EQ(GameTop(), Value(EAppState::MainMenu));
}

// Every other map locked: the game is complete; any button ends the popup and queues the credits unless in kiosk
// mode.
class GameCompleteTest : public MapPopUpsTest, public testing::WithParamInterface<bool>
{
};

TEST_P(GameCompleteTest, AnyButtonQueuesTheCreditsExceptInKioskMode)
{
    const bool kiosk = GetParam();
    // An empty set locks the maps for good, which leaves none to offer and makes the game
    // complete.
    UseMaps({});
    // The launcher's flag is what switches kiosk mode on, and it is set before the popup opens.
    QuorvaneTest::FindActiveObject("CoreSystems")->GetComponent<DC_Launcher>()->m_Airport = kiosk;
    Send(m_End, "Info", Value("The end"));
    RunFrames(1);
    ASSERT_EQ(GameTop(), Value(ECommonState::MapEnd));
    EXPECT_TRUE(m_End->m_GameComplete);
    // A complete game shows the actors in place of the map list; the two exclude each other.
    EXPECT_TRUE(Shown("Actors"));
    EXPECT_FALSE(Shown("availableMaps"));
    ASSERT_TRUE(Press("Close"));
    // Without kiosk mode the press queues the credits, with it the popup simply ends.
    EXPECT_EQ(GameFsm()->IsNextState(Value(EAppState::Credits)), !kiosk);
    // The flag is cleared on the way out, so that a later opening works it out again.
    EXPECT_FALSE(m_End->m_GameComplete);
}

// Bool() runs the test twice, with false and with true.
INSTANTIATE_TEST_SUITE_P(Kiosk, GameCompleteTest, testing::Bool());

} // namespace ScreenTests
