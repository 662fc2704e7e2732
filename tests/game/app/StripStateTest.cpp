// The comic strips in their slots of a game state machine, on the shipped core scene with fixture templates and an
// English table, paged through the event system; and the pause screen.

#include "game/app/StripState.h"
#include "engine/runtime/HeadlessBackend.h"
#include "framework/data/localization/Localization.h"
#include "game/app/GrayBinStripState.h"
#include "game/app/PauseState.h"
#include "game/app/SpriteSelector.h"
#include "tests/game/app/ScreenFixture.h"

#include <gmock/gmock.h>

namespace ScreenTests
{

using namespace VUDaza;
using namespace VUDaza::Const;
using Engine::Value;
using QBTools::FSM;

// Opens strips on top of the map menu and reads back what a player would see: text, buttons and
// picture. The templates, texts and sheets are set once per test, so what a strip shows follows
// from the ids and sprites given in SetUp.
class StripStateTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        Start({{"Resources/UI/Game/GreenBin.json", Template("GreenBin", Page("GreenBin"))},
               {"Resources/UI/Game/YellowBin.json", Template("YellowBin", Page("YellowBin"))},
               {"Resources/UI/Game/GrayBin.json", Template("GrayBin", GrayPage())},
               {"Resources/UI/Game/Pause.json", Template("Pause", json::array({Button("Play")}))},
               // The strips' own labels are looked up by name: the map menu's GUI is left empty.
               {"Resources/UI/Menu/MainMenu.json", Template("MainMenu", json::array())},
               {"Resources/Localization/English.xml", Texts({{"GreenBin_00", "Green 0"},
                                                             {"GreenBin_01", "Green 1"},
                                                             {"GreenBin_02", "Green 2"},
                                                             {"GreenBin_03", "Green 3"},
                                                             {"GreenBin_05", "Green 5, after a gap"},
                                                             {"GrayBin_00", "Gray 0"},
                                                             {"GrayBin_01", "Gray 1"}})}});
        // The three addresses differ so that the test of the store buttons can tell which button
        // opened which.
        UseSheets(json{{"Settings",
                        {{{"OmbrelUrl_GooglePlay", "https://play.example/app"},
                          {"OmbrelUrl_AppStore", "https://apps.example/app"},
                          {"OmbrelUrl_Youtube", "https://video.example/watch"}}}}}
                      .dump());
        m_Log.Clear();
    }

    // A strip page: the controls, the text and a picture selector with two pictures.
    json Page(const std::string& strip)
    {
        // Only two sprites are given, so a strip with more than two pages has no picture from page
        // 2 on.
        const json sprites = {"Art/Strips/" + strip + "_00", "Art/Strips/" + strip + "_01"};
        const json image =
            Rect("Image", json::array({{{"type", "Engine.Image"}},
                                       {{"type", "VUDaza.SpriteSelector"}, {"fields", {{"m_Sprites", sprites}}}}}));
        return json::array({Button("Prev"), Button("Next"), Button("Ok"), Label("Text"), image});
    }
    json GrayPage()
    {
        // The gray strip reuses the green sprites; its tests look only at the store buttons, which
        // sit under one parent so that hiding the parent hides all three.
        json page = Page("GreenBin");
        page.push_back(Rect("StoreButtons", json::array(),
                            json::array({Button("GooglePlay"), Button("AppStore"), Button("Youtube")})));
        return page;
    }

    // Pushes the strip over the current state instead of replacing it, so the state below is on
    // top again once the strip ends. The change is only queued by SetState, hence the frame before
    // the check.
    void Open(EGameState strip)
    {
        GameFsm()->SetState(Value(strip), FSM::EQueue::Push, FSM::EStack::Push);
        RunFrames(1);
        ASSERT_EQ(GameTop(), Value(strip));
    }
    // The controls shown, among Prev, Next and Ok.
    static std::vector<std::string> Controls()
    {
        std::vector<std::string> shown;
        for (const char* name : {"Prev", "Next", "Ok"})
            if (Shown(name)) shown.emplace_back(name);
        return shown;
    }
    // The page's picture: its index, or -1 when hidden.
    static int Picture()
    {
        // A page without a picture may keep the object active and only disable its image, so both
        // are checked.
        const Engine::Ptr<Engine::SceneObject> image = Shown("Image");
        const Engine::Ptr<SpriteSelector> selector = image ? image->GetComponent<SpriteSelector>() : nullptr;
        return selector && selector->Image()->Enabled() ? selector->SelectedImage() : -1;
    }
};

