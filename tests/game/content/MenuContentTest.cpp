// The shipped menu screens and popups: the core scene and the content folder as they ship, each screen and popup
// opened through its own state, its texts looked up in both languages, its layout measured on a landscape and a
// portrait screen, and its main controls pressed through the event system.

#include "engine/io/FileSystem.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/ScrollView.h"
#include "framework/data/localization/Localization.h"
#include "framework/data/localization/RichTextLocalizer.h"
#include "game/app/BlackFader.h"
#include "game/app/MainMenuState.h"
#include "game/app/PopUpAction.h"
#include "game/app/RateGamePopUp.h"
#include "game/app/SelectMapAction.h"
#include "game/sound/SoundPlayer.h"
#include "tests/game/app/ScreenFixture.h"

#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <regex>
#include <set>

namespace ContentTests
{

using namespace VUDaza;
using namespace VUDaza::Const;
using Engine::Value;
using QBTools::FSM;
using QBTools::Localization;
using testing::IsEmpty;

// The marks of a part or a text that the code looked for and did not find.
constexpr const char* c_FaultMarks[] = {" is invalid",     "Missing TextId",  "Missing Translation",
                                        "Unknown text ID", "no one listened", "same entry twice"};

// Width and height as passed to SetScreenSize. LayoutFaults compares screen boxes with the same
// numbers.
struct ScreenSize
{
    int width;
    int height;
};
// The two screens are each other's sides swapped, so a layout that passes on both copes with a
// wide and a tall shape.
constexpr ScreenSize c_Landscape{1920, 1080};
constexpr ScreenSize c_Portrait{1080, 1920};

// Runs the whole game for each test. SetUp leaves it on the map menu, Open pushes a screen above
// that menu and Close returns to it, so a test can walk through several screens as long as each
// Open is paired with a Close.
class MenuContentTest : public ScreenTests::ScreenFixture
{
protected:
    // The shipped game from its core scene, run until the map menu shows with its fade done.
    void SetUp() override
    {
        // The path comes before the load, so that the core scene is taken from the shipped content
        // folder.
        Engine::Application::SetContentPath(QuorvaneTest::SourceContentPath());
        Engine::SceneManager::LoadScene("CoreSystems");
        // Waits at most 120 frames and stops early once the machine exists, the map menu is on top
        // and no fade runs. The null test stands first because Top() dereferences m_Fsm.
        for (int i = 0; i < 120 && (!m_Fsm || Top() != Value(EAppState::MainMenu) || BlackFader::IsFading()); ++i)
        {
            RunFrames(1);
            // The machine belongs to the active GameAppState, which may not exist in the first
            // frames, so it is asked for again after each frame until found.
            if (!m_Fsm && GameAppState::ActiveInstance()) m_Fsm = GameAppState::ActiveInstance()->GetGameFsm(0);
        }
        // Must come before the check of Top(), which needs the machine. A fatal failure in SetUp
        // also keeps the test body from running.
        ASSERT_TRUE(m_Fsm);
        ASSERT_EQ(Top(), Value(EAppState::MainMenu));
    }

    // Needs m_Fsm, so it can be called only once the machine has been found.
    Value Top() const { return m_Fsm->TopStateReference(); }
    // Looks a state up by its reference, whether or not it is on top, and casts it to the type
    // whose GuiRoot the text and layout checks start from.
    Engine::Ptr<GenericAppState> State(const Value& reference) const
    {
        return m_Fsm->GetState(reference).As<GenericAppState>();
    }
    // The same lookup with the map menu's own type, for its settings handler and its level
    // selector.
    Engine::Ptr<MainMenuState> MainMenu() const
    {
        return m_Fsm->GetState(Value(EAppState::MainMenu)).As<MainMenuState>();
    }

    // Picks the log lines that hold one of c_FaultMarks. It reads all that the log holds since its
    // last Clear, so a test that wants the faults of one screen clears the log before opening it.
    std::vector<std::string> Faults() const
    {
        std::vector<std::string> faults;
        for (const std::string& line : m_Log.Texts())
            for (const char* mark : c_FaultMarks)
                if (line.find(mark) != std::string::npos)
                {
                    // A line goes in once even if it holds several marks: the break leaves the
                    // loop over the marks and the next line follows.
                    faults.push_back(line);
                    break;
                }
        return faults;
    }

    // Opens a menu screen above the map menu: the settings through the map menu's handler of the heads-up bar's
    // settings button, the others pushed the same way.
    void Open(const Value& screen)
    {
        // The map menu is already there. Returning early lets the loops over c_Screens treat it
        // like any other screen, and Close does the same.
        if (screen == Value(EAppState::MainMenu)) return;
        if (screen == Value(EAppState::Settings))
            MainMenu()->OnSettingsButton(); // what the heads-up bar's settings button asks of the map menu
        else
            m_Fsm->SetState(screen, FSM::EQueue::Push, FSM::EStack::Push);
        // The change of state is queued, so the machine needs frames to carry it out before Top()
        // can be compared.
        RunFrames(2);
        ASSERT_EQ(Top(), screen);
    }
    // Closes the screen on top through its Close button.
    void Close(const Value& screen)
    {
        // The map menu is the bottom screen of these tests and is never closed.
        if (screen == Value(EAppState::MainMenu)) return;
        ASSERT_TRUE(Press("Close"));
        RunFrames(2);
        // Expects the map menu right below the closed screen. A screen opened from another one,
        // such as the partners from the information, has to be closed with Press instead.
        ASSERT_EQ(Top(), Value(EAppState::MainMenu)) << screen.ToString() << " closed";
    }

