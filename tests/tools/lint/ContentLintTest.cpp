// The content lint names every authoring fault by file, object and rule: a clean fixture passes, each fault below
// fails exactly its rule, the command prints the same lines and exits 1, and the shipped content passes.

#include "tests/tools/lint/LintFixture.h"

#include "tests/support/TestEnvironment.h"
#include "tools/quorvane-lint/ContentLint.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/wait.h>

namespace
{

using nlohmann::json;
using QuorvaneLint::LintFailure;
using QuorvaneTest::Comp;
using QuorvaneTest::LintFixture;
using QuorvaneTest::Obj;

// Paths are relative to the content root and are the very keys the fixture stores its files under.
// A misspelt one makes File or Object throw std::out_of_range instead of quietly damaging nothing.
const std::string c_Basilique = "Scenes/Basilique.json";
const std::string c_Calanques = "Scenes/Calanques.json";
const std::string c_Canvas = "Resources/UI/Game/GameCanvas.json";
const std::string c_MainMenu = "Resources/UI/Menu/MainMenu.json";
const std::string c_Settings = "Resources/UI/Menu/Settings.json";
const std::string c_Info = "Resources/UI/Menu/Info.json";
const std::string c_PopUp = "Resources/UI/Common/PopUp.json";

// Joins the failures into one line each, so that a failed expectation shows the whole lint result
// and not only a count. An empty list gives an empty string.
std::string Lines(const std::vector<LintFailure>& failures)
{
    std::string out;
    for (const LintFailure& f : failures)
        out += f.Line() + "\n";
    return out;
}

// Appends at the end of the child list, so the positions of the fixture's own children stay as
// they were. Object throws when the path does not exist, which stops a case whose target has been
// renamed in the fixture.
void AddChild(LintFixture& f, const std::string& file, const std::string& path, json child)
{
    f.Object(file, path)["children"].push_back(std::move(child));
}

// The picture comes before the button, the same component order the fixture gives its own plain
// buttons.
json Button(const std::string& name)
{
    return Obj(name, {Comp("Engine.Image"), Comp("Engine.Button")});
}

// One row of the fault table: how to damage a clean fixture and what the lint must then say.
struct FaultCase
{
    // Becomes the last part of the test name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    std::string name;
    // Compared for equality with the rule of every failure in the result, so a fault that also
    // trips a second rule fails its test.
    std::string rule;
    // Part of the failure line that names the faulty file and object.
    std::string where;
    // Edits the fixture in memory or its folder on disk. It runs before the fixture's files are
    // written, so a file it deletes from disk stays away only if WriteAll does not produce it.
    std::function<void(LintFixture&)> fault;
};

// GoogleTest prints a parameter through this operator. Without it the test output would show the
// raw bytes of the struct, since it holds strings and a function.
std::ostream& operator<<(std::ostream& os, const FaultCase& c)
{
    return os << c.name;
}

class ContentLintFault : public testing::TestWithParam<FaultCase>
{
};

// The fault cases rest on this one: only if the untouched fixture gives no failure can a failure
// in a damaged one be put down to its fault.
TEST(ContentLint, CleanFixturePasses)
{
    LintFixture fixture;
    const auto failures = fixture.Run();
    EXPECT_TRUE(failures.empty()) << Lines(failures);
}

// Passes on three conditions: there is at least one failure, every failure carries the expected
// rule, and at least one of the lines contains the expected place. Further failures of the same
// rule are accepted, because one fault may be seen from several objects.
TEST_P(ContentLintFault, FailsExactlyItsRule)
{
    const FaultCase& c = GetParam();
    LintFixture fixture;
    c.fault(fixture);
    const auto failures = fixture.Run();
    // An assertion that ends the test here, because with an empty list the loop below would check
    // nothing and the last message would have no lines to show.
    ASSERT_FALSE(failures.empty()) << "no failure for " << c.name;
    bool named = false;
    for (const LintFailure& f : failures)
    {
        EXPECT_EQ(f.rule, c.rule) << f.Line();
        // A single match is enough and is kept through the later rounds, so the order of the
        // failures does not matter.
        named = named || f.Line().find(c.where) != std::string::npos;
    }
    EXPECT_TRUE(named) << "no failure names \"" << c.where << "\":\n" << Lines(failures);
}

// Each row gets a fixture of its own, so rows cannot affect one another. Numbers such as
// ["components"][2] or erase(1) count on the order in which the fixture builds its lists, and
// reordering those lists there means changing the rows here. Two colons with nothing between them
// in the expected text mean that the failure belongs to the file as a whole and names no object.
const FaultCase c_Faults[] = {
    {"UnknownField", "scene-reader", "Scenes/Basilique.json: : scene-reader",
     [](LintFixture& f) {
         f.Object(c_Basilique, "Prize")["components"].push_back(Comp("Engine.Image", {{"m_Nope", 1}}));
     }},
    {"NotAnObjectList", "scene-reader", "Resources/UI/Game/Play.json: : scene-reader",
     [](LintFixture& f) { f.File("Resources/UI/Game/Play.json") = json::object(); }},
    {"NestedTooDeep", "scene-reader", "Resources/UI/Game/Play.json: : scene-reader",
     [](LintFixture& f)
     {
         // One object wrapped 400 times gives 401 levels. Every level is named Play, so the root
         // still bears the name of its file and the template-exists rule has nothing to add.
         json deep = Obj("Play");
         for (int i = 0; i < 400; ++i)
             deep = Obj("Play", json::array(), json::array({deep}));
         f.File("Resources/UI/Game/Play.json") = json::array({deep});
     }},
    {"MissingReference", "scene-reader", "Scenes/Basilique.json",
     [](LintFixture& f) { f.Object(c_Basilique, "Reward")["components"][2]["fields"]["m_Others"] = {"Nowhere"}; }},
    {"UnregisteredComponent", "registered-type", "Settings/Close: registered-type",
     [](LintFixture& f) { f.Object(c_Settings, "Settings/Close")["components"].push_back(Comp("VUDaza.Nothing")); }},
    {"MissingPopUpVariant", "template-exists", "Resources/UI/Common/InfoPopUp.json",
     [](LintFixture& f) { f.Remove("Resources/UI/Common/InfoPopUp.json"); }},
    {"TemplateRootNotNamedAfterFile", "template-exists", "Resources/UI/Game/Game.json",
     [](LintFixture& f) { f.Object("Resources/UI/Game/Game.json", "Game")["name"] = "Games"; }},
    {"MapWithoutHeadsUpCanvas", "template-exists", "Scenes/Calanques.json: SceneManager",
     [](LintFixture& f) { f.Object(c_Calanques, "SceneManager")["components"][0]["fields"] = json::object(); }},
    {"MissingMapScene", "template-exists", "Scenes/Studio.json",
     [](LintFixture& f) { f.Remove("Scenes/Studio.json"); }},
    {"MissingBarButton", "object-exists", "GameCanvas/Portrait/Ender/Info",
     [](LintFixture& f) { f.Object(c_Canvas, "GameCanvas/Portrait/Ender")["children"].erase(0); }},
    {"LookedUpObjectLacksComponent", "object-exists", "BlackFader/Fader",
     [](LintFixture& f)
     { f.Object("Resources/UI/Common/BlackFader.json", "BlackFader/Fader")["components"] = json::array(); }},
    {"LevelSelectorWithoutNext", "object-exists", "MainMenu/Scalable/Level",
     [](LintFixture& f) { f.Object(c_MainMenu, "MainMenu/Scalable/Level")["children"].erase(2); }},
    {"UnreadableTextTable", "text-id", "Resources/Localization/French.xml: : text-id",
     [](LintFixture& f) { f.Raw("Resources/Localization/French.xml", "<Localization><Text Id=\"a\""); }},
    {"TextMissingInFrench", "text-id", "French.xml: Character_Baker",
     [](LintFixture& f) { f.French().erase("Character_Baker"); }},
    {"StripPageAfterAGap", "text-id", "Tutorial_02",
     [](LintFixture& f)
     {
         // The fixture has pages 00 and 01 of this strip. Taking away 01 and adding 02 leaves 00
         // and 02, so page 02 stands after a gap. Both languages are edited alike, otherwise the
         // failure could come from a difference between the two tables.
         f.English().erase("Tutorial_01");
         f.French().erase("Tutorial_01");
         f.English().insert("Tutorial_02");
         f.French().insert("Tutorial_02");
     }},
    {"ClueMissingForCharacter", "text-id", "Basilique_Objective_Hidden_0",
     [](LintFixture& f)
     {
         // Removed from both tables, so the failure comes from the character in the scene that
         // needs the clue and not from one language lacking what the other has.
         f.English().erase("Basilique_Objective_Hidden_0");
         f.French().erase("Basilique_Objective_Hidden_0");
     }},
    {"LocalizedLabelWithoutText", "text-id", "Settings_Title",
     [](LintFixture& f)
     {
         // This id is the text of the Title label, which also has a TextLocalizer. The label stays
         // in place and only its text goes, again in both languages.
         f.English().erase("Settings_Title");
         f.French().erase("Settings_Title");
     }},
    {"SpriteNotAResource", "resource-exists", "Scenes/Calanques.json: Objective_Sailor",
     [](LintFixture& f)
     { f.Object(c_Calanques, "Objective_Sailor")["components"][1]["fields"]["m_Sprite"] = "Art/Characters/Nobody"; }},
    {"CameraControllerWithoutCamera", "object-exists", "Scenes/Calanques.json: Main Camera",
     [](LintFixture& f) { f.Object(c_Calanques, "Main Camera")["components"].erase(0); }},
    {"MapWithoutCameraController", "object-exists", "Scenes/MapMenu.json: : object-exists",
     [](LintFixture& f) { f.File("Scenes/MapMenu.json").erase(1); }},
    {"MapIconWithoutItsTime", "object-exists", "Group_Basilique/Icon/Progression/Time",
     [](LintFixture& f) { f.Object("Scenes/MapMenu.json", "Group_Basilique/Icon/Progression")["children"].erase(2); }},
    {"MapActivatorWithoutIcon", "object-exists", "Scenes/MapMenu.json: Group_Basilique",
     [](LintFixture& f) { f.Object("Scenes/MapMenu.json", "Group_Basilique")["children"] = json::array(); }},
    {"WalledMapWithoutWalls", "object-exists", "Scenes/Calanques.json: CameraWalls",
     [](LintFixture& f)
     {
         // The row asks for walls on Calanques, whose fixture scene has no CameraWalls object. Raw
         // text is used because the fixture has no such table of its own to edit.
         f.Raw("Resources/Tablora/TBL.json",
               R"({"_cachedJsonData": {"LevelDesign": [{"Map": "Calanques", "ColliderConstrain": true}]}})");
     }},
    {"TutorialInfoWithoutButton", "object-exists", "Scenes/Basilique.json: TutorialInfo",
     [](LintFixture& f) { f.File(c_Basilique).push_back(Obj("TutorialInfo", {Comp("VUDaza.TutorialInfoScript")})); }},
    {"MissingEffect", "fx-template", "Resources/Game/FX/GestureFound.json",
     [](LintFixture& f) { f.Remove("Resources/Game/FX/GestureFound.json"); }},
    {"MissingCatalogueClip", "sound-clip", "Resources/Sound/Feedbacks/MapMoveTo_4",
     [](LintFixture& f)
     {
         // The clips are copied to disk when the fixture is constructed and are not among the
         // files it writes later, so they are deleted from the folder directly. Both extensions
         // are tried because the clip is named without one, and remove only returns false for a
         // file that is not there.
         for (const char* ext : {".wav", ".ogg"})
             std::filesystem::remove(f.Root() + "/Resources/Sound/Feedbacks/MapMoveTo_4" + ext);
     }},
    {"EmitterWithoutClip", "sound-clip", "Scenes/Calanques.json: Gulls",
     [](LintFixture& f) { f.File(c_Calanques).push_back(Obj("Gulls", {Comp("VUDaza.SoundController")})); }},
    {"EmitterClipMissing", "sound-clip", "Scenes/Calanques.json: Gulls",
     [](LintFixture& f)
     {
         // The clip is named without the Resources folder and without an extension, as sprites
         // are. Unlike the case above, the emitter does name a clip, but no file answers to it.
         f.File(c_Calanques)
             .push_back(Obj("Gulls", {Comp("VUDaza.SoundController", {{"m_Clips", {"Sound/Ambient/Gulls"}}})}));
     }},
    {"EventSystemNotKept", "core-systems", "Scenes/CoreSystems.json: CoreSystems",
     [](LintFixture& f)
     {
         // Child 1 of CoreSystems is its EventSystem. It is taken out and an equal object is added
         // at the root, so the scene still has an event system and only its place is wrong.
         json& core = f.File("Scenes/CoreSystems.json");
         core[0]["children"].erase(1);
         core.push_back(Obj("EventSystem", {Comp("Engine.EventSystem")}));
     }},
    {"SecondScalableNode", "scalable", "MainMenu/ScalableLogo",
     [](LintFixture& f) { AddChild(f, c_MainMenu, "MainMenu", Obj("ScalableLogo")); }},
    {"SoundWordOnAnotherControl", "settings-sound", "Settings/Soundtrack",
     [](LintFixture& f) { AddChild(f, c_Settings, "Settings", Button("Soundtrack")); }},
    {"PopUpWordOnAPicture", "popup-word", "PopUp/Panel/CloseIcon",
     [](LintFixture& f) { AddChild(f, c_PopUp, "PopUp/Panel", Obj("CloseIcon", {Comp("Engine.Image")})); }},
    {"GameStateNameOnALabel", "enum-name", "Info/Play",
     [](LintFixture& f) { AddChild(f, c_Info, "Info", Obj("Play", {Comp("Engine.PlainTextLabel")})); }},
    {"BatteryNameOutsideSettings", "enum-name", "Info/LowPerf",
     [](LintFixture& f) { AddChild(f, c_Info, "Info", Button("LowPerf")); }},
    {"MapNameOutsideMapPopUps", "enum-name", "MainMenu/Calanques",
     [](LintFixture& f) { AddChild(f, c_MainMenu, "MainMenu", Obj("Calanques")); }},
    {"NextOutsideLevel", "level-arrows", "MainMenu/Scalable/NextNews",
     [](LintFixture& f) { AddChild(f, c_MainMenu, "MainMenu/Scalable", Button("NextNews")); }},
    {"PauseOnTheGameScreen", "dispatch-word", "Game/Pause",
     [](LintFixture& f) { AddChild(f, "Resources/UI/Game/Game.json", "Game", Button("Pause")); }},
    {"BackOnTheGameScreen", "dispatch-word", "Game/BackButton",
     [](LintFixture& f) { AddChild(f, "Resources/UI/Game/Game.json", "Game", Button("BackButton")); }},
    {"PauseOnThePlayScreen", "dispatch-word", "Play/PauseButton",
     [](LintFixture& f) { AddChild(f, "Resources/UI/Game/Play.json", "Play", Button("PauseButton")); }},
    {"CloseInsideTheCreditsView", "dispatch-word", "Credits/CreditsUI/CloseCredits",
     [](LintFixture& f)
     { AddChild(f, "Resources/UI/Menu/Credits.json", "Credits/CreditsUI", Button("CloseCredits")); }},
    {"InactiveButton", "active-control", "Settings/Credits",
     [](LintFixture& f) { f.Object(c_Settings, "Settings/Credits")["active"] = false; }},
    {"ButtonUnderInactiveParent", "active-control", "GameCanvas/Templates/ObjectiveTemplate/Sprite",
     [](LintFixture& f) { f.Object(c_Canvas, "GameCanvas/Templates")["active"] = false; }},
    {"DisabledButton", "active-control", "Info/Partners",
     [](LintFixture& f) { f.Object(c_Info, "Info/Partners")["components"][1]["enabled"] = false; }},
    {"SceneManagerNotFirst", "scene-manager-first", "Scenes/Calanques.json: Main Camera",
     [](LintFixture& f)
     {
         // The manager is copied to the end before the first entry is erased. In the other order
         // it would be lost, and the scene would lack a manager instead of having it in the wrong
         // place. Main Camera is then the first object, which is why the expected line names it.
         json& scene = f.File(c_Calanques);
         scene.push_back(scene[0]);
         scene.erase(0);
     }},
    {"PlayableMapWithMenuManager", "scene-manager-first", "Scenes/Studio.json: SceneManager",
     [](LintFixture& f)
     { f.Object("Scenes/Studio.json", "SceneManager")["components"][0] = Comp("VUDaza.MenuManager"); }},
    {"SecondSceneManager", "scene-manager-first", "Scenes/MapMenu.json: : scene-manager-first",
     [](LintFixture& f) { f.File("Scenes/MapMenu.json").push_back(Obj("Extra", {Comp("VUDaza.MenuManager")})); }},
    {"DuplicateCharacterName", "objective-name", "Scenes/Basilique.json: Objective_Fisher",
     [](LintFixture& f) { f.Object(c_Basilique, "Objective_Baker")["name"] = "Objective_Fisher"; }},
    {"CharacterWithoutPrefix", "objective-name", "Scenes/Calanques.json: Sailor",
     [](LintFixture& f)
     {
         // The clue id is made from the map and the object name, so the rename turns
         // Calanques_Objective_Sailor_0 into Calanques_Sailor_0. The new id is added to both
         // tables, or the text-id rule would fail as well.
         f.Object(c_Calanques, "Objective_Sailor")["name"] = "Sailor";
         f.English().insert("Calanques_Sailor_0");
         f.French().insert("Calanques_Sailor_0");
     }},
    {"GroupOfOne", "group", "Objective_Fisher",
     [](LintFixture& f) { f.Object(c_Basilique, "Objective_Baker")["components"][1]["fields"]["m_Group"] = 0; }},
    {"RewardWithoutActivator", "group", "Scenes/Basilique.json: Reward",
     [](LintFixture& f) { f.Object(c_Basilique, "Reward")["components"].erase(2); }},
    {"RewardForAnotherGroup", "group", "Scenes/Basilique.json: Reward",
     [](LintFixture& f) { f.Object(c_Basilique, "Reward")["components"][1]["fields"]["m_Group"] = 2; }},
    {"KeyInBothMarkers", "group", "GameCanvas/Templates",
     [](LintFixture& f) { AddChild(f, c_Canvas, "GameCanvas/Templates/GroupEndPortraitTemplate", Obj("Key")); }},
    {"TwoObjectivesUnderInitializer", "initializer", "Scenes/Basilique.json: Chain",
     [](LintFixture& f)
     {
         // Chain already holds Objective_Hidden, so this gesture is the second objective below the
         // initializer. It reuses the gesture Bike because the texts of that one exist, which
         // keeps the text-id rule quiet.
         AddChild(f, c_Basilique, "Chain",
                  Obj("Bike2", {Comp("VUDaza.HitableObject"),
                                Comp("VUDaza.InteractiveEcoCitizenGesture", {{"m_Gesture", "Bike"}})}));
     }},
    {"HiddenObjectiveNoActivatorShows", "initializer", "Chain/Objective_Hidden",
     [](LintFixture& f) { f.Object(c_Basilique, "Chain/Door")["components"][1]["fields"]["m_OthersState"] = false; }},
    {"InitializerInsideInitializer", "initializer", "Chain/Door",
     [](LintFixture& f)
     { f.Object(c_Basilique, "Chain/Door")["components"].push_back(Comp("VUDaza.InteractiveInitializer")); }},
    {"HitableAfterInteractive", "hitable-first", "Scenes/Calanques.json: Objective_Sailor",
     [](LintFixture& f)
     {
         // Both components stay on the object and only their order changes: the objective is now
         // at 0 and the HitableObject at 1.
         json& comps = f.Object(c_Calanques, "Objective_Sailor")["components"];
         std::swap(comps[0], comps[1]);
     }},
    {"InteractiveWithoutHitable", "hitable-first", "Scenes/Basilique.json: Prize",
     [](LintFixture& f)
     {
         // Prize has no HitableObject. The list of others is present but empty, so no missing
         // reference is reported in place of the fault meant here.
         f.Object(c_Basilique, "Prize")["components"].push_back(
             Comp("VUDaza.InteractiveActivator", {{"m_Others", json::array()}}));
     }},
};

// Makes one test per row, named like Rules/ContentLintFault.FailsExactlyItsRule/GroupOfOne, so a
// single fault can be run with a filter.
INSTANTIATE_TEST_SUITE_P(Rules, ContentLintFault, testing::ValuesIn(c_Faults),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// ---- the command ----

struct Command
{
    // Stays at -1 when the pipe cannot be opened, and is set to -1 when the process ends by a
    // signal. The tests expect 0, 1 or 2, so neither case can pass for a real exit.
    int exitCode = -1;
    std::string out;
};

// Runs the built lint binary through the shell and collects its standard output. The quotes keep a
// folder path with spaces in one argument, and the error stream is dropped, so the tests compare
// only what goes to standard output.
Command RunLint(const std::string& folder)
{
    Command c;
    const std::string command = std::string(QUORVANE_LINT_BINARY) + " '" + folder + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return c;
    char buffer[4096];
    // Reads until the end of the stream, in pieces of up to 4096 bytes. The pipe has to be drained
    // before it is closed, or a lint with much to print could be cut off while writing.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        c.out.append(buffer, n);
    // pclose waits for the process and returns a wait status, not the exit code itself, so the
    // code has to be unpacked from it.
    const int status = pclose(pipe);
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return c;
}

// Here the fixture only writes its files and the separate process does the linting, so WriteAll
// must be called by hand before the command starts.
TEST(ContentLintCommand, CleanFolderExitsZeroSilently)
{
    LintFixture fixture;
    fixture.WriteAll();
    const Command c = RunLint(fixture.Root());
    EXPECT_EQ(c.exitCode, 0) << c.out;
    EXPECT_EQ(c.out, "");
}

// The whole output is compared, which fixes the order of the two lines as well as their wording.
// The missing effect file has no object, hence the empty part between its colons. Both faults are
// made before WriteAll, since a later change would not reach the folder.
TEST(ContentLintCommand, FaultsPrintOneLineEachAndExitOne)
{
    LintFixture fixture;
    fixture.Remove("Resources/Game/FX/GestureFound.json");
    fixture.Object(c_Settings, "Settings/Credits")["active"] = false;
    fixture.WriteAll();
    const Command c = RunLint(fixture.Root());
    EXPECT_EQ(c.exitCode, 1);
    EXPECT_EQ(c.out, "Resources/Game/FX/GestureFound.json: : fx-template: missing; the effect player loads it\n"
                     "Resources/UI/Menu/Settings.json: Settings/Credits: active-control: inactive at load (itself or "
                     "an ancestor)\n");
}

// Exit code 2 keeps a wrong folder apart from content with faults, which gives 1.
TEST(ContentLintCommand, FolderWithoutContentIsAUsageError)
{
    QuorvaneTest::TempDir empty;
    EXPECT_EQ(RunLint(empty.Path()).exitCode, 2);
}

// ---- the shipped content ----

TEST(ContentLintShipped, ContentFolderPasses)
{
    // Lints the content folder of the source tree in place, without a fixture. The message lists
    // every failure, so one run shows all that needs mending.
    const auto failures = QuorvaneLint::ContentLint::Run(QuorvaneTest::SourceContentPath());
    EXPECT_TRUE(failures.empty()) << failures.size() << " failures:\n" << Lines(failures);
}

} // namespace
