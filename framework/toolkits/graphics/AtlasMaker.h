#pragma once
// AtlasMaker: packs textures into atlas textures and writes, for each atlas, a PNG image and a descriptor of where each
// texture lies: a generated C++ descriptor ("<name>.h", one SpriteData per texture, read back by
// AtlasDescriptor::ReadFile) and, on the pack road, a JSON descriptor. An authoring tool: every operation is static
// and the settings are static fields.
//
// Two roads, chosen by s_UsePackTexture:
// - the pack road: the engine's packer (Texture2D::PackTextures, replaceable through s_Packer) builds one atlas of at
//   most s_SizeMax pixels a side; the rectangles may be trimmed (NibbleMargin);
// - the tree road: a binary-tree placement fills square power-of-two pages, padding each texture with a transparent
//   border when asked, with one descriptor per page.
//
// Inputs are sorted by name in one fixed order on every machine (ASCII letters compared case-insensitively, lower
// case first on a tie, then the bytes). Missing, unreadable, empty and oversized inputs are logged and left out.
// Files go under Application::DataPath() and are written whole (a failed write logs the path and leaves the old file).
// Pages of the tree road are named "<FileName>.png" for one page and "<FileName>01.png", "<FileName>02.png"... for
// several, like their descriptors.

#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/resources/Texture2D.h"
#include "framework/core/QBBehaviour.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace QBTools
{

class AtlasMaker : public QBBehaviour
{
public:
    using Texture = Engine::Ptr<Engine::Texture2D>;
    // The pack road's packer: packs `textures` into `atlas` and gives one normalised rectangle per texture.
    using Packer = std::function<std::vector<Engine::Rect>(Engine::Texture2D& atlas, std::span<const Texture> textures,
                                                           int padding, int maxSize)>;

    // One node of a page's placement tree: no children (a leaf) or two.
    struct SNode
    {
        std::vector<SNode> children;
        Engine::Rect rect; // pixels, origin at the page's bottom-left corner
        int texture = -1;  // index into the texture list; -1 when empty
        bool full = false;
    };
    // One texture to place: its index, its size with the padding added, its name.
    struct SIndex
    {
        int texInd = 0;
        int width = 0;
        int height = 0;
        std::string name;
    };
    // One texture of the list: where it went once placed.
    struct STexture
    {
        Texture texture;
        Engine::Vector2 offset;
        int atlas = -1;
    };

    // Settings (process-wide).
    static inline int s_SizeMax = 2048;
    static inline int s_Padding = 0;
    static inline int s_MarginNibbling = 0;
    static inline int s_PaddingHalfSize = 0;
    static inline int s_OverScale = 0;
    static inline Engine::TextureFormat s_Format = Engine::TextureFormat::ARGB32;
    static inline std::string s_TexPathOut;
    static inline std::string s_ScriptPathOut;
    static inline std::string s_FileName = "FileName";
    static inline std::string s_Class = "SpriteData";
    static inline bool s_UsePackTexture = true;
    static inline bool s_ExportAsScript = true;
    static inline bool s_ExportAsJson = false;
    // Null: Texture2D::PackTextures.
    static inline Packer s_Packer;

    // The usable inputs sorted by name, the image path (ComputePath), then the road s_UsePackTexture names.
    static Texture MakeAtlas(std::span<const Texture> textures);
    static Texture MakeAtlas(std::span<const Texture> textures, const std::string& filePath);
    // data folder/s_TexPathOut/s_FileName/s_FileName.png; makes its folder.
    static std::string ComputePath();
    // The textures among `objects`, usable ones only (others logged), in name order.
    static std::vector<Texture> SortTextures(std::span<const Engine::Ptr<Engine::Object>> objects);
    static std::vector<Texture> SortTextures(std::span<const Texture> textures);
    // The fixed name order: true when `a` comes before `b`.
    static bool NameLess(std::string_view a, std::string_view b);

    // The pack road; gives the atlas (also when the packer fails: then nothing is written).
    static Texture MakeAtlasPackTexture(std::span<const Texture> textures, const std::string& filePath);
    // The tree road with export on; gives the first page.
    static Texture MakeAtlasManual(std::span<const Texture> textures, const std::string& filePath);
    // The tree road: places `textures` (their offsets and pages are set), makes the pages, writes them when `export`.
    static std::vector<Texture> Process(std::vector<STexture>& textures, bool exportFiles, Texture& firstPage,
                                        const std::string& filePath);

    // Smallest power of two not below n; 1 for 0 or less.
    static int SupOrEgalPow2(int n);
    static void CreateAtlas(std::vector<SNode>& pages, int size);
    static bool InsertTexture(SNode& node, const SIndex& index, std::vector<STexture>& textures);
    // Doubles a page into `newRoot`; false (newRoot cleared) when the doubled page would pass s_SizeMax.
    static bool GrowAtlas(const SNode& node, SNode& newRoot);
    static void SplitHeight(SNode& node, int size);
    static void SplitWidth(SNode& node, int size);
    static void WriteInAtlas(std::vector<Texture>& pages, int page, const SNode& node, std::vector<STexture>& textures);
    static void ExportManual(std::vector<Texture>& pages, std::vector<SNode>& pageList, std::vector<STexture>& textures,
                             Texture& firstPage, const std::string& filePath);
    static void ExportNode(std::string& writer, const SNode& node, const std::vector<STexture>& textures, float size);

    // Writes the texture as a PNG at filePath (the name is not used); false (logged) when it cannot.
    static bool ExportTextureAsPNG(const Texture& texture, std::string_view name, const std::string& filePath);
    // A readable ARGB32 copy, through a temporary render target.
    static Texture DeCompress(const Texture& texture);
    // Moves each rectangle in by xPad + xOverScale and yPad + yOverScale on every side.
    static void NibbleMargin(std::vector<Engine::Rect>& rects, float xPad, float yPad, float xOverScale,
                             float yOverScale);
    static bool ExportAtlasAsScript(const std::vector<Engine::Rect>& rects, std::span<const Texture> textures);
    static void ExportRectsAsScript(std::string& writer, const std::vector<Engine::Rect>& rects,
                                    std::span<const Texture> textures);
    // `atlasWidth` and `atlasHeight` scale the pixel values and are the "meta" size.
    static bool ExportAtlasAsJson(const std::vector<Engine::Rect>& rects, std::span<const Texture> textures,
                                  int atlasWidth, int atlasHeight);
    static void ExportRectsAsJson(std::string& writer, const std::vector<Engine::Rect>& rects,
                                  std::span<const Texture> textures, std::string_view imageFileName, int atlasWidth,
                                  int atlasHeight);
    // Writes the whole file, making its folder; false (logged with the path) when it cannot.
    static bool ExportBytes(std::string_view bytes, const std::string& path);

    // The source descriptor's path of the class `className`.
    static std::string ScriptPath(std::string_view className);
    // The JSON descriptor's path.
    static std::string JsonPath();
    // Settings back to their defaults.
    static void ResetForTests();

private:
    static std::string DescriptorText(std::string_view className, const std::string& entries);
    static std::string PagePath(const std::string& filePath, size_t page, size_t pageCount);
};

} // namespace QBTools
