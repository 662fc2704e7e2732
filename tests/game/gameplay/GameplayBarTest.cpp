// The clue panel of a heads-up bar: pages from the language table, the next button each page shows, the saved
// highest page, gesture clues, the smooth scroll and its priorities, the safe zone, and the bar's own buttons.

#include "engine/scene/Lifetime.h"
#include "tests/game/gameplay/HudFixture.h"

#include <gmock/gmock.h>

namespace MapTests
{

using ::testing::ElementsAre;
using VUDaza::ProgressionSave;
using VUDaza::Const::EEcoCitizenGesture;
using ENext = GameplayBar::ENextButton;

// The texts are in place before any test calls MakeHud, and each test adds its own characters and
// gestures between the two, because the bars build their entries from what the scene holds when
// they start.
class GameplayBarTest : public HudFixture
{
protected:
    // The ids show how a page is looked up: map name, subject name, then the page number from 0.
    // Character Objective_Anna__2 on VieuxPort thus has two pages, _0 and _1. A gesture's pages
    // carry its kind and no map name. The two LastClue texts are the closing page with and without
    // ads.
    GameplayBarTest()
    {
        StartMap();
        UseHudSheets();
        UseTexts({{"VieuxPort_Objective_Anna__2_0", "Near the water"},
                  {"VieuxPort_Objective_Anna__2_1", "Under a boat"},
                  {"VieuxPort_Other_0", "Elsewhere"},
                  {"Character_Anna", "Anna"},
                  {"Gesture_Bike_0", "On two wheels"},
                  {"Gesture_Bike_1", "By the harbour"},
                  {"LastClue", "Use the glass (ads)"},
                  {"LastCluePremium", "Use the glass"}});
    }
    // Asks the current bar on each call, so the result changes when a new screen shape selects the
    // other bar.
    SceneObjectPtr Clue() const { return Bar()->Clue(); }
    // The clickable part of an entry is its Sprite child. The press goes through the click binding
    // copied from the template, so it also covers GameplayBars::OnUIButton.
    bool PressEntry(const SceneObjectPtr& entry) { return PressShown(entry, "Sprite"); }
    std::string ClueText() const { return Part(Clue(), "ClueText")->GetComponent<Engine::RichTextLabel>()->Text(); }
    // An empty result means that the header object is hidden, or that it is shown with no text.
    std::string Header() const
    {
        const SceneObjectPtr header = Part(Clue(), "Header");
        return header->ActiveSelf() ? Part(header, "HeaderText")->GetComponent<Engine::RichTextLabel>()->Text() : "";
    }
};

TEST_F(GameplayBarTest, AnEntryOpensItsPagesWhichUnlockOneByOneAndASecondPressClosesIt)
{
    const auto anna = Character("Objective_Anna__2", 0, 0, Vector3(6, 3, 0));
    MakeHud();
    const SceneObjectPtr entry = m_Bars->EntryOf(anna);

    ASSERT_TRUE(PressEntry(entry));
    ASSERT_TRUE(Bar()->IsClueActive());
    EXPECT_TRUE(Clue()->ActiveSelf());
    EXPECT_THAT(Bar()->Clues(), ElementsAre("Near the water", "Under a boat", "Use the glass"))
        << "no ad provider: the premium last page";
    EXPECT_EQ(Header(), "Anna");
    EXPECT_EQ(ClueText(), "Near the water");
    // Page 0 of 3 with nothing stored before: the following text is still locked, so the button
    // unlocks it.
    EXPECT_EQ(Bar()->ShownNextButton(), ENext::UnlockClue);
    EXPECT_FALSE(Part(Clue(), "Prev")->ActiveSelf());
    EXPECT_TRUE(Part(entry, "Underline")->ActiveSelf());
    // The save holds the page index plus one, so showing page 0 stores 1.
    EXPECT_EQ(ProgressionSave::GetMaxClueIdx("VieuxPort", "Objective_Anna__2"), 1);

    // One press both unlocks and turns to the following page. Page 1 is the last text before the
    // glass page, which is why its button becomes UnlockSolution.
    ASSERT_TRUE(PressShown(Clue(), "UnlockClue"));
    EXPECT_EQ(ClueText(), "Under a boat");
    EXPECT_EQ(Bar()->ShownNextButton(), ENext::UnlockSolution);
    EXPECT_TRUE(Part(Clue(), "Prev")->ActiveSelf());
    // The first solution asks (without a root the popup's Validate runs at once); the answer is saved.
    ASSERT_TRUE(PressShown(Clue(), "UnlockSolution"));
    // The flag is cleared by the answer.
    EXPECT_FALSE(ProgressionSave::PlayCheatingIsNotPlaying()) << "asked only the first time";
    EXPECT_EQ(ClueText(), "Use the glass");
    EXPECT_EQ(Bar()->ShownNextButton(), ENext::MagnifyingGlass);
    // The third page has index 2, so 3 is stored.
    EXPECT_EQ(ProgressionSave::GetMaxClueIdx("VieuxPort", "Objective_Anna__2"), 3);

    ASSERT_TRUE(PressShown(Clue(), "MagnifyingGlass"));
    EXPECT_TRUE(CameraController::IsMoving());
    EXPECT_TRUE(Bar()->IsClueActive()) << "the panel stays open";
    // 300 frames of 1/64 s are about 4.7 s, enough for the flight to reach the character at x = 6.
    RunFrames(300);
    EXPECT_NEAR(CameraController::CurrentPosition().x, 6.0f, 0.01f);

    // Back a page: reached before, so Next.
    ASSERT_TRUE(PressShown(Clue(), "Prev"));
    // The stored 3 is above what page 1 itself would store (2), so the button is Next and not
    // UnlockSolution.
    EXPECT_EQ(Bar()->ShownNextButton(), ENext::Next);

    // The panel was left on page 1. Closing it drops the page but not the save, so the reopened
    // panel starts at page 0 and offers Next.
    ASSERT_TRUE(PressEntry(entry));
    EXPECT_FALSE(Bar()->IsClueActive());
    EXPECT_FALSE(Clue()->ActiveSelf());
    EXPECT_FALSE(Part(entry, "Underline")->ActiveSelf());
    ASSERT_TRUE(PressEntry(entry));
    EXPECT_EQ(Bar()->ClueIdx(), 0);
    EXPECT_EQ(Bar()->ShownNextButton(), ENext::Next) << "pages already reached";
}

// Each row gives the state that decides the button: whether the subject is found, the page count
// already saved, the page shown and kiosk mode. The first row that differs from its neighbour in
// one field shows what that field alone does.
TEST_F(GameplayBarTest, TheNextButtonFollowsTheFoundFlagTheStoredPageThePageAndKioskMode)
{
    struct Case
    {
        bool found;
        int stored;
        int page;
        bool kiosk;
        ENext next;
    };
    // With stored 3 on page 0 the next page was reached before, giving Next, while stored 0 gives
    // UnlockClue. A found subject gets Next on both text pages whatever is stored. In kiosk mode
    // page 1 is the last one, as there is no glass page, and the result is Count: no next button.
    const Case cases[] = {
        {false, 0, 0, false, ENext::UnlockClue},
        {false, 3, 0, false, ENext::Next},
        {false, 0, 1, false, ENext::UnlockSolution},
        {true, 0, 0, false, ENext::Next},
        {true, 0, 1, false, ENext::Next},
        {false, 0, 2, false, ENext::MagnifyingGlass},
        {false, 0, 0, true, ENext::UnlockClue},
        {false, 0, 1, true, ENext::Count},
    };
    // A subject of its own in the save for each case: two pages of text each.
    std::map<std::string, std::string> texts{{"LastCluePremium", "Use the glass"}};
    // Showing a page raises the stored value, so cases sharing one name would affect each other:
    // page 1 of an earlier case would turn a later UnlockClue into Next.
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        texts["VieuxPort_Case" + std::to_string(i) + "_0"] = "First";
        texts["VieuxPort_Case" + std::to_string(i) + "_1"] = "Second";
    }
    UseTexts(texts);
    const auto subject = Character("Case0", 0, 0, Vector3(6, 3, 0));
    MakeHud();
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        const std::string name = "Case" + std::to_string(i);
        // A single object plays all subjects. The save key and the text ids follow the object's
        // name when the clue is set, so the rename has to come before SetClue.
        subject->GetSceneObject()->SetName(name);
        // A stored value of 0 is left unwritten, so those cases run on a name that has no saved
        // page yet.
        if (c.stored > 0) ProgressionSave::SetMaxClueIdx("VieuxPort", name, c.stored);
        SetKiosk(c.kiosk);
        // Set on the field and not through Hit, so no find is played and the open panel is not
        // rebuilt by it.
        subject->Found = c.found;
        // The subject is the same object in each round; closing first makes SetClue start from a
        // closed panel and read the new name, found flag and kiosk mode.
        Bar()->CloseClue();
        Bar()->SetClue(subject, false);
        ASSERT_EQ(Bar()->InteractionName(), name);
        Bar()->SetClueIdx(c.page);
        EXPECT_EQ(Bar()->ShownNextButton(), c.next)
            << "found " << c.found << " stored " << c.stored << " page " << c.page << " kiosk " << c.kiosk;
        // Two texts per case, plus the glass page outside kiosk mode.
        EXPECT_EQ(Bar()->Clues().size(), c.kiosk ? 2u : 3u) << "kiosk mode has no glass page";
        // The saved value can rise but not fall: stored 3 with page 0 stays max(3, 1) = 3, and
        // stored 0 with page 2 becomes max(0, 3) = 3.
        EXPECT_EQ(ProgressionSave::GetMaxClueIdx("VieuxPort", name), std::max(c.stored, c.page + 1));
    }
}

