// The committed map scenes and the "Maps" texts are exactly what tools/quorvane-maps makes from its tables, and the
// tables hold no authoring fault.

#include "tools/quorvane-maps/Generator.h"
#include "tools/quorvane-maps/MapTable.h"

#include "engine/base/Enum.h"
#include "game/app/Const.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Binary mode keeps the line endings as they are on disk, so comparisons work on exact bytes. A
// file that cannot be opened gives an empty string, which shows up as a mismatch in the caller.
std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(MapsGenerator, TheTablesHoldNoAuthoringFault)
{
    // One table per playable map, in EMap order (the map menu's scene is authored apart).
    std::vector<std::string> expected, tables;
    using VUDaza::Const::EMap;
    // The loop walks the underlying values, so it relies on the members from Basilique to
    // VallonDesAuffes being consecutive. Comparing the two vectors then checks the number, the
    // names and the order of the tables at once.
    for (int i = static_cast<int>(EMap::Basilique); i <= static_cast<int>(EMap::VallonDesAuffes); ++i)
        expected.push_back(Engine::EnumName(static_cast<EMap>(i)));
    for (const QuorvaneMaps::MapTable& map : QuorvaneMaps::MapTables())
        tables.push_back(map.name);
    EXPECT_EQ(tables, expected);
    // ADD_FAILURE does not stop the test, so one run lists all the faults.
    for (const std::string& e : QuorvaneMaps::CheckTables())
        ADD_FAILURE() << e;
}

TEST(MapsGenerator, EachAuthoringFaultIsNamed)
{
    using namespace QuorvaneMaps;
    // A small table that passes the check: A and B form group 1, group 1 has a reward, and both
    // characters have an English and a French place clue. Each case below breaks one of these.
    const auto sound = []
    {
        MapTable m;
        m.name = "Sound";
        m.characters = {{"A", "Man_00", 100, 100, 1, 0, false, {"here", "ici"}, ""},
                        {"B", "Woman_00", 200, 100, 1, 1, false, {"there", "là"}, ""}};
        m.gestures = {{"Bike", 300, 300}};
        m.rewards = {{1, "Chest", 400, 400}};
        return m;
    };
    // If the unspoilt table already had a fault, the cases below would prove nothing, so the test
    // stops here.
    ASSERT_TRUE(CheckTables({sound()}).empty());
    struct Case
    {
        const char* fault;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(MapTable&);
    };
    // Positions are spoilt just outside the 2400 x 1600 picture: x = 2401 is one past the width, y
    // = -1 one above the top.
    const Case cases[] = {
        {"character name used twice in the game: A", [](MapTable& m) { m.characters[1].name = "A"; }},
        {"no look for the picture Man_99 of A", [](MapTable& m) { m.characters[0].sprite = "Man_99"; }},
        {"no place clue for B", [](MapTable& m) { m.characters[1].place.fr.clear(); }},
        {"unknown gesture kind Bicycle", [](MapTable& m) { m.gestures[0].kind = "Bicycle"; }},
        {"a gesture is off the picture", [](MapTable& m) { m.gestures[0].x = 2401; }},
        {"A is off the picture", [](MapTable& m) { m.characters[0].y = -1; }},
        {"unknown reward picture Crown", [](MapTable& m) { m.rewards[0].sprite = "Crown"; }},
        {"group 1 has fewer than two characters", [](MapTable& m) { m.characters[1].group = 2; }},
        {"group 2 has no reward",
         [](MapTable& m)
         {
             // The copy of A takes a new name so that it does not also count as a duplicate, then
             // stands in group 2, for which no reward exists.
             m.characters.push_back(m.characters[0]);
             m.characters[2].name = "C";
             m.characters[2].group = 2;
         }},
        {"a chain character stays out of groups: A", [](MapTable& m) { m.characters[0].reveal = "Balloons"; }},
        {"no group",
         [](MapTable& m)
         {
             m.rewards.clear();
             for (Character& c : m.characters)
                 c.group = 0;
         }},
    };
    for (const Case& c : cases)
    {
        // A fresh copy for each case keeps one fault from leaking into the next.
        MapTable spoilt = sound();
        c.spoil(spoilt);
        const std::vector<std::string> faults = CheckTables({spoilt});
        // One change can raise several faults (moving B to group 2 also leaves that group without
        // a reward), so a single exact match, prefix included, is enough.
        const bool named = std::any_of(faults.begin(), faults.end(),
                                       [&](const std::string& f) { return f == std::string("Sound: ") + c.fault; });
        EXPECT_TRUE(named) << c.fault << (faults.empty() ? " (no fault found)" : " (found: " + faults[0] + ")");
    }
}

