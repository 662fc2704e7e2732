/*
 * Builds texture atlases from small solid-coloured textures and checks the pages, the image files
 * and the generated descriptors against each other. There are two ways to place textures, selected
 * by s_UsePackTexture: the maker's own tree, which can grow a page or open further ones, and a
 * replaceable packer function that returns one rectangle per texture. MakeAtlas runs the whole
 * path from sorting to writing files, while Process stops at the pages in memory. The settings are
 * static and outlive a test, so the fixture resets them on both sides. Each test sets what it
 * needs before it calls the maker.
 */
#include "framework/toolkits/graphics/AtlasMaker.h"

#include "engine/io/FileSystem.h"
#include "engine/runtime/Application.h"
#include "framework/core/QBLog.h"
#include "framework/toolkits/graphics/AtlasDescriptor.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

using namespace QBTools;
using Engine::Color;
using Engine::Ptr;
using Engine::Texture2D;

namespace
{

// Points the content path at a temporary folder, so the files the maker writes stay within the
// test's own data.
class AtlasMakerTest : public QuorvaneTest::PlayerTest
{
protected:
    AtlasMakerTest()
    {
        AtlasMaker::ResetForTests();
        AtlasDescriptor::ResetForTests();
        Engine::Application::SetContentPath(m_Data.Path());
    }
    // The settings are static, so values such as a small s_SizeMax or a test's packer would
    // otherwise reach whatever runs next.
    ~AtlasMakerTest() override { AtlasMaker::ResetForTests(); }

    // A single colour per texture makes one pixel enough to tell which texture ended up at a
    // place.
    static Ptr<Texture2D> Solid(const std::string& name, int w, int h, const Color& c)
    {
        auto t = Ptr<Texture2D>(Engine::New<Texture2D>(w, h, Engine::TextureFormat::ARGB32, false));
        t->SetName(name);
        t->SetPixels(std::vector<Color>(static_cast<size_t>(w * h), c));
        return t;
    }

    // A missing file yields a marker text instead of an error, so a failed comparison shows at
    // once that nothing was written.
    static std::string Read(const std::string& path)
    {
        return Engine::FileSystem::ReadFile(path).value_or("<missing>");
    }

    // The PNG at `path` decoded: its size and the RGBA of pixel (x, y) from the bottom-left corner.
    static Color PngPixel(const std::string& path, int x, int y, int* width = nullptr, int* height = nullptr)
    {
        const std::string bytes = Read(path);
        int w = 0;
        int h = 0;
        int n = 0;
        // The last argument asks for four channels whatever the file stores, so the pixel
        // arithmetic below can count on 4 bytes each.
        stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &n, 4);
        // No decoded pixel can have negative channels, so this value fails every comparison with a
        // real colour.
        if (!rgba) return Color(-1, -1, -1, -1);
        if (width) *width = w;
        if (height) *height = h;
        // The decoder returns the top row first while textures count from the bottom, so the row
        // is flipped: in an image 128 high, y = 10 is read from row 117.
        const stbi_uc* p = rgba + (static_cast<size_t>(h - 1 - y) * w + x) * 4;
        const Color c(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
        stbi_image_free(rgba);
        return c;
    }

    QuorvaneTest::TempDir m_Data;
};

TEST_F(AtlasMakerTest, SupOrEgalPow2)
{
    // Zero and negative numbers give 1, the smallest power of two; an exact power such as 8 is
    // kept.
    for (const auto& [n, expected] :
         std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {5, 8}, {8, 8}, {1000, 1024}, {-3, 1}})
        EXPECT_EQ(AtlasMaker::SupOrEgalPow2(n), expected) << n;
}