TEST_F(GameplayBarTest, FindsRebuildTheOpenClueAndTheSubjectsOwnFindClosesIt)
{
    const auto anna = Character("Objective_Anna__2", 0, 0, Vector3(6, 3, 0));
    const auto other = Character("Other", 0, 1, Vector3(-6, 3, 0));
    // Three gestures of one kind share one entry, so the total in the header is 3.
    const auto bike1 = Gesture("Bike1", EEcoCitizenGesture::Bike, Vector3(1, 0, 0));
    Gesture("Bike2", EEcoCitizenGesture::Bike, Vector3(2, 0, 0));
    Gesture("Bike3", EEcoCitizenGesture::Bike, Vector3(3, 0, 0));
    MakeHud();
    int closes = 0;
    GameplayBar::OnCloseClue().Add(Engine::Delegate<void()>(this, [&closes] { ++closes; }));

    Bar()->SetClue(anna, false);
    Bar()->SetClueIdx(1);
    // Another character's find closes the panel and reopens it for the same subject. The page is
    // kept, and the close event is still raised once.
    Hit(other);
    EXPECT_EQ(Bar()->Objective(), anna);
    EXPECT_EQ(Bar()->ClueIdx(), 1) << "rebuilt on the same page";
    EXPECT_EQ(closes, 1) << "closed, then reopened";
    // Here the found character is the subject of the open clue, so there is nothing left to
    // reopen.
    Hit(anna);
    EXPECT_FALSE(Bar()->IsClueActive());

    ASSERT_TRUE(PressEntry(m_Bars->EntryOf(EEcoCitizenGesture::Bike)));
    EXPECT_EQ(Header(), "0 / 3");
    // The save key of a gesture clue is the kind, an underscore and the object's name, so each
    // single gesture has its own stored pages.
    EXPECT_EQ(Bar()->InteractionName(), "Bike_Bike1");
    EXPECT_EQ(ClueText(), "On two wheels");
    ASSERT_TRUE(PressShown(Clue(), "UnlockClue"));
    EXPECT_EQ(Bar()->ClueIdx(), 1);
    // Finding Bike1 moves the clue on to Bike2. The saved pages belong to another key from then
    // on, hence page 0 again, where the character clue above kept page 1.
    Hit(bike1);
    EXPECT_EQ(Bar()->Gesture(), EEcoCitizenGesture::Bike);
    EXPECT_EQ(Bar()->ClueIdx(), 0) << "a gesture clue starts again";
    EXPECT_EQ(Header(), "1 / 3");
    EXPECT_EQ(Bar()->InteractionName(), "Bike_Bike2") << "the save key names the aimed gesture";
}

