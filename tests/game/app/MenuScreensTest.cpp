// The settings, kiosk settings, credits and information screens on the shipped core scene with fixture GUIs,
// opened above the map menu and pressed through the event system.

#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/ScrollView.h"
#include "framework/data/sheets/TBL.h"
#include "framework/data/sheets/TBLAsset.h"
#include "framework/util/QBTimer.h"
#include "game/app/AirportSettingsState.h"
#include "game/app/CreditsState.h"
#include "game/app/CreditsUI.h"
#include "game/app/InfoState.h"
#include "game/app/SettingsState.h"
#include "game/data/SettingsTBL.h"
#include "game/sound/SoundPlayer.h"
#include "tests/game/app/ScreenFixture.h"
#include "tests/support/LoopbackHttpServer.h"

#include <gmock/gmock.h>

namespace ScreenTests
{

using namespace VUDaza;
using namespace VUDaza::Const;
using Engine::Value;
using QBTools::FSM;
using testing::ElementsAre;

// Fixture for the menu screens. SetUp hands the GUI templates, credits lists, text tables and a
// small airport scene to Start; a test then calls Open to push a screen above the map menu,
// presses buttons by name and runs frames so that queued state changes take effect. The helpers
// below read what is on screen or left in the state exchange.
class MenuScreensTest : public ScreenFixture
{
protected:
    // A vertical scroll view named "Scroll View" in the GUI `gui`, whose content `contentName` is `height` tall.
    json ScrollView(const std::string& gui, const std::string& path, json contentChildren = json::array(),
                    float height = 600, const std::string& contentName = "Content")
    {
        // `path` has to be empty or end in a slash, because it is joined into the content
        // reference as it stands: ScrollView("Credits", "CreditsUI/") gives
        // "Credits/CreditsUI/Scroll View/Content". A wrong path would leave the view without its
        // content.
        json content = Rect(contentName, json::array(), std::move(contentChildren));
        content["node"]["fields"]["m_SizeDelta"] = {160, height};
        // Inertia is off and the movement is clamped, so that a position set by a test or a drag
        // is not carried on by the view's own motion.
        json view = Rect("Scroll View",
                         json::array({{{"type", "Engine.Image"}},
                                      {{"type", "Engine.ScrollView"},
                                       {"fields",
                                        {{"m_Content", gui + "/" + path + "Scroll View/" + contentName},
                                         {"m_Horizontal", false},
                                         {"m_Inertia", false},
                                         {"m_MovementType", "Clamped"}}}}}),
                         json::array({content}));
        return view;
    }
    json CreditsGui()
    {
        // The row templates of the list. Spacer rows keep the name of their clone, which is why
        // the tests look for "Space(Clone)", while text rows are found by their source text.
        json templates = Rect("Templates", json::array(),
                              json::array({Label("Title"), Label("SubTitle"), Label("Category"), Rect("Space")}));
        // The scroll view sits inside CreditsUI and not at the root, hence the "CreditsUI/" in its
        // path. Odd_Button is there for its underscore alone.
        json ui = Rect("CreditsUI", json::array({{{"type", "VUDaza.CreditsUI"}}}),
                       json::array({ScrollView("Credits", "CreditsUI/"), templates, Rect("ProceduralView"),
                                    Button("Close"), Button("Odd_Button")}));
        return json::array({ui});
    }
    json SettingsGui(const std::string& name, bool sound)
    {
        // Both settings screens share these controls. "1" and "highperf" are decoys: real buttons
        // whose names must not be taken for a level or a state.
        json controls =
            json::array({Button("LowPerf"), Button("HighPerf"), Button("Adaptative"), Button("1"), Button("Close"),
                         Button("Credits"), Button("ResetProgression"), Button("ResetMainSave"), Button("Info"),
                         Button("highperf"), Button("PullData"),
                         Rect("LanguageContainer", json::array(), json::array({Button("English"), Button("French")})),
                         ScrollView(name, ""), Picture("CheatActivated")});
        // The kiosk template is built without the sound buttons, so a test can tell the two
        // templates apart by them.
        if (sound)
        {
            controls.push_back(Button("SoundOn"));
            controls.push_back(Button("SoundOff"));
        }
        return controls;
    }
    void SetUp() override
    {
        // The entries cover the shapes a list may have: "Localize" as a string and as a bool,
        // "People" filled, empty and absent, an entry without "Details" and one without "Company".
        const std::string credits = R"([
            {"Company": "Harbour Works", "Localize": "yes",
             "Details": [{"Title": "Code", "People": ["Ann", "a$b"]}, {"Title": "Art", "People": []},
                         {"Title": "Sound"}]},
            {"Company": "TitleOnly"},
            {"Details": [{"Title": "Thanks", "Localize": true, "People": ["<link=\"mailto:x@y.z\">mail</link>"]}]}
        ])";
        // The French table is cut off in the middle of a tag so that loading it fails. The airport
        // scene holds one named marker, by which a test knows that the scene was really loaded.
        Start({{"Resources/UI/Menu/Settings.json", Template("Settings", SettingsGui("Settings", true))},
               {"Resources/UI/Menu/AirportSettings.json",
                Template("AirportSettings", SettingsGui("AirportSettings", false))},
               {"Resources/UI/Menu/Credits.json", Template("Credits", CreditsGui())},
               {"Resources/UI/Menu/Info.json",
                Template("Info", json::array({Button("Close"), Button("Partners"), Button("Cheating"),
                                              Button("Tutorial"), Button("3")}))},
               {"Resources/Localization/Credits/Credits.json", credits},
               {"Resources/Localization/Credits/Partners.json", R"([{"Company": "Port Partner"}])"},
               {"Scenes/Airport.json", R"([{"name": "AirportMarker"}])"},
               {"Resources/Localization/French.xml", "<Localization><Text"},
               {"Resources/Localization/English.xml",
                Texts({{"ResetSave", "Erase?"}, {"Thanks", "Thank you"}, {"CheatingIsNotPlaying", "No cheating"}})}});
    }

    // Opens `state` above the map menu, as the map menu's settings button does.
    void Open(const Value& state)
    {
        // The state is pushed on the stack, so the map menu stays beneath it and is on top again
        // once the screen closes.
        GameFsm()->SetState(state, FSM::EQueue::Push, FSM::EStack::Push);
        RunFrames(2);
        // A failed ASSERT in a helper leaves the helper and not the test, so the caller's next
        // lines still run.
        ASSERT_EQ(GameTop(), state);
        // Log checks after this see just what the test itself caused, not the lines written while
        // opening.
        m_Log.Clear();
    }
    // The object must be on screen and carry an image, since neither lookup is checked.
    static float Alpha(std::string_view name) { return Shown(name)->GetComponent<Engine::Image>()->Color().a; }
    static Engine::Ptr<Engine::ScrollView> ShownScroll()
    {
        return Shown("Scroll View")->GetComponent<Engine::ScrollView>();
    }
    // The left button down at `from`, moved to `to` over 6 frames, released there.
    void MouseDrag(const Engine::Vector2& from, const Engine::Vector2& to)
    {
        // The press gets a frame of its own before the pointer moves, so that the drag is known to
        // begin at `from`.
        Backend().MouseMove(from);
        Backend().MouseDown(0);
        RunFrames(1);
        for (int i = 1; i <= 6; ++i)
        {
            // The cast keeps the fraction: in integers i / 6 would be 0 up to the last step. For a
            // drag of 40 units the pointer moves on by about 6.7 units a frame and lands exactly
            // on `to` at i = 6.
            Backend().MouseMove(from + (to - from) * (static_cast<float>(i) / 6));
            RunFrames(1);
        }
        // The release needs one more frame to be handled, so a whole drag takes 1 + 6 + 1 = 8
        // frames.
        Backend().MouseUp(0);
        RunFrames(1);
    }
    // Reads what one state left for another under `key`, which lets a test check the handover
    // without opening the next screen.
    static Value Exchange(EStateExchange key) { return QBTools::FSMState::ReadValueSimple(Value(key), Value(), false); }
};

