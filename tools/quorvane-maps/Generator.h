#pragma once
// Makes the map scenes and the "Maps" section of the text tables from the map tables, and checks the tables.

#include <string>
#include <vector>

namespace QuorvaneMaps
{

struct OutputFile
{
    std::string path; // below the content folder ("Scenes/Basilique.json")
    std::string text;
};

// The eleven scene files, in EMap order.
std::vector<OutputFile> SceneFiles();

// The text tables that hold a "Maps" section, below the content folder.
inline const std::vector<std::string>& TextTables()
{
    static const std::vector<std::string> tables = {"Resources/Localization/English.xml",
                                                    "Resources/Localization/French.xml"};
    return tables;
}
// The "Maps" section of a table (its two marker comments included), one Text element per line.
std::string MapsSection(bool french);
// `xml` with its "Maps" section replaced by `section`; false (with `error`) when the markers are missing.
bool SpliceMapsSection(const std::string& xml, const std::string& section, std::string& out, std::string& error);

struct MapTable;
// Authoring faults of tables (the shipped ones by default): a character name used twice in the game, a picture
// without its look, a missing clue, an unknown gesture kind or reward picture, a target off the picture, a chain
// character in a group, a group without two characters or without its reward, a map without a group. One line per
// fault, starting with the map's name; empty when the tables are sound.
std::vector<std::string> CheckTables(const std::vector<MapTable>& tables);
std::vector<std::string> CheckTables();

struct GenerateResult
{
    bool ok = true;
    std::vector<std::string> errors;
    size_t files = 0;
};
// Checks the tables, writes the scenes below contentRoot/Scenes and the "Maps" sections of its text tables.
GenerateResult Generate(const std::string& contentRoot);

} // namespace QuorvaneMaps
