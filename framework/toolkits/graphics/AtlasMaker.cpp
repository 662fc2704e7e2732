/*
 * Packs textures into atlas images and writes them as PNG together with descriptor or JSON files
 * that say where each texture lies. MakeAtlas filters and sorts the textures, then follows one of
 * two roads chosen by s_UsePackTexture. The packer road gives one atlas and normalised rectangles;
 * the manual road splits each page into a tree of free rectangles and can give several pages.
 * There, Process places every texture first, then draws the pages, then exports them. The settings
 * are static fields shared by all calls and have to be set beforehand; every output file goes
 * through ExportBytes.
 */
#include "framework/toolkits/graphics/AtlasMaker.h"

#include "engine/base/Mathf.h"
#include "engine/base/Number.h"
#include "engine/io/FileSystem.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"
#include "engine/runtime/Application.h"
#include "framework/core/QBLog.h"
#include "framework/data/files/IO.h"

#include <algorithm>

namespace QBTools
{

namespace
{
using Engine::Rect;
using Engine::Texture2D;
using Texture = AtlasMaker::Texture;

char Lower(char c)
{
    // Handles ASCII letters only and ignores the locale, so the sort order is the same on every
    // machine.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string WithSlash(const std::string& folder)
{
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

std::string Replace(std::string text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// A JSON string body: quotes, backslashes and control characters escaped.
std::string JsonEscape(std::string_view text)
{
    std::string out;
    for (const char c : text)
    {
        switch (c)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
            {
                static constexpr char c_Hex[] = "0123456789abcdef";
                out += "\\u00";
                out += c_Hex[(c >> 4) & 15];
                out += c_Hex[c & 15];
            }
            else
                out += c;
        }
    }
    return out;
}

// Why a texture cannot be packed, or empty when it can.
std::string Unusable(const Texture& t)
{
    // The null test has to stay first, since the later ones dereference the texture. The returned
    // text doubles as the log message, and an empty string is the only sign of a usable texture.
    if (!t) return "a missing texture";
    if (!t->IsReadable()) return "'" + t->Name() + "' is not readable";
    if (t->Width() <= 0 || t->Height() <= 0) return "'" + t->Name() + "' has no pixels";
    if (t->Width() > AtlasMaker::s_SizeMax || t->Height() > AtlasMaker::s_SizeMax)
        return "'" + t->Name() + "' is larger than " + std::to_string(AtlasMaker::s_SizeMax) + " pixels";
    return {};
}

std::vector<Texture> Usable(std::span<const Texture> textures)
{
    std::vector<Texture> usable;
    for (const Texture& t : textures)
    {
        // A bad texture is logged and dropped rather than failing the whole atlas; the others keep
        // their order.
        const std::string why = Unusable(t);
        if (why.empty())
            usable.push_back(t);
        else
            QBLog::LogRed("Error", "AtlasMaker: " + why + " is left out");
    }
    return usable;
}

bool PadsTexture(int width, int height)
{
    // One side below the page limit is enough. With a limit of 2048, a 2048 by 2048 texture gets
    // no padding, so it can still fill a page exactly.
    return AtlasMaker::s_Padding >= 1 && std::min(width, height) < AtlasMaker::s_SizeMax;
}
} // namespace

bool AtlasMaker::NameLess(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    // Compared as unsigned so that bytes above 0x7f sort after ASCII whether or not char is
    // signed.
    for (size_t i = 0; i < n; ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return static_cast<unsigned char>(Lower(a[i])) < static_cast<unsigned char>(Lower(b[i]));
    // When one name is a prefix of the other, the shorter comes first: "tree" before "Tree2".
    if (a.size() != b.size()) return a.size() < b.size();
    // Equal but for case: lower case first at the first difference.
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] >= 'a' && a[i] <= 'z';
    // Identical names are not less than each other, which std::stable_sort requires of its
    // comparison.
    return false;
}

std::vector<Texture> AtlasMaker::SortTextures(std::span<const Texture> textures)
{
    std::vector<Texture> sorted = Usable(textures);
    // Stable, so textures that share a name keep the order in which they were given.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Texture& x, const Texture& y) { return NameLess(x->Name(), y->Name()); });
    return sorted;
}

std::vector<Texture> AtlasMaker::SortTextures(std::span<const Engine::Ptr<Engine::Object>> objects)
{
    std::vector<Texture> textures;
    for (const auto& o : objects)
    {
        Texture t = o ? o.As<Texture2D>() : nullptr;
        if (o && !t) QBLog::LogRed("Error", "AtlasMaker: '" + o->Name() + "' is no texture and is left out");
        // Null entries are passed on deliberately: Usable then logs them as missing textures.
        // Objects of another type were logged just above and stop here.
        if (!o || t) textures.push_back(t);
    }
    return SortTextures(textures);
}

std::string AtlasMaker::ComputePath()
{
    const std::string path =
        Engine::Application::DataPath() + "/" + WithSlash(s_TexPathOut) + s_FileName + "/" + s_FileName + ".png";
    IO::CreateDirectory(path);
    return path;
}

std::string AtlasMaker::ScriptPath(std::string_view className)
{
    return Engine::Application::DataPath() + "/" + s_ScriptPathOut + "/" + std::string(className) + ".h";
}

std::string AtlasMaker::JsonPath()
{
    return Engine::Application::DataPath() + "/" + s_TexPathOut + "/" + s_FileName + "/" + s_FileName + ".txt";
}

Texture AtlasMaker::MakeAtlas(std::span<const Texture> textures)
{
    return MakeAtlas(textures, ComputePath());
}

Texture AtlasMaker::MakeAtlas(std::span<const Texture> textures, const std::string& filePath)
{
    // Sorting happens before either road is taken, so the layout does not depend on the order of
    // selection, except among equal names.
    const std::vector<Texture> sorted = SortTextures(textures);
    return s_UsePackTexture ? MakeAtlasPackTexture(sorted, filePath) : MakeAtlasManual(sorted, filePath);
}

Texture AtlasMaker::MakeAtlasPackTexture(std::span<const Texture> textures, const std::string& filePath)
{
    auto atlas = Texture(Engine::New<Texture2D>(s_SizeMax, s_SizeMax, Engine::TextureFormat::ARGB32, false));
    // The rectangles have to come back in the order of `textures`, one for each: the exports below
    // pair the two lists by index alone. A set s_Packer replaces the built-in packing.
    std::vector<Rect> rects = s_Packer ? s_Packer(*atlas.Get(), textures, s_Padding, s_SizeMax)
                                       : atlas->PackTextures(textures, s_Padding, s_SizeMax);
    // On a failed or partial packing nothing is written, but the caller still gets a non-null
    // atlas, so a returned texture is no proof of success.
    if (rects.empty() || rects.size() != textures.size())
    {
        QBLog::LogRed("Error", "MakeAtlasPackTexture fails: " + std::to_string(rects.size()) + " / " +
                                   std::to_string(textures.size()));
        return atlas;
    }
    ExportTextureAsPNG(atlas, s_FileName, filePath);
    const auto w = static_cast<float>(std::max(atlas->Width(), 1));
    const auto h = static_cast<float>(std::max(atlas->Height(), 1));
    // The margins are set in pixels while the rectangles run from 0 to 1, hence the division: a
    // margin of 1 on a 1024-pixel atlas is about 0.00098. Only the exported rectangles shrink; the
    // PNG is already written and its pixels are not touched.
    NibbleMargin(rects, s_MarginNibbling / w, s_MarginNibbling / h, s_OverScale / w, s_OverScale / h);
    if (s_ExportAsScript) ExportAtlasAsScript(rects, textures);
    if (s_ExportAsJson) ExportAtlasAsJson(rects, textures, atlas->Width(), atlas->Height());
    return atlas;
}

Texture AtlasMaker::MakeAtlasManual(std::span<const Texture> textures, const std::string& filePath)
{
    std::vector<STexture> list;
    // Filters again because this method can be called without MakeAtlas. The -1 means "on no page
    // yet"; WriteInAtlas sets the page and the offset.
    for (const Texture& t : Usable(textures))
        list.push_back(STexture{t, Engine::Vector2(0, 0), -1});
    Texture firstPage;
    Process(list, true, firstPage, filePath);
    // Only the first page is returned; further pages exist for the caller only as exported files.
    return firstPage;
}

std::vector<Texture> AtlasMaker::Process(std::vector<STexture>& textures, bool exportFiles, Texture& firstPage,
                                         const std::string& filePath)
{
    // A separate index list is sorted, not `textures` itself, so texInd and the tree nodes keep
    // pointing at the right entries of the caller's list.
    std::vector<SIndex> order;
    for (size_t i = 0; i < textures.size(); ++i)
    {
        const Texture& t = textures[i].texture;
        if (!Unusable(t).empty()) continue;
        SIndex index{static_cast<int>(i), t->Width(), t->Height(), t->Name()};
        // The padding is added once to each side length, not on both edges: with s_Padding 4, a 64
        // by 32 texture asks for 68 by 36.
        if (s_Padding > 0 && std::min(index.width, index.height) < s_SizeMax)
        {
            index.width += s_Padding;
            index.height += s_Padding;
        }
        order.push_back(std::move(index));
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const SIndex& a, const SIndex& b) { return NameLess(a.name, b.name); });
    if (order.empty())
    {
        QBLog::Log("Tools", "AtlasMaker::Process : no texture selected");
        return {};
    }

    std::vector<SNode> pageList;
    // A new page of `size`, unless its power-of-two side would pass s_SizeMax.
    const auto newPage = [&pageList](int size)
    {
        CreateAtlas(pageList, size);
        // Tested after the rounding to a power of two. With a limit of 2048, a size of 1100 gives
        // a page of 2048 and is kept; 2049 would give 4096, so the page is removed again.
        if (pageList.back().rect.width <= static_cast<float>(s_SizeMax)) return true;
        pageList.pop_back();
        return false;
    };
    // This can fail for an oversized first texture and leave the list empty, which is why the
    // growth step below checks for that.
    newPage(std::max(order.front().width, order.front().height));
    for (const SIndex& index : order)
    {
        bool placed = false;
        // First fit: older pages are tried before newer ones, so small textures fill gaps left on
        // earlier pages.
        for (SNode& page : pageList)
            if (InsertTexture(page, index, textures))
            {
                placed = true;
                break;
            }
        if (placed) continue;
        SNode grown;
        // Only the last page may grow. The attempt works on a copy, so when the texture does not
        // fit even then, the page keeps its old size.
        if (!pageList.empty() && GrowAtlas(pageList.back(), grown))
        {
            placed = InsertTexture(grown, index, textures);
            // A texture too large for the grown page starts a page of its own rather than being left out.
            if (placed) pageList.back() = std::move(grown);
        }
        // Last resort: a fresh page sized by the longer side. If that fails too, the texture is
        // logged and left off, and its entry keeps the page number it came with.
        if (!placed && newPage(std::max(index.width, index.height)))
            placed = InsertTexture(pageList.back(), index, textures);
        if (!placed) QBLog::LogRed("Error", "Error in InsertTexture");
    }

    // An export changes the shared s_Format for later calls as well. Compression below therefore
    // happens only when no files are exported.
    if (exportFiles && s_Format != Engine::TextureFormat::ARGB32 && s_Format != Engine::TextureFormat::RGB24)
        s_Format = Engine::TextureFormat::ARGB32;
    const bool compress = s_Format == Engine::TextureFormat::DXT1 || s_Format == Engine::TextureFormat::DXT5;
    std::vector<Texture> pages;
    for (size_t p = 0; p < pageList.size(); ++p)
    {
        const SNode& root = pageList[p];
        // Pages to be compressed are first made as ARGB32, because pixels cannot be set one by one
        // in a block-compressed texture; Compress runs once the page is drawn.
        pages.push_back(Texture(Engine::New<Texture2D>(Engine::Mathf::FloorToInt(root.rect.width),
                                                       Engine::Mathf::FloorToInt(root.rect.height),
                                                       compress ? Engine::TextureFormat::ARGB32 : s_Format, false)));
        WriteInAtlas(pages, static_cast<int>(p), root, textures);
        pages.back()->Apply();
        if (compress) pages.back()->Compress(false);
    }
    if (exportFiles) ExportManual(pages, pageList, textures, firstPage, filePath);
    if (!pages.empty())
    {
        // Only the first page gets point filtering; the others keep the filter mode they were
        // created with.
        pages.front()->SetFilterMode(Engine::FilterMode::Point);
        firstPage = pages.front();
    }
    return pages;
}

int AtlasMaker::SupOrEgalPow2(int n)
{
    // Gives the smallest power of two not below n: 300 becomes 512, 512 stays, and zero or
    // negative sizes give 1.
    int p = 1;
    // Stops before the doubling would wrap: the largest int power of two answers for anything above it.
    while (p < n && p <= (1 << 29))
        p *= 2;
    return p < n ? (1 << 30) : p;
}

void AtlasMaker::CreateAtlas(std::vector<SNode>& pages, int size)
{
    const auto n = static_cast<float>(SupOrEgalPow2(size));
    SNode page;
    // Pages start as squares at the origin and GrowAtlas keeps them so. ExportNode relies on this
    // when it divides heights by the page width.
    page.rect = Rect(0, 0, n, n);
    pages.push_back(std::move(page));
}

bool AtlasMaker::InsertTexture(SNode& node, const SIndex& index, std::vector<STexture>& textures)
{
    const Texture& texture = textures[static_cast<size_t>(index.texInd)].texture;
    // A leaf that already holds a texture refuses at once, which ends the search down that branch.
    if (node.full || node.rect.width < static_cast<float>(texture->Width()) ||
        node.rect.height < static_cast<float>(texture->Height()) || node.texture != -1)
        return false;
    // An inner node holds no texture itself. The first child, the piece cut to size for an earlier
    // texture, is tried before the larger rest.
    if (!node.children.empty())
        return InsertTexture(node.children[0], index, textures) || InsertTexture(node.children[1], index, textures);
    // Cuts height first, then width inside the new strip. A 64 by 32 texture in an empty 256 by
    // 256 page gives a 256 by 32 strip and a 256 by 224 rest; the strip then splits into the 64 by
    // 32 leaf and 192 by 32 of free space.
    if (node.rect.height > static_cast<float>(index.height))
    {
        SplitHeight(node, index.height);
        if (InsertTexture(node.children[0], index, textures)) return true;
        QBLog::LogRed("Error", "Error in InsertTexture");
    }
    if (node.children.empty() && node.rect.width > static_cast<float>(index.width))
    {
        SplitWidth(node, index.width);
        if (InsertTexture(node.children[0], index, textures)) return true;
        QBLog::LogRed("Error", "Error in InsertTexture");
    }
    node.full = true;
    node.texture = index.texInd;
    if (PadsTexture(index.width, index.height))
    {
        // Moves the origin inside the padded leaf, and that shifted origin is what gets drawn and
        // exported as the texture's position. With a half size of 2, a leaf at x 0 draws from x 2.
        // Nothing in this file derives s_PaddingHalfSize from s_Padding, so the two have to be set
        // together.
        const auto inset = static_cast<float>(s_PaddingHalfSize);
        node.rect = Rect(node.rect.x + inset, node.rect.y + inset, node.rect.width - inset, node.rect.height - inset);
    }
    return true;
}

bool AtlasMaker::GrowAtlas(const SNode& node, SNode& newRoot)
{
    const float w = node.rect.width;
    const float h = node.rect.height;
    // Growing doubles the side, so with a limit of 2048 a page of 1024 can still grow and one of
    // 2048 cannot. On refusal newRoot is reset to an empty node.
    if (w >= static_cast<float>(s_SizeMax) || 2 * w > static_cast<float>(s_SizeMax))
    {
        newRoot = SNode();
        return false;
    }
    newRoot = SNode();
    newRoot.rect = Rect(0, 0, 2 * w, 2 * w);
    SNode lower;
    lower.rect = Rect(0, 0, 2 * w, h);
    SNode right;
    right.rect = Rect(w, 0, w, h);
    // The old page stays at the origin, so the rectangles already placed in it remain valid.
    // Growing 256 to 512 adds a 256 by 256 square on its right and a 512 by 256 strip above.
    lower.children.push_back(node);
    lower.children.push_back(std::move(right));
    SNode upper;
    upper.rect = Rect(0, h, 2 * w, 2 * w - h);
    newRoot.children.push_back(std::move(lower));
    newRoot.children.push_back(std::move(upper));
    return true;
}

void AtlasMaker::SplitHeight(SNode& node, int size)
{
    const auto s = static_cast<float>(size);
    node.children.resize(2);
    // Child 0 has exactly the requested height and is the one InsertTexture fills; child 1 takes
    // the rest. The caller makes sure that `size` is below the node's height, so the rest is not
    // empty.
    node.children[0] = SNode{{}, Rect(node.rect.x, node.rect.y, node.rect.width, s), -1, false};
    node.children[1] = SNode{{}, Rect(node.rect.x, node.rect.y + s, node.rect.width, node.rect.height - s), -1, false};
}

void AtlasMaker::SplitWidth(SNode& node, int size)
{
    const auto s = static_cast<float>(size);
    node.children.resize(2);
    // Same rule as in SplitHeight, along x: the first child is the exact fit and the second the
    // remaining free space.
    node.children[0] = SNode{{}, Rect(node.rect.x, node.rect.y, s, node.rect.height), -1, false};
    node.children[1] = SNode{{}, Rect(node.rect.x + s, node.rect.y, node.rect.width - s, node.rect.height), -1, false};
}

void AtlasMaker::WriteInAtlas(std::vector<Texture>& pages, int page, const SNode& node, std::vector<STexture>& textures)
{
    for (const SNode& child : node.children)
        WriteInAtlas(pages, page, child, textures);
    // Only leaves carry textures; free leaves still hold -1 and are skipped.
    if (!node.children.empty() || node.texture < 0) return;
    STexture& entry = textures[static_cast<size_t>(node.texture)];
    // Records the result in the caller's list: the page index and the pixel position after the
    // padding inset.
    entry.atlas = page;
    entry.offset = Engine::Vector2(node.rect.x, node.rect.y);
    Texture2D& target = *pages[static_cast<size_t>(page)].Get();
    const Texture2D& source = *entry.texture.Get();
    const int x0 = Engine::Mathf::FloorToInt(node.rect.x);
    const int y0 = Engine::Mathf::FloorToInt(node.rect.y);
    const int w = source.Width();
    const int h = source.Height();
    // The copy skips what falls outside the page.
    target.CopyPixelsFrom(source, x0, y0);
    if (!PadsTexture(w, h)) return;
    const Engine::Color clear = Engine::Color::Clear();
    // Clears a frame two pixels deep around the texture, except for the outermost corner pixels.
    // For a width of 64, i runs from -1 to 64. The padding has to leave two free pixels on each
    // side, for instance s_Padding 4 with a half size of 2, or the frame reaches into neighbours.
    for (int i = -1; i <= w; ++i)
    {
        target.SetPixel(x0 + i, y0 - 1, clear);
        target.SetPixel(x0 + i, y0 - 2, clear);
        target.SetPixel(x0 + i, y0 + h, clear);
        target.SetPixel(x0 + i, y0 + h + 1, clear);
    }
    for (int i = -1; i <= h; ++i)
    {
        target.SetPixel(x0 - 1, y0 + i, clear);
        target.SetPixel(x0 - 2, y0 + i, clear);
        target.SetPixel(x0 + w, y0 + i, clear);
        target.SetPixel(x0 + w + 1, y0 + i, clear);
    }
}

std::string AtlasMaker::PagePath(const std::string& filePath, size_t page, size_t pageCount)
{
    // A single page keeps the plain path. Otherwise the one-based number goes before the
    // extension: page 0 of "props.png" becomes "props01.png", and a path without ".png" gets the
    // number at its end.
    if (pageCount <= 1) return filePath;
    const std::string number = Engine::Number::Format(static_cast<int32_t>(page + 1), "00");
    constexpr std::string_view c_Png = ".png";
    if (filePath.size() >= c_Png.size() && filePath.compare(filePath.size() - c_Png.size(), c_Png.size(), c_Png) == 0)
        return filePath.substr(0, filePath.size() - c_Png.size()) + number + ".png";
    return filePath + number;
}

void AtlasMaker::ExportManual(std::vector<Texture>& pages, std::vector<SNode>& pageList,
                              std::vector<STexture>& textures, Texture& firstPage, const std::string& filePath)
{
    for (size_t p = 0; p < pages.size(); ++p)
    {
        ExportTextureAsPNG(pages[p], s_FileName, PagePath(filePath, p, pages.size()));
        if (p == 0) firstPage = pages[p];
        // Uses the same numbering as PagePath, so each descriptor matches its image by name.
        // Descriptors are written here whatever s_ExportAsScript says.
        const std::string className =
            pages.size() > 1 ? s_FileName + Engine::Number::Format(static_cast<int32_t>(p + 1), "00") : s_FileName;
        std::string entries;
        ExportNode(entries, pageList[p], textures, static_cast<float>(pages[p]->Width()));
        ExportBytes(DescriptorText(className, entries), ScriptPath(className));
    }
}

void AtlasMaker::ExportNode(std::string& writer, const SNode& node, const std::vector<STexture>& textures, float size)
{
    for (const SNode& child : node.children)
        ExportNode(writer, child, textures, size);
    if (!node.children.empty() || node.texture < 0) return;
    // The exported size is that of the texture, not of the leaf, so padding stays out of the
    // sprite's rectangle.
    const Texture2D& t = *textures[static_cast<size_t>(node.texture)].texture.Get();
    // Pixels become fractions of the page side with three decimals: 128 on a page of 512 is
    // written as 0.250f.
    const auto number = [size](float v) { return Engine::Number::Format(v / size, "0.000") + "f"; };
    // Hyphens become underscores so that the name can stand as a C++ identifier in the generated
    // struct.
    writer += "\tstatic inline const " + s_Class + " " + Replace(t.Name(), '-', '_') + " = " + s_Class + "(" +
              number(node.rect.x) + ", " + number(node.rect.y) + ", " + number(static_cast<float>(t.Width())) + ", " +
              number(static_cast<float>(t.Height())) + ");\n";
}

std::string AtlasMaker::DescriptorText(std::string_view className, const std::string& entries)
{
    // The layout has to stay within the line form that AtlasDescriptor::Parse accepts, since
    // ReadFile loads such files at run time. Each entry therefore ends with its own line break and
    // the closing "};" stands on its own line.
    return "#pragma once\n#include \"framework/toolkits/graphics/SpriteData.h\"\nusing namespace QBTools;\nstruct " +
           std::string(className) + "\n{\n" + entries + "};";
}

bool AtlasMaker::ExportTextureAsPNG(const Texture& texture, std::string_view name, const std::string& filePath)
{
    (void)name;
    const Texture readable = DeCompress(texture);
    // A missing or empty texture returns false without a log line; encoding and writing failures
    // are logged.
    if (!readable) return false;
    const Engine::ByteArray png = readable->EncodeToPNG();
    if (png.Length() == 0)
    {
        QBLog::LogRed("Error", "AtlasMaker: cannot encode '" + filePath + "' as PNG");
        return false;
    }
    return ExportBytes(std::string_view(reinterpret_cast<const char*>(png.Data()), png.Length()), filePath);
}

Texture AtlasMaker::DeCompress(const Texture& texture)
{
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return nullptr;
    // The active render target is global state, so it is remembered here and put back before the
    // temporary one is released; otherwise later drawing would go to a released target.
    const Engine::Ptr<Engine::RenderTarget> previous = Engine::RenderTarget::Active();
    const Engine::Ptr<Engine::RenderTarget> target =
        Engine::RenderTarget::GetTemporary(texture->Width(), texture->Height(), 0, Engine::TextureFormat::ARGB32);
    // Drawing the texture into an uncompressed target and reading that back gives plain ARGB32
    // pixels, whatever format the source has.
    Engine::Graphics::Blit(texture, target);
    Engine::RenderTarget::SetActive(target);
    auto copy =
        Texture(Engine::New<Texture2D>(texture->Width(), texture->Height(), Engine::TextureFormat::ARGB32, false));
    copy->SetName(texture->Name());
    // ReadPixels reads from the active render target, so it has to come after SetActive and before
    // the previous target is restored.
    copy->ReadPixels(Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())), 0, 0);
    copy->Apply();
    Engine::RenderTarget::SetActive(previous);
    Engine::RenderTarget::ReleaseTemporary(target);
    return copy;
}