TEST_F(MenuScreensTest, EachMenuScreenHoldsItsSlotWithItsClass)
{
    EXPECT_TRUE(GameState<SettingsState>(Value(EAppState::Settings)));
    EXPECT_TRUE(GameState<AirportSettingsState>(Value(EAppState::AirportSettings)));
    EXPECT_TRUE(GameState<CreditsState>(Value(EAppState::Credits)));
    // An ASSERT instead of an EXPECT, because the lines after it go through the pointer.
    const Engine::Ptr<InfoState> info = GameState<InfoState>(Value(EGameState::Info));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->BackgroundBehaviour(), GenericAppState::EBackBehaviour::Hidden);
    EXPECT_EQ(info->GuiPath(), "Menu/");
}

TEST_F(MenuScreensTest, TheSoundSwitchTogglesAroundOneTenth)
{
    // A row sets a volume, presses the button that this volume shows and names the volume and
    // button expected after it. At 0.05 the sound counts as off although it is not zero, so the
    // press goes to 1; at 0.5 it counts as on and the press goes to 0.
    struct Case
    {
        float before;
        const char* press;
        float after;
        const char* shown;
    };
    Open(Value(EAppState::Settings));
    const auto manager = SoundPlayer::s_SoundManager();
    ASSERT_TRUE(manager);
    for (const Case c : {Case{0.05f, "SoundOff", 1.0f, "SoundOn"}, Case{0.5f, "SoundOn", 0.0f, "SoundOff"}})
    {
        manager->SetMasterVolume(c.before);
        // The volume was changed behind the screen's back, so the screen has to be told to choose
        // its button again before the press.
        GameState<SettingsState>(Value(EAppState::Settings))->SetSound();
        ASSERT_TRUE(Press(c.press));
        // Exact comparison is fine here: 0 and 1 have exact float values and are set, not
        // computed.
        EXPECT_EQ(manager->MasterVolume(), c.after);
        EXPECT_TRUE(Shown(c.shown));
        // The two buttons exclude each other, so the opposite one has to be hidden.
        EXPECT_FALSE(Shown(std::string_view(c.shown) == "SoundOn" ? "SoundOff" : "SoundOn"));
    }
}