// Kiosk mode matters here: outside it the glass page would be added and the list would not be
// empty. No text of the table has this character's name.
TEST_F(GameplayBarTest, ASubjectWithoutPagesClosesThePanel)
{
    const auto nobody = Character("Nobody", 0, 0, Vector3(6, 3, 0));
    MakeHud();
    SetKiosk(true);
    Bar()->SetClue(nobody, false);
    EXPECT_FALSE(Clue()->ActiveSelf());
    EXPECT_TRUE(Bar()->Clues().empty());
    EXPECT_FALSE(Bar()->IsClueActive());
}

TEST_F(GameplayBarTest, AHigherPrioritySnapKeepsTheListAndTheTargetEndsInView)
{
    std::vector<Engine::Ptr<InteractiveObjective>> characters;
    for (int i = 0; i < 3; ++i)
        characters.push_back(Character("C" + std::to_string(i), 0, i, Vector3(static_cast<float>(i), 0, 0)));
    MakeHud();
    const auto scroll = Bar()->ScrollRect();
    const SceneObjectPtr first = m_Bars->EntryOf(characters[0]);
    // The entries are moved by hand to opposite ends of the content, so the two snaps ask for
    // different scroll positions and a refused one can be told from an accepted one.
    first->GetNode().SetLocalPosition(Vector3(0, -600, 0));
    const SceneObjectPtr last = m_Bars->EntryOf(characters[2]);
    last->GetNode().SetLocalPosition(Vector3(0, 600, 0));

    // Priority 3 is held until the scroll ends, and a request of priority 0 made meanwhile changes
    // neither the target nor the priority.
    Bar()->SnapScrollerTo(first->NodePtr(), 3);
    const Vector2 wanted = Bar()->WantedScroll();
    Bar()->SnapScrollerTo(last->NodePtr(), 0);
    EXPECT_EQ(Bar()->WantedScroll(), wanted) << "refused while the priority-3 snap runs";
    EXPECT_EQ(Bar()->AutoScrollPriority(), 3);
    // 20 frames are about 0.3 s, by which time the scroll has ended. The screen is square, so the
    // current bar is the portrait one, which scrolls vertically; wanted.y is therefore the value
    // to compare.
    RunFrames(20);
    EXPECT_FALSE(Bar()->AutoScroll()->IsRunning());
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), wanted.y, 1e-4f);
    Bar()->SnapScrollerTo(last->NodePtr(), 0);
    EXPECT_NE(Bar()->WantedScroll(), wanted) << "taken once the snap ended";
    // The wanted position is normalised. An entry at the very end of the content must not push it
    // outside 0 to 1.
    EXPECT_GE(Bar()->WantedScroll().y, 0.0f);
    EXPECT_LE(Bar()->WantedScroll().y, 1.0f);
}