void AtlasMaker::NibbleMargin(std::vector<Rect>& rects, float xPad, float yPad, float xOverScale, float yOverScale)
{
    for (Rect& r : rects)
    {
        // Each edge moves inwards by the margin plus the overscale, so the size loses twice that
        // sum. With 0.01 in total, a rectangle at x 0 with width 0.5 becomes x 0.01 with width
        // 0.48.
        r.x += xPad + xOverScale;
        r.y += yPad + yOverScale;
        r.width -= 2 * (xPad + xOverScale);
        r.height -= 2 * (yPad + yOverScale);
    }
}

bool AtlasMaker::ExportAtlasAsScript(const std::vector<Rect>& rects, std::span<const Texture> textures)
{
    std::string entries;
    ExportRectsAsScript(entries, rects, textures);
    return ExportBytes(DescriptorText(s_FileName, entries), ScriptPath(s_FileName));
}

void AtlasMaker::ExportRectsAsScript(std::string& writer, const std::vector<Rect>& rects,
                                     std::span<const Texture> textures)
{
    // The rectangles are already normalised on this road, so they are only formatted, with five
    // decimals, and not divided as in ExportNode.
    const auto number = [](float v) { return Engine::Number::Format(v, "0.00000") + "f"; };
    for (size_t i = 0; i < rects.size() && i < textures.size(); ++i)
    {
        const Rect& r = rects[i];
        writer += "\tstatic inline const " + s_Class + " " + textures[i]->Name() + " = " + s_Class + "(" + number(r.x) +
                  ", " + number(r.y) + ", " + number(r.width) + ", " + number(r.height) + ");\n";
    }
}