TEST_F(StripStateTest, AStripHasAPageForEachTextIdInARow)
{
    Open(EGameState::GreenBin);
    struct Step
    {
        const char* press;
        const char* text;
        std::vector<std::string> controls;
        int picture;
    };
    // The first step presses nothing and checks the page the strip opens on. Ids 00 to 03 give
    // four pages, so Prev is missing on page 0 and Ok takes the place of Next on page 3;
    // GreenBin_05 is never reached.
    const Step steps[] = {
        {nullptr, "Green 0", {"Next"}, 0},
        {"Next", "Green 1", {"Prev", "Next"}, 1},
        {"Next", "Green 2", {"Prev", "Next"}, -1},
        // GreenBin_04 is missing: page 3 is the last, whatever follows the gap.
        {"Next", "Green 3", {"Prev", "Ok"}, -1},
        {"Prev", "Green 2", {"Prev", "Next"}, -1},
        // Paged back from beyond the pictures, the picture shows again.
        {"Prev", "Green 1", {"Prev", "Next"}, 1},
        {"Prev", "Green 0", {"Next"}, 0},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.text);
        if (step.press)
        {
            ASSERT_TRUE(Press(step.press));
        }
        EXPECT_EQ(ShownText("Text"), step.text);
        EXPECT_EQ(Controls(), step.controls);
        EXPECT_EQ(Picture(), step.picture);
    }
    EXPECT_EQ(GameTop(), Value(EGameState::GreenBin));
}

TEST_F(StripStateTest, OkEndsTheStripAndOnlyUnloadingMayReplaceItBefore)
{
    Open(EGameState::GreenBin);
    const Engine::Ptr<StripState> strip = GameState<StripState>(Value(EGameState::GreenBin));
    // Asked while the strip is still on its first page, so a refusal here comes from the strip not
    // being over.
    EXPECT_TRUE(strip->CanMoveTo(GameFsm()->GetState(Value(EGameState::Unloading))));
    EXPECT_FALSE(strip->CanMoveTo(GameFsm()->GetState(Value(EGameState::Play))));

    // A Replace queued behind the strip waits for it.
    GameFsm()->SetState(Value(EGameState::Play));
    // Three presses lead from page 0 to page 3, the last, where Ok appears. Press fails when the
    // button is not shown, so each step also proves that Next was there.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Press("Next"));
    // Reaching the last page is not enough to end the strip: after ten more frames Play is still
    // only queued.
    RunFrames(10);
    EXPECT_EQ(GameTop(), Value(EGameState::GreenBin));
    EXPECT_TRUE(GameFsm()->IsNextState(Value(EGameState::Play)));

    ASSERT_TRUE(Press("Ok"));
    // Ok marks the strip as over at once, but the machine takes it off in the next frame.
    EXPECT_TRUE(strip->Over());
    RunFrames(1);
    EXPECT_FALSE(GameFsm()->IsStateRunning(Value(EGameState::GreenBin)));
    EXPECT_FALSE(Shown("GreenBin")) << "its GUI went with it";
}

// The English table has no YellowBin ids, so the strip has no page with a text of its own. Ok must
// still show, or the player could not leave.
TEST_F(StripStateTest, AStripWithoutItsFirstPageShowsOnlyOk)
{
    Open(EGameState::YellowBin);
    EXPECT_THAT(Controls(), testing::ElementsAre("Ok"));
    // The expected text comes from the same lookup the game uses, so the test does not depend on
    // how a missing text is worded.
    EXPECT_EQ(ShownText("Text"), QBTools::Localization::GetLocalizedText(std::string_view("YellowBin_00")))
        << "the missing-text rule's result";
    ASSERT_TRUE(Press("Ok"));
    RunFrames(1);
    EXPECT_EQ(GameTop(), Value(EAppState::MainMenu));
}

