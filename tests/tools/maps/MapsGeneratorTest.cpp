// The committed map scenes and the "Maps" texts are exactly what tools/quorvane-maps makes from its tables, and the
// tables hold no authoring fault.

#include "tools/quorvane-maps/Generator.h"
#include "tools/quorvane-maps/MapTable.h"

#include "engine/base/Enum.h"
#include "game/app/Const.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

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
    for (int i = static_cast<int>(EMap::Basilique); i <= static_cast<int>(EMap::VallonDesAuffes); ++i)
        expected.push_back(Engine::EnumName(static_cast<EMap>(i)));
    for (const QuorvaneMaps::MapTable& map : QuorvaneMaps::MapTables())
        tables.push_back(map.name);
    EXPECT_EQ(tables, expected);
    for (const std::string& e : QuorvaneMaps::CheckTables())
        ADD_FAILURE() << e;
}

TEST(MapsGenerator, TheCommittedScenesAreWhatTheTablesMake)
{
    const std::vector<QuorvaneMaps::OutputFile> scenes = QuorvaneMaps::SceneFiles();
    ASSERT_FALSE(scenes.empty());
    for (const QuorvaneMaps::OutputFile& f : scenes)
        EXPECT_TRUE(ReadFile(fs::path(QUORVANE_CONTENT_DIR) / f.path) == f.text)
            << "differs from the committed file (run quorvane-maps): " << f.path;
}

TEST(MapsGenerator, TheCommittedTextsHoldTheGeneratedMapsSection)
{
    for (size_t i = 0; i < QuorvaneMaps::TextTables().size(); ++i)
    {
        const std::string& path = QuorvaneMaps::TextTables()[i];
        const std::string committed = ReadFile(fs::path(QUORVANE_CONTENT_DIR) / path);
        std::string spliced, error;
        ASSERT_TRUE(QuorvaneMaps::SpliceMapsSection(committed, QuorvaneMaps::MapsSection(i == 1), spliced, error))
            << path << ": " << error;
        EXPECT_TRUE(spliced == committed) << "the \"Maps\" section differs (run quorvane-maps): " << path;
    }
}

TEST(MapsGenerator, AWholeRunWritesEveryFileAndLeavesOtherSectionsAlone)
{
    QuorvaneTest::TempDir dir;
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
    const QuorvaneMaps::GenerateResult broken = QuorvaneMaps::Generate(dir.Path());
    EXPECT_FALSE(broken.ok);
    ASSERT_EQ(broken.errors.size(), 1u);
    EXPECT_NE(broken.errors[0].find("French.xml"), std::string::npos) << broken.errors[0];
    EXPECT_EQ(ReadFile(fs::path(dir.Path()) / QuorvaneMaps::TextTables()[1]), "<Localization />\n");
}

} // namespace