bool AtlasMaker::ExportAtlasAsJson(const std::vector<Rect>& rects, std::span<const Texture> textures, int atlasWidth,
                                   int atlasHeight)
{
    std::string writer;
    ExportRectsAsJson(writer, rects, textures, s_FileName + ".png", atlasWidth, atlasHeight);
    return ExportBytes(writer, JsonPath());
}

void AtlasMaker::ExportRectsAsJson(std::string& writer, const std::vector<Rect>& rects,
                                   std::span<const Texture> textures, std::string_view imageFileName, int atlasWidth,
                                   int atlasHeight)
{
    // Turns a normalised value back into pixels: 0.25 on an atlas 1024 wide gives 256. The x
    // values need the width and the y values the height, as a packed atlas need not be square.
    const auto pixels = [](float v, int size)
    { return std::to_string(Engine::Number::ToInt32(static_cast<double>(v) * size)); };
    writer += "{\"frames\": {\n\n";
    const size_t count = std::min(rects.size(), textures.size());
    for (size_t i = 0; i < count; ++i)
    {
        const Rect& r = rects[i];
        const std::string x = pixels(r.x, atlasWidth);
        const std::string y = pixels(r.y, atlasHeight);
        const std::string w = pixels(r.width, atlasWidth);
        const std::string h = pixels(r.height, atlasHeight);
        writer += "\"" + JsonEscape(textures[i]->Name()) + "\":\n{\n";
        writer += "\t\"frame\": {\"x\":0,\"y\":0,\"w\":" + w + ",\"h\":" + h + "},\n";
        writer += "\t\"rotated\": false,\n";
        writer += "\t\"trimmed\": false,\n";
        writer += "\t\"spriteSourceSize\": {\"x\":" + x + ",\"y\":" + y + ",\"w\":" + w + ",\"h\":" + h + "},\n";
        writer += "\t\"sourceSize\": {\"w\":" + w + ",\"h\":" + h + "}\n";
        // The last entry also closes the "frames" object, so the choice of ending depends on
        // `count`, the shorter of the two lists.
        writer += i + 1 < count ? "},\n" : "}},\n";
    }
    writer += "\"meta\":\n{\n";
    writer += "\t\"app\": \"AtlasMaker\",\n";
    writer += "\t\"version\": \"1.0\",\n";
    writer += "\t\"image\": \"" + JsonEscape(imageFileName) + "\",\n";
    writer += "\t\"format\": \"RGBA8888\",\n";
    writer += "\t\"size\": {\"w\":" + std::to_string(atlasWidth) + ",\"h\":" + std::to_string(atlasHeight) + "},\n";
    writer += "\t\"scale\": \"1\",\n";
    writer += "\t\"smartupdate\": \"Inexisting\"\n";
    writer += "}\n}";
}