TEST_F(AtlasMakerTest, TheTreeRoadPlacesByNameGrowsThePageAndWritesItsDescriptor)
{
    // Selects the maker's own placement; the packer function is not involved.
    AtlasMaker::s_UsePackTexture = false;
    AtlasMaker::s_ScriptPathOut = "Scripts";
    const Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
    // Given out of order on purpose: the checks below find a, b and c in the order of their names.
    const std::vector<Ptr<Texture2D>> inputs = {Solid("b", 64, 64, green), Solid("a", 64, 64, red),
                                                Solid("c", 64, 64, blue)};
    const Ptr<Texture2D> page = AtlasMaker::MakeAtlas(inputs);
    ASSERT_TRUE(page);
    // Three textures of 64 do not fit a 64-pixel page, so it doubles to 128 each way. That has
    // room for four, and the last quarter stays transparent.
    EXPECT_EQ(page->Width(), 128);
    EXPECT_EQ(page->Height(), 128);
    EXPECT_EQ(page->FilterMode(), Engine::FilterMode::Point);
    EXPECT_EQ(page->GetPixel(10, 10), red);
    EXPECT_EQ(page->GetPixel(70, 10), green);
    EXPECT_EQ(page->GetPixel(10, 70), blue);
    EXPECT_EQ(page->GetPixel(70, 70), Color(0, 0, 0, 0));

    const std::string descriptor = Read(AtlasMaker::ScriptPath("FileName"));
    // Positions and sizes are fractions of the page, so 64 of 128 pixels appear as 0.500f. The
    // text is compared in full because the reader of descriptors parses this same layout.
    EXPECT_EQ(descriptor, "#pragma once\n"
                          "#include \"framework/toolkits/graphics/SpriteData.h\"\n"
                          "using namespace QBTools;\n"
                          "struct FileName\n"
                          "{\n"
                          "\tstatic inline const SpriteData a = SpriteData(0.000f, 0.000f, 0.500f, 0.500f);\n"
                          "\tstatic inline const SpriteData b = SpriteData(0.500f, 0.000f, 0.500f, 0.500f);\n"
                          "\tstatic inline const SpriteData c = SpriteData(0.000f, 0.500f, 0.500f, 0.500f);\n"
                          "};");
    EXPECT_EQ(AtlasMaker::ScriptPath("FileName"), m_Data.Path() + "/Scripts/FileName.h");

    // The image, decoded, holds the same pixels.
    const std::string image = AtlasMaker::ComputePath();
    int w = 0;
    int h = 0;
    EXPECT_EQ(PngPixel(image, 70, 10, &w, &h), green);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(PngPixel(image, 10, 70), blue);

    // The descriptor reaches the registry without a rebuild.
    const auto read = AtlasDescriptor::ReadFile(AtlasMaker::ScriptPath("FileName"));
    ASSERT_TRUE(read);
    EXPECT_EQ(AtlasDescriptor::Find("FileName"), read);
    EXPECT_EQ(read->MemberNames(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(read->Get("b")->UVPos(), Engine::Vector2(0.5f, 0));
    EXPECT_EQ(read->Get("c")->UVSize(), Engine::Vector2(0.5f, 0.5f));
}

TEST_F(AtlasMakerTest, PaddingInsetsAndBordersStayInsideThePage)
{
    AtlasMaker::s_UsePackTexture = false;
    // The padding enlarges the space reserved for a texture, and the half size moves the texture
    // inward within that space.
    AtlasMaker::s_Padding = 2;
    AtlasMaker::s_PaddingHalfSize = 1;
    const Color red(1, 0, 0, 1);
    // The entry starts with no offset and with atlas -1, that is, on no page yet; Process fills in
    // both.
    std::vector<AtlasMaker::STexture> list = {{Solid("a", 4, 4, red), {}, -1}};
    Ptr<Texture2D> first;
    const std::vector<Ptr<Texture2D>> pages = AtlasMaker::Process(list, false, first, "");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->Width(), 8) << "4 + 2 of padding makes a page of 8";
    EXPECT_EQ(list[0].offset, Engine::Vector2(1, 1)) << "moved in by the half size";
    EXPECT_EQ(pages[0]->GetPixel(0, 0), Color(0, 0, 0, 0));
    // Moved in by 1, the 4 x 4 texture covers pixels 1 to 4 on each axis, so 0 and 5 must be
    // empty.
    EXPECT_EQ(pages[0]->GetPixel(1, 1), red);
    EXPECT_EQ(pages[0]->GetPixel(4, 4), red);
    EXPECT_EQ(pages[0]->GetPixel(5, 5), Color(0, 0, 0, 0)) << "the border";

    // A texture whose smaller side reaches s_SizeMax gets neither padding nor border.
    AtlasMaker::s_SizeMax = 8;
    std::vector<AtlasMaker::STexture> big = {{Solid("big", 8, 8, red), {}, -1}};
    const auto bigPages = AtlasMaker::Process(big, false, first, "");
    ASSERT_EQ(bigPages.size(), 1u);
    EXPECT_EQ(bigPages[0]->Width(), 8);
    EXPECT_EQ(big[0].offset, Engine::Vector2(0, 0));
    EXPECT_EQ(bigPages[0]->GetPixel(0, 0), red);
    EXPECT_EQ(bigPages[0]->GetPixel(7, 7), red);
}

TEST_F(AtlasMakerTest, SeveralPagesAreNumberedLikeTheirDescriptors)
{
    AtlasMaker::s_UsePackTexture = false;
    // Each texture fills a page of the maximum size, so the second cannot join the first and a
    // second page is needed.
    AtlasMaker::s_SizeMax = 64;
    const std::vector<Ptr<Texture2D>> inputs = {Solid("x", 64, 64, Color(1, 0, 0, 1)),
                                                Solid("y", 64, 64, Color(0, 1, 0, 1))};
    AtlasMaker::MakeAtlas(inputs);
    // Several pages go into a folder of their own, named after the atlas, and their numbers start
    // at 01.
    const std::string folder = m_Data.Path() + "//FileName/";
    EXPECT_EQ(PngPixel(folder + "FileName01.png", 0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(PngPixel(folder + "FileName02.png", 0, 0), Color(0, 1, 0, 1));
    // Once pages are numbered, neither an image nor a descriptor with the bare name may appear
    // beside them.
    EXPECT_FALSE(Engine::FileSystem::Exists(folder + "FileName.png"));
    EXPECT_NE(Read(AtlasMaker::ScriptPath("FileName01")).find("struct FileName01\n"), std::string::npos);
    // The texture is alone on its page and covers it, hence position 0 and size 1.
    EXPECT_NE(
        Read(AtlasMaker::ScriptPath("FileName02")).find("SpriteData y = SpriteData(0.000f, 0.000f, 1.000f, 1.000f)"),
        std::string::npos);
    EXPECT_FALSE(Engine::FileSystem::Exists(AtlasMaker::ScriptPath("FileName")));
}

TEST_F(AtlasMakerTest, ATextureTooLargeForTheGrownPageStartsAPageOfItsOwn)
{
    // "a" makes a page of 8; "b" needs 64, more than the page grown to 16.
    std::vector<AtlasMaker::STexture> list = {{Solid("a", 8, 8, Color::Red()), {}, -1},
                                              {Solid("b", 64, 64, Color::Green()), {}, -1}};
    Ptr<Texture2D> first;
    const auto pages = AtlasMaker::Process(list, false, first, "");
    ASSERT_EQ(pages.size(), 2u);
    // Growth must be decided before the page is changed: a page doubled to 16 and then abandoned
    // would remain larger than its contents.
    EXPECT_EQ(pages[0]->Width(), 8) << "the first page did not grow for nothing";
    EXPECT_EQ(pages[1]->Width(), 64);
    // The page index is stored in the entry, which is how a texture is later matched with its
    // page.
    EXPECT_EQ(list[1].atlas, 1);
    EXPECT_EQ(pages[1]->GetPixel(63, 63), Color::Green());
    EXPECT_FALSE(m_Log.Contains("Error in InsertTexture"));
}

TEST_F(AtlasMakerTest, NamesSortTheSameEverywhereAndBadInputsAreLeftOut)
{
    // Letter case is ignored at first; by plain bytes the capital B would come before a.
    EXPECT_TRUE(AtlasMaker::NameLess("apple", "Banana"));
    EXPECT_TRUE(AtlasMaker::NameLess("abc", "ABC")) << "lower case first on a tie";
    EXPECT_FALSE(AtlasMaker::NameLess("ABC", "abc"));
    // A name that is the beginning of another one sorts before it.
    EXPECT_TRUE(AtlasMaker::NameLess("ab", "abc"));
    // The hyphen has a lower byte value than the underscore.
    EXPECT_TRUE(AtlasMaker::NameLess("a-b", "a_b")) << "then the bytes";

    auto unreadable = Solid("locked", 4, 4, Color::White());
    // The second argument gives up the readable copy of the pixels, after which they can no longer
    // be copied into an atlas.
    unreadable->Apply(false, true);
    // One input for each reason to refuse, mixed with two good ones in reverse order, so filtering
    // and sorting are both visible.
    const std::vector<Ptr<Texture2D>> inputs = {nullptr,
                                                Solid("Zed", 4, 4, Color::White()),
                                                Solid("empty", 0, 0, Color::White()),
                                                Solid("huge", 4096, 1, Color::White()),
                                                unreadable,
                                                Solid("alpha", 4, 4, Color::White())};
    const auto sorted = AtlasMaker::SortTextures(inputs);
    // A bad texture costs only itself: each one is reported and the rest are still returned.
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0]->Name(), "alpha");
    EXPECT_EQ(sorted[1]->Name(), "Zed");
    EXPECT_TRUE(m_Log.Contains("AtlasMaker: a missing texture is left out"));
    EXPECT_TRUE(m_Log.Contains("'empty' has no pixels"));
    EXPECT_TRUE(m_Log.Contains("'huge' is larger than 2048 pixels"));
    EXPECT_TRUE(m_Log.Contains("'locked' is not readable"));

    AtlasMaker::s_UsePackTexture = false;
    // Messages of this type have to be switched on before the call, or the log would not contain
    // the line checked below.
    QBLog::EnableLogType("Tools", true);
    // When every input is refused there is nothing to place, and the result is null.
    EXPECT_FALSE(AtlasMaker::MakeAtlas(std::vector<Ptr<Texture2D>>{nullptr}));
    EXPECT_TRUE(m_Log.Contains("AtlasMaker::Process : no texture selected"));
}

TEST_F(AtlasMakerTest, HyphensBecomeUnderscoresOnTheTreeRoadOnly)
{
    AtlasMaker::s_UsePackTexture = false;
    // A hyphen cannot be part of a C++ identifier, so the member is written with an underscore.
    AtlasMaker::MakeAtlas(std::vector<Ptr<Texture2D>>{Solid("ui-close", 8, 8, Color::White())});
    EXPECT_NE(Read(AtlasMaker::ScriptPath("FileName")).find(" ui_close = "), std::string::npos);

    // The same atlas name is used again, so this run replaces the descriptor checked above.
    AtlasMaker::s_UsePackTexture = true;
    AtlasMaker::MakeAtlas(std::vector<Ptr<Texture2D>>{Solid("ui-close", 8, 8, Color::White())});
    EXPECT_NE(Read(AtlasMaker::ScriptPath("FileName")).find(" ui-close = "), std::string::npos);
    // The descriptor reader accepts the hyphen, so the entry can still be looked up by its
    // original name.
    EXPECT_TRUE(AtlasDescriptor::ReadFile(AtlasMaker::ScriptPath("FileName"))->HasMember("ui-close"));
}

TEST_F(AtlasMakerTest, ThePackRoadReportsAShortPackerAndWritesTrimmedDescriptors)
{
    // The first input sorts after the second, which lets the packer below verify that it receives
    // them in order.
    const std::vector<Ptr<Texture2D>> inputs = {Solid("b-1", 16, 16, Color::White()),
                                                Solid("a", 32, 32, Color::White())};
    // Returns one rectangle for two textures. Rectangles are matched to textures by index, so a
    // short list cannot be used.
    AtlasMaker::s_Packer = [](Texture2D&, std::span<const Ptr<Texture2D>>, int, int)
    { return std::vector<Engine::Rect>{Engine::Rect(0, 0, 1, 1)}; };
    AtlasMaker::MakeAtlas(inputs);
    EXPECT_TRUE(m_Log.Contains("MakeAtlasPackTexture fails: 1 / 2"));
    // The failure is detected before anything is written, so neither an image nor a descriptor is
    // left behind.
    EXPECT_FALSE(Engine::FileSystem::Exists(AtlasMaker::ComputePath()));
    EXPECT_FALSE(Engine::FileSystem::Exists(AtlasMaker::ScriptPath("FileName")));

    // Stands in for a working packer: it sizes the atlas itself and answers in fractions of that
    // size.
    AtlasMaker::s_Packer = [](Texture2D& atlas, std::span<const Ptr<Texture2D>> textures, int, int)
    {
        atlas.Reinitialize(64, 32, Engine::TextureFormat::ARGB32);
        EXPECT_EQ(textures[0]->Name(), "a") << "sorted first";
        return std::vector<Engine::Rect>{Engine::Rect(0, 0, 0.5f, 1), Engine::Rect(0.5f, 0, 0.25f, 0.5f)};
    };
    AtlasMaker::s_ExportAsJson = true;
    AtlasMaker::MakeAtlas(inputs);
    // The sizes in pixels come from the fractions: a is 0.5 x 64 by 1 x 32, and b-1 is 0.25 x 64
    // by 0.5 x 32, that is 16 by 16. The names keep their hyphens here as well.
    EXPECT_EQ(Read(AtlasMaker::JsonPath()), "{\"frames\": {\n"
                                            "\n"
                                            "\"a\":\n"
                                            "{\n"
                                            "\t\"frame\": {\"x\":0,\"y\":0,\"w\":32,\"h\":32},\n"
                                            "\t\"rotated\": false,\n"
                                            "\t\"trimmed\": false,\n"
                                            "\t\"spriteSourceSize\": {\"x\":0,\"y\":0,\"w\":32,\"h\":32},\n"
                                            "\t\"sourceSize\": {\"w\":32,\"h\":32}\n"
                                            "},\n"
                                            "\"b-1\":\n"
                                            "{\n"
                                            "\t\"frame\": {\"x\":0,\"y\":0,\"w\":16,\"h\":16},\n"
                                            "\t\"rotated\": false,\n"
                                            "\t\"trimmed\": false,\n"
                                            "\t\"spriteSourceSize\": {\"x\":32,\"y\":0,\"w\":16,\"h\":16},\n"
                                            "\t\"sourceSize\": {\"w\":16,\"h\":16}\n"
                                            "}},\n"
                                            "\"meta\":\n"
                                            "{\n"
                                            "\t\"app\": \"AtlasMaker\",\n"
                                            "\t\"version\": \"1.0\",\n"
                                            "\t\"image\": \"FileName.png\",\n"
                                            "\t\"format\": \"RGBA8888\",\n"
                                            "\t\"size\": {\"w\":64,\"h\":32},\n"
                                            "\t\"scale\": \"1\",\n"
                                            "\t\"smartupdate\": \"Inexisting\"\n"
                                            "}\n"
                                            "}");
    int w = 0;
    PngPixel(AtlasMaker::ComputePath(), 0, 0, &w);
    EXPECT_EQ(w, 64);

    // Trimming: 2 pixels of margin and 1 of over-scale on a 64 x 32 atlas.
    AtlasMaker::s_MarginNibbling = 2;
    AtlasMaker::s_OverScale = 1;
    AtlasMaker::MakeAtlas(inputs);
    EXPECT_NE(Read(AtlasMaker::ScriptPath("FileName"))
                  .find("\tstatic inline const SpriteData a = SpriteData(0.04688f, 0.09375f, 0.40625f, 0.81250f);\n"),
              std::string::npos)
        << Read(AtlasMaker::ScriptPath("FileName"));
}

TEST_F(AtlasMakerTest, DxtIsReplacedByArgbForExportAndCompressesOtherwise)
{
    AtlasMaker::s_UsePackTexture = false;
    // A block-compressed page cannot be encoded as an image file, so MakeAtlas changes the setting
    // itself, and the change remains after the call.
    AtlasMaker::s_Format = Engine::TextureFormat::DXT1;
    const Ptr<Texture2D> page = AtlasMaker::MakeAtlas(std::vector<Ptr<Texture2D>>{Solid("a", 8, 8, Color::White())});
    EXPECT_EQ(AtlasMaker::s_Format, Engine::TextureFormat::ARGB32);
    EXPECT_EQ(page->Format(), Engine::TextureFormat::ARGB32);

    // Process writes no file, so here the compressed format is applied to the page and the setting
    // is left alone.
    AtlasMaker::s_Format = Engine::TextureFormat::DXT5;
    std::vector<AtlasMaker::STexture> list = {{Solid("a", 8, 8, Color::White()), {}, -1}};
    Ptr<Texture2D> first;
    const auto pages = AtlasMaker::Process(list, false, first, "");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->Format(), Engine::TextureFormat::DXT5);
    EXPECT_EQ(AtlasMaker::s_Format, Engine::TextureFormat::DXT5);
}