TEST_F(GameplayBarTest, ABarStretchedAlongAnEdgeLeavesTheRestOfTheScreenFree)
{
    // As the shipped bars: the landscape one along the right edge, the portrait one along the bottom.
    MakeHud(
        [](const SceneObjectPtr& hud)
        {
            const auto landscape = RectNode::Of(Part(hud, "Landscape"));
            landscape->SetAnchorMin(Vector2(1, 0));
            landscape->SetAnchorMax(Vector2(1, 1));
            landscape->SetSizeDelta(Vector2(124, 0));
            const auto portrait = RectNode::Of(Part(hud, "Portrait"));
            portrait->SetAnchorMin(Vector2(0, 0));
            portrait->SetAnchorMax(Vector2(1, 0));
            portrait->SetSizeDelta(Vector2(0, 236));
        });
    // The aspect is 1.5, so the bar is 124 x 1.5 = 186 wide. Divided by 1920 and again by 1.5 that
    // is about 0.065 of the width, leaving 0.935 free. The bar spans the full height, so nothing
    // is taken from the bottom.
    Engine::Screen::SetResolution(1500, 1000);
    RunFrames(2);
    EXPECT_FLOAT_EQ(GameplayBar::s_Constraints().y, 0.0f);
    EXPECT_FLOAT_EQ(GameplayBar::s_Constraints().width, 1.0f - 124.0f * 1.5f / 1920 / 1.5f);
    // The portrait bar spans the width and takes 236 / 1920, about 0.123 of the height, from the
    // bottom; the width stays whole.
    Engine::Screen::SetResolution(1000, 2000);
    RunFrames(2);
    EXPECT_FLOAT_EQ(GameplayBar::s_Constraints().y, 236.0f / 1920);
    EXPECT_FLOAT_EQ(GameplayBar::s_Constraints().width, 1.0f);
}