    // The frame after the change lets the game take in the new size before a screen is opened or
    // measured.
    void SetScreen(ScreenSize size)
    {
        Backend().SetScreenSize(size.width, size.height);
        RunFrames(1);
    }

    // Every text id read by a localizer below `root`: the one it uses, or for a localizer not yet enabled (hidden)
    // the label text it will take.
    static std::set<std::string> LocalizedIds(const Engine::Ptr<Engine::SceneObject>& root)
    {
        // A set, because several labels may share one id and each id needs to be looked up only
        // once.
        std::set<std::string> ids;
        for (const auto& localizer : root->GetComponentsInChildren<QBTools::UI::RichTextLocalizer>(true))
        {
            const auto label = localizer->GetComponent<Engine::TextLabel>();
            // Takes the localizer's own id first, then the label's text. Without a label the
            // placeholder is looked up like an id, so that Unknown can report the localizer
            // instead of it being passed over.
            ids.insert(!localizer->TextId().empty() ? localizer->TextId() : label ? label->Text() : "(no label)");
        }
        return ids;
    }
    // The ids that one of the two languages lacks, as "language: id"; English is loaded again afterwards.
    static std::vector<std::string> Unknown(const std::set<std::string>& ids)
    {
        // Loads each language in turn and looks up every id in it. An id that both lack is listed
        // twice, once under French and once under English.
        std::vector<std::string> unknown;
        // English stands last so that it is the language left loaded for the caller.
        for (const char* language : {"French", "English"})
        {
            EXPECT_TRUE(Localization::LoadLanguage(std::string_view(language)));
            EXPECT_EQ(Localization::GetLanguage(), language);
            for (const std::string& id : ids)
                if (!Localization::Contains(id, false)) unknown.push_back(std::string(language) + ": " + id);
        }
        return unknown;
    }

    // The parts of `root`'s layout that leave the screen, cover a button or overflow: graphics and buttons outside any
    // mask must lie inside the screen, masks too, no two buttons may overlap, and every label must hold its text.
    static std::vector<std::string> LayoutFaults(const Engine::Ptr<Engine::SceneObject>& root, ScreenSize size)
    {
        // Brings the rectangles up to date first. The checks below read their sizes directly and
        // would otherwise measure an older layout.
        Engine::Canvas::UpdateLayouts();
        std::vector<std::string> faults;
        // The buttons met so far. Each new button is compared with these and then added, so each
        // pair is tested once and a button is never compared with itself.
        std::vector<std::pair<std::string, Engine::Rect>> buttons;
        // Walks the tree depth first. The lambda receives itself as `self` because a lambda has no
        // name to call itself by; `masked` tells whether some parent carries a mask.
        const auto visit = [&](const auto& self, const Engine::Ptr<Engine::SceneObject>& obj, bool masked) -> void
        {
            // An inactive object ends the walk here, so its children are not measured either, even
            // if they are active themselves.
            if (!obj->ActiveSelf()) return;
            const Engine::RectNode* rect = Engine::RectNode::Of(*obj);
            // Noted apart from `masked`: the mask's own rectangle must still lie on the screen,
            // and only its children are let off, since a scrolled list may reach far beyond its
            // view.
            const bool mask = obj->GetComponent<Engine::RectMask>() != nullptr;
            if (rect && !masked &&
                (mask || obj->GetComponent<Engine::Graphic>() || obj->GetComponent<Engine::Button>()))
            {
                // Everything in this block is in screen pixels, as the screen's size is. The label
                // check further down uses local units instead.
                const Engine::Rect box = ScreenBox(*rect);
                // The box is already half a pixel smaller on each side, so with this half pixel an
                // edge may pass the screen's by one pixel. On a width of 1920, a right edge at
                // 1921 gives 1920.5 and passes, while one at 1922 gives 1921.5 and is reported.
                if (box.XMin() < -0.5f || box.YMin() < -0.5f || box.XMax() > size.width + 0.5f ||
                    box.YMax() > size.height + 0.5f)
                    faults.push_back(obj->Name() + " leaves the screen");
                // Plain graphics may overlap freely, as a background does with what lies on it.
                // Only buttons are compared, and only those outside a mask.
                if (obj->GetComponent<Engine::Button>())
                {
                    for (const auto& [name, other] : buttons)
                        if (box.Overlaps(other)) faults.push_back(obj->Name() + " covers " + name);
                    buttons.emplace_back(obj->Name(), box);
                }
            }
            // Stands outside the block above on purpose: text inside a mask must fit its label
            // too, although the label itself may lie off the screen.
            const auto label = obj->GetComponent<Engine::TextLabel>();
            if (rect && label && label->Enabled())
            {
                // The label's local rectangle, not its screen box, since the text is measured in
                // the label's own units and any scaling on the way to the screen affects both
                // alike.
                const Engine::Rect box = rect->Rect();
                // Asks for the size at the label's present width, so text that wraps shows up as
                // height needed. One unit of leeway on each axis absorbs rounding.
                const Engine::Vector2 needed = label->PreferredSize(box.width);
                if (needed.x > box.width + 1 || needed.y > box.height + 1)
                    faults.push_back(obj->Name() + " cannot hold its text \"" + label->Text() + "\"");
            }
            // Once below a mask, the flag stays set for the whole subtree.
            for (const auto& child : obj->GetNode().Children())
                self(self, child, masked || mask);
        };
        // Starts unmasked, so a mask above `root` itself would not be taken into account.
        visit(visit, root, false);
        return faults;
    }
    // A rectangle's screen box, a little inside its edges so that touching neighbours do not overlap.
    static Engine::Rect ScreenBox(const Engine::RectNode& rect)
    {
        // Turns two opposite corners of the local rectangle into screen points, which is enough
        // for a rectangle that is not rotated.
        const Engine::Rect local = rect.Rect();
        const Engine::Vector3 a = rect.TransformPoint(Engine::Vector3(local.XMin(), local.YMin(), 0));
        const Engine::Vector3 b = rect.TransformPoint(Engine::Vector3(local.XMax(), local.YMax(), 0));
        // Sorted because a negative scale swaps the corners.
        const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        // Neighbours at 10 to 20 and 20 to 30 become 10.5 to 19.5 and 20.5 to 29.5, which do not
        // overlap. A rectangle thinner than one pixel gets size 0 instead of a negative one.
        return Engine::Rect(x0 + 0.5f, y0 + 0.5f, std::max(0.0f, x1 - x0 - 1), std::max(0.0f, y1 - y0 - 1));
    }