TEST_F(AtlasMakerTest, AnUnwritableFolderEndsWithALineNamingThePath)
{
    // An ordinary file takes the name that the script path needs for a folder, so creating the
    // folder must fail.
    const std::string blocker = m_Data.Write("blocker", "a file where a folder should be");
    AtlasMaker::s_UsePackTexture = false;
    AtlasMaker::s_ScriptPathOut = "blocker/inside";
    AtlasMaker::MakeAtlas(std::vector<Ptr<Texture2D>>{Solid("a", 8, 8, Color::White())});
    EXPECT_TRUE(
        m_Log.Contains("AtlasMaker: cannot make the folder of '" + m_Data.Path() + "/blocker/inside/FileName.h'"));
    // The file in the way must be neither replaced nor changed by the attempt.
    EXPECT_EQ(Read(blocker), "a file where a folder should be");
}

TEST_F(AtlasMakerTest, ABrokenDescriptorFileRegistersNothing)
{
    // The member on the fourth line has two numbers where four are needed, and the message has to
    // name exactly that line.
    const std::string path =
        m_Data.Write("Broken.h", "#include \"framework/toolkits/graphics/SpriteData.h\"\nstruct Broken\n{\n"
                                 "\tstatic inline const SpriteData a = SpriteData(0.1f, 0.2f);\n};");
    EXPECT_FALSE(AtlasDescriptor::ReadFile(path));
    EXPECT_TRUE(m_Log.Contains("AtlasDescriptor: " + path + ":4: expected"));
    // A file that fails to parse must not leave a half-read entry in the registry.
    EXPECT_FALSE(AtlasDescriptor::Find("Broken"));
    // The text stops inside the struct, which the reader must report as an unfinished file instead
    // of accepting an empty descriptor.
    const std::string open = m_Data.Write("Open.h", "struct Open\n{\n");
    EXPECT_FALSE(AtlasDescriptor::ReadFile(open));
    EXPECT_TRUE(m_Log.Contains("does not end with \"};\""));
    EXPECT_FALSE(AtlasDescriptor::ReadFile(m_Data.File("missing.h")));
    EXPECT_TRUE(m_Log.Contains("cannot read '" + m_Data.File("missing.h") + "'"));
}

} // namespace