TEST_F(GameplayBarTest, TheSafeZoneFollowsTheShapeAndTheBarsSize)
{
    MakeHud();
    struct Case
    {
        int width, height;
        float yMin, width01;
    };
    // The landscape bar is 600 x 200 authored, its width x the clamped aspect; the portrait one stays 600 x 200.
    const Case cases[] = {
        {1500, 1000, 200.0f / 1920, 1.0f - 900.0f / 1920 / 1.5f},
        {3000, 1000, 200.0f / 1920, 1.0f - 1200.0f / 1920 / 2.0f},
        {1000, 1000, 200.0f / 1920, 1.0f - 600.0f / 1920},
        {1000, 2000, 200.0f / 1920, 1.0f - 600.0f / 1920},
    };
    // The aspect factor cancels out in the landscape rows: 900 / 1920 / 1.5 and 1200 / 1920 / 2
    // are both 0.3125, the same as 600 / 1920 in portrait, so each row expects a width of 0.6875.
    // The second row has an aspect of 3, clamped to 2. The bottom edge is 200 / 1920, about 0.104.
    for (const Case& c : cases)
    {
        Engine::Screen::SetResolution(c.width, c.height);
        // The new resolution is taken up while frames run, so the zone is read after two of them.
        RunFrames(2);
        const Engine::Rect zone = GameplayBar::s_Constraints();
        EXPECT_FLOAT_EQ(zone.x, 0.0f);
        EXPECT_FLOAT_EQ(zone.y, c.yMin) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(zone.width, c.width01) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(zone.height, 1.0f - c.yMin);
    }
}