    // Gives "(none)" when the object is not shown or has no label, so a comparison fails with a
    // readable value instead of a null access.
    static std::string LabelText(std::string_view name)
    {
        const auto obj = Shown(name);
        const auto label = obj ? obj->GetComponent<Engine::TextLabel>() : nullptr;
        return label ? label->Text() : "(none)";
    }
    // Looks the text up in the language loaded at the time of the call, so an expected text
    // follows a change of language.
    static std::string Text(std::string_view id) { return Localization::GetLocalizedText(id); }
    // Reads what one state has left for another under an exchange key, such as the level to load.
    static Value Exchange(EStateExchange key) { return QBTools::FSMState::ReadValueSimple(Value(key), Value(), false); }

    // Null until SetUp finds it. The helpers above use it without a test of their own.
    Engine::Ptr<FSM> m_Fsm;
};

// ---- template files

// A template that does not read as one is loaded as plain text, and its state only reports it missing: each shipped
// template of these screens must read as one object named after its file.
class MenuTemplatesTest : public QuorvaneTest::TestEnvironment
{
};

TEST_F(MenuTemplatesTest, EachTemplateReadsAsOneObjectNamedAfterItsFile)
{
    const char* const templates[] = {"Menu/MainMenu",
                                     "Menu/Settings",
                                     "Menu/AirportSettings",
                                     "Menu/Credits",
                                     "Menu/Info",
                                     "Common/PopUp",
                                     "Common/CheatingIsNotPlayingPopUp",
                                     "Common/AirportVoucherPopUp",
                                     "Common/DalbrecInfoPopUp",
                                     "Common/InfoPopUp",
                                     "Common/ResetMapPopUp",
                                     "Common/WatchAdPopUpClue",
                                     "Common/WatchAdPopUpSolution",
                                     "Common/ErrorPopUp",
                                     "Common/RateGamePopUp",
                                     "Common/LockedMap",
                                     "Common/MapUnlockPopUp",
                                     "Common/MapEndPopUp",
                                     "Common/BlackFader"};
    // The paths carry their folder, because the screens and the popups lie in different ones below
    // Resources/UI.
    for (const std::string path : templates)
    {
        SCOPED_TRACE(path);
        const std::string file = QuorvaneTest::SourceContentPath() + "/Resources/UI/" + path + ".json";
        const std::optional<std::string> text = Engine::FileSystem::ReadFile(file);
        // Fatal, since both parses below need the text.
        ASSERT_TRUE(text);
        std::string error;
        // The engine's own reader decides whether the file is a template; `error` gives its reason
        // in the failure message. The plain JSON parse after it serves only to look at the shape
        // and the name.
        EXPECT_TRUE(Engine::SceneFile::Parse(*text, file, error)) << error;
        const nlohmann::json json = nlohmann::json::parse(*text);
        // Fatal because the next line reads the first entry.
        ASSERT_EQ(json.size(), 1u);
        // The part after the slash: "Common/PopUp" must hold an object named "PopUp". The popup
        // tests below find each popup on screen by this name.
        EXPECT_EQ(json[0]["name"], path.substr(path.find('/') + 1));
    }
}

// ---- screens

// What the credits view makes of a shipped list: its rows by name, the ids it localizes and the links it holds.
struct ShippedCredits
{
    // In the order of the list, spacers included, since the tests compare it entry by entry with
    // the rows on screen.
    std::vector<std::string> rows;
    // The company names and titles whose entry sets Localize. They also stand in `rows`, under the
    // id and not the translation.
    std::set<std::string> localizedIds;
    // The link targets found in the people's texts, in order and with repeats kept.
    std::vector<std::string> links;
};

// Rebuilds from the JSON file the rows that the view should show, without using the view's code. A
// company with one detail, a title and two people gives the company, the title, two people and a
// spacer, then the five closing spacers: ten rows.
ShippedCredits ReadCredits(const std::string& list)
{
    std::ifstream file(QuorvaneTest::SourceContentPath() + "/Resources/Localization/Credits/" + list + ".json");
    // Parsing throws when the file is missing or malformed, which fails the test that asked for
    // the list.
    const nlohmann::json json = nlohmann::json::parse(file);
    ShippedCredits credits;
    // Serves companies and details alike, which differ only in the key of their name. An entry
    // without that key adds no row.
    const auto title = [&credits](const nlohmann::json& entry, const char* key)
    {
        if (!entry.contains(key)) return;
        credits.rows.push_back(entry[key]);
        if (entry.value("Localize", false)) credits.localizedIds.insert(entry[key].get<std::string>());
    };
    // The first group captures what stands between the quotes.
    const std::regex link("<link=\"([^\"]*)\">");
    for (const auto& company : json)
    {
        title(company, "Company");
        // A company without details falls back to an empty array and adds only its own row.
        for (const auto& detail : company.value("Details", nlohmann::json::array()))
        {
            title(detail, "Title");
            // Skips the spacer too: a detail without people is a title directly followed by the
            // next entry.
            if (!detail.contains("People")) continue;
            for (const auto& person : detail["People"])
            {
                // Kept in a named string because the regex iterators below point into it and need
                // it alive for the whole loop.
                const std::string text = person;
                credits.rows.push_back(text);
                for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it)
                    credits.links.push_back((*it)[1]);
            }
            // One spacer closes each group of people.
            credits.rows.push_back("Space(Clone)");
        }
    }
    // The list ends with five more spacers, whatever it holds.
    for (int i = 0; i < 5; ++i)
        credits.rows.push_back("Space(Clone)");
    return credits;
}

