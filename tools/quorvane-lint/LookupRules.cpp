// Names the code looks up: the templates the states, the maps and the effects load, the objects the code finds by
// name inside each (with the component it takes from them), and the persistent objects of CoreSystems.

#include "tools/quorvane-lint/LintRules.h"

#include "engine/base/Enum.h"
#include "engine/io/JsonDepth.h"
#include "game/gameplay/EFx.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace QuorvaneLint
{

namespace
{

// An object looked up by exact name: "A/B" is B found below A, A found below the template's top. `component`, when
// set, is a type the code takes from the object (a derived type serves too).
struct Expected
{
    // Each part may lie at any depth below the one before it, not just directly under it.
    std::string path;
    // Empty when the object only has to exist. An entry holds one type, so an object that needs
    // two components is listed twice with the same path.
    std::string component;
};

// `resource` is the path below Resources/ without the extension, as ContentModel::Template takes
// it. With no objects listed, the template must still exist and have a single top object of the
// right name.
struct ExpectedTemplate
{
    std::string resource;
    std::vector<Expected> objects;
};

// Shared by the four strip templates: Tutorial, GreenBin and YellowBin use it unchanged, and
// GrayBin adds its store buttons.
std::vector<Expected> StripObjects()
{
    return {
        {"Prev", ""}, {"Next", ""}, {"Ok", ""}, {"Text", "Engine.RichTextLabel"}, {"Image", "VUDaza.SpriteSelector"}};
}

// Every popup in the table goes through here, so each must hold a PopUpText label; `more` adds
// what a single popup needs on top.
std::vector<Expected> PopUpObjects(std::vector<Expected> more = {})
{
    std::vector<Expected> out = {{"PopUpText", "Engine.RichTextLabel"}};
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

// The sound buttons are not part of the common list: Settings passes them in `more`, while
// AirportSettings passes nothing and is not required to have them.
std::vector<Expected> SettingsObjects(std::vector<Expected> more = {})
{
    std::vector<Expected> out = {{"CheatActivated", ""},
                                 {"LowPerf", "Engine.Image"},
                                 {"HighPerf", "Engine.Image"},
                                 {"Scroll View", "Engine.ScrollView"},
                                 {"LanguageContainer", ""}};
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

// One object per map scene, MapMenu included. The names come from the map enum, so a map added
// before Count is at once required in both MapUnlockPopUp and MapEndPopUp.
std::vector<Expected> MapEntries()
{
    std::vector<Expected> out;
    for (const std::string& map : ContentModel::MapScenes())
        out.push_back({map, ""});
    return out;
}

// One heads-up bar and its clue panel.
void AddBar(std::vector<Expected>& out, const std::string& bar)
{
    // Comes before the entries below it so that a missing bar is reported under its own name once;
    // CheckTemplates then drops the repeats from the longer paths.
    out.push_back({bar, "Engine.ScrollView"});
    for (const char* name : {"Basic", "EcoCitizen", "Maps", "Title", "Sound", "Ender"})
        out.push_back({bar + "/" + name, ""});
    // "Sound" is required above as a plain object, while SoundOn and SoundOff must be buttons;
    // they are looked up anywhere below the bar, not specifically inside "Sound".
    for (const char* name : {"Home", "Settings", "SoundOn", "SoundOff", "Ender/Info", "Ender/AirportVoucher"})
        out.push_back({bar + "/" + name, "Engine.Button"});
    // The clue panel has its own path from the template's top: for the bar "Landscape" the label
    // is looked up as "ClueLandscape/ClueText", not under "Landscape".
    const std::string clue = "Clue" + bar;
    out.push_back({clue + "/ClueText", "Engine.TextLabel"});
    out.push_back({clue + "/Background", "QBTools.UI.TextSizer"});
    out.push_back({clue + "/Header", "QBTools.UI.TextSizer"});
    out.push_back({clue + "/Header/HeaderText", "Engine.TextLabel"});
    for (const char* name : {"Prev", "Next", "UnlockClue", "UnlockSolution", "UnlockClue_WatchAd",
                             "UnlockSolution_WatchAd", "MagnifyingGlass", "CheatMagnifyingGlass", "Close"})
        out.push_back({clue + "/" + name, "Engine.Button"});
}

// Both orientations are required in full, since AddBar runs once for each; the entry templates
// that follow are looked up below "Templates".
std::vector<Expected> CanvasObjects()
{
    std::vector<Expected> out;
    AddBar(out, "Landscape");
    AddBar(out, "Portrait");
    const std::string t = "Templates/";
    // Listed twice to ask for both an Image and a Button. If Sprite is missing the two entries
    // still give one failure, but if it is there without either component they give two.
    out.push_back({t + "ObjectiveTemplate/Sprite", "Engine.Image"});
    out.push_back({t + "ObjectiveTemplate/Sprite", "Engine.Button"});
    out.push_back({t + "ObjectiveTemplate/CheckMark", ""});
    out.push_back({t + "EcoCitizenGestureTemplate/Sprite", "VUDaza.SpriteSelector"});
    out.push_back({t + "EcoCitizenGestureTemplate/Sprite", "Engine.Button"});
    out.push_back({t + "EcoCitizenGestureTemplate/Counter", ""});
    out.push_back({t + "EcoCitizenGestureTemplate/CheckMark", ""});
    for (const char* entry : {"MapSelectorTemplatePortrait", "MapSelectorTemplateLandscape"})
    {
        const std::string e = t + entry;
        out.push_back({e + "/Sprite", ""});
        out.push_back({e + "/Locked", ""});
        out.push_back({e + "/Filler", "Engine.Image"});
        out.push_back({e + "/MapName", "Engine.TextLabel"});
    }
    // Start and end markers exist per orientation, and only their Sprite is looked up, with no
    // component asked of it.
    for (const char* marker : {"GroupStartLandscapeTemplate", "GroupEndLandscapeTemplate", "GroupStartPortraitTemplate",
                               "GroupEndPortraitTemplate"})
        out.push_back({t + marker + "/Sprite", ""});
    return out;
}

// The templates the game loads and what the code finds in each. The states clone "UI/<folder>/<state name>"; the
// generic popup's variants are named by the calls that open them.
const std::vector<ExpectedTemplate>& Templates()
{
    // Built by the lambda on the first call and shared from then on, so the references handed out
    // stay valid for the whole run.
    static const std::vector<ExpectedTemplate> table = []
    {
        std::vector<ExpectedTemplate> t;
        t.push_back({"UI/Game/Game", {}});
        t.push_back({"UI/Game/Play", {}});
        for (const char* strip : {"Tutorial", "GreenBin", "YellowBin"})
            t.push_back({std::string("UI/Game/") + strip, StripObjects()});
        // A copy of the strip list, extended here so that the other three strips are not asked for
        // store buttons.
        std::vector<Expected> gray = StripObjects();
        gray.insert(gray.end(), {{"StoreButtons", ""}, {"GooglePlay", ""}, {"AppStore", ""}});
        t.push_back({"UI/Game/GrayBin", gray});
        t.push_back({"UI/Game/GameCanvas", CanvasObjects()});
        t.push_back(
            {"UI/Menu/MainMenu", {{"CheatActivated", ""}, {"Level", ""}, {"Level/Text", "Engine.RichTextLabel"}}});
        t.push_back(
            {"UI/Menu/Settings", SettingsObjects({{"SoundOn", "Engine.Button"}, {"SoundOff", "Engine.Button"}})});
        t.push_back({"UI/Menu/AirportSettings", SettingsObjects()});
        // The parts are prefixed with "CreditsUI/", so a "Title" or "Button" elsewhere in the
        // credits screen does not satisfy the check.
        std::vector<Expected> credits = {{"CheatActivated", ""},
                                         {"CreditsUI", "VUDaza.CreditsUI"},
                                         {"CreditsUI/Scroll View", "Engine.ScrollView"},
                                         {"CreditsUI/Content", ""}};
        for (const char* part :
             {"Title", "SubTitle", "Property", "Category", "Space", "Button", "Toggle", "Templates", "ProceduralView"})
            credits.push_back({std::string("CreditsUI/") + part, ""});
        t.push_back({"UI/Menu/Credits", credits});
        t.push_back({"UI/Menu/Info", {{"CheatActivated", ""}}});
        for (const char* popup :
             {"PopUp", "CheatingIsNotPlayingPopUp", "AirportVoucherPopUp", "DalbrecInfoPopUp", "InfoPopUp",
              "ResetMapPopUp", "WatchAdPopUpClue", "WatchAdPopUpSolution", "ErrorPopUp"})
            t.push_back({std::string("UI/Common/") + popup, PopUpObjects()});
        std::vector<Expected> stars;
        // Star0 to Star4, each with an Image.
        for (int i = 0; i < 5; ++i)
            stars.push_back({"Star" + std::to_string(i), "Engine.Image"});
        t.push_back({"UI/Common/RateGamePopUp", PopUpObjects(stars)});
        t.push_back({"UI/Common/LockedMap",
                     PopUpObjects({{"CharactersText", "Engine.TextLabel"}, {"GesturesText", "Engine.TextLabel"}})});
        t.push_back({"UI/Common/MapUnlockPopUp", PopUpObjects(MapEntries())});
        t.push_back({"UI/Common/MapEndPopUp", PopUpObjects(MapEntries())});
        t.push_back({"UI/Common/BlackFader", {{"Fader", "Engine.Image"}}});
        return t;
    }();
    return table;
}

// The object at an expected path, each part found below the previous one; nullptr with `missing` set to the path
// up to the first part that is not there.
const LintObject* Resolve(const LintObject& top, const std::string& path, std::string& missing)
{
    // Takes the first match for each part and never goes back: if the first "A" has no "B" below
    // it, "A/B" fails even when a later "A" has one.
    const LintObject* at = &top;
    size_t start = 0;
    while (true)
    {
        // For "Landscape/Ender/Info" the slashes are found at 9 and 15, then not at all, so the
        // parts are "Landscape", "Ender" and "Info".
        const size_t slash = path.find('/', start);
        at = at->FindBelow(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (!at)
        {
            // Keeps everything up to and including the part that failed: with no "Ender" in the
            // example above, `missing` is "Landscape/Ender". On the last part `slash` is npos and
            // the whole path is kept.
            missing = path.substr(0, slash);
            return nullptr;
        }
        if (slash == std::string::npos) return at;
        start = slash + 1;
    }
}

std::string FileOf(std::string_view resource)
{
    return "Resources/" + std::string(resource) + ".json";
}

// The template's one top-level object, or nullptr with the fault reported.
const LintObject* TemplateRoot(const ContentModel& content, const std::string& resource, std::string_view wantedBy,
                               LintReport& report)
{
    // A null result means there is nothing to look into, and the caller just moves on: the fault
    // is either reported here or, for an unusable file, left to the reader check.
    const ContentFile* file = content.Template(resource);
    if (!file)
    {
        report.Fail(FileOf(resource), "", Rule::TemplateExists, "missing; " + std::string(wantedBy) + " loads it");
        return nullptr;
    }
    if (!file->Usable()) return nullptr; // the reader rules report it
    // "UI/Common/PopUp" gives "PopUp". A resource without a slash is taken whole, because npos + 1
    // wraps to 0.
    const std::string name = resource.substr(resource.rfind('/') + 1);
    // The count is tested first because front() on an empty list is undefined behaviour.
    if (file->objects.size() != 1 || file->objects.front()->name != name)
    {
        report.Fail(file->relative, "", Rule::TemplateExists,
                    "a template holds exactly one top-level object, named \"" + name + "\"");
        return nullptr;
    }
    return file->objects.front().get();
}

void CheckTemplates(const ContentModel& content, LintReport& report)
{
    for (const ExpectedTemplate& t : Templates())
    {
        const LintObject* root = TemplateRoot(content, t.resource, "the game", report);
        if (!root) continue;
        // Holds the missing paths of this template only. Without "Ender", the entries
        // "Landscape/Ender", "Landscape/Ender/Info" and "Landscape/Ender/AirportVoucher" all
        // resolve to the same missing path and give one failure.
        std::set<std::string> reported;
        for (const Expected& e : t.objects)
        {
            std::string missing;
            // When the object is there but lacks its component, the failure names found->path, the
            // real place in the file, which can be deeper than the expected path.
            const LintObject* found = Resolve(*root, e.path, missing);
            if (!found)
            {
                // A missing part is one line, not one per object looked up below it.
                if (reported.insert(missing).second)
                    report.Fail(FileOf(t.resource), root->name + "/" + missing, Rule::ObjectExists,
                                "no object of this name; the code looks it up");
            }
            else if (!e.component.empty() && !found->Has(e.component))
                report.Fail(FileOf(t.resource), found->path, Rule::ObjectExists,
                            "lacks the component " + e.component + "; the code takes it from there");
        }
    }
    // The heads-up canvas's top carries the bars' behaviour and sits in a canvas.
    if (const ContentFile* canvas = content.Template("UI/Game/GameCanvas");
        canvas && canvas->Usable() && canvas->objects.size() == 1)
        for (const char* type : {"Engine.Canvas", "VUDaza.GameplayBars"})
            if (!canvas->objects.front()->Has(type))
                report.Fail(canvas->relative, canvas->objects.front()->path, Rule::ObjectExists,
                            std::string("lacks the component ") + type);
}

// Every map's scene manager names the heads-up canvas template.
void CheckMapCanvases(const ContentModel& content, LintReport& report)
{
    // Looks at each component in turn instead of using Find, so every GameManager in the scene is
    // checked, derived types included. A map without one produces no failure here.
    for (const std::string& map : ContentModel::MapScenes())
    {
        const ContentFile* scene = content.Scene(map);
        if (!scene || !scene->Usable()) continue;
        for (const LintObject* o : scene->AllObjects())
            for (const LintComponent& c : o->components)
            {
                if (!IsA(c.type, "VUDaza.GameManager")) continue;
                const nlohmann::json* field = c.Field("m_GameCanvas");
                // An unset field, a value that is not a string and a different template name all
                // count as the same fault.
                if (!field || !field->is_string() || *field != "UI/Game/GameCanvas")
                    report.Fail(scene->relative, o->path, Rule::TemplateExists,
                                "the GameManager's m_GameCanvas is not \"UI/Game/GameCanvas\"");
            }
    }
}

void CheckEffects(const ContentModel& content, LintReport& report)
{
    // Does not use TemplateRoot, which reports under template-exists; the same two faults belong
    // to fx-template here. The enum member's name gives both the file name and the name its top
    // object must have.
    for (const VUDaza::Const::EFx fx : Engine::EnumValues<VUDaza::Const::EFx>())
    {
        const std::string resource = "Game/FX/" + std::string(Engine::EnumName(fx));
        const ContentFile* file = content.Template(resource);
        if (!file)
            report.Fail(FileOf(resource), "", Rule::FxTemplate, "missing; the effect player loads it");
        else if (file->Usable() && (file->objects.size() != 1 || file->objects.front()->name != Engine::EnumName(fx)))
            report.Fail(file->relative, "", Rule::FxTemplate,
                        "an effect template holds exactly one top-level object, named after its file");
    }
}

// CoreSystems: the object with Main is kept across loads with everything below it, so the canvas every screen goes
// under and the event system that delivers their presses must be below it.
void CheckCoreSystems(const ContentModel& content, LintReport& report)
{
    const ContentFile* core = content.Scene("CoreSystems");
    if (!core)
    {
        // There is no ContentFile to take the path from when the scene is absent, so it is written
        // out.
        report.Fail("Scenes/CoreSystems.json", "", Rule::CoreSystems, "missing; Launch loads it");
        return;
    }
    if (!core->Usable()) return;
    // Only the top-level objects themselves are tested; a Main on a child does not count. If
    // several hold one, the last is used for the checks below.
    const LintObject* main = nullptr;
    for (const auto& top : core->objects)
        if (top->Has("VUDaza.Main")) main = top.get();
    // The remaining checks all start from this object, so without it they are skipped and the file
    // gets this one failure.
    if (!main)
    {
        report.Fail(core->relative, "", Rule::CoreSystems, "no top-level object holds VUDaza.Main");
        return;
    }
    // These must sit on the same object as Main, not on a child; each absent one is its own
    // failure.
    for (const char* type : {"VUDaza.MainSave", "VUDaza.ProgressionSave", "VUDaza.BlackFader",
                             "VUDaza.UIWrapperInitializer", "VUDaza.DC_Launcher"})
        if (!main->Has(type)) report.Fail(core->relative, main->path, Rule::CoreSystems, std::string("lacks ") + type);
    // The first object named "Canvas" in depth-first order decides: if it has no Engine.Canvas, a
    // later one of that name is not considered.
    const LintObject* canvas = main->FindBelow("Canvas");
    if (!canvas || !canvas->Has("Engine.Canvas"))
        report.Fail(core->relative, main->path + "/Canvas", Rule::CoreSystems,
                    "no kept object \"Canvas\" with an Engine.Canvas; every screen goes under it");
    // Unlike the canvas, the event system may be on an object of any name. Descendants() leaves
    // out the root itself, so one placed next to Main does not satisfy this.
    bool events = false;
    for (const LintObject* o : main->Descendants())
        events = events || o->Has("Engine.EventSystem");
    if (!events)
        report.Fail(core->relative, main->path, Rule::CoreSystems, "no kept Engine.EventSystem below the root");
}

// The parts of a map-menu icon its selector finds, and the selector each map activator takes its map from.
void CheckMapIcons(const ContentFile& scene, LintReport& report)
{
    // Paths are resolved below each icon, not from the scene's top. Four entries start with
    // "Progression", so an icon without it gets one failure instead of four.
    static const std::vector<Expected> c_IconParts = {{"Locked", ""},
                                                      {"Play", ""},
                                                      {"Filler", "VUDaza.Filler"},
                                                      {"Progression", ""},
                                                      {"Progression/CharactersObjectives/Text", "Engine.TextLabel"},
                                                      {"Progression/EcoCitizenObjectives/Text", "Engine.TextLabel"},
                                                      {"Progression/Time", "Engine.TextLabel"}};
    for (const LintObject* o : scene.AllObjects())
    {
        if (o->Has("VUDaza.InteractiveMapSelector"))
        {
            // Kept per icon, so two icons that lack the same part are both reported.
            std::set<std::string> reported;
            for (const Expected& e : c_IconParts)
            {
                std::string missing;
                // `missing` is relative to the icon, which is why the failure puts the icon's own
                // path in front of it.
                const LintObject* found = Resolve(*o, e.path, missing);
                if (!found && reported.insert(missing).second)
                    report.Fail(scene.relative, o->path + "/" + missing, Rule::ObjectExists,
                                "no object of this name; the map icon looks it up");
                else if (found && !e.component.empty() && !found->Has(e.component))
                    report.Fail(scene.relative, found->path, Rule::ObjectExists,
                                "lacks the component " + e.component + "; the map icon takes it from there");
            }
        }
        if (o->Has("VUDaza.MapActivator"))
        {
            // The selector may be on the activator's own object, which Descendants() excludes, so
            // that object is tested separately first.
            bool selector = o->Has("VUDaza.InteractiveMapSelector");
            for (const LintObject* d : o->Descendants())
                selector = selector || d->Has("VUDaza.InteractiveMapSelector");
            if (!selector)
                report.Fail(scene.relative, o->path, Rule::ObjectExists,
                            "a MapActivator with no InteractiveMapSelector on or below its object");
        }
    }
}

// The maps whose tuning row asks the camera to stay inside walls: the camera controller puts its sphere under the
// scene's "CameraWalls".
std::set<std::string> WalledMaps(const ContentModel& content)
{
    // An absent or unreadable table, or one of another shape, gives an empty or partial set: the
    // rule then asks for no walls, and no failure is reported from here.
    std::set<std::string> maps;
    std::ifstream in(content.Root() / "Resources/Tablora/TBL.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json tbl;
    Engine::JsonDepth::Refusal refusal;
    // A file that did not open leaves the text empty, which yields no object and so ends here.
    if (!Engine::JsonDepth::Parse(text.str(), tbl, refusal) || !tbl.is_object()) return maps;
    const auto cached = tbl.find("_cachedJsonData");
    if (cached == tbl.end() || !cached->is_object()) return maps;
    const auto rows = cached->find("LevelDesign");
    if (rows == cached->end() || !rows->is_array()) return maps;
    // The order of the tests matters: value() throws on anything but an object, and indexing a
    // const object needs the key to be present. A row without ColliderConstrain counts as false.
    for (const nlohmann::json& row : *rows)
        if (row.is_object() && row.value("ColliderConstrain", false) && row.contains("Map") && row["Map"].is_string())
            maps.insert(row["Map"].get<std::string>());
    return maps;
}

// Objects the map code finds in its scene: the one camera controller on its camera, the camera walls where the
// tuning asks for them, and the button of each tutorial information script.
void CheckSceneLookups(const ContentModel& content, LintReport& report)
{
    // Read once before the loop, since the one table covers all maps.
    const std::set<std::string> walled = WalledMaps(content);
    for (const std::string& map : ContentModel::MapScenes())
    {
        const ContentFile* scene = content.Scene(map);
        // A missing map scene is passed over in silence here, as is one the game could not load.
        if (!scene || !scene->Usable()) continue;
        // Any object of this exact name will do, at any depth and active or not.
        bool walls = false;
        // Counts objects that carry a controller, so it is only final after the whole scene has
        // been walked.
        int cameras = 0;
        for (const LintObject* o : scene->AllObjects())
        {
            walls = walls || o->name == "CameraWalls";
            if (o->Has("VUDaza.CameraController"))
            {
                ++cameras;
                if (!o->Has("Engine.Camera"))
                    report.Fail(scene->relative, o->path, Rule::ObjectExists,
                                "the CameraController's object lacks the component Engine.Camera it drives");
            }
            // An unset field and a value that is not a string are treated alike; objects without
            // the script are not concerned.
            if (const LintComponent* info = o->Find("VUDaza.TutorialInfoScript"))
                if (const nlohmann::json* button = info->Field("m_TutorialInfo"); !button || !button->is_string())
                    report.Fail(scene->relative, o->path, Rule::ObjectExists,
                                "the TutorialInfoScript's m_TutorialInfo names no button");
        }
        // Both none and several are faults, and the count opens the message: a scene with two
        // reads "2 CameraControllers; a map scene has exactly one".
        if (cameras != 1)
            report.Fail(scene->relative, "", Rule::ObjectExists,
                        std::to_string(cameras) + " CameraControllers; a map scene has exactly one");
        // Runs on every map scene, not only the menu; a scene without selectors or activators adds
        // nothing.
        CheckMapIcons(*scene, report);
        // Walls in a map whose row does not ask for them are accepted; only the opposite case is a
        // failure.
        if (walled.contains(map) && !walls)
            report.Fail(scene->relative, "CameraWalls", Rule::ObjectExists,
                        "missing; the map's tuning row sets ColliderConstrain");
    }
}

} // namespace

// The five checks share no state and take the model as const, so their order decides only the
// order of the failures. They rely on CheckReader having marked refused files, because Usable() is
// what keeps them from reporting faults inside a file the game cannot load.
void CheckLookups(const ContentModel& content, LintReport& report)
{
    CheckSceneLookups(content, report);
    CheckTemplates(content, report);
    CheckMapCanvases(content, report);
    CheckEffects(content, report);
    CheckCoreSystems(content, report);
}

} // namespace QuorvaneLint
