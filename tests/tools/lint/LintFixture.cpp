/*
 * Builds a small content tree in memory that satisfies the lint, lets a test damage it, then
 * writes it to a temporary folder to be linted. The constructor fills the JSON files, the raw
 * files and the text ids of both languages from the small builders above it. File and Object hand
 * out references into that data, and edits made through them reach the disk only at the next
 * WriteAll, which Run calls before linting. Sound clips are the exception, being copied to disk at
 * construction. Tests address components and children by position, so the order inside the
 * builders matters.
 */
#include "tests/tools/lint/LintFixture.h"

#include "tests/support/TestEnvironment.h"
#include "tools/quorvane-lint/ContentLint.h"
#include "tools/quorvane-lint/LintRules.h"

#include <filesystem>
#include <stdexcept>

namespace QuorvaneTest
{

namespace fs = std::filesystem;
using nlohmann::json;

// Writes all three keys even for an object without parts, so an object built here has a child list
// for Object to descend into.
json Obj(const std::string& name, json components, json children)
{
    return json{{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

// A null value leaves the fields key out altogether, while an empty object is kept and written as
// empty fields.
json Comp(const std::string& type, json fields)
{
    json c = {{"type", type}};
    if (!fields.is_null()) c["fields"] = std::move(fields);
    return c;
}

namespace
{

// MapMenu is the one entry that is not a playable map. It gets a scene and a button in the map
// pop-ups like the others, but no name text.
const std::vector<std::string> c_Maps = {"MapMenu",      "Basilique", "Calanques", "BrellacStreet",
                                         "PanierStreet", "VieuxPort", "Airport",   "IfCastle",
                                         "Studio",       "Mucem",     "Submarine", "VallonDesAuffes"};

// Extra components go in front. A plain button therefore has its Image at 0 and its Button at 1,
// and the test that disables a button relies on that 1.
json Button(const std::string& name, json more = json::array())
{
    more.push_back(Comp("Engine.Image"));
    more.push_back(Comp("Engine.Button"));
    return Obj(name, more);
}

// Rich text is the default, and the callers whose label must be plain text name that type
// themselves.
json Label(const std::string& name, const std::string& type = "Engine.RichTextLabel")
{
    return Obj(name, json::array({Comp(type)}));
}

// A template file is a list with a single root object, and the root must have the name of its
// file.
json Template(const std::string& name, json children)
{
    return json::array({Obj(name, json::array(), children)});
}

// The parts shared by the page strips. Extra children follow the common ones, as with the store
// buttons of GrayBin.
json Strip(const std::string& name, json more = json::array())
{
    json children = {Button("Prev"), Button("Next"), Button("Ok"), Label("Text"),
                     Obj("Image", {Comp("Engine.Image"), Comp("VUDaza.SpriteSelector")})};
    for (json& m : more)
        children.push_back(m);
    return Template(name, children);
}

// The text sits one level down, below Panel, while the two answer buttons are direct children of
// the root.
json PopUp(const std::string& name, json more = json::array())
{
    json children = {Obj("Panel", json::array(), {Label("PopUpText")}), Button("Validate"), Button("Cancel")};
    for (json& m : more)
        children.push_back(m);
    return Template(name, children);
}

// Used for both orientations, so the two bars cannot drift apart. Info is child 0 of Ender, the
// one a test erases to get a missing bar button.
json Bar(const std::string& name)
{
    return Obj(name, {Comp("Engine.ScrollView")},
               {Obj("Basic"), Obj("EcoCitizen"), Obj("Maps"), Obj("Title"), Obj("Sound"), Button("Home"),
                Button("Settings"), Button("SoundOn"), Button("SoundOff"),
                Obj("Ender", json::array(), {Button("Info"), Button("AirportVoucher")})});
}

// Both orientations of the clue view share this as well. Its texts are plain labels, and TextSizer
// sits on the background and on the header, not on the labels.
json Clue(const std::string& name)
{
    json children = {Label("ClueText", "Engine.PlainTextLabel"), Obj("Background", {Comp("QBTools.UI.TextSizer")}),
                     Obj("Header", {Comp("QBTools.UI.TextSizer")}, {Label("HeaderText", "Engine.PlainTextLabel")})};
    for (const char* b : {"Prev", "Next", "UnlockClue", "UnlockSolution", "UnlockClue_WatchAd",
                          "UnlockSolution_WatchAd", "MagnifyingGlass", "CheatMagnifyingGlass", "Close"})
        children.push_back(Button(b));
    return Obj(name, json::array(), children);
}

json MapEntry(const std::string& name)
{
    return Obj(name, json::array(),
               {Button("Sprite"), Obj("Locked"), Obj("Filler", {Comp("Engine.Image")}), Label("MapName")});
}

// The canvas holds two bars, two clue views and the templates for what is put into the bars.
// Portrait and landscape versions are built from the same helpers.
json Canvas()
{
    // A picture without a button, copied into the four group markers. Only the two start markers
    // also have a Key, because a key in both the start and the end marker breaks the group rule.
    const json sprite = Obj("Sprite", {Comp("Engine.Image")});
    json templates = {Obj("ObjectiveTemplate", json::array(), {Button("Sprite"), Obj("CheckMark")}),
                      Obj("EcoCitizenGestureTemplate", json::array(),
                          {Button("Sprite", {Comp("VUDaza.SpriteSelector")}),
                           Obj("Counter", json::array(), {Label("CounterText")}), Obj("CheckMark")}),
                      MapEntry("MapSelectorTemplatePortrait"),
                      MapEntry("MapSelectorTemplateLandscape"),
                      Obj("GroupStartLandscapeTemplate", json::array(), {sprite, Obj("Key")}),
                      Obj("GroupEndLandscapeTemplate", json::array(), {sprite}),
                      Obj("GroupStartPortraitTemplate", json::array(), {sprite, Obj("Key")}),
                      Obj("GroupEndPortraitTemplate", json::array(), {sprite})};
    return json::array({Obj("GameCanvas", {Comp("Engine.Canvas"), Comp("VUDaza.GameplayBars")},
                            {Bar("Landscape"), Bar("Portrait"), Clue("ClueLandscape"), Clue("CluePortrait"),
                             Obj("Templates", json::array(), templates)})});
}

// HitableObject has to come before the objective. Group 0 stands for no group: Objective_Sailor
// has it and passes alone, whereas a group of 1 needs a second member. The sprite is named without
// the Resources folder and extension, so Objective_Sailor needs
// Resources/Art/Characters/Objective_Sailor.png, which the constructor supplies.
json Character(const std::string& name, int group)
{
    return Obj(name,
               {Comp("VUDaza.HitableObject"),
                Comp("VUDaza.InteractiveObjective", {{"m_Group", group}, {"m_Sprite", "Art/Characters/" + name}})});
}

// A map: its manager first, then (on Basilique) a group of two with its reward, an initializer whose door shows
// the hidden character behind it, and a gesture.
json Map(const std::string& map)
{
    // Shared by the menu and the playable maps. Camera is component 0, which a test erases to
    // leave the controller without it.
    const json camera = Obj("Main Camera", {Comp("Engine.Camera"), Comp("VUDaza.CameraController")});
    if (map == "MapMenu")
    {
        // Time is child 2 here and Main Camera is object 1 of the menu scene. Tests erase both by
        // these positions.
        const json progression = Obj("Progression", json::array(),
                                     {Obj("CharactersObjectives", json::array(), {Label("Text")}),
                                      Obj("EcoCitizenObjectives", json::array(), {Label("Text")}), Label("Time")});
        const json icon = Obj("Icon", {Comp("VUDaza.HitableObject"), Comp("VUDaza.InteractiveMapSelector")},
                              {Obj("Locked"), Obj("Play"), Obj("Filler", {Comp("VUDaza.Filler")}), progression});
        return json::array({Obj("SceneManager", {Comp("VUDaza.MenuManager")}), camera,
                            Obj("Group_Basilique", {Comp("VUDaza.MapActivator")}, {icon})});
    }
    // The canvas field leads to Resources/UI/Game/GameCanvas.json, written without folder prefix
    // and extension. Every playable map gets these three objects, and Basilique alone gets more.
    json objects = {Obj("SceneManager", {Comp("VUDaza.GameManager", {{"m_GameCanvas", "UI/Game/GameCanvas"}})}), camera,
                    Character("Objective_Sailor", 0)};
    if (map == "Basilique")
    {
        objects.push_back(Character("Objective_Fisher", 1));
        objects.push_back(Character("Objective_Baker", 1));
        // The reward carries the group number of Fisher and Baker, and its activator at component
        // 2 points at Prize by name.
        objects.push_back(
            Obj("Reward", {Comp("VUDaza.HitableObject"), Comp("VUDaza.InteractiveGroupObjective", {{"m_Group", 1}}),
                           Comp("VUDaza.InteractiveActivator", {{"m_Others", {"Prize"}}})}));
        // Needs no components, as it exists only to be found by the reference above.
        objects.push_back(Obj("Prize"));
        json hidden = Character("Objective_Hidden", 0);
        // Starts inactive, so some activator has to show it. Door does so through the full path
        // Chain/Objective_Hidden, and setting m_OthersState to false on that activator is enough
        // to break the rule.
        hidden["active"] = false;
        objects.push_back(
            Obj("Chain", {Comp("VUDaza.InteractiveInitializer")},
                {Obj("Door", {Comp("VUDaza.HitableObject"),
                              Comp("VUDaza.InteractiveActivator", {{"m_Others", {"Chain/Objective_Hidden"}}})}),
                 hidden}));
        objects.push_back(Obj("Bike", {Comp("VUDaza.HitableObject"),
                                       Comp("VUDaza.InteractiveEcoCitizenGesture", {{"m_Gesture", "Bike"}})}));
    }
    return objects;
}

// The set gives the ids once each and in sorted order, so equal sets give equal files. Ids go in
// without escaping and must hold no quotes, ampersands or angle brackets. Every text has the same
// value, since the fixture needs only the ids.
std::string Table(const std::set<std::string>& ids)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Localization>\n";
    for (const std::string& id : ids)
        xml += "  <Text Id=\"" + id + "\" Value=\"text\" />\n";
    return xml + "</Localization>\n";
}

} // namespace

LintFixture::LintFixture()
{
    // The launcher names CoreSystems as the scene to load, which is the file made next.
    m_Files["Scenes/Launch.json"] =
        json::array({Obj("Launcher", {Comp("VUDaza.QBPlatform_Standalone", {{"m_SceneToLoad", "CoreSystems"}})})});
    // EventSystem is child 1 of the root, the position from which a test moves it out.
    m_Files["Scenes/CoreSystems.json"] =
        json::array({Obj("CoreSystems",
                         {Comp("VUDaza.UIWrapperInitializer"), Comp("VUDaza.DC_Launcher"), Comp("VUDaza.MainSave"),
                          Comp("VUDaza.ProgressionSave"), Comp("VUDaza.Main"), Comp("VUDaza.BlackFader")},
                         {Obj("Canvas", {Comp("Engine.Canvas")}), Obj("EventSystem", {Comp("Engine.EventSystem")})})});
    // Any bytes will do for a picture, because the clean fixture passes with this plain text in
    // it. There is one for each character that Map creates.
    for (const char* name : {"Objective_Sailor", "Objective_Fisher", "Objective_Baker", "Objective_Hidden"})
        Raw(std::string("Resources/Art/Characters/") + name + ".png", "a picture");
    for (const std::string& map : c_Maps)
    {
        m_Files["Scenes/" + map + ".json"] = Map(map);
        // Eleven of the twelve entries pass this test, so there are eleven such ids.
        if (map != "MapMenu") Need("Map_" + map);
    }
    for (const std::string map : {"Basilique", "Calanques", "BrellacStreet", "PanierStreet", "VieuxPort", "Airport",
                                  "IfCastle", "Studio", "Mucem", "Submarine", "VallonDesAuffes"})
    {
        // Has to match the characters that Map puts into each scene: four on Basilique and one on
        // each other map. A name missing here would leave a character without its texts.
        const std::vector<std::string> names = map == "Basilique"
                                                   ? std::vector<std::string>{"Sailor", "Fisher", "Baker", "Hidden"}
                                                   : std::vector<std::string>{"Sailor"};
        for (const std::string& name : names)
        {
            // For Calanques and Sailor this gives Character_Sailor and
            // Calanques_Objective_Sailor_0. The first comes up again on every map, and the set
            // keeps it once.
            Need("Character_" + name);
            Need(map + "_Objective_" + name + "_0");
        }
    }
    Need("Gesture_Bike_0");
    Need("Gesture_Bike_1");

    const std::string ui = "Resources/UI/";
    m_Files[ui + "Game/Game.json"] = Template("Game", json::array());
    m_Files[ui + "Game/Play.json"] = Template("Play", json::array());
    for (const char* strip : {"Tutorial", "GreenBin", "YellowBin"})
        m_Files[ui + "Game/" + strip + ".json"] = Strip(strip);
    m_Files[ui + "Game/GrayBin.json"] =
        Strip("GrayBin", {Obj("StoreButtons", json::array(), {Button("GooglePlay"), Button("AppStore")})});
    // Two pages per strip, numbered from 00 without a gap, are enough for a test to take out the
    // second and add a third.
    for (const char* strip : {"Tutorial", "GreenBin", "YellowBin", "GrayBin"})
    {
        Need(std::string(strip) + "_00");
        Need(std::string(strip) + "_01");
    }
    m_Files[ui + "Game/GameCanvas.json"] = Canvas();

    // Next is child 2, which a test erases to get a level selector with only one arrow.
    json level = Obj("Level", json::array(), {Label("Text"), Button("Prev"), Button("Next")});
    m_Files[ui + "Menu/MainMenu.json"] =
        Template("MainMenu", {Obj("CheatActivated"), Obj("Scalable", json::array(), {level, Button("Play")})});
    // The text is an id and not wording, since the label also has a TextLocalizer. The id is
    // therefore needed in both languages.
    json title =
        Obj("Title", {Comp("Engine.PlainTextLabel", {{"m_Text", "Settings_Title"}}), Comp("QBTools.UI.TextLocalizer")});
    Need("Settings_Title");
    // Both settings screens share these children, and each receives its own copy of the title. The
    // sound buttons are passed in for one screen only, while the other gets ResetProgression and
    // Play instead.
    const auto settings = [&](const std::string& name, json more)
    {
        json children = {Obj("CheatActivated"),
                         title,
                         Button("LowPerf"),
                         Button("HighPerf"),
                         Obj("Scroll View", {Comp("Engine.ScrollView")}),
                         Obj("LanguageContainer", json::array(), {Button("French"), Button("English")}),
                         Button("Close"),
                         Button("Credits")};
        for (json& m : more)
            children.push_back(m);
        return Template(name, children);
    };
    m_Files[ui + "Menu/Settings.json"] = settings("Settings", {Button("SoundOn"), Button("SoundOff")});
    m_Files[ui + "Menu/AirportSettings.json"] =
        settings("AirportSettings", {Button("ResetProgression"), Button("Play")});
    // Close stands beside CreditsUI and not inside it, because a closing button within the credits
    // view breaks the dispatch-word rule.
    m_Files[ui + "Menu/Credits.json"] =
        Template("Credits", {Obj("CheatActivated"),
                             Obj("CreditsUI", {Comp("VUDaza.CreditsUI")},
                                 {Obj("Scroll View", {Comp("Engine.ScrollView")}, {Obj("Content")}),
                                  Obj("Templates", json::array(),
                                      {Label("Title"), Label("SubTitle"), Label("Property"), Label("Category"),
                                       Obj("Space"), Button("Button"), Obj("Toggle", {Comp("Engine.Toggle")})}),
                                  Obj("ProceduralView")}),
                             Button("Close")});
    m_Files[ui + "Menu/Info.json"] =
        Template("Info", {Obj("CheatActivated"), Button("Close"), Button("Partners"), Button("Tutorial")});

    for (const char* popup : {"PopUp", "CheatingIsNotPlayingPopUp", "AirportVoucherPopUp", "DalbrecInfoPopUp",
                              "InfoPopUp", "ResetMapPopUp", "WatchAdPopUpClue", "WatchAdPopUpSolution", "ErrorPopUp"})
        m_Files[ui + "Common/" + popup + ".json"] = PopUp(popup);
    json stars = json::array();
    // Gives Star0 to Star4, counted from zero.
    for (int i = 0; i < 5; ++i)
        stars.push_back(Button("Star" + std::to_string(i)));
    m_Files[ui + "Common/RateGamePopUp.json"] = PopUp("RateGamePopUp", stars);
    m_Files[ui + "Common/LockedMap.json"] = PopUp("LockedMap", {Label("CharactersText", "Engine.PlainTextLabel"),
                                                                Label("GesturesText", "Engine.PlainTextLabel")});
    // One button per map, MapMenu included. These two pop-ups may use map names for their objects,
    // whereas the same name on the main menu is a fault.
    json entries = json::array();
    for (const std::string& map : c_Maps)
        entries.push_back(Button(map));
    m_Files[ui + "Common/MapUnlockPopUp.json"] = PopUp("MapUnlockPopUp", entries);
    m_Files[ui + "Common/MapEndPopUp.json"] = PopUp("MapEndPopUp", entries);
    m_Files[ui + "Common/BlackFader.json"] = Template("BlackFader", {Obj("Fader", {Comp("Engine.Image")})});
    for (const char* fx : {"ObjectiveFound", "ObjectiveAlreadyFound", "GestureFound", "InteractiveFinder"})
        m_Files[std::string("Resources/Game/FX/") + fx + ".json"] = Template(fx, json::array());

    // Taken from the lint's own list, so the fixture follows when an id is added there.
    for (const std::string& id : QuorvaneLint::FixedTextIds())
        Need(id);

    // The clips are the shipped ones.
    fs::create_directories(Root() + "/Resources");
    // The parent folder has to exist first, because a recursive copy creates only the last folder
    // of its target. The clips go straight to disk, so Remove has no effect on them.
    fs::copy(SourceContentPath() + "/Resources/Sound", Root() + "/Resources/Sound", fs::copy_options::recursive);
}

// Adds the id to both languages, which keeps the tables equal until a test edits one. Adding it
// twice changes nothing.
void LintFixture::Need(const std::string& id)
{
    m_English.insert(id);
    m_French.insert(id);
}

// Looks the file up without creating it, unlike the map's index operator, so a wrong path throws
// instead of adding an empty file. The reference holds until that file is removed.
json& LintFixture::File(const std::string& relative)
{
    const auto it = m_Files.find(relative);
    if (it == m_Files.end()) throw std::out_of_range("no fixture file " + relative);
    return it->second;
}

// Walks the path one name at a time. MainMenu/Scalable/Level is sought as MainMenu among the
// roots, then Scalable among its children, then Level among those. The reference points into the
// parent's list, so adding or erasing siblings can invalidate it.
json& LintFixture::Object(const std::string& relative, const std::string& path)
{
    json* list = &File(relative);
    json* found = nullptr;
    size_t start = 0;
    while (true)
    {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        found = nullptr;
        // The search goes on after a match, so with two siblings of the same name the last one is
        // taken.
        for (json& o : *list)
            if (o["name"] == part) found = &o;
        if (!found) throw std::out_of_range("no object " + path + " in " + relative);
        if (slash == std::string::npos) return *found;
        list = &(*found)["children"];
        start = slash + 1;
    }
}

// Forgets the file in memory only, and an unknown path is ignored. A copy written earlier stays on
// disk, so call it before WriteAll.
void LintFixture::Remove(const std::string& relative)
{
    m_Files.erase(relative);
}

// Puts everything below the content folder of the temporary directory. It writes and overwrites
// but deletes nothing.
void LintFixture::WriteAll()
{
    for (const auto& [relative, objects] : m_Files)
        m_Dir.Write("content/" + relative, objects.dump(1));
    m_Dir.Write("content/Resources/Localization/English.xml", Table(m_English));
    m_Dir.Write("content/Resources/Localization/French.xml", Table(m_French));
    // Raw files come last so that they replace a generated file of the same path. The test with a
    // broken French.xml depends on this, as the table has just been written there.
    for (const auto& [relative, text] : m_Raw)
        m_Dir.Write("content/" + relative, text);
}

// Writes first, so all edits made up to this call are in what the lint reads.
std::vector<QuorvaneLint::LintFailure> LintFixture::Run()
{
    WriteAll();
    return QuorvaneLint::ContentLint::Run(Root());
}

} // namespace QuorvaneTest