// The map menu stands among the others because Open and Close do nothing for it, so the loops
// below need no special case. Info belongs to a different enum, which is why the list holds
// Values.
const Value c_Screens[] = {Value(EAppState::MainMenu), Value(EAppState::Settings), Value(EAppState::AirportSettings),
                           Value(EAppState::Credits), Value(EGameState::Info)};

TEST_F(MenuContentTest, TheGameStartsOnTheMapMenuWithEveryPartFound)
{
    // The log is not cleared first, so lines written while SetUp ran count as well.
    EXPECT_THAT(Faults(), IsEmpty());
    EXPECT_TRUE(Shown("MainMenu"));
}

TEST_F(MenuContentTest, EveryScreenLoadsWholeAndItsTextsExistInBothLanguages)
{
    // The selector shows one map name at a time, so a walk over the labels would find only that
    // one. All its names are put in beforehand.
    std::set<std::string> ids(MainMenu()->m_LevelSelector.Texts.begin(), MainMenu()->m_LevelSelector.Texts.end());
    for (const char* list : {"Credits", "Partners"})
    {
        // The localized titles are read from the lists, because the credits screen builds its rows
        // from them.
        const std::set<std::string> titles = ReadCredits(list).localizedIds;
        ids.insert(titles.begin(), titles.end());
    }
    for (const Value& screen : c_Screens)
    {
        SCOPED_TRACE(screen.ToString());
        // Cleared per screen, so a fault is reported under the screen that caused it.
        m_Log.Clear();
        Open(screen);
        RunFrames(2);
        EXPECT_THAT(Faults(), IsEmpty());
        const auto gui = State(screen)->GuiRoot();
        // Fatal, since the ids are read from below this root.
        ASSERT_TRUE(gui);
        const std::set<std::string> own = LocalizedIds(gui);
        // The credits' words are in their lists.
        if (screen != Value(EAppState::Credits))
        {
            EXPECT_FALSE(own.empty()) << "a screen with words";
        }
        // The ids are collected over all screens and looked up once after the loop, so the
        // languages do not change while a screen is open.
        ids.insert(own.begin(), own.end());
        Close(screen);
    }
    EXPECT_THAT(Unknown(ids), IsEmpty());
}

TEST_F(MenuContentTest, EveryScreenFitsLandscapeAndPortraitInBothLanguages)
{
    for (const char* language : {"English", "French"})
        for (const ScreenSize size : {c_Landscape, c_Portrait})
        {
            // Language and size are set while only the map menu is up, so each screen is opened
            // under the conditions it is measured in.
            ASSERT_TRUE(Localization::LoadLanguage(std::string_view(language)));
            SetScreen(size);
            for (const Value& screen : c_Screens)
            {
                SCOPED_TRACE(screen.ToString() + " in " + language + " on " + std::to_string(size.width) + "x" +
                             std::to_string(size.height));
                // Each screen is opened anew for each pair of language and size: two languages,
                // two sizes and five screens make twenty passes.
                Open(screen);
                EXPECT_THAT(LayoutFaults(State(screen)->GuiRoot(), size), IsEmpty());
                Close(screen);
            }
        }
}