TEST_F(MenuScreensTest, OnlyExactLevelNamesSelectAPerformanceLevel)
{
    Open(Value(EAppState::Settings));
    ASSERT_TRUE(Press("HighPerf"));
    EXPECT_EQ(MainSave::Battery(), EBattery::HighPerf);
    EXPECT_EQ(Alpha("HighPerf"), 1.0f);
    EXPECT_EQ(Alpha("LowPerf"), SettingsState::c_InactiveAlpha);
    ASSERT_TRUE(Press("Adaptative"));
    EXPECT_EQ(MainSave::Battery(), EBattery::Adaptative);
    EXPECT_EQ(Alpha("HighPerf"), SettingsState::c_InactiveAlpha) << "Adaptative has no highlight: both dim";
    EXPECT_EQ(Alpha("LowPerf"), SettingsState::c_InactiveAlpha);
    // A number or another case is no level name.
    ASSERT_TRUE(Press("1"));
    // Press is asserted, so the button was really hit: the unchanged level below means that the
    // name was turned down, not that nothing happened.
    ASSERT_TRUE(Press("highperf"));
    EXPECT_EQ(MainSave::Battery(), EBattery::Adaptative);
}

TEST_F(MenuScreensTest, ALanguageReloadsTheScreenAndKeepsItsScrollPosition)
{
    Open(Value(EAppState::Settings));
    EXPECT_EQ(Alpha("French"), SettingsState::c_InactiveAlpha);
    EXPECT_EQ(Alpha("English"), 1.0f);
    // A value away from both ends, so that a rebuilt list resting at its top or bottom cannot pass
    // for a kept position.
    ShownScroll()->SetVerticalNormalizedPosition(0.25f);
    // Kept for comparison: a different root after the press is the proof that the GUI was built
    // anew.
    const auto oldGui = GameState<SettingsState>(Value(EAppState::Settings))->GuiRoot();

    // English is already the lit language, and pressing it rebuilds the screen all the same.
    ASSERT_TRUE(Press("English"));
    RunFrames(1);
    const auto newGui = GameState<SettingsState>(Value(EAppState::Settings))->GuiRoot();
    EXPECT_NE(newGui, oldGui);
    // ShownScroll looks the view up again, so this reads the new GUI's scroll view and not the one
    // set above.
    EXPECT_NEAR(ShownScroll()->VerticalNormalizedPosition(), 0.25f, 1e-4f);
    EXPECT_EQ(MainSave::Language(), Engine::SystemLanguage::English);

    // The French table is broken: the load fails, the saved language stays, the screen reloads all the same.
    ASSERT_TRUE(Press("French"));
    RunFrames(1);
    EXPECT_NE(GameState<SettingsState>(Value(EAppState::Settings))->GuiRoot(), newGui);
    EXPECT_EQ(MainSave::Language(), Engine::SystemLanguage::English);
}

