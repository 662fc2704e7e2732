/*
 * Measures text from one font file through FreeType, reading advances and vertical metrics without
 * drawing glyphs. Default() builds the shared font on first use: it searches the font folders,
 * opens the file and stores the metrics as fractions of the em. Advance() then answers from two
 * caches, filled through LoadAdvance as characters are first asked for. If the file cannot be
 * found or read, the font still answers, with a fixed advance. Changing the search folders drops
 * the shared font, and the next Default() searches again.
 */
#include "engine/ui/Font.h"

#include "engine/runtime/Console.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unordered_map>

namespace Engine
{

namespace
{
// In ems: at a text size of 20 a character counts as 11 wide.
constexpr float c_FallbackAdvance = 0.55f;
constexpr char32_t c_CachedRange = 0x600; // Latin, Greek, Cyrillic: a flat table

// An unset value means that the system folders are searched.
std::optional<std::vector<std::string>>& SearchFolderOverride()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static auto* folders = new std::optional<std::vector<std::string>>();
    return *folders;
}

std::unique_ptr<Font>& Loaded()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static auto* font = new std::unique_ptr<Font>();
    return *font;
}

// The user's folders come before the system's, and FindFontFile stops at the first match, so a
// user's own copy wins.
std::vector<std::string> SystemFontFolders()
{
    std::vector<std::string> folders;
    const char* home = std::getenv("HOME");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome)
        folders.push_back(std::string(dataHome) + "/fonts");
    else if (home && *home)
        folders.push_back(std::string(home) + "/.local/share/fonts");
    if (home && *home) folders.push_back(std::string(home) + "/.fonts");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    size_t start = 0;
    // The default list gives /usr/local/share/fonts and /usr/share/fonts; empty entries, as from a
    // trailing colon, are dropped.
    while (start <= dirs.size())
    {
        const size_t colon = dirs.find(':', start);
        const std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!dir.empty()) folders.push_back(dir + "/fonts");
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return folders;
}

// The first file of that name below one of the folders; unreadable folders are passed over.
std::string FindFontFile(const std::vector<std::string>& folders)
{
    namespace fs = std::filesystem;
    for (const std::string& folder : folders)
    {
        std::error_code ec;
        // Where Debian puts it: found without walking the tree.
        const fs::path direct = fs::path(folder) / "truetype" / "dejavu" / Font::c_FileName;
        if (fs::is_regular_file(direct, ec)) return direct.string();
        if (!fs::is_directory(folder, ec)) continue;
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec))
            if (it->path().filename() == Font::c_FileName && it->is_regular_file(ec)) return it->path().string();
    }
    return {};
}
} // namespace

struct Font::Face
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    float unitsPerEm = 2048.0f;
    mutable std::array<float, c_CachedRange> table{};
    // Tells a cached advance of 0 from one not loaded yet.
    mutable std::array<bool, c_CachedRange> known{};
    mutable std::unordered_map<char32_t, float> others;

    ~Face()
    {
        // Closing the library also frees its faces, so the face has to go first.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Font::Font()
{
    const auto& override = SearchFolderOverride();
    const std::string path = FindFontFile(override ? *override : SystemFontFolders());
    if (path.empty())
    {
        Console::LogError(std::string("Font: ") + c_FileName +
                          " (package fonts-dejavu-core) was not found in the font folders; text is measured with a "
                          "fallback metric");
        return;
    }
    // Kept local until everything has succeeded: an early return frees what was opened and leaves
    // m_Face null, which selects the fallback advance.
    auto face = std::make_unique<Face>();
    FT_Error error = FT_Init_FreeType(&face->library);
    if (!error) error = FT_New_Face(face->library, path.c_str(), 0, &face->face);
    if (error || !face->face || face->face->units_per_EM == 0)
    {
        Console::LogError("Font: FreeType cannot read '" + path + "' (error " + std::to_string(error) +
                          "); text is measured with a fallback metric");
        return;
    }
    face->unitsPerEm = static_cast<float>(face->face->units_per_EM);
    m_Ascender = static_cast<float>(face->face->ascender) / face->unitsPerEm;
    // FreeType's descender is normally negative, below the baseline; this stores a positive depth.
    // With 2048 units per em, -512 becomes 0.25.
    m_Descender = static_cast<float>(-face->face->descender) / face->unitsPerEm;
    m_LineHeight = static_cast<float>(face->face->height) / face->unitsPerEm;
    m_Face = std::move(face);
    m_Path = path;
}

// Defined here because Face, which must be destroyed with the font, is complete only in this file.
Font::~Font() = default;

const Font& Font::Default()
{
    auto& font = Loaded();
    // A font that failed to load is kept too, so the search and its error message are not repeated
    // at each call.
    if (!font) font.reset(new Font());
    return *font;
}

float Font::LoadAdvance(char32_t codepoint) const
{
    if (!m_Face) return c_FallbackAdvance;
    // A character the font lacks gives index 0, the missing-glyph shape, whose advance is then
    // used.
    const FT_UInt index = FT_Get_Char_Index(m_Face->face, codepoint);
    FT_Fixed advance = 0;
    if (FT_Get_Advance(m_Face->face, index, FT_LOAD_NO_SCALE, &advance)) return c_FallbackAdvance;
    return static_cast<float>(advance) / m_Face->unitsPerEm;
}

float Font::Advance(char32_t codepoint) const
{
    // Must come before the control-character test, which would make a tab 0 wide. The width is
    // fixed and does not align to tab stops.
    if (codepoint == U'\t') return 4.0f * Advance(U' ');
    if (codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0)) return 0.0f;
    if (!m_Face) return c_FallbackAdvance;
    if (codepoint < c_CachedRange)
    {
        if (!m_Face->known[codepoint])
        {
            m_Face->table[codepoint] = LoadAdvance(codepoint);
            m_Face->known[codepoint] = true;
        }
        return m_Face->table[codepoint];
    }
    const auto it = m_Face->others.find(codepoint);
    if (it != m_Face->others.end()) return it->second;
    const float advance = LoadAdvance(codepoint);
    m_Face->others.emplace(codepoint, advance);
    return advance;
}

void Font::SetSearchFolders(std::vector<std::string> folders)
{
    if (folders.empty())
        SearchFolderOverride().reset();
    else
        SearchFolderOverride() = std::move(folders);
    // Destroys the shared font, so a reference obtained from Default() must not be used after this
    // call.
    Loaded().reset();
}

void Font::ResetForTests()
{
    SearchFolderOverride().reset();
    Loaded().reset();
}

} // namespace Engine