TEST_F(MenuContentTest, TheLevelSelectorWalksTheMapsAndPlayLoadsTheOneShown)
{
    // Finds the selector's label by its object name. The same localizer is kept for the whole
    // walk, as only its id changes.
    const auto localizer = Shown("Text")->GetComponent<QBTools::UI::RichTextLocalizer>();
    ASSERT_TRUE(localizer);
    EXPECT_EQ(localizer->TextId(), "Basilique");
    EXPECT_EQ(LabelText("Text"), Text("Basilique"));
    ASSERT_TRUE(Press("NextMap"));
    EXPECT_EQ(localizer->TextId(), "Calanques");
    // The first press goes back from Calanques to Basilique, the second steps before the first map
    // and so must wrap to the last.
    ASSERT_TRUE(Press("PrevMap"));
    ASSERT_TRUE(Press("PrevMap"));
    EXPECT_EQ(localizer->TextId(), "VallonDesAuffes") << "wraps to the last map";
    EXPECT_EQ(LabelText("Text"), Text("VallonDesAuffes"));

    ASSERT_TRUE(Press("PlayMap"));
    // Read before the frames below are run: the choice must be stored by the press itself, not by
    // the end of the fade.
    EXPECT_EQ(Exchange(EStateExchange::LevelToLoad), Value(EMap::VallonDesAuffes));
    bool loading = false;
    // Allows up to 60 frames for the fade and stops as soon as Loading turns up.
    for (int i = 0; i < 60 && !loading; ++i)
    {
        RunFrames(1);
        // Loading counts when it is on top or is next in the queue, so the test does not depend on
        // catching the exact frame of the change. The count is tested before the first queued
        // state is read.
        loading = Top() == Value(EGameState::Loading) ||
                  (m_Fsm->NextStatesCount() > 0 && m_Fsm->GetNextState(0)->Reference() == Value(EGameState::Loading));
    }
    EXPECT_TRUE(loading) << "the fade to black ends in Loading";
}

TEST_F(MenuContentTest, SettingsSwitchSoundLevelAndLanguageAndAskBeforeAReset)
{
    Open(Value(EAppState::Settings));
    const auto& manager = SoundPlayer::s_SoundManager();
    ASSERT_TRUE(manager);
    // Sets a known start, with sound on, so that SoundOn is the button to press first.
    manager->SetMasterVolume(1);
    // One press and what must hold after it: the master volume, the button now shown and the one
    // now hidden.
    struct SoundCase
    {
        const char* press;
        float volume;
        const char* shown;
        const char* hidden;
    };
    // The order matters. The button shown names the present state: pressing SoundOn mutes and
    // brings up SoundOff, which the second case then presses to get the volume back to 1.
    for (const SoundCase c :
         {SoundCase{"SoundOn", 0, "SoundOff", "SoundOn"}, SoundCase{"SoundOff", 1, "SoundOn", "SoundOff"}})
    {
        ASSERT_TRUE(Press(c.press));
        EXPECT_EQ(manager->MasterVolume(), c.volume);
        EXPECT_TRUE(Shown(c.shown));
        EXPECT_FALSE(Shown(c.hidden));
    }

    ASSERT_TRUE(Press("LowPerf"));
    EXPECT_EQ(MainSave::Battery(), EBattery::LowPerf);
    // The chosen setting is drawn opaque and the other one at a quarter of its alpha.
    EXPECT_EQ(Shown("LowPerf")->GetComponent<Engine::Image>()->Color().a, 1.0f);
    EXPECT_EQ(Shown("HighPerf")->GetComponent<Engine::Image>()->Color().a, 0.25f);

    // No frames are run between the press and the check, so the open screen's labels must change
    // at once. English comes last, which leaves the language as the other tests expect it.
    ASSERT_TRUE(Press("French"));
    EXPECT_EQ(Localization::GetLanguage(), "French");
    EXPECT_EQ(LabelText("Heading"), "Réglages");
    ASSERT_TRUE(Press("English"));
    EXPECT_EQ(LabelText("Heading"), "Settings");

    // The reset buttons are at the foot of the list.
    Shown("Scroll View")->GetComponent<Engine::ScrollView>()->SetVerticalNormalizedPosition(0);
    // The list must have moved before the button can be pressed at its new place.
    RunFrames(1);
    ASSERT_TRUE(Press("ResetProgression"));
    RunFrames(1);
    // The popup asks first; the test answers with Cancel, and the settings must still be on top
    // afterwards.
    EXPECT_EQ(LabelText("PopUpText"), Text("ResetSave"));
    EXPECT_TRUE(Shown("Validate") && Shown("Cancel"));
    ASSERT_TRUE(Press("Cancel"));
    RunFrames(2);
    EXPECT_FALSE(Shown("PopUpText"));
    EXPECT_EQ(Top(), Value(EAppState::Settings));
    EXPECT_THAT(Faults(), IsEmpty());
    Close(Value(EAppState::Settings));
}

// ---- credits