TEST_F(GameplayBarTest, TheBarsButtonsRaiseTheirEventsAndTheSoundButtonTogglesTheVolume)
{
    MakeHud();
    const SceneObjectPtr root = Bar()->Bar()->GetSceneObject();
    std::vector<std::string> events;
    GameplayBar::OnHomeButton().Add(Engine::Delegate<void()>(this, [&events] { events.push_back("Home"); }));
    GameplayBar::OnInfoButton().Add(Engine::Delegate<void()>(this, [&events] { events.push_back("Info"); }));
    GameplayBar::OnCloseClue().Add(Engine::Delegate<void()>(this, [&events] { events.push_back("Close"); }));
    // On a map: Home, the sound buttons and the ender shown, title and settings hidden.
    EXPECT_TRUE(Part(root, "Home")->ActiveSelf());
    EXPECT_FALSE(Part(root, "Title")->ActiveSelf());
    EXPECT_FALSE(Part(root, "Settings")->ActiveSelf());
    EXPECT_TRUE(Part(root, "Sound")->ActiveSelf());
    EXPECT_TRUE(Part(root, "Ender")->ActiveSelf());
    EXPECT_FALSE(Part(root, "AirportVoucher")->ActiveSelf()) << "the map's row shows no voucher";

    ASSERT_TRUE(PressShown(root, "Home"));
    ASSERT_TRUE(PressShown(root, "Info"));
    // Info closes the clue before it raises its own event, and does so even with no clue open.
    // Home raises its event alone.
    EXPECT_THAT(events, ElementsAre("Home", "Close", "Info"));
    // A rebuild attaches the ender's clicks only once.
    m_Bars->SelectBar(m_Bars->CurrentBarIndex(), true);
    events.clear();
    ASSERT_TRUE(PressShown(root, "Info"));
    // A click attached a second time by the rebuild would add another Close and Info here.
    EXPECT_THAT(events, ElementsAre("Close", "Info"));

    // The sound buttons follow the master volume.
    const auto sound = QBTools::Singleton<QBTools::Sound::SoundManager>::Instance();
    ASSERT_TRUE(sound);
    // The volume is set to a known level first, and SetupSoundButtons then shows the button that
    // matches it. SoundOn is the button seen while sound plays, and pressing it mutes.
    sound->SetMasterVolume(1.0f);
    Bar()->SetupSoundButtons(true);
    ASSERT_TRUE(PressShown(root, "SoundOn"));
    EXPECT_FLOAT_EQ(sound->MasterVolume(), 0.0f);
    EXPECT_FALSE(Part(root, "SoundOn")->ActiveSelf());
    ASSERT_TRUE(PressShown(root, "SoundOff"));
    EXPECT_FLOAT_EQ(sound->MasterVolume(), 1.0f);

    // The map menu's layout: title and settings, no home, no sound, no ender.
    Bar()->PrepareForMenuOrGame(true);
    EXPECT_FALSE(Part(root, "Home")->ActiveSelf());
    EXPECT_TRUE(Part(root, "Title")->ActiveSelf());
    EXPECT_TRUE(Part(root, "Settings")->ActiveSelf());
    EXPECT_FALSE(Part(root, "Sound")->ActiveSelf());
    EXPECT_FALSE(Part(root, "Ender")->ActiveSelf());
}

// The parts are taken out of the portrait bar and its panel, the ones a square screen uses, before
// the component starts and looks them up.
TEST_F(GameplayBarTest, AMissingPartIsReportedAndLeftOut)
{
    const auto anna = Character("Objective_Anna__2", 0, 0, Vector3(6, 3, 0));
    MakeHud(
        [](const SceneObjectPtr& hud)
        {
            Engine::DestroyImmediate(Part(Part(hud, "CluePortrait"), "Prev"));
            Engine::DestroyImmediate(Part(Part(hud, "Portrait"), "Basic"));
        });
    EXPECT_TRUE(m_Log.Contains("Prev is invalid"));
    EXPECT_TRUE(m_Log.Contains("GameplayBars.Basic is invalid"));
    // The character entries live under Basic, so without it there is none for this character. The
    // clue can still be opened by calling SetClue directly.
    EXPECT_FALSE(m_Bars->EntryOf(anna));
    Bar()->SetClue(anna, false);
    // Page 1 is where the previous button would be shown, so this step runs the code that has to
    // do without it.
    Bar()->SetClueIdx(1);
    EXPECT_EQ(ClueText(), "Under a boat") << "the panel works without its previous button";
}

} // namespace MapTests
