// The shipped screens of the game, the map's heads-up canvas and the find effects, each run through the code that
// loads it: the heads-up canvas on a small map reached from the map menu, the comic strips paged to their end, the
// effects played, and every text they read looked up in both languages.

#include "engine/base/Enum.h"
#include "engine/io/FileSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/RichTextLabel.h"
#include "framework/core/Finder.h"
#include "framework/data/localization/Localization.h"
#include "framework/input/Uninput.h"
#include "game/app/GenericAppState.h"
#include "game/app/GrayBinStripState.h"
#include "game/app/SpriteSelector.h"
#include "game/app/StripState.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/FxPlayer.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayBars.h"
#include "game/gameplay/HitableObject.h"
#include "game/gameplay/InteractiveEcoCitizenGesture.h"
#include "game/gameplay/InteractiveMapSelector.h"
#include "game/gameplay/InteractiveObjective.h"
#include "tests/game/app/ScreenFixture.h"
#include "tests/support/UiPointer.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ContentTests
{

using namespace VUDaza;
using namespace VUDaza::Const;
using Engine::Value;
using nlohmann::json;
using QBTools::Finder;
using QBTools::Localization;
using ObjPtr = Engine::Ptr<Engine::SceneObject>;

// The tests read the shipped files in the source tree through this path, without the engine's
// resource loading.
std::string ShippedResource(const std::string& path)
{
    return QuorvaneTest::SourceContentPath() + "/Resources/" + path;
}

json ReadJson(const std::string& path)
{
    // Exceptions are off, so a missing or malformed file gives a discarded value. It is no array,
    // and WalkObjects then visits nothing, which is why the tests check separately that something
    // was read.
    return json::parse(Engine::FileSystem::ReadFile(path).value_or(""), nullptr, false);
}

// Every authored object of a template file, depth first, with its path of names.
void WalkObjects(const json& objects, const std::string& parent,
                 const std::function<void(const json& object, const std::string& path)>& visit)
{
    if (!objects.is_array()) return;
    for (const json& object : objects)
    {
        // Names are joined with a slash, as in Root/Child; an unnamed object adds an empty part.
        // The visit comes before the children, so a parent is seen first.
        const std::string path = parent.empty() ? object.value("name", "") : parent + "/" + object.value("name", "");
        visit(object, path);
        if (object.contains("children")) WalkObjects(object["children"], path, visit);
    }
}

// Gives the first component of the type, or null. The pointer leads into the object passed in, so
// it is valid only as long as the parsed document lives; the visitors below use it at once.
const json* FindComponent(const json& object, std::string_view type)
{
    if (!object.contains("components")) return nullptr;
    for (const json& component : object["components"])
        if (component.value("type", "") == type) return &component;
    return nullptr;
}

// The strips of the game, with the pages their pictures show.
struct Strip
{
    EGameState state;
    int pages;
};
// The page counts are checked from two sides: the strip test pages through them on screen, and the
// text test checks the ids and that the next one is absent.
constexpr Strip c_Strips[] = {
    {EGameState::Tutorial, 5}, {EGameState::GreenBin, 4}, {EGameState::YellowBin, 4}, {EGameState::GrayBin, 4}};

// Builds the id shared by a page's text and its picture file: the enum name and a number of at
// least two digits, counted from 0, so page 3 of GreenBin gives GreenBin_03.
std::string PageId(EGameState strip, int page)
{
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%02d", page);
    return std::string(Engine::EnumName(strip)) + suffix;
}

ObjPtr Under(const ObjPtr& root, std::string_view name)
{
    // A null root gives null, so a missing parent shows up in the caller's check of the result.
    return root ? Finder::FindSceneObject(root, name) : nullptr;
}

// ---- the heads-up canvas on a small map ----

// A map of three characters (two of them a group) and three gestures of two kinds, with the shipped canvas.
std::string MapScene()
{
    return Engine::FileSystem::ReadFile(QuorvaneTest::SourceContentPath() + "/../tests/game/content/HudMap.json")
        .value_or("");
}

// The sheets of the test: the map opens at once and has no opening tour; the sizes of the bar's sprites.
const json c_Sheets = {{"LevelDesign",
                        {{{"Map", "MapMenu"}, {"OrthoSizeBounds", {2, 20}}},
                         {{"Map", "PanierStreet"}, {"OrthoSizeBounds", {2, 8}}, {"SnifferMoveCount", 0}}}},
                       {"Settings",
                        {{{"ObjectiveSpriteSizeCoef", 0.8},
                          {"EcoCitizenGestureSpriteSizeCoef", 0.7},
                          {"GroupSpritesSizeCoef", 0.9},
                          {"GroupKeySpriteSizeCoef", 1},
                          {"MapSelectorSpriteSizeCoefOnBars", 1},
                          {"GestureFirstDisplayTime", 2},
                          {"GestureSecondDisplayTime", 1},
                          {"RandomInteractiveFXTime", {0}}}}},
                       {"Camera",
                        {{{"MoveToObjectiveZoomMu", 0.25},
                          {"MoveToMinTime", 1},
                          {"SnifferMoveMus", {0.5}},
                          {"SnifferMoveTime", 1},
                          {"ColliderSizeMin", 0.5},
                          {"OrthoSizeMinGap", 0.5}}}},
                       {"EcoGesture", {{{"Gesture", "Car"}}, {{"Gesture", "GreenBin"}}, {{"Gesture", "Bike"}}}}};

// Brings the game to a playing map and gives the tests ways to tap and look things up. PlayMap has
// to run first: it fills m_Play and m_Bars, which the helpers and tests read.
class GameCanvasTest : public ScreenTests::ScreenFixture
{
protected:
    ~GameCanvasTest() override
    {
        // These classes keep their state in statics, which would outlive the scene and reach the
        // next test.
        GameplayBars::ResetForTests();
        HitableObject::ResetForTests();
        InteractiveBaseObjective::ResetForTests();
        InteractiveObjective::ResetForTests();
        InteractiveEcoCitizenGesture::ResetForTests();
        CameraController::ResetForTests();
        GameManager::ResetForTests();
        QBTools::Uninput::ResetForTests();
    }

    // The map menu at `width` x `height`, then the test map through the map menu's road, until it plays.
    void PlayMap(int width, int height, const json& sheets = c_Sheets)
    {
        // Set before the start, so the canvas comes up with the bar of this orientation.
        Engine::Screen::SetResolution(width, height);
        Start({{"Scenes/PanierStreet.json", MapScene()}});
        // Touches as a phone's.
        QBTools::Uninput::SetUseRemoteTestDevice(true);
        UseSheets(sheets.dump());
        // From here on the log holds what is written while the map and its canvas load, which is
        // what InvalidLines is meant to judge.
        m_Log.Clear();
        // Raises the selector's event in place of a tap on the map menu; the game's own states do
        // the loading.
        InteractiveMapSelector::OnMapSelected().Invoke(EMap::PanierStreet);
        // Waits for the state instead of a fixed count, with a limit of 120 frames, or 1.875 s at
        // 1/64 s a frame.
        for (int i = 0; i < 120 && GameTop() != Value(EGameState::Play); ++i)
            RunFrames(1);
        ASSERT_EQ(GameTop(), Value(EGameState::Play));
        // On a tutorial map the strip opens within these frames, so Play is checked above and may
        // no longer be on top afterwards.
        RunFrames(40); // the entry fade
        m_Play = GameState<GenericAppState>(Value(EGameState::Play));
        m_Bars = GameplayBars::s_Instance();
        ASSERT_TRUE(m_Bars);
    }

    std::vector<std::string> InvalidLines() const
    {
        // Returns the lines themselves, so that a failed emptiness check prints what was invalid.
        std::vector<std::string> lines;
        for (const std::string& text : m_Log.Texts())
            if (text.find(" is invalid") != std::string::npos) lines.push_back(text);
        return lines;
    }

    // Taps the centre of a UI object through the event system.
    void TapUi(const ObjPtr& obj)
    {
        // ASSERT returns from the enclosing function without a value, so the helpers that use it
        // are void.
        ASSERT_TRUE(obj && obj->ActiveInHierarchy());
        QuorvaneTest::Tap(*m_Player, QuorvaneTest::ScreenCenter(*Engine::RectNode::Of(obj)));
        RunFrames(1);
    }
    // Taps the map where its camera shows `world`.
    void TapMap(Engine::Vector3 world)
    {
        // Projected at the time of the tap, as the camera may have moved since the map opened.
        const Engine::Vector3 p = CameraController::Camera()->WorldToScreenPoint(world);
        QuorvaneTest::Tap(*m_Player, Engine::Vector2(p.x, p.y));
        RunFrames(1);
    }
    // The on-screen size of a UI object, in pixels.
    static Engine::Vector2 ScreenSize(const ObjPtr& obj)
    {
        // Corners 0 and 2 are opposite, lower left and upper right, so their difference is the
        // width and height.
        const auto corners = Engine::RectNode::Of(obj)->WorldCorners();
        return Engine::Vector2(corners[2].x - corners[0].x, corners[2].y - corners[0].y);
    }
    static Engine::Ptr<InteractiveObjective> Character(std::string_view name)
    {
        // Entries are tested before their name is read, and an unknown name gives null.
        for (const Engine::Ptr<InteractiveObjective>& objective : InteractiveObjective::Objectives())
            if (objective && objective->GetSceneObject()->Name() == name) return objective;
        return nullptr;
    }
    ObjPtr Clue() const
    {
        // The canvas has one clue panel per orientation, and the bar in use decides which one a
        // press opens.
        return Under(GameManager::Instance()->GameCanvas(),
                     m_Bars->CurrentBarIndex() == GameplayBars::EBar::Landscape ? "ClueLandscape" : "CluePortrait");
    }

    Engine::Ptr<GenericAppState> m_Play;
    Engine::Ptr<GameplayBars> m_Bars;
};

// A screen size with the bar that it has to select.
struct Orientation
{
    int width, height;
    GameplayBars::EBar bar;
};

class GameCanvasScreens : public GameCanvasTest, public ::testing::WithParamInterface<Orientation>
{
};

TEST_P(GameCanvasScreens, TheBarListsEveryCharacterAndKindAndTicksAFind)
{
    PlayMap(GetParam().width, GetParam().height);
    EXPECT_THAT(InvalidLines(), ::testing::IsEmpty());
    ASSERT_EQ(m_Bars->CurrentBarIndex(), GetParam().bar);
    const ObjPtr canvas = GameManager::Instance()->GameCanvas();
    ASSERT_TRUE(canvas);

    // One entry per character, one per gesture kind of the map, and the two markers of the group, with its key.
    ASSERT_EQ(InteractiveObjective::Objectives().size(), 3u);
    for (const Engine::Ptr<InteractiveObjective>& character : InteractiveObjective::Objectives())
    {
        const ObjPtr entry = m_Bars->EntryOf(character);
        ASSERT_TRUE(entry) << character->GetSceneObject()->Name();
        EXPECT_TRUE(entry->ActiveInHierarchy());
        EXPECT_FALSE(Under(entry, "CheckMark")->ActiveSelf());
        // Readable: the entry is drawn between 100 and 300 pixels wide.
        const Engine::Vector2 size = ScreenSize(entry);
        EXPECT_GT(size.x, 100.0f);
        EXPECT_LT(size.x, 300.0f);
    }
    // The map's three gestures are of these two kinds, and gestures of a kind share one entry.
    for (const EEcoCitizenGesture kind : {EEcoCitizenGesture::Bike, EEcoCitizenGesture::GreenBin})
    {
        const ObjPtr entry = m_Bars->EntryOf(kind);
        ASSERT_TRUE(entry) << Engine::EnumName(kind);
        const auto selector = Under(entry, "Sprite")->GetComponent<SpriteSelector>();
        // The enum value is the index into the sprites, so the order of the kinds and that of the
        // pictures have to agree.
        EXPECT_EQ(selector->SelectedImage(), static_cast<int>(kind)) << "the kind's icon";
    }
    EXPECT_FALSE(m_Bars->EntryOf(EEcoCitizenGesture::Car)) << "a kind of the sheet the map does not hold";
    // Three characters, two kinds and two group markers make 7; an entry for each gesture instead
    // of each kind would make 8.
    EXPECT_EQ(m_Bars->Instances().size(), 3u + 2u + 2u);
    ASSERT_TRUE(m_Bars->GroupKey(1));
    EXPECT_TRUE(m_Bars->GroupKey(1)->ActiveInHierarchy());

    // A find by a tap on the map sets the character's check mark.
    const Engine::Ptr<InteractiveObjective> sailor = Character("Objective_Sailor");
    // The tap goes through the camera, so this covers the path from the touch to the found
    // character and on to its entry in the bar.
    TapMap(sailor->GetSceneObject()->GetNode().Position());
    RunFrames(2);
    EXPECT_TRUE(sailor->Found);
    EXPECT_TRUE(Under(m_Bars->EntryOf(sailor), "CheckMark")->ActiveSelf());

    // A press on an entry opens its clue panel on the magnifying glass's page; Close closes it.
    const Engine::Ptr<InteractiveObjective> jogger = Character("Objective_Jogger");
    ASSERT_FALSE(Clue()->ActiveSelf());
    TapUi(Under(m_Bars->EntryOf(jogger), "Sprite"));
    ASSERT_TRUE(Clue()->ActiveInHierarchy());
    // The expected text is looked up under its id, so the check holds whichever language is
    // loaded.
    EXPECT_EQ(Under(Clue(), "ClueText")->GetComponent<Engine::RichTextLabel>()->Text(),
              Localization::GetLocalizedText("LastCluePremium"));
    EXPECT_TRUE(Under(Clue(), "MagnifyingGlass")->ActiveInHierarchy());
    TapUi(Under(Clue(), "Close"));
    EXPECT_FALSE(Clue()->ActiveSelf());

    // The same for a gesture kind (pressed in code: the portrait row runs past the screen).
    Under(m_Bars->EntryOf(EEcoCitizenGesture::Bike), "Sprite")->GetComponent<Engine::Button>()->Press();
    RunFrames(1);
    EXPECT_TRUE(Clue()->ActiveInHierarchy());
    EXPECT_FALSE(Character("Objective_Jogger")->Found) << "a press on the bar is no tap on the map";
    EXPECT_THAT(InvalidLines(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Orientations, GameCanvasScreens,
                         ::testing::Values(Orientation{1920, 1080, GameplayBars::EBar::Landscape},
                                           Orientation{1080, 1920, GameplayBars::EBar::Portrait}),
                         [](const auto& info) { return std::string(Engine::EnumName(info.param.bar)); });

TEST_F(GameCanvasTest, TurningTheScreenRebuildsTheOtherBar)
{
    PlayMap(1920, 1080);
    // The map is already playing, so the canvas has to notice the new size by itself in the next
    // two frames.
    Engine::Screen::SetResolution(1080, 1920);
    RunFrames(2);
    EXPECT_EQ(m_Bars->CurrentBarIndex(), GameplayBars::EBar::Portrait);
    const ObjPtr canvas = GameManager::Instance()->GameCanvas();
    EXPECT_FALSE(Under(canvas, "Landscape")->ActiveSelf());
    EXPECT_TRUE(Under(canvas, "Portrait")->ActiveSelf());
    // An entry still hanging under the hidden Landscape bar would not be active in the hierarchy,
    // so this shows that the lookup now leads to the Portrait bar.
    EXPECT_TRUE(m_Bars->EntryOf(Character("Objective_Baker"))->ActiveInHierarchy());
    EXPECT_THAT(InvalidLines(), ::testing::IsEmpty());
}

TEST_F(GameCanvasTest, OnATutorialMapTheStripOpensAndTheInformationButtonOpensItAgain)
{
    // A copy, as c_Sheets is shared by the tests. Row 1 of LevelDesign is PanierStreet, the map
    // that PlayMap opens.
    json sheets = c_Sheets;
    sheets["LevelDesign"][1]["Tutorial"] = true;
    sheets["Settings"][0]["TutorialInfoDisplayTime"] = 1;
    sheets["Settings"][0]["TutorialInfoHeartBeatTime"] = 2;
    // 1000 s is far beyond the length of the test, so this timer cannot run out during it.
    sheets["Settings"][0]["TutorialRandomClueTime"] = 1000;
    PlayMap(1920, 1080, sheets);
    ASSERT_EQ(GameTop(), Value(EGameState::Tutorial)) << "the strip opens at the end of the entry fade";
    const ObjPtr strip = GameState<StripState>(Value(EGameState::Tutorial))->GuiRoot();
    // The five pages need four presses, after which Next is hidden. The limit of 10 keeps the loop
    // finite should the button stay.
    for (int page = 0; page < 10 && Under(strip, "Next")->ActiveSelf(); ++page)
        TapUi(Under(strip, "Next"));
    TapUi(Under(strip, "Ok"));
    RunFrames(2);
    ASSERT_EQ(GameTop(), Value(EGameState::Play));

    // The display time is set to 1 s above, and 64 frames of 1/64 s cover it; the two frames that
    // closed the strip come on top.
    RunFrames(64);
    const ObjPtr info = Under(m_Play->GuiRoot(), "TutorialInfo");
    ASSERT_TRUE(info && info->ActiveInHierarchy()) << "shown a second after the play screen opened";
    EXPECT_EQ(Under(info, "TutorialInfoText")->GetComponent<Engine::RichTextLabel>()->Text(),
              Localization::GetLocalizedText("TutorialInfo"));
    TapUi(info);
    RunFrames(2);
    EXPECT_EQ(GameTop(), Value(EGameState::Tutorial));
    EXPECT_THAT(InvalidLines(), ::testing::IsEmpty());
}

// ---- the comic strips ----

class StripContentTest : public ScreenTests::ScreenFixture, public ::testing::WithParamInterface<Strip>
{
protected:
    void TapUi(const ObjPtr& obj)
    {
        ASSERT_TRUE(obj && obj->ActiveInHierarchy());
        QuorvaneTest::Tap(*m_Player, QuorvaneTest::ScreenCenter(*Engine::RectNode::Of(obj)));
        RunFrames(1);
    }
};

TEST_P(StripContentTest, TheStripPagesToItsEndAndOkClosesIt)
{
    const EGameState strip = GetParam().state;
    Engine::Screen::SetResolution(1920, 1080);
    Start({});
    // Pushed onto the stack rather than set in place of the menu, so that Ok can return to the
    // main menu at the end.
    GameFsm()->SetState(Value(strip), QBTools::FSM::EQueue::Push, QBTools::FSM::EStack::Push);
    RunFrames(2);
    ASSERT_EQ(GameTop(), Value(strip));
    const ObjPtr gui = GameState<StripState>(Value(strip))->GuiRoot();
    ASSERT_TRUE(gui);
    EXPECT_FALSE(m_Log.Contains(" is invalid"));
    const auto label = Under(gui, "Text")->GetComponent<Engine::RichTextLabel>();
    const auto picture = Under(gui, "Image")->GetComponent<SpriteSelector>();
    const ObjPtr stores = Under(gui, "StoreButtons");
    // The store buttons belong to the GrayBin strip alone; the other strips must not have the node
    // at all.
    EXPECT_EQ(static_cast<bool>(stores), strip == EGameState::GrayBin);

    for (int page = 0; page < GetParam().pages; ++page)
    {
        SCOPED_TRACE(page);
        const bool last = page == GetParam().pages - 1;
        EXPECT_EQ(label->Text(), Localization::GetLocalizedText(PageId(strip, page)));
        EXPECT_EQ(picture->SelectedImage(), page);
        EXPECT_TRUE(picture->GetComponent<Engine::Image>()->Enabled()) << "each page has its picture";
        // With five pages, 0 to 4, Prev shows on pages 1 to 4, Next on 0 to 3 and Ok on 4 alone,
        // so the last page can be left by Ok or Prev.
        EXPECT_EQ(Under(gui, "Prev")->ActiveSelf(), page > 0);
        EXPECT_EQ(Under(gui, "Next")->ActiveSelf(), !last);
        EXPECT_EQ(Under(gui, "Ok")->ActiveSelf(), last);
        if (stores)
        {
            EXPECT_EQ(stores->ActiveSelf(), last);
        }
        if (!last) TapUi(Under(gui, "Next"));
    }
    // A step back from the last page and forward again: with four pages the text goes from page 3
    // to 2 and back, and Ok is in place again for the press below.
    if (strip != EGameState::Tutorial)
    {
        TapUi(Under(gui, "Prev"));
        EXPECT_EQ(label->Text(), Localization::GetLocalizedText(PageId(strip, GetParam().pages - 2)));
        TapUi(Under(gui, "Next"));
    }
    TapUi(Under(gui, "Ok"));
    RunFrames(2);
    EXPECT_EQ(GameTop(), Value(EAppState::MainMenu));
    EXPECT_FALSE(m_Log.Contains(" is invalid"));
}

INSTANTIATE_TEST_SUITE_P(Strips, StripContentTest, ::testing::ValuesIn(c_Strips),
                         [](const auto& info) { return std::string(Engine::EnumName(info.param.state)); });

// ---- the effects ----

class EffectContentTest : public QuorvaneTest::PlayerTest, public ::testing::WithParamInterface<EFx>
{
};

TEST_P(EffectContentTest, TheEffectPlaysItsParticlesAndGoes)
{
    const Engine::Ptr<FxPlayer> fx = FxPlayer::Create(GetParam(), Engine::Vector3(1, 2, 0), nullptr, true, 0.7f);
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->GetSceneObject()->Name(), Engine::EnumName(GetParam()));
    const auto systems = fx->GetComponentsInChildren<Engine::ParticleSystem>(true);
    ASSERT_FALSE(systems.empty());
    for (const auto& system : systems)
    {
        const Engine::Ptr<Engine::Material> material = system->SharedMaterial();
        ASSERT_TRUE(material) << system->GetSceneObject()->Name();
        EXPECT_TRUE(material->MainTexture()) << system->GetSceneObject()->Name() << ": its particle picture";
        EXPECT_TRUE(system->IsPlaying());
    }
    // Held apart from the player, since this pointer turns false when the effect's object is
    // destroyed, and that ends the loop.
    const Engine::Ptr<Engine::SceneObject> object = fx->GetSceneObject();
    // Peak number of live particles over the run; a single reading could fall before the first
    // emission or after the last particle.
    int most = 0;
    int frames = 0;
    for (; frames < 64 * 3 && object; ++frames)
    {
        int live = 0;
        // The systems are tested one by one, since they may be destroyed during the run.
        for (const auto& system : systems)
            if (system) live += system->ParticleCount();
        most = std::max(most, live);
        RunFrames(1);
    }
    EXPECT_GE(most, 5) << "particles to see";
    // The loop stops after 64 x 3 = 192 frames, or 3 s, so an effect that never ends fails here;
    // one that vanishes within 16 frames, 0.25 s, fails the next check.
    EXPECT_FALSE(object) << "gone within three seconds";
    EXPECT_GT(frames, 16) << "seen for a quarter of a second at least";
    EXPECT_THAT(m_Log.Errors(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectContentTest,
                         ::testing::Values(EFx::ObjectiveFound, EFx::ObjectiveAlreadyFound, EFx::GestureFound,
                                           EFx::InteractiveFinder),
                         [](const auto& info) { return std::string(Engine::EnumName(info.param)); });

// ---- the texts and the authored controls ----

class GameTextsTest : public QuorvaneTest::TestEnvironment
{
protected:
    ~GameTextsTest() override { Localization::ResetForTests(); }

    // The game's screen templates, by file name.
    static std::vector<std::string> Templates()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(ShippedResource("UI/Game")))
            if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
        // Directory order is unspecified, and the names are compared with an ordered list of rules
        // below.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(GameTextsTest, EveryTextTheScreensReadIsInBothLanguages)
{
    // The ids the templates' localizers read: the override, else the label's own text.
    std::set<std::string> ids;
    for (const std::string& name : Templates())
        WalkObjects(ReadJson(ShippedResource("UI/Game/" + name + ".json")), "",
                    [&ids](const json& object, const std::string&)
                    {
                        for (const char* type : {"QBTools.UI.RichTextLocalizer", "QBTools.UI.TextLocalizer"})
                            if (const json* localizer = FindComponent(object, type))
                            {
                                std::string id =
                                    localizer->value("fields", json::object()).value("m_OverridenTextId", "");
                                if (id.empty())
                                    if (const json* labelled = FindComponent(object, "Engine.RichTextLabel"))
                                        id = (*labelled)["fields"].value("m_Text", "");
                                // A set, so an id used by several screens is checked once per
                                // language.
                                ids.insert(id);
                            }
                    });
    // Guards against an empty harvest: with no ids gathered, the template checks below would pass
    // without having looked at a screen.
    EXPECT_THAT(ids, ::testing::Contains("TutorialInfo"));
    // The texts of the clue panel and its popups.
    for (const char* id : {"LastClue", "LastCluePremium", "CheatingIsNotPlaying", "WatchAdToUnlockClue",
                           "WatchAdToUnlockSolution", "ClueAdFails_NoInternet", "CompleteTheAd", "ClueAdFails_Other"})
        ids.insert(id);

    for (const char* language : {"English", "French"})
    {
        SCOPED_TRACE(language);
        // The lookups below answer for the language loaded last, so each pass loads its own first.
        ASSERT_TRUE(Localization::LoadLanguage(language));
        for (const std::string& id : ids)
        {
            EXPECT_TRUE(Localization::Contains(id, false)) << id;
            EXPECT_NE(Localization::GetLocalizedText(id), "") << id;
        }
        // Strip pages are consecutive ids: exactly the pages of the strip's pictures, then none.
        for (const Strip& strip : c_Strips)
        {
            for (int page = 0; page < strip.pages; ++page)
                EXPECT_TRUE(Localization::Contains(PageId(strip.state, page), false)) << PageId(strip.state, page);
            // One past the last page must be missing: GreenBin has GreenBin_00 to GreenBin_03, so
            // GreenBin_04 may not exist. A text added without raising the page count fails here.
            EXPECT_FALSE(Localization::Contains(PageId(strip.state, strip.pages), false))
                << PageId(strip.state, strip.pages);
            // The picture file of the last page stands for the count; the strip test checks that
            // each page shows its picture.
            EXPECT_TRUE(Engine::FileSystem::Exists(
                ShippedResource("Art/Strips/" + PageId(strip.state, strip.pages - 1) + ".png")));
        }
    }
}

TEST_F(GameTextsTest, TheScreensHoldOnlyTheControlsTheirStatesHandle)
{
    struct Rule
    {
        const char* file;
        std::vector<std::string> forbidden; // words no object name may contain
        int scalable;                       // nodes named "Scalable"
    };
    // In alphabetical order, because the list is compared as a whole with the sorted template
    // names; a new screen needs a row at its place.
    const Rule rules[] = {
        {"Game", {"Pause", "Back"}, 0}, {"GameCanvas", {}, 0}, {"GrayBin", {}, 1},  {"GreenBin", {}, 1},
        {"Play", {"Pause"}, 0},         {"Tutorial", {}, 1},   {"YellowBin", {}, 1}};
    std::vector<std::string> checked;
    for (const Rule& rule : rules)
    {
        SCOPED_TRACE(rule.file);
        checked.emplace_back(rule.file);
        const json objects = ReadJson(ShippedResource(std::string("UI/Game/") + rule.file + ".json"));
        // A file that could not be read is no array, so it stops the test here rather than pass
        // unvisited.
        ASSERT_TRUE(objects.is_array() && objects.size() == 1) << "one root";
        int scalable = 0;
        WalkObjects(objects, "",
                    [&](const json& object, const std::string& path)
                    {
                        const std::string name = object.value("name", "");
                        // An absent active field counts as active.
                        EXPECT_TRUE(object.value("active", true)) << path << ": every object is active at load";
                        scalable += name.find("Scalable") != std::string::npos ? 1 : 0;
                        // The words are matched as parts of names and by case, so Back would also
                        // reject an object called Background.
                        for (const std::string& word : rule.forbidden)
                            EXPECT_EQ(name.find(word), std::string::npos) << path;
                        // The popups' words name buttons only.
                        for (const char* word : {"Close", "Validate", "Cancel", "Retry"})
                            EXPECT_TRUE(name.find(word) == std::string::npos || FindComponent(object, "Engine.Button"))
                                << path;
                    });
        EXPECT_EQ(scalable, rule.scalable);
    }
    // A template without a rule makes the lists differ, so a new screen cannot go unchecked.
    EXPECT_EQ(checked, Templates()) << "a rule for every screen";
}

} // namespace ContentTests