TEST_F(MenuContentTest, TheCreditsListTheShippedCompaniesAndScrollByThemselves)
{
    const ShippedCredits credits = ReadCredits("Credits");
    Open(Value(EAppState::Credits));
    RunFrames(1);
    // Compares names, order and number of rows in one go, spacers included.
    EXPECT_EQ(ContentRows(), credits.rows);
    EXPECT_EQ(LabelText("Credits_Thanks"), Text("Credits_Thanks")) << "a localized title";
    // A title without Localize keeps its text from the list, which is also the name of its row.
    EXPECT_EQ(LabelText("Harbourlight Studio"), "Harbourlight Studio");

    const auto scroll = Shown("Scroll View")->GetComponent<Engine::ScrollView>();
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 1.0f) << "starts at the top";
    // Long enough for the list to have left the top, whatever its exact speed. The position runs
    // from 1 at the top to 0 at the foot.
    RunFrames(90);
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 1.0f) << "longer than its view, it scrolls";
    EXPECT_THAT(Faults(), IsEmpty());

    // The links of both lists are checked here, though only the credits are opened; the partners'
    // links come straight from their file.
    std::vector<std::string> links = credits.links;
    const std::vector<std::string> partners = ReadCredits("Partners").links;
    links.insert(links.end(), partners.begin(), partners.end());
    // Without this, the loop below would pass on a pattern that finds no link at all.
    EXPECT_FALSE(links.empty());
    // regex_match needs the whole link to fit: one web host with an optional path, or a mail
    // address at the same host.
    const std::regex allowed("https://example\\.org(/.*)?|mailto:[^@]+@example\\.org");
    for (const std::string& link : links)
        EXPECT_TRUE(std::regex_match(link, allowed)) << link;
    Close(Value(EAppState::Credits));
}

TEST_F(MenuContentTest, InformationLeadsToThePartnersAndToTheFairPlayMessage)
{
    const std::vector<std::string> partners = ReadCredits("Partners").rows;
    Open(Value(EGameState::Info));
    ASSERT_TRUE(Press("Partners"));
    RunFrames(3);
    // The partners use the credits state with another list, so the rows tell which list was
    // loaded.
    ASSERT_EQ(Top(), Value(EAppState::Credits));
    EXPECT_EQ(ContentRows(), partners);
    // Pressed directly because Close() expects the map menu below, while here the information must
    // come back.
    ASSERT_TRUE(Press("Close"));
    RunFrames(3);
    ASSERT_EQ(Top(), Value(EGameState::Info)) << "back to the information";

    ASSERT_TRUE(Press("Cheating"));
    RunFrames(1);
    EXPECT_TRUE(Shown("CheatingIsNotPlayingPopUp"));
    EXPECT_EQ(LabelText("PopUpText"), Text("CheatingIsNotPlaying"));
    ASSERT_TRUE(Press("Validate"));
    RunFrames(2);
    EXPECT_FALSE(Shown("CheatingIsNotPlayingPopUp"));
    EXPECT_THAT(Faults(), IsEmpty());
    Close(Value(EGameState::Info));
}

// ---- popups

struct PopUpCase
{
    const char* root;   // the template, shown under its name
    const char* textId; // the text shown, when it is one of the table's ids
    // Opens the popup and hands `mark` to the button that `press` names. Cases that expect no
    // marks ignore it.
    std::function<void(const Main::Action& mark)> open;
    // Must keep the order Cancel, Retry, Validate, Close, because the test collects the shown
    // buttons in that order and compares the two lists as they are.
    std::vector<std::string> buttons; // shown, of Cancel, Retry, Validate, Close
    // The button that ends the popup. For the unlocked maps it is a map's own button, which is not
    // among `buttons`.
    const char* press;
    int marks; // how often the pressed button ran the marked action
};

// Hands one value to a state of the game's machine, wrapped in the list that ReceiveData takes.
void Send(const Value& state, const Value& key, Value value)
{
    GameAppState::ActiveInstance()->GetGameFsm(0)->GetState(state)->ReceiveData(key, {std::move(value)});
}