TEST_F(MenuScreensTest, SettingsCloseResetsAndOpenTheCredits)
{
    Open(Value(EAppState::Settings));
    ASSERT_TRUE(Press("ResetProgression"));
    RunFrames(2);
    // The popup lives on the application machine while Settings stays on the game machine, hence
    // AppTop here and GameTop after the cancel. Popup states carry a number after the name, so the
    // prefix is compared.
    EXPECT_TRUE(AppTop().ToString().starts_with("PopUp"));
    EXPECT_EQ(ShownText("PopUpText"), "Erase?");
    ASSERT_TRUE(Press("Cancel"));
    RunFrames(2);
    // Cancelling leaves the settings open; nothing was reset and no state was left.
    EXPECT_EQ(GameTop(), Value(EAppState::Settings));

    ASSERT_TRUE(Press("Close"));
    RunFrames(2);
    EXPECT_EQ(GameTop(), Value(EAppState::MainMenu));

    // The close above went back to the map menu, so the screen has to be opened again for the
    // credits button.
    Open(Value(EAppState::Settings));
    ASSERT_TRUE(Press("Credits"));
    RunFrames(3);
    EXPECT_EQ(GameTop(), Value(EAppState::Credits));
    // Settings leaves its own name in the exchange, which is how the credits know where to return.
    EXPECT_EQ(Exchange(EStateExchange::PreCreditsState), Value(EAppState::Settings));
}

TEST_F(MenuScreensTest, PullDataTakesAGoodReplyAndAMissingServerChangesNothing)
{
    QuorvaneTest::LoopbackHttpServer server;
    // The reply changes one value the test can watch, and turns ReloadSceneOnPullData off; the
    // settings screen is expected to be still on top after the pull.
    server.Answer("/good/getSheets", 200,
                  R"({"Settings": [{"ReloadSceneOnPullData": false, "TutorialRandomClueTime": 7}]})");
    ASSERT_TRUE(server.Start());
    Open(Value(EAppState::Settings));
    // Goes through Instance() at each call, so that it also sees a sheet object put in place by
    // the pull.
    const auto clueTime = [] { return SettingsTBL::Instance()->TutorialRandomClueTime; };
    // If the shipped value were 7 already, the wait below would end at once and prove nothing.
    ASSERT_NE(clueTime(), 7.0f);

    // The pull adds its own "getSheets" to this address, which gives the "/good/getSheets" the
    // server answers.
    QBTools::TBL::DataAsset()->SetServerURL(server.BaseUrl() + "good/");
    ASSERT_TRUE(Press("PullData"));
    // The reply comes over a real socket, so the number of frames it takes is not fixed. The loop
    // ends with the value and gives up after 200 frames, leaving the failure to the check below.
    for (int i = 0; i < 200 && clueTime() != 7.0f; ++i)
        RunFrames(1);
    EXPECT_EQ(clueTime(), 7.0f) << "the reply's sheet is read";
    EXPECT_EQ(server.RequestCount(), 1);
    EXPECT_EQ(GameTop(), Value(EAppState::Settings));

    // Nothing listens on an unused port, so this pull fails to connect.
    QBTools::TBL::DataAsset()->SetServerURL(
        "http://127.0.0.1:" + std::to_string(QuorvaneTest::LoopbackHttpServer::UnusedPort()) + "/");
    // Without this, a line from the first pull could end the wait below.
    m_Log.Clear();
    ASSERT_TRUE(Press("PullData"));
    for (int i = 0; i < 400 && !m_Log.Contains("TBLManager.PullData() failed"); ++i)
        RunFrames(1);
    EXPECT_TRUE(m_Log.Contains("TBLManager.PullData() failed"));
    EXPECT_EQ(clueTime(), 7.0f) << "a failed pull changes nothing";
    EXPECT_EQ(GameTop(), Value(EAppState::Settings));
    ASSERT_TRUE(Press("Close")) << "the screen still answers";
    RunFrames(2);
    EXPECT_EQ(GameTop(), Value(EAppState::MainMenu));
}

