// Names that the code matches by substring or by enumeration member, on objects they were not meant for, and
// controls that a screen would not register because they are off at load.

#include "tools/quorvane-lint/LintRules.h"

#include "engine/base/Enum.h"
#include "game/app/Const.h"

#include <string>
#include <vector>

namespace QuorvaneLint
{

namespace
{

using namespace VUDaza::Const;

bool IsScreen(const ContentFile& file)
{
    return file.relative.starts_with("Resources/UI/");
}

bool Is(const ContentFile& file, std::string_view resource)
{
    return file.relative == "Resources/" + std::string(resource) + ".json";
}

bool Contains(const std::string& name, std::string_view part)
{
    return name.find(part) != std::string::npos;
}

bool IsControl(const LintObject& o)
{
    return o.Has("Engine.Button") || o.Has("Engine.Toggle") || o.Has("Engine.InputField");
}

// A node whose name contains "Scalable" is scaled by the screen ratio: the first one below the screen's top only.
void CheckScalable(const ContentFile& file, LintReport& report)
{
    const LintObject& top = *file.objects.front();
    if (Contains(top.name, "Scalable"))
        report.Fail(file.relative, top.path, Rule::Scalable, "the screen's top is never the scaled node");
    bool first = true;
    for (const LintObject* o : top.Descendants())
        if (Contains(o->name, "Scalable"))
        {
            if (!first)
                report.Fail(file.relative, o->path, Rule::Scalable,
                            "a second \"Scalable\" node; only the first one is scaled");
            first = false;
        }
}

// Settings toggles the master volume on every button whose name contains "Sound".
void CheckSettingsSound(const ContentFile& file, LintReport& report)
{
    for (const LintObject* o : file.AllObjects())
        if (Contains(o->name, "Sound") && IsControl(*o) && o->name != "SoundOn" && o->name != "SoundOff")
            report.Fail(file.relative, o->path, Rule::SettingsSound,
                        "a control whose name contains \"Sound\" switches the sound off and on");
}

// A popup finds its buttons by the first object whose name contains the button's word, and dispatches every button
// by the words in its name.
void CheckPopUpWords(const ContentFile& file, LintReport& report)
{
    for (const LintObject* o : file.objects.front()->Descendants())
        for (const EPopUpButton word : Engine::EnumValues<EPopUpButton>())
            if (Contains(o->name, Engine::EnumName(word)) && !o->Has("Engine.Button"))
                report.Fail(file.relative, o->path, Rule::PopUpWord,
                            "not a button, but its name holds the popup word \"" + Engine::EnumName(word) + "\"");
}

template <class E>
std::string_view MemberNamed(const std::string& name)
{
    const Engine::EnumMember* m = Engine::EnumInfoOf<E>().FindByName(name, false);
    return m ? std::string_view(m->name) : std::string_view();
}

// Objects named exactly after a member where the screen selects that member: buttons of the screens that parse
// their names (EGameState: the information and airport settings screens; EBattery: the two settings screens), and
// the map entries of the map popups (EMap). An EBattery or EMap name anywhere else in a screen is a fault too.
void CheckEnumNames(const ContentFile& file, LintReport& report)
{
    const bool states = Is(file, "UI/Menu/Info") || Is(file, "UI/Menu/AirportSettings");
    const bool battery = Is(file, "UI/Menu/Settings") || Is(file, "UI/Menu/AirportSettings");
    const bool maps = Is(file, "UI/Common/MapUnlockPopUp") || Is(file, "UI/Common/MapEndPopUp");
    for (const LintObject* o : file.objects.front()->Descendants())
    {
        const bool button = o->Has("Engine.Button");
        if (!MemberNamed<EGameState>(o->name).empty() && states && !button)
            report.Fail(file.relative, o->path, Rule::EnumName,
                        "named after an EGameState member, but not a button; the screen selects states by name");
        if (!MemberNamed<EBattery>(o->name).empty())
        {
            if (!battery)
                report.Fail(file.relative, o->path, Rule::EnumName,
                            "named after an EBattery member outside the settings screens");
            else if (!button)
                report.Fail(file.relative, o->path, Rule::EnumName,
                            "named after an EBattery member, but not a button that selects it");
        }
        if (!MemberNamed<EMap>(o->name).empty() && o->name != Engine::EnumName(EMap::Count) && !maps)
            report.Fail(file.relative, o->path, Rule::EnumName,
                        "named after an EMap member outside the map popups, which find their map entries by name");
    }
}

// The main menu steps its level selector on buttons containing "Prev" and "Next" under "Level", and the selector
// takes the first objects containing them below "Level".
void CheckLevelArrows(const ContentFile& file, LintReport& report)
{
    const LintObject& top = *file.objects.front();
    for (const LintObject* o : top.Descendants())
        for (const char* word : {"Prev", "Next"})
            if (Contains(o->name, word) && (!o->parent || o->parent->name != "Level"))
                report.Fail(file.relative, o->path, Rule::LevelArrows,
                            std::string("holds \"") + word + "\" outside the \"Level\" selector");
    if (const LintObject* level = top.FindBelow("Level"))
        for (const char* word : {"Prev", "Next"})
            if (!level->FindBelowContaining(word))
                report.Fail(file.relative, level->path, Rule::ObjectExists,
                            std::string("no object containing \"") + word + "\"; the level selector looks it up");
}

// Buttons dispatched by a word on roads the screens leave broken, which the content keeps off: "Pause" and "Back"
// on the game screen, "Pause" on the play screen, "Close" inside the credits view.
void CheckBrokenRoads(const ContentFile& file, LintReport& report)
{
    struct Road
    {
        std::string_view resource;
        std::string_view under; // below this object only (empty: the whole screen)
        std::vector<std::string_view> words;
    };
    static const Road c_Roads[] = {{"UI/Game/Game", "", {"Pause", "Back"}},
                                   {"UI/Game/Play", "", {"Pause"}},
                                   {"UI/Menu/Credits", "CreditsUI", {"Close"}}};
    for (const Road& road : c_Roads)
    {
        if (!Is(file, road.resource)) continue;
        const LintObject* top = file.objects.front().get();
        if (!road.under.empty()) top = top->FindBelow(road.under);
        if (!top) continue;
        for (const LintObject* o : top->Descendants())
            for (const std::string_view word : road.words)
                if (IsControl(*o) && Contains(o->name, word))
                    report.Fail(file.relative, o->path, Rule::DispatchWord,
                                "a control holding \"" + std::string(word) + "\" on this screen takes a broken road");
    }
}

// A screen registers the controls that are active when it loads; a control off at load never answers.
void CheckActiveControls(const ContentFile& file, LintReport& report)
{
    for (const LintObject* o : file.AllObjects())
    {
        if (!IsControl(*o)) continue;
        if (!o->ActiveInFile())
            report.Fail(file.relative, o->path, Rule::ActiveControl, "inactive at load (itself or an ancestor)");
        for (const LintComponent& c : o->components)
            if (!c.enabled &&
                (IsA(c.type, "Engine.Button") || IsA(c.type, "Engine.Toggle") || IsA(c.type, "Engine.InputField")))
                report.Fail(file.relative, o->path, Rule::ActiveControl, c.type + " disabled at load");
    }
}

} // namespace

void CheckMatches(const ContentModel& content, LintReport& report)
{
    for (const auto& file : content.Files())
    {
        if (!file->Usable() || file->objects.size() != 1 || !IsScreen(*file)) continue;
        CheckScalable(*file, report);
        CheckEnumNames(*file, report);
        CheckActiveControls(*file, report);
        CheckBrokenRoads(*file, report);
        if (Is(*file, "UI/Menu/Settings")) CheckSettingsSound(*file, report);
        if (Is(*file, "UI/Menu/MainMenu")) CheckLevelArrows(*file, report);
        if (file->relative.starts_with("Resources/UI/Common/") && !Is(*file, "UI/Common/BlackFader"))
            CheckPopUpWords(*file, report);
    }
}

} // namespace QuorvaneLint