std::vector<PopUpCase> PopUpCases()
{
    // Declared as a reference, but the lambdas below capture by copy and so hold their own action
    // after this function has returned.
    const auto& none = Main::DoNothing();
    // Called when a case opens its popup, not when the table is built, so the text is in the
    // language loaded at that moment.
    const auto text = [](const char* id) { return Localization::GetLocalizedText(std::string_view(id)); };
    return {
        {"PopUp",
         "ResetSave",
         [=](const Main::Action& m) { Main::PopUp(text("ResetSave"), m, {}, none, {}, {}, ""); },
         {"Cancel", "Validate"},
         "Validate",
         1},
        {"CheatingIsNotPlayingPopUp",
         "CheatingIsNotPlaying",
         [=](const Main::Action& m)
         { Main::PopUp(text("CheatingIsNotPlaying"), m, {}, {}, {}, {}, "CheatingIsNotPlayingPopUp"); },
         {"Validate"},
         "Validate",
         1},
        {"AirportVoucherPopUp",
         "AirportVoucher",
         [=](const Main::Action& m)
         { Main::PopUp(text("AirportVoucher"), m, {}, {}, none, {}, "AirportVoucherPopUp"); },
         {"Validate", "Close"},
         "Validate",
         1},
        {"DalbrecInfoPopUp",
         nullptr,
         [](const Main::Action& m) { Main::PopUpInfo("The video stopped before its end.", m, "DalbrecInfoPopUp"); },
         {"Close"},
         "Close",
         1},
        {"InfoPopUp",
         "LowRate",
         [=](const Main::Action& m) { Main::PopUpInfo(text("LowRate"), m, "InfoPopUp"); },
         {"Close"},
         "Close",
         1},
        {"ResetMapPopUp",
         "ResetMap",
         [=](const Main::Action& m) { Main::PopUp(text("ResetMap"), none, {}, m, none, {}, "ResetMapPopUp"); },
         {"Cancel", "Validate", "Close"},
         "Cancel",
         1},
        {"WatchAdPopUpClue",
         nullptr,
         [=](const Main::Action& m)
         { Main::PopUpWatchAd("Watch a video for a clue?", m, none, {}, {}, "WatchAdPopUpClue"); },
         {"Cancel", "Validate"},
         "Validate",
         1},
        {"WatchAdPopUpSolution",
         nullptr,
         [=](const Main::Action& m)
         { Main::PopUpWatchAd("Watch a video for the answer?", m, none, {}, {}, "WatchAdPopUpSolution"); },
         {"Cancel", "Validate"},
         "Validate",
         1},
        {"ErrorPopUp", nullptr, [](const Main::Action&) { Main::PopUpError("A test error"); }, {"Close"}, "Close", 0},
        {"RateGamePopUp",
         "RateGame",
         [](const Main::Action&) { RateGamePopUp::PopUp(); },
         {"Cancel", "Validate"},
         "Cancel",
         0},
        {"LockedMap",
         "LockedMap",
         [=](const Main::Action& m)
         {
             // The map is sent first. Info follows with the text and the boxed action for the
             // button together.
             Send(Value(ECommonState::LockedMap), Value("Map"), Value(EMap::Calanques));
             GameAppState::ActiveInstance()
                 ->GetGameFsm(0)
                 ->GetState(Value(ECommonState::LockedMap))
                 ->ReceiveData(Value("Info"), {Value(text("LockedMap")), PopUpAction::Box(m)});
         },
         {"Close"},
         "Close",
         1},
        {"MapUnlockPopUp",
         "LevelUnlocked",
         [=](const Main::Action& m)
         {
             // The popup's parts are sent one by one under their own keys, with Info last, after
             // the handlers and the maps are in place.
             const Value state(ECommonState::MapUnlock);
             Send(state, Value(EPopUpButton::Close), PopUpAction::Box(none));
             Send(state, Value("OnSelectMap"),
                  SelectMapAction::Box(
                      [m](EMap map)
                      {
                          // Counts only Mucem, so a mark proves that the press handed over the
                          // right map. Calanques, the other map in the list, would leave the count
                          // at 0.
                          if (map == EMap::Mucem) m();
                      }));
             Engine::ArrayList maps;
             maps.Add(Value(EMap::Calanques));
             maps.Add(Value(EMap::Mucem));
             Send(state, Value("UnlockedMaps"), Value(maps));
             Send(state, Value("Info"), Value(text("LevelUnlocked")));
         },
         {"Close"},
         "Mucem",
         1},
        {"MapEndPopUp",
         "YouFoundThemAll",
         [=](const Main::Action& m)
         {
             // The mark goes to Validate. The map handler does nothing, so a mark cannot come from
             // a map.
             const Value state(ECommonState::MapEnd);
             Send(state, Value(EPopUpButton::Validate), PopUpAction::Box(m));
             Send(state, Value("OnSelectMap"), SelectMapAction::Box([](EMap) {}));
             Send(state, Value("Info"), Value(text("YouFoundThemAll")));
         },
         {"Validate"},
         "Validate",
         1},
    };
}

TEST_F(MenuContentTest, EveryPopUpShowsItsTextAndButtonsFitsTheScreenAndEndsOnItsButton)
{
    // Gathered over all popups, languages and sizes, and looked up once at the end, as Unknown
    // changes the language itself.
    std::set<std::string> ids;
    for (const char* language : {"English", "French"})
        for (const ScreenSize size : {c_Landscape, c_Portrait})
        {
            ASSERT_TRUE(Localization::LoadLanguage(std::string_view(language)));
            SetScreen(size);
            for (const PopUpCase& c : PopUpCases())
            {
                SCOPED_TRACE(std::string(c.root) + " in " + language + " on " + std::to_string(size.width) + "x" +
                             std::to_string(size.height));
                // Keeps the faults of one popup from being counted against the next.
                m_Log.Clear();
                int marks = 0;
                // The action refers to the local counter, so the popup has to end within this pass
                // of the loop.
                c.open(Main::Action(this, [&marks] { ++marks; }));
                RunFrames(2);
                const auto gui = Shown(c.root);
                ASSERT_TRUE(gui);
                EXPECT_THAT(Faults(), IsEmpty());
                // Null where the case passes a fixed sentence that has no id to look up.
                if (c.textId)
                {
                    ids.insert(c.textId);
                    EXPECT_EQ(LabelText("PopUpText"), Text(c.textId));
                }
                // Adds the ids of the popup's own labels, such as those on its buttons, to that of
                // its message.
                const std::set<std::string> own = LocalizedIds(gui);
                ids.insert(own.begin(), own.end());
                std::vector<std::string> shown;
                for (const char* button : {"Cancel", "Retry", "Validate", "Close"})
                    if (Shown(button)) shown.push_back(button);
                EXPECT_EQ(shown, c.buttons);
                EXPECT_THAT(LayoutFaults(gui, size), IsEmpty());

                ASSERT_TRUE(Press(c.press));
                RunFrames(2);
                // Exactly the expected number: a button that runs its action twice fails as much
                // as one that does not run it.
                EXPECT_EQ(marks, c.marks);
                EXPECT_FALSE(Shown(c.root)) << "ended";
                // The application's machine must still be in the game state, so the popup has left
                // the level above the game's machine as it was.
                EXPECT_EQ(Main::ApplicationFsm()->TopStateReference(), Value(EAppState::Game));
                // The end of the whole game leads to the credits.
                if (Top() == Value(EAppState::Credits)) Close(Value(EAppState::Credits));
                // Fatal because the next case has to start from the map menu.
                ASSERT_EQ(Top(), Value(EAppState::MainMenu));
            }
        }
    EXPECT_THAT(Unknown(ids), IsEmpty());
}