TEST_F(MenuScreensTest, TheKioskResetReloadsTheAirportAndStateNamesQueueTheirState)
{
    Open(Value(EAppState::AirportSettings));
    // Proves that the kiosk screen uses its own template, the one without sound buttons.
    EXPECT_FALSE(Shown("SoundOn"));
    ASSERT_TRUE(Press("1"));
    EXPECT_EQ(GameFsm()->NextStatesCount(), 0) << "numbers are not state names";
    // The press writes the level first and queues two states in this order: Unloading, then
    // Loading, which takes the level from the exchange. The queue is read before the loop below
    // lets the machine work through it.
    ASSERT_TRUE(Press("ResetProgression"));
    EXPECT_EQ(Exchange(EStateExchange::LevelToLoad), Value(EMap::Airport));
    ASSERT_EQ(GameFsm()->NextStatesCount(), 2);
    EXPECT_EQ(GameFsm()->GetNextState(0)->Reference(), Value(EGameState::Unloading));
    EXPECT_EQ(GameFsm()->GetNextState(1)->Reference(), Value(EGameState::Loading));
    EXPECT_FALSE(AppTop().ToString().starts_with("PopUp")) << "no popup in kiosk mode";
    // Runs until the queue has led to Play, at most 80 frames.
    for (int i = 0; i < 80 && GameTop() != Value(EGameState::Play); ++i)
        RunFrames(1);
    // The marker exists just in the fixture's airport scene, so the scene was loaded and not
    // merely the state reached.
    EXPECT_TRUE(QuorvaneTest::FindActiveObject("AirportMarker"));
}

TEST_F(MenuScreensTest, AKioskButtonNamedLikeAGameStateQueuesIt)
{
    Open(Value(EAppState::AirportSettings));
    ASSERT_TRUE(Press("Info"));
    // An ASSERT, because the next line needs an entry at index 0.
    ASSERT_EQ(GameFsm()->NextStatesCount(), 1);
    EXPECT_EQ(GameFsm()->GetNextState(0)->Reference(), Value(EGameState::Info));
}

// ---- credits

TEST_F(MenuScreensTest, TheCreditsListFollowsItsJson)
{
    // "Code" lists its two people and a space, "Art" goes straight to its space and "Sound" has
    // none, so "TitleOnly" follows at once. Of the six spaces at the end, one belongs to the
    // people under "Thanks" and five close the list.
    Open(Value(EAppState::Credits));
    RunFrames(1);
    // "Localize": "yes" is no bool: the title is not localized. "People": [] gives its space, no "People" none.
    EXPECT_THAT(ContentRows(),
                ElementsAre("Harbour Works", "Code", "Ann", "a$b", "Space(Clone)", "Art", "Space(Clone)", "Sound",
                            "TitleOnly", "Thanks", "<link=\"mailto:x@y.z\">mail</link>", "Space(Clone)", "Space(Clone)",
                            "Space(Clone)", "Space(Clone)", "Space(Clone)", "Space(Clone)"));
    // The row keeps the source text as its name; in the shown text the dollar sign has become a
    // line break.
    EXPECT_EQ(ShownText("a$b"), "a\nb");
    // Here "Localize" is a true bool, so the title is used as a key into the English table.
    EXPECT_EQ(ShownText("Thanks"), "Thank you");
}