TEST(MapsGenerator, TheCommittedScenesAreWhatTheTablesMake)
{
    const std::vector<QuorvaneMaps::OutputFile> scenes = QuorvaneMaps::SceneFiles();
    // An empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(scenes.empty());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole scenes; the message
    // names the file instead.
    for (const QuorvaneMaps::OutputFile& f : scenes)
        EXPECT_TRUE(ReadFile(fs::path(QUORVANE_CONTENT_DIR) / f.path) == f.text)
            << "differs from the committed file (run quorvane-maps): " << f.path;
}

TEST(MapsGenerator, TheCommittedTextsHoldTheGeneratedMapsSection)
{
    // The index chooses the language: entry 0 is the English table, entry 1 the French one, hence
    // i == 1 as the argument of MapsSection.
    for (size_t i = 0; i < QuorvaneMaps::TextTables().size(); ++i)
    {
        const std::string& path = QuorvaneMaps::TextTables()[i];
        const std::string committed = ReadFile(fs::path(QUORVANE_CONTENT_DIR) / path);
        std::string spliced, error;
        // Splicing the generated section into a file that is already up to date must give the same
        // text back.
        ASSERT_TRUE(QuorvaneMaps::SpliceMapsSection(committed, QuorvaneMaps::MapsSection(i == 1), spliced, error))
            << path << ": " << error;
        EXPECT_TRUE(spliced == committed) << "the \"Maps\" section differs (run quorvane-maps): " << path;
    }
}

TEST(MapsGenerator, AWholeRunWritesEveryFileAndLeavesOtherSectionsAlone)
{
    QuorvaneTest::TempDir dir;
    // Keep stands outside the Maps markers and must survive; Stale stands between them and must be
    // replaced.
    const std::string xml = "<Localization>\n  <!-- Game: x -->\n  <Text Id=\"Keep\" Value=\"kept\" />\n"
                            "  <!-- end Game -->\n  <!-- Maps: characters, gestures, clue pages -->\n"
                            "  <Text Id=\"Stale\" Value=\"gone\" />\n  <!-- end Maps -->\n</Localization>\n";
    for (const std::string& path : QuorvaneMaps::TextTables())
        dir.Write(path, xml);
    const QuorvaneMaps::GenerateResult result = QuorvaneMaps::Generate(dir.Path());
    for (const std::string& e : result.errors)
        ADD_FAILURE() << e;
    EXPECT_EQ(result.files, QuorvaneMaps::SceneFiles().size() + QuorvaneMaps::TextTables().size());
    const std::string english = ReadFile(fs::path(dir.Path()) / QuorvaneMaps::TextTables()[0]);
    EXPECT_NE(english.find("<Text Id=\"Keep\" Value=\"kept\" />"), std::string::npos);
    EXPECT_EQ(english.find("Stale"), std::string::npos);
    EXPECT_NE(english.find("Id=\"Character_"), std::string::npos);
    for (const QuorvaneMaps::OutputFile& f : QuorvaneMaps::SceneFiles())
        EXPECT_TRUE(ReadFile(fs::path(dir.Path()) / f.path) == f.text) << f.path;

    // A table without its markers is reported, not rewritten.
    dir.Write(QuorvaneMaps::TextTables()[1], "<Localization />\n");
    // The second run uses the same folder, where only the French table has lost its markers, so
    // exactly one error is expected and that file must stay as written.
    const QuorvaneMaps::GenerateResult broken = QuorvaneMaps::Generate(dir.Path());
    EXPECT_FALSE(broken.ok);
    // ASSERT, because the next line reads errors[0].
    ASSERT_EQ(broken.errors.size(), 1u);
    EXPECT_NE(broken.errors[0].find("French.xml"), std::string::npos) << broken.errors[0];
    EXPECT_EQ(ReadFile(fs::path(dir.Path()) / QuorvaneMaps::TextTables()[1]), "<Localization />\n");
}

} // namespace
