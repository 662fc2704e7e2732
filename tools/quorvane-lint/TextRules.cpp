// Every text id the code or a localizer reads, in both language tables, and consecutive page runs (the strips and
// the clue lists stop at the first missing page, so a page after a gap is never shown).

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

using namespace VUDaza::Const;

// A page run: ids prefix + page number, from `first` on, written with at least `digits` digits.
struct PageRun
{
    std::string prefix;
    int digits = 1;
    std::string reader;

    std::string Id(int page) const
    {
        std::string n = std::to_string(page);
        if (static_cast<int>(n.size()) < digits) n.insert(0, static_cast<size_t>(digits) - n.size(), '0');
        return prefix + n;
    }
};

class TextCheck
{
public:
    TextCheck(const ContentModel& content, LintReport& report) : m_Content(content), m_Report(report) {}

    // An id that must be in both tables.
    void Need(const std::string& id, const std::string& reader)
    {
        for (const TextTable* table : {&m_Content.English(), &m_Content.French()})
            if (table->readable && !table->ids.contains(id) && m_Reported.insert(table->relative + "\n" + id).second)
                m_Report.Fail(table->relative, id, Rule::TextId, "missing; read by " + reader);
    }

    // Page 0 in both tables, and no page after a missing one.
    void NeedPages(const PageRun& run)
    {
        Need(run.Id(0), run.reader);
        for (const TextTable* table : {&m_Content.English(), &m_Content.French()})
        {
            if (!table->readable) continue;
            int last = -1;
            while (table->ids.contains(run.Id(last + 1)))
                ++last;
            for (auto it = table->ids.lower_bound(run.prefix); it != table->ids.end() && it->starts_with(run.prefix);
                 ++it)
            {
                const std::string rest = it->substr(run.prefix.size());
                if (rest.empty() || rest.size() > 6 || rest.find_first_not_of("0123456789") != std::string::npos)
                    continue;
                const int page = std::stoi(rest);
                if (run.Id(page) != *it)
                    m_Report.Fail(table->relative, *it, Rule::TextId,
                                  "never read; " + run.reader + " reads page " + rest + " as " + run.Id(page));
                else if (page > last + 1)
                    m_Report.Fail(table->relative, *it, Rule::TextId,
                                  "after the missing page " + run.Id(last + 1) + "; " + run.reader + " never shows it");
            }
        }
    }

private:
    const ContentModel& m_Content;
    LintReport& m_Report;
    std::set<std::string> m_Reported;
};

// The id a localizer puts on its label: its override, else the label's authored text.
std::string LocalizedId(const LintObject& o, const LintComponent& localizer)
{
    if (const nlohmann::json* id = localizer.Field("m_OverridenTextId"); id && id->is_string() && !id->empty())
        return *id;
    if (const LintComponent* label = o.Find("Engine.TextLabel"))
        if (const nlohmann::json* text = label->Field("m_Text"); text && text->is_string()) return *text;
    return std::string();
}

} // namespace

// The ids the code reads by name: popups, prompts, the map end and unlock texts, the clue popups.
const std::vector<std::string>& FixedTextIds()
{
    // clang-format off
    static const std::vector<std::string> ids = {
        "ResetMap", "LockedMap", "CheatingIsNotPlaying", "AirportVoucher", "WatchAdToUnlockSolution",
        "WatchAdToUnlockClue", "ResetSave", "CompleteTheAd", "ClueAdFails_NoInternet", "ClueAdFails_Other",
        "LevelUnlocked", "LastClue", "LastCluePremium", "RateGame", "LowRate",
        "YouFoundThemAll", "YouFoundThemAll_Tutorial", "YouFoundThemAll_Airport", "YouFoundThemAll_Reset",
        "YouFoundThemAll_Tutorial_Reset"};
    // clang-format on
    return ids;
}

void CheckTexts(const ContentModel& content, LintReport& report)
{
    for (const TextTable* table : {&content.English(), &content.French()})
        if (!table->readable) report.Fail(table->relative, "", Rule::TextId, table->error);
    TextCheck check(content, report);
    for (const std::string& id : FixedTextIds())
        check.Need(id, "the game");
    for (const EGameState strip :
         {EGameState::Tutorial, EGameState::GreenBin, EGameState::YellowBin, EGameState::GrayBin})
        check.NeedPages({std::string(Engine::EnumName(strip)) + "_", 2, "the " + Engine::EnumName(strip) + " strip"});
    std::set<std::string> gestures;
    for (const std::string& map : ContentModel::MapScenes())
    {
        if (map != Engine::EnumName(EMap::MapMenu)) check.Need("Map_" + map, "the map lists");
        const ContentFile* scene = content.Scene(map);
        if (!scene || !scene->Usable()) continue;
        for (const LintObject* character : Characters(*scene))
        {
            const std::string reader = scene->relative + " " + character->path;
            check.Need("Character_" + HeaderName(character->name), reader);
            check.NeedPages({map + "_" + character->name + "_", 1, "the clue panel of " + reader});
        }
        for (const LintObject* o : scene->AllObjects())
            if (const LintComponent* gesture = o->Find("VUDaza.InteractiveEcoCitizenGesture"))
                if (const nlohmann::json* kind = gesture->Field("m_Gesture"); kind && kind->is_string())
                    gestures.insert(*kind);
    }
    for (const std::string& kind : gestures)
        if (kind != "Count") check.NeedPages({"Gesture_" + kind + "_", 1, "the clue panel of " + kind});
    for (const auto& file : content.Files())
    {
        if (!file->Usable()) continue;
        for (const LintObject* o : file->AllObjects())
            for (const LintComponent& c : o->components)
                if (IsA(c.type, "QBTools.UI.TextLocalizer") || IsA(c.type, "QBTools.UI.RichTextLocalizer"))
                {
                    const std::string id = LocalizedId(*o, c);
                    if (id.empty())
                        report.Fail(file->relative, o->path, Rule::TextId, "a localizer with no text id");
                    else
                        check.Need(id, file->relative + " " + o->path);
                }
    }
    // Each table holds what the other holds: a text in one language only shows its id in the other.
    const TextTable& en = content.English();
    const TextTable& fr = content.French();
    if (en.readable && fr.readable)
    {
        for (const std::string& id : en.ids)
            if (!fr.ids.contains(id)) report.Fail(fr.relative, id, Rule::TextId, "missing; " + en.relative + " has it");
        for (const std::string& id : fr.ids)
            if (!en.ids.contains(id)) report.Fail(en.relative, id, Rule::TextId, "missing; " + fr.relative + " has it");
    }
}

} // namespace QuorvaneLint