TEST_F(MenuScreensTest, AMailLinkOpensAMailWithTheEscapedTitle)
{
    Open(Value(EAppState::Credits));
    const auto view = Shown("CreditsUI")->GetComponent<CreditsUI>();
    // The mail address gains a subject and an empty body, while a web address is opened unchanged.
    view->OnLinkClicked("mailto:x@y.z");
    view->OnLinkClicked("https://example.org/a");
    EXPECT_THAT(Engine::Application::OpenedUrls(),
                ElementsAre("mailto:x@y.z?subject=Quorvane&body=", "https://example.org/a"));
    // A space becomes %20 and a plus %2B. In a mail link a bare plus would stay a plus sign, so it
    // cannot stand for a space.
    EXPECT_EQ(CreditsUI::EscapeURL("a b+c"), "a%20b%2Bc");
}

TEST_F(MenuScreensTest, AnUnderscoreButtonIsSilentAndCloseIsLoggedByTheView)
{
    Open(Value(EAppState::Credits));
    // Nothing handles this button either, yet a name with an underscore is not reported.
    ASSERT_TRUE(Press("Odd_Button"));
    EXPECT_FALSE(m_Log.Contains("no one listened"));
    ASSERT_TRUE(Press("Close"));
    // The view reports Close because it has no listener of its own for it; the state above it
    // still handles the press and closes the screen.
    EXPECT_TRUE(m_Log.Contains("OnButtonInternal() failed - A Button got hit but no one listened to it! - Close"));
    RunFrames(2);
    EXPECT_EQ(GameTop(), Value(EAppState::MainMenu)) << "the screen still closes";
}