bool AtlasMaker::ExportBytes(std::string_view bytes, const std::string& path)
{
    std::string error;
    const std::string folder = Engine::FileSystem::ParentPath(path);
    // The folder is made first because the write needs it to exist; a path with no parent skips
    // this step.
    if (!folder.empty() && !Engine::FileSystem::CreateDirectories(folder, &error))
    {
        QBLog::LogRed("Error", "AtlasMaker: cannot make the folder of '" + path + "': " + error);
        return false;
    }
    // Written atomically, so a failed write does not leave a half-written file in place of an
    // earlier good one.
    if (!Engine::FileSystem::WriteFileAtomic(path, bytes, &error))
    {
        QBLog::LogRed("Error", "AtlasMaker: cannot write '" + path + "': " + error);
        return false;
    }
    return true;
}

void AtlasMaker::ResetForTests()
{
    // These statics outlive a single test, so a setting changed by one would leak into the next. A
    // new static setting needs its default here as well.
    s_SizeMax = 2048;
    s_Padding = 0;
    s_MarginNibbling = 0;
    s_PaddingHalfSize = 0;
    s_OverScale = 0;
    s_Format = Engine::TextureFormat::ARGB32;
    s_TexPathOut.clear();
    s_ScriptPathOut.clear();
    s_FileName = "FileName";
    s_Class = "SpriteData";
    s_UsePackTexture = true;
    s_ExportAsScript = true;
    s_ExportAsJson = false;
    s_Packer = nullptr;
}

} // namespace QBTools