// The end and unlock popups with the most maps they show: the maps and the popup's buttons keep clear of each other.
TEST_F(MenuContentTest, TheMapPopUpsShowFourMapsClearOfTheirButtons)
{
    // Five maps ask for no finds and the others for a thousand. With Calanques then set as the
    // current map, four open ones remain, which is the number expected below.
    const std::set<EMap> open = {EMap::Calanques, EMap::Basilique, EMap::Airport, EMap::BrellacStreet, EMap::Mucem};
    nlohmann::json rows = nlohmann::json::array();
    // Starts at 1, so the enum's value 0 gets no row. The loop that counts the shown maps starts
    // there too.
    for (int i = 1; i < static_cast<int>(EMap::Count); ++i)
        rows.push_back({{"Map", Engine::EnumName(static_cast<EMap>(i))},
                        {"UnlockCharacterCount", open.contains(static_cast<EMap>(i)) ? 0 : 1000},
                        {"UnlockGestureCount", 0}});
    // Replaces the shipped level sheet for this test, so the count does not depend on the real
    // unlock numbers.
    UseSheets(nlohmann::json{{"LevelDesign", rows}}.dump());
    BaseSceneManager::SetMap(EMap::Calanques);
    // Counts the maps on screen by looking for an object named after each enum entry.
    const auto shownMaps = []
    {
        int count = 0;
        for (int i = 1; i < static_cast<int>(EMap::Count); ++i)
            count += Shown(Engine::EnumName(static_cast<EMap>(i))) ? 1 : 0;
        return count;
    };
    for (const ScreenSize size : {c_Landscape, c_Portrait})
    {
        SetScreen(size);
        m_Log.Clear();
        Send(Value(ECommonState::MapEnd), Value(EPopUpButton::Validate), PopUpAction::Box(Main::DoNothing()));
        Send(Value(ECommonState::MapEnd), Value("Info"), Value(Text("YouFoundThemAll")));
        RunFrames(2);
        ASSERT_TRUE(Shown("availableMaps"));
        EXPECT_EQ(shownMaps(), 4);
        EXPECT_THAT(LayoutFaults(Shown("MapEndPopUp"), size), IsEmpty());
        // The end popup has to be gone first, or its maps would be counted with those of the
        // unlock popup.
        ASSERT_TRUE(Press("Validate"));
        RunFrames(2);

        const Value unlock(ECommonState::MapUnlock);
        Engine::ArrayList maps;
        // Five maps are sent and four expected, which checks that the popup stops at its most even
        // when it is given more.
        for (const EMap map : {EMap::Basilique, EMap::Airport, EMap::Studio, EMap::Mucem, EMap::Submarine})
            maps.Add(Value(map));
        Send(unlock, Value(EPopUpButton::Close), PopUpAction::Box(Main::DoNothing()));
        Send(unlock, Value("UnlockedMaps"), Value(maps));
        Send(unlock, Value("Info"), Value(Text("LevelUnlocked")));
        RunFrames(2);
        EXPECT_EQ(shownMaps(), 4);
        EXPECT_THAT(LayoutFaults(Shown("MapUnlockPopUp"), size), IsEmpty());
        ASSERT_TRUE(Press("Close"));
        RunFrames(2);
        // The log was cleared at the start of this pass, so this covers both popups.
        EXPECT_THAT(Faults(), IsEmpty());
    }
}

TEST_F(MenuContentTest, TheRatePromptLightsTheStarsUpToThePressedOne)
{
    RateGamePopUp::PopUp();
    RunFrames(2);
    ASSERT_TRUE(Press("Star1"));
    // The stars count from 0, so pressing Star1 must light Star0 and Star1 and leave Star2 to
    // Star4 unlit.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Shown("Star" + std::to_string(i))->GetComponent<Engine::Image>()->Color(),
                  i <= 1 ? RateGamePopUp::c_LitStar : RateGamePopUp::c_UnlitStar)
            << i;
}

TEST_F(MenuContentTest, TheLockedMapPopUpCountsTheFindsTheMapAsksFor)
{
    // The map is sent before the text, as in the table of popups above, so the counters are those
    // of Calanques.
    Send(Value(ECommonState::LockedMap), Value("Map"), Value(EMap::Calanques));
    Send(Value(ECommonState::LockedMap), Value("Info"), Value(Text("LockedMap")));
    RunFrames(2);
    // A number in red or green, a slash and a second number. Only this form is checked, not the
    // counts, so a change in the level design does not break the test.
    const std::regex counter("<color=(red|green)>[0-9]+</color> / [0-9]+");
    EXPECT_TRUE(std::regex_match(LabelText("CharactersText"), counter)) << LabelText("CharactersText");
    EXPECT_TRUE(std::regex_match(LabelText("GesturesText"), counter)) << LabelText("GesturesText");
}

} // namespace ContentTests