TEST_F(StripStateTest, PageIdsHaveAtLeastTwoDigits)
{
    // Built directly, without a state machine, since the ids depend only on the state's value and
    // the page number. The format pads to two digits but never cuts: 7 gives 07 and 100 stays 100.
    const StripState tutorial{Value(EGameState::Tutorial)};
    EXPECT_EQ(tutorial.m_StripTextFormat, "Tutorial_{0:00}");
    const std::pair<int, const char*> cases[] = {
        {0, "Tutorial_00"}, {7, "Tutorial_07"}, {10, "Tutorial_10"}, {100, "Tutorial_100"}};
    for (const auto& [page, id] : cases)
        EXPECT_EQ(tutorial.StripTextId(page), id);
}

TEST_F(StripStateTest, TheGrayStripShowsItsStoreButtonsOnItsLastPageByPlatform)
{
    struct Case
    {
        Engine::RuntimePlatform platform;
        bool googlePlay, appStore;
    };
    const Case cases[] = {{Engine::RuntimePlatform::Android, true, false},
                          {Engine::RuntimePlatform::IPhonePlayer, false, true},
                          {Engine::RuntimePlatform::OSXPlayer, false, true},
                          {Engine::RuntimePlatform::LinuxPlayer, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Engine::EnumName(c.platform));
        // Set before the strip opens, so that each round builds its page for the platform under
        // test.
        Engine::Application::SetPlatform(c.platform);
        Open(EGameState::GrayBin);
        EXPECT_FALSE(Shown("StoreButtons")) << "not on the first page";
        // The gray strip has two texts, so one press reaches its last page.
        ASSERT_TRUE(Press("Next"));
        ASSERT_TRUE(Shown("StoreButtons"));
        EXPECT_EQ(static_cast<bool>(Shown("GooglePlay")), c.googlePlay);
        EXPECT_EQ(static_cast<bool>(Shown("AppStore")), c.appStore);
        // Going back must hide the buttons again; the strip is then paged forward and ended so
        // that the next round can push it afresh.
        ASSERT_TRUE(Press("Prev"));
        EXPECT_FALSE(Shown("StoreButtons"));
        ASSERT_TRUE(Press("Next"));
        ASSERT_TRUE(Press("Ok"));
        RunFrames(1);
    }

    // The platform is still LinuxPlayer, the last case above, which shows both store buttons. With
    // another case last, one of the presses below would find no button.
    Open(EGameState::GrayBin);
    ASSERT_TRUE(Press("Next"));
    for (const char* button : {"GooglePlay", "AppStore", "Youtube"})
        ASSERT_TRUE(Press(button));
    // The rounds above press no store button, so the list holds just these three addresses, in the
    // order of the presses.
    EXPECT_THAT(
        Engine::Application::OpenedUrls(),
        testing::ElementsAre("https://play.example/app", "https://apps.example/app", "https://video.example/watch"));
    EXPECT_EQ(GameTop(), Value(EGameState::GrayBin)) << "store buttons do not end the strip";
}

TEST_F(StripStateTest, ThePauseScreenEndsOnPlayOrEscape)
{
    const Engine::Ptr<PauseState> pause(Engine::New<PauseState>());
    // The pause state is registered by hand, and the same object serves both rounds below, so it
    // must also work when entered a second time.
    GameFsm()->RegisterState(Engine::Ptr<QBTools::FSMState>(pause));
    EXPECT_EQ(pause->BackgroundBehaviour(), GenericAppState::EBackBehaviour::Hidden);
    for (const bool escape : {false, true})
    {
        SCOPED_TRACE(escape ? "Escape" : "Play");
        GameFsm()->SetState(Value(ECommonState::Pause), FSM::EQueue::Push, FSM::EStack::Push);
        RunFrames(1);
        ASSERT_EQ(GameTop(), Value(ECommonState::Pause));
        ASSERT_TRUE(Shown("Play")) << "the template Game/Pause";
        if (escape)
        {
            // The key is read during the next frame, and the frame after the branch then lets the
            // machine drop the ended state.
            Backend().TapKey(Engine::KeyCode::Escape);
            RunFrames(1);
        }
        else
        {
            ASSERT_TRUE(Press("Play"));
        }
        RunFrames(1);
        // Pause was pushed over the map menu, so ending it uncovers the menu again.
        EXPECT_EQ(GameTop(), Value(EAppState::MainMenu));
    }
}

} // namespace ScreenTests