TEST_F(MenuScreensTest, TheAutomaticScrollStartsAfterSevenTenthsAndLastsByHeight)
{
    Open(Value(EAppState::Credits));
    const auto credits = GameState<CreditsState>(Value(EAppState::Credits));
    ASSERT_TRUE(credits->m_AutoScroll);
    // Taking 60 frames a second, Open's 2 frames and these 30 make about 0.53 s, short of the 0.7
    // s delay. The 15 further on bring it to about 0.78 s.
    RunFrames(30);
    EXPECT_FALSE(credits->m_AutoScroll->IsRunning()) << "0.5 s in";
    RunFrames(15);
    ASSERT_TRUE(credits->m_AutoScroll->IsRunning()) << "0.75 s in";
    // The duration grows with the content, whose height is ScrollView's default of 600.
    EXPECT_NEAR(credits->m_AutoScroll->Time(), 600 * CreditsState::c_SecondsPerUnit, 1e-4f);
    // 1 is the top of the list, so anything below it shows that the scroll has moved.
    EXPECT_LT(ShownScroll()->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(MenuScreensTest, TheAutomaticScrollNeverStartsWhileTimeStands)
{
    // Set before opening, so that the delay cannot count down even in Open's own frames. The scale
    // is global and has to be put back to 1 at the end for later tests.
    Engine::Time::SetTimeScale(0);
    Open(Value(EAppState::Credits));
    RunFrames(120);
    EXPECT_FALSE(GameState<CreditsState>(Value(EAppState::Credits))->m_AutoScroll->IsRunning());
    Engine::Time::SetTimeScale(1);
}

TEST_F(MenuScreensTest, OnlyOneFingerOnTheListStopsTheAutomaticScroll)
{
    struct Case
    {
        const char* name;
        int fingers;
        bool stops;
    };
    // The screen stays open from one case to the next, so the case that stops the scroll has to
    // come last.
    for (const Case c : {Case{"two fingers", 2, false}, Case{"its own scroll", 0, false}, Case{"one finger", 1, true}})
    {
        SCOPED_TRACE(c.name);
        // The state object belongs to its slot and can be fetched before the screen is open.
        const auto credits = GameState<CreditsState>(Value(EAppState::Credits));
        if (GameTop() != Value(EAppState::Credits)) Open(Value(EAppState::Credits));
        const Engine::Vector2 centre =
            QuorvaneTest::ScreenCenter(*Shown("Scroll View")->GetComponent<Engine::RectNode>());
        // On the desktop the mouse buttons are the touches: a second button held is a second touch.
        if (c.fingers == 2) Backend().MouseDown(1);
        if (c.fingers > 0)
            MouseDrag(centre, centre + Engine::Vector2(0, 40));
        else
            RunFrames(50);
        // Released within the same pass, or the next case would begin with a finger down.
        if (c.fingers == 2) Backend().MouseUp(1);
        // 50 frames are about 0.83 s, longer than the delay, so a scroll that may start has
        // started by now.
        RunFrames(50);
        // Not running is not enough, since that also holds while the delay counts down; stopped
        // means that the delay is over as well.
        EXPECT_EQ(credits->m_TimeBeforeAutoScroll < 0 && !credits->m_AutoScroll->IsRunning(), c.stops);
    }
}

TEST_F(MenuScreensTest, TheCreditsReturnToTheScreenThatOpenedThem)
{
    struct Case
    {
        const char* name;
        Value pre;
        Value back;
    };
    // The first three cases name the screen to return to. The last one writes nothing and finds
    // the Count left by the case before it, which leads to the map menu.
    for (const Case& c : {Case{"Settings", Value(EAppState::Settings), Value(EAppState::Settings)},
                          Case{"AirportSettings", Value(EAppState::AirportSettings), Value(EAppState::AirportSettings)},
                          Case{"Info", Value(EGameState::Info), Value(EGameState::Info)},
                          Case{"MapEnd", Value(), Value(EAppState::MainMenu)}})
    {
        SCOPED_TRACE(c.name);
        if (!c.pre.IsNone()) QBTools::FSMState::WriteValue(Value(EStateExchange::PreCreditsState), c.pre);
        Open(Value(EAppState::Credits));
        ASSERT_TRUE(Press("Close"));
        RunFrames(3);
        EXPECT_EQ(GameTop(), c.back);
        // Closing puts the key back to Count, so an old return target cannot serve a later visit.
        EXPECT_EQ(Exchange(EStateExchange::PreCreditsState), Value(EAppState::Count));
        if (GameTop() != Value(EAppState::MainMenu))
        {
            // The screen returned to is still open. It is ended here so that the next case starts
            // from the map menu.
            GameState<GenericAppState>(c.back)->EndState();
            RunFrames(2);
        }
        ASSERT_EQ(GameTop(), Value(EAppState::MainMenu));
    }
}

TEST_F(MenuScreensTest, InfoLeadsToThePartnersAndBack)
{
    Open(Value(EGameState::Info));
    ASSERT_TRUE(Press("3"));
    EXPECT_EQ(GameFsm()->NextStatesCount(), 0);
    ASSERT_TRUE(Press("Partners"));
    RunFrames(3);
    ASSERT_EQ(GameTop(), Value(EAppState::Credits));
    // The Partners button switches the list to Partners.json, so the company of the full credits
    // must be missing.
    EXPECT_THAT(ContentRows(), testing::Contains("Port Partner"));
    EXPECT_THAT(ContentRows(), testing::Not(testing::Contains("Harbour Works")));
    ASSERT_TRUE(Press("Close"));
    RunFrames(3);
    EXPECT_EQ(GameTop(), Value(EGameState::Info));
    // Closing clears the flag; otherwise the next visit to the credits would show the partners
    // alone.
    EXPECT_EQ(Exchange(EStateExchange::CreditsPartnersOnly), Value(false));

    ASSERT_TRUE(Press("Cheating"));
    RunFrames(2);
    EXPECT_EQ(ShownText("PopUpText"), "No cheating");
}

} // namespace ScreenTests
