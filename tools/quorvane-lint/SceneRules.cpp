// The map scenes: the scene manager first, character names, tap targets, groups of characters with their rewards,
// and initializer chains; and the heads-up canvas's group markers.

#include "tools/quorvane-lint/LintRules.h"

#include "engine/base/Enum.h"
#include "game/app/Const.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace QuorvaneLint
{

namespace
{

using VUDaza::Const::EMap;

constexpr std::string_view c_Prefix = "Objective_";

int IntField(const LintComponent& c, std::string_view name, int fallback)
{
    const nlohmann::json* f = c.Field(name);
    return f && f->is_number_integer() ? f->get<int>() : fallback;
}

bool BoolField(const LintComponent& c, std::string_view name, bool fallback)
{
    const nlohmann::json* f = c.Field(name);
    return f && f->is_boolean() ? f->get<bool>() : fallback;
}

// The objects an activator shows or hides: the non-empty entries of m_Others.
std::vector<const LintObject*> Others(const ContentFile& scene, const LintComponent& activator)
{
    std::vector<const LintObject*> out;
    if (const nlohmann::json* others = activator.Field("m_Others"); others && others->is_array())
        for (const nlohmann::json& ref : *others)
            if (ref.is_string())
                if (const LintObject* o = scene.AtPath(ref.get<std::string>())) out.push_back(o);
    return out;
}

// Every map scene carries one scene manager on its first object, so that it is created before the objects that
// ask it for the map; a playable map's is the game form, which loads the heads-up canvas and owns the taps. The
// map menu may use either form.
void CheckSceneManager(const ContentFile& scene, bool menu, LintReport& report)
{
    const std::string_view wanted = menu ? "VUDaza.BaseSceneManager" : "VUDaza.GameManager";
    int managers = 0;
    for (const LintObject* o : scene.AllObjects())
        if (o->Has("VUDaza.BaseSceneManager")) ++managers;
    if (scene.objects.empty() || !scene.objects.front()->Has(wanted))
        report.Fail(scene.relative, scene.objects.empty() ? "" : scene.objects.front()->path, Rule::SceneManagerFirst,
                    "the first object does not hold the " + std::string(wanted) + "; it must be created first");
    if (managers > 1)
        report.Fail(scene.relative, "", Rule::SceneManagerFirst,
                    std::to_string(managers) + " scene managers; a map has one");
}

void CheckCharacterNames(const ContentFile& scene, LintReport& report)
{
    std::set<std::string> seen;
    for (const LintObject* c : Characters(scene))
    {
        if (!c->name.starts_with(c_Prefix) || c->name.size() == c_Prefix.size())
            report.Fail(scene.relative, c->path, Rule::ObjectiveName, "a character is named \"Objective_<Name>\"");
        if (!seen.insert(c->name).second)
            report.Fail(scene.relative, c->path, Rule::ObjectiveName,
                        "a second character of this name; the save keys finds by name");
    }
}

// A tap reaches the interactives of an object through its HitableObject, which must come before them.
void CheckTapTargets(const ContentFile& scene, LintReport& report)
{
    for (const LintObject* o : scene.AllObjects())
    {
        int hitable = -1;
        int firstInteractive = -1;
        for (size_t i = 0; i < o->components.size(); ++i)
        {
            const std::string& type = o->components[i].type;
            if (hitable < 0 && IsA(type, "VUDaza.HitableObject")) hitable = static_cast<int>(i);
            if (firstInteractive < 0 && IsA(type, "VUDaza.InteractiveObject")) firstInteractive = static_cast<int>(i);
        }
        if (firstInteractive < 0) continue;
        if (hitable < 0)
            report.Fail(scene.relative, o->path, Rule::HitableFirst, "interactives without a HitableObject");
        else if (hitable > firstInteractive)
            report.Fail(scene.relative, o->path, Rule::HitableFirst, "the HitableObject comes after an interactive");
    }
}

// Characters sharing a group number other than 0 form a group: two or more of them, and one reward of that number
// whose activator shows at least one object (the camera flies to them) on a tap target.
void CheckGroups(const ContentFile& scene, LintReport& report)
{
    std::map<int, std::vector<const LintObject*>> members;
    for (const LintObject* c : Characters(scene))
        members[IntField(*c->Find("VUDaza.InteractiveObjective"), "m_Group", 0)].push_back(c);
    std::map<int, std::vector<const LintObject*>> rewards;
    for (const LintObject* o : scene.AllObjects())
        if (const LintComponent* reward = o->Find("VUDaza.InteractiveGroupObjective"))
            rewards[IntField(*reward, "m_Group", 0)].push_back(o);
    for (const auto& [group, list] : members)
    {
        if (group == 0) continue;
        const std::string g = std::to_string(group);
        if (list.size() < 2)
            report.Fail(scene.relative, list.front()->path, Rule::Group,
                        "group " + g + " has one member; a group has two or more");
        const auto r = rewards.find(group);
        if (r == rewards.end())
            report.Fail(scene.relative, list.front()->path, Rule::Group, "group " + g + " has no reward");
        else if (r->second.size() > 1)
            report.Fail(scene.relative, r->second[1]->path, Rule::Group, "a second reward for group " + g);
    }
    for (const auto& [group, list] : rewards)
        for (const LintObject* reward : list)
        {
            const std::string g = std::to_string(group);
            if (group == 0 || !members.contains(group))
                report.Fail(scene.relative, reward->path, Rule::Group,
                            "a reward for group " + g + ", which has no characters");
            const LintComponent* activator = reward->Find("VUDaza.InteractiveActivator");
            if (!activator || Others(scene, *activator).empty())
                report.Fail(scene.relative, reward->path, Rule::Group,
                            "the reward of group " + g + " has no activator showing an object");
        }
}

bool IsObjective(const LintObject& o)
{
    return o.Has("VUDaza.InteractiveBaseObjective");
}

// An initializer replays, at map start, the hits that led to its one objective: the objective below it, reached
// from the active targets below it through the activators that show what is hidden.
void CheckInitializers(const ContentFile& scene, LintReport& report)
{
    for (const LintObject* init : scene.AllObjects())
    {
        if (!init->Has("VUDaza.InteractiveInitializer")) continue;
        std::vector<const LintObject*> subtree = init->Descendants();
        subtree.insert(subtree.begin(), init);
        int objectives = 0;
        std::set<const LintObject*> shown;
        for (const LintObject* o : subtree)
        {
            if (IsObjective(*o)) ++objectives;
            if (o != init && o->Has("VUDaza.InteractiveInitializer"))
                report.Fail(scene.relative, o->path, Rule::Initializer,
                            "an initializer inside the initializer " + init->path + "; its targets replay twice");
            if (const LintComponent* activator = o->Find("VUDaza.InteractiveActivator"))
                if (BoolField(*activator, "m_OthersState", true))
                    for (const LintObject* other : Others(scene, *activator))
                        shown.insert(other);
        }
        if (objectives != 1)
            report.Fail(scene.relative, init->path, Rule::Initializer,
                        std::to_string(objectives) + " objectives below the initializer; it takes exactly one");
        // Every hidden object holding something to replay must be shown by an activator of the chain.
        for (const LintObject* o : subtree)
        {
            if (o->active || o == init) continue;
            bool holds = o->Has("VUDaza.HitableObject");
            for (const LintObject* d : o->Descendants())
                holds = holds || d->Has("VUDaza.HitableObject");
            if (holds && !shown.contains(o))
                report.Fail(scene.relative, o->path, Rule::Initializer,
                            "hidden, and no activator below the initializer shows it; the chain cannot reach it");
        }
    }
}

// The heads-up bars give a group's key to the marker that holds one: one marker of each pair, or the key shown is
// never the one updated.
void CheckGroupMarkers(const ContentModel& content, LintReport& report)
{
    const ContentFile* canvas = content.Template("UI/Game/GameCanvas");
    if (!canvas || !canvas->Usable() || canvas->objects.size() != 1) return;
    const LintObject* templates = canvas->objects.front()->FindBelow("Templates");
    if (!templates) return;
    for (const char* bar : {"Landscape", "Portrait"})
    {
        int keys = 0;
        for (const char* end : {"Start", "End"})
            if (const LintObject* marker = templates->FindBelow(std::string("Group") + end + bar + "Template"))
                keys += marker->FindBelow("Key") ? 1 : 0;
        if (keys != 1)
            report.Fail(canvas->relative, templates->path, Rule::Group,
                        std::to_string(keys) + " of the " + bar + " group markers hold a \"Key\"; exactly one does");
    }
}

} // namespace

std::vector<const LintObject*> Characters(const ContentFile& scene)
{
    std::vector<const LintObject*> out;
    for (const LintObject* o : scene.AllObjects())
        if (o->Has("VUDaza.InteractiveObjective")) out.push_back(o);
    return out;
}

std::string HeaderName(const std::string& objectName)
{
    std::string name = objectName.starts_with(c_Prefix) ? objectName.substr(c_Prefix.size()) : objectName;
    if (const size_t at = name.find("__"); at != std::string::npos) name.resize(at);
    return name;
}

void CheckScenes(const ContentModel& content, LintReport& report)
{
    for (const std::string& map : ContentModel::MapScenes())
    {
        const ContentFile* scene = content.Scene(map);
        if (!scene)
        {
            report.Fail("Scenes/" + map + ".json", "", Rule::TemplateExists, "missing; the game loads this map scene");
            continue;
        }
        if (!scene->Usable()) continue;
        CheckSceneManager(*scene, map == Engine::EnumName(EMap::MapMenu), report);
        CheckCharacterNames(*scene, report);
        CheckTapTargets(*scene, report);
        CheckGroups(*scene, report);
        CheckInitializers(*scene, report);
    }
    CheckGroupMarkers(content, report);
}

} // namespace QuorvaneLint
