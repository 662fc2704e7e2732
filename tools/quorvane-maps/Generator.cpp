/*
 * Turns the map tables into one scene file per map and into a marked block of each language's text
 * table, after checking the tables for authoring faults. Generate drives it: CheckTables runs
 * first and any fault stops the run before a file is touched, then the scenes are written, then
 * each text table is read, its marked block replaced and the file written back. The two marker
 * comments are shared by the code that builds the block and the code that finds it, so a run
 * leaves behind what the next run needs.
 */
#include "tools/quorvane-maps/Generator.h"

#include "tools/quorvane-maps/MapTable.h"
#include "tools/quorvane-maps/SceneWriter.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace QuorvaneMaps
{

namespace
{

// The markers are searched for byte for byte, indentation included. Changing either text means
// changing it in the existing text tables too, or the splice refuses them.
constexpr const char* c_SectionStart = "  <!-- Maps: characters, gestures, clue pages -->";
constexpr const char* c_SectionEnd = "  <!-- end Maps -->";

// Works in one pass over the input, so the ampersand of an entity just written is not escaped
// again. Bytes of accented UTF-8 letters match no case and pass unchanged. Apostrophes may stay
// because Line puts its attributes in double quotes.
std::string Escape(const std::string& s)
{
    std::string out;
    for (const char ch : s)
    {
        switch (ch)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

void Line(std::string& out, const std::string& id, const std::string& value)
{
    out += "  <Text Id=\"" + Escape(id) + "\" Value=\"" + Escape(value) + "\" />\n";
}

bool ReadFile(const std::filesystem::path& p, std::string& text)
{
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// An error from creating the folder is ignored here because opening the file then fails too. The
// flush comes before the state is tested, so a failed write of buffered text also returns false.
bool WriteFile(const std::filesystem::path& p, const std::string& text)
{
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

} // namespace

std::vector<OutputFile> SceneFiles()
{
    std::vector<OutputFile> files;
    for (const MapTable& map : MapTables())
        files.push_back({"Scenes/" + map.name + ".json", WriteScene(map)});
    return files;
}

std::string MapsSection(bool french)
{
    const auto pick = [french](const Text2& t) -> const std::string& { return french ? t.fr : t.en; };
    std::string out = std::string(c_SectionStart) + "\n";
    for (const MapTable& map : MapTables())
    {
        out += "  <!-- " + map.name + " -->\n";
        for (const Character& c : map.characters)
        {
            const Look* look = FindLook(c.sprite);
            // A character without a look loses all its lines, header included, not just the look
            // page.
            if (!look) continue; // reported by CheckTables
            Line(out, "Character_" + c.name, c.name + " " + pick(look->role));
            const std::string page = map.name + "_" + CharacterObjectName(c) + "_";
            Line(out, page + "0", pick(c.place));
            // The sentence is completed around the look text, so a look is a bare phrase: "a
            // striped jersey" becomes "Look for a striped jersey."
            Line(out, page + "1", (french ? "Cherchez " : "Look for ") + pick(look->look) + ".");
        }
    }
    out += "  <!-- gesture clue pages -->\n";
    for (const GestureClues& g : GestureTexts())
        for (int i = 0; i < 2; ++i)
            Line(out, "Gesture_" + g.kind + "_" + std::to_string(i), pick(g.pages[i]));
    return out + c_SectionEnd + "\n";
}

bool SpliceMapsSection(const std::string& xml, const std::string& section, std::string& out, std::string& error)
{
    const size_t start = xml.find(c_SectionStart);
    const size_t end = xml.find(c_SectionEnd);
    if (start == std::string::npos || end == std::string::npos || end < start)
    {
        error = "no \"Maps\" section (its two marker comments)";
        return false;
    }
    // The new section ends with a newline, so the one after the old end marker is dropped with it.
    // Otherwise each run would add an empty line below the section.
    size_t after = end + std::string(c_SectionEnd).size();
    if (after < xml.size() && xml[after] == '\n') ++after;
    out = xml.substr(0, start) + section + xml.substr(after);
    return true;
}

std::vector<std::string> CheckTables()
{
    return CheckTables(MapTables());
}

std::vector<std::string> CheckTables(const std::vector<MapTable>& tables)
{
    static const std::set<std::string> kinds = []
    {
        std::set<std::string> k;
        for (const GestureClues& g : GestureTexts())
            k.insert(g.kind);
        return k;
    }();
    static const std::set<std::string> rewards = {"Chest", "Gift", "Trophy", "Balloons", "Cake", "Medal"};
    std::vector<std::string> errors;
    std::set<std::string> allNames;
    for (const MapTable& map : tables)
    {
        const auto fail = [&](const std::string& what) { errors.push_back(map.name + ": " + what); };
        std::map<int, int> members;
        for (const Character& c : map.characters)
        {
            // The set lives outside the map loop, so a name is compared with those of every
            // earlier map. Header ids hold the character's name without the map, and two equal
            // names would claim the same id.
            if (!allNames.insert(c.name).second) fail("character name used twice in the game: " + c.name);
            if (!FindLook(c.sprite)) fail("no look for the picture " + c.sprite + " of " + c.name);
            if (c.place.en.empty() || c.place.fr.empty()) fail("no place clue for " + c.name);
            if (!c.reveal.empty() && !rewards.count(c.reveal)) fail("unknown reveal picture " + c.reveal);
            if (!c.reveal.empty() && c.group != 0) fail("a chain character stays out of groups: " + c.name);
            if (c.group != 0) ++members[c.group];
            // The borders count as inside: x = 0 and x = c_PictureWidth both pass.
            if (c.x < 0 || c.x > c_PictureWidth || c.y < 0 || c.y > c_PictureHeight)
                fail(c.name + " is off the picture");
        }
        for (const Gesture& g : map.gestures)
        {
            if (!kinds.count(g.kind)) fail("unknown gesture kind " + g.kind);
            if (g.x < 0 || g.x > c_PictureWidth || g.y < 0 || g.y > c_PictureHeight)
                fail("a gesture is off the picture");
        }
        std::set<int> rewarded;
        for (const Reward& r : map.rewards)
        {
            if (!rewards.count(r.sprite)) fail("unknown reward picture " + r.sprite);
            if (!rewarded.insert(r.group).second) fail("two rewards for group " + std::to_string(r.group));
            // Indexing adds a zero entry for a group nobody belongs to. The loop below then visits
            // it, but finds it in rewarded and reports no second fault.
            if (members[r.group] < 2) fail("group " + std::to_string(r.group) + " has fewer than two characters");
        }
        for (const auto& [group, count] : members)
            if (!rewarded.count(group)) fail("group " + std::to_string(group) + " has no reward");
        if (rewarded.empty()) fail("no group");
    }
    return errors;
}

GenerateResult Generate(const std::string& contentRoot)
{
    GenerateResult result;
    result.errors = CheckTables();
    if (!result.errors.empty())
    {
        result.ok = false;
        return result;
    }
    const std::filesystem::path root(contentRoot);
    for (const OutputFile& f : SceneFiles())
    {
        // A failed write is recorded and the loop goes on, so one run lists every scene that could
        // not be written.
        if (WriteFile(root / f.path, f.text))
            ++result.files;
        else
            result.errors.push_back("cannot write " + f.path);
    }
    // The index chooses the language: entry 1 of TextTables() gets the French texts, any other the
    // English ones. Reordering that list would swap the languages.
    for (size_t i = 0; i < TextTables().size(); ++i)
    {
        const std::string& path = TextTables()[i];
        std::string xml, spliced, error;
        if (!ReadFile(root / path, xml))
            result.errors.push_back("cannot read " + path);
        else if (!SpliceMapsSection(xml, MapsSection(i == 1), spliced, error))
            result.errors.push_back(path + ": " + error);
        else if (!WriteFile(root / path, spliced))
            result.errors.push_back("cannot write " + path);
        else
            ++result.files;
    }
    result.ok = result.errors.empty();
    return result;
}

} // namespace QuorvaneMaps
