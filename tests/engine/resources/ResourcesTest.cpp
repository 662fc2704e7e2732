/*
 * Exercises the static resource loader against real files in a temporary content folder. Tests
 * write files beneath "Resources", load them by a path without extension, and check which file was
 * picked, how it was decoded and which object came back. The loader keeps a cache for the whole
 * process, so the fixture resets it before each test and points the content path at a fresh
 * folder. Several tests compare object identity and not just content, because sharing one asset
 * among its users is part of what they check.
 */
#include "engine/resources/Resources.h"

#include "engine/resources/AudioClip.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Template.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/Texture2D.h"
#include "engine/runtime/Application.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TestEnvironment.h"

namespace
{

using Engine::Ptr;
using Engine::Resources;
using Engine::TextAsset;
using QuorvaneTest::EncodeSound;
using QuorvaneTest::SoundFileKind;

class ResourcesTest : public QuorvaneTest::TestEnvironment
{
protected:
    // The cache is static and would otherwise carry assets over from the test before. The folder
    // member already exists when this body runs, so its path can be used here.
    ResourcesTest()
    {
        Resources::ResetForTests();
        Engine::Application::SetContentPath(m_Content.Path());
    }

    // Paths are relative to the resource folder. Tests that need a file outside it write through
    // `m_Content` directly.
    void Write(const std::string& relative, const std::string& bytes) const
    {
        m_Content.Write("Resources/" + relative, bytes);
    }

    QuorvaneTest::TempDir m_Content;
};

TEST_F(ResourcesTest, FindsTextByPathWithoutExtension)
{
    Write("Data/Table.json", "{}");
    Write("Data/Table.txt", "text");
    Write("Other.json", "[1]");

    const Engine::Ptr<TextAsset> table = Resources::Load<TextAsset>("Data/Table");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Name(), "Table");
    EXPECT_EQ(table->Text(), "text") << ".txt comes before .json";
    EXPECT_EQ(Resources::Load<TextAsset>("Other")->Text(), "[1]");
    EXPECT_FALSE(Resources::Load<TextAsset>("Missing"));
    // Extensions are added to the path as given, so this would look for names such as
    // "Data/Table.txt.txt".
    EXPECT_FALSE(Resources::Load<TextAsset>("Data/Table.txt")) << "the extension is not part of the path";
    // A missing asset gives an empty result but is not logged as an error.
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(ResourcesTest, DecodesByteOrderMarks)
{
    struct Case
    {
        std::string bytes;
        std::string text;
    };
    // The two UTF-16 cases hold zero bytes, so they need an explicit length of 6. Their last
    // character is the unit 0x00E9, stored as E9 00 or 00 E9 by byte order, and it becomes the
    // UTF-8 bytes C3 A9.
    const Case cases[] = {
        {"\xEF\xBB\xBF<a>\xC3\xA9</a>", "<a>\xC3\xA9</a>"},
        {std::string("\xFF\xFE<\0\xE9\0", 6), "<\xC3\xA9"},
        {std::string("\xFE\xFF\0<\0\xE9", 6), "<\xC3\xA9"},
        {"plain \xE9", "plain \xE9"}, // not UTF-8: kept as it is
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Every round overwrites the same file, so the load must notice the change and not return
        // the asset of the previous round.
        Write("Asset.xml", c.bytes);
        const Engine::Ptr<TextAsset> asset = Resources::Load<TextAsset>("Asset");
        ASSERT_TRUE(asset);
        EXPECT_EQ(asset->Text(), c.text);
        // The raw bytes keep the mark that the text leaves out.
        EXPECT_EQ(asset->Bytes(), c.bytes);
    }
}

TEST_F(ResourcesTest, RefusesPathsOutsideTheResourceFolder)
{
    // The file really exists one level up, so an empty result comes from the path check and not
    // from a missing file.
    m_Content.Write("Secret.txt", "outside Resources");
    m_Content.Write("Resources/Inside.txt", "in");
    // The count of 20 keeps the zero byte and what follows it. A plain literal would end at
    // "Inside", which exists and would load.
    const std::vector<std::string> paths = {"../Secret", "Sub/../../Secret", "/etc/passwd", "\\etc\\passwd",
                                            std::string("Inside\0/../../Secret", 20)};
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        // Cleared each round so that a message from an earlier path cannot satisfy the check.
        m_Log.Clear();
        EXPECT_FALSE(Resources::Load<TextAsset>(path));
        EXPECT_TRUE(m_Log.Contains("is not a path inside the resource folder"));
    }
    // The folder "Sub" is never created, so the path is reduced as text before the disk is asked.
    EXPECT_TRUE(Resources::Load<TextAsset>("Sub/../Inside")) << "a path that stays inside is fine";
}

// A 2x1 PNG: a red pixel, then a half-transparent blue one.
std::string TwoPixelPng()
{
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    const Engine::ByteArray png = Engine::Texture2D::EncodePNG(2, 1, rgba);
    return std::string(reinterpret_cast<const char*>(png.Data()), png.Length());
}

TEST_F(ResourcesTest, LoadsEachAssetTypeFromItsExtensions)
{
    Write("UI/Button.png", TwoPixelPng());
    // With one channel, 12 samples are 12 frames, the number checked further down.
    Write("Sounds/Click.wav", EncodeSound(SoundFileKind::Wav16, 1, 22050, std::vector<float>(12, 0.25f)));
    Write("Sounds/Theme.ogg", EncodeSound(SoundFileKind::OggVorbis, 2, 44100, std::vector<float>(2000, 0.0f)));
    Write("Menu/Panel.json", R"([{ "name": "Panel", "children": [{ "name": "Title" }] }])");

    const Ptr<Engine::Texture2D> texture = Resources::Load<Engine::Texture2D>("UI/Button");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Name(), "Button");
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 1);
    EXPECT_EQ(texture->Pixels(), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));

    const Ptr<Engine::Sprite> sprite = Resources::Load<Engine::Sprite>("UI/Button");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Texture(), texture) << "a sprite is made from the texture of its path";
    // With no other settings, a sprite covers its whole texture and has its pivot in the middle.
    EXPECT_EQ(sprite->Rect(), Engine::Rect(0, 0, 2, 1));
    EXPECT_EQ(sprite->Pivot(), Engine::Vector2(0.5f, 0.5f));

    EXPECT_EQ(Resources::Load<Engine::AudioClip>("Sounds/Click")->Frames(), 12);
    EXPECT_EQ(Resources::Load<Engine::AudioClip>("Sounds/Theme")->Channels(), 2);

    const Ptr<Engine::Template> panel = Resources::Load<Engine::Template>("Menu/Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Name(), "Panel");
    const Ptr<Engine::SceneObject> object = Resources::Load<Engine::SceneObject>("Menu/Panel");
    // Asking for an object gives the template's own root, not a copy of it.
    EXPECT_EQ(object, panel->Root());
    EXPECT_EQ(object->GetNode().ChildCount(), 1);
    EXPECT_EQ(object->GetScene(), nullptr) << "a template's object belongs to no scene";
    EXPECT_EQ(Resources::Load<TextAsset>("Menu/Panel")->Name(), "Panel") << "the same file read as text";

    // The sound exists under this path, but only image extensions are tried for a texture, so the
    // result is empty and no error is logged.
    EXPECT_FALSE(Resources::Load<Engine::Texture2D>("Sounds/Click")) << "no file of the type's extensions";
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(ResourcesTest, UntypedLoadTakesTheFirstFileAndTellsTemplatesFromData)
{
    Write("Data/Sheet.json", R"({"rows": []})");
    Write("Data/Frame.json", R"([{ "name": "Frame" }])");
    Write("Data/Logo.png", TwoPixelPng());
    Write("Data/Both.txt", "text");
    Write("Data/Both.png", TwoPixelPng());

    // A .json file is tried as a template first. This one has an object at the top where a
    // template has an array, so it falls back to text.
    EXPECT_TRUE(Resources::Load("Data/Sheet").As<TextAsset>()) << "JSON data is text";
    const Ptr<Engine::SceneObject> frame = Resources::Load("Data/Frame").As<Engine::SceneObject>();
    ASSERT_TRUE(frame);
    // The untyped load and the typed one lead to the same cached template.
    EXPECT_EQ(frame, Resources::Load<Engine::Template>("Data/Frame")->Root());
    EXPECT_TRUE(Resources::Load("Data/Logo").As<Engine::Texture2D>());
    EXPECT_TRUE(Resources::Load("Data/Both").As<TextAsset>()) << "text extensions come first";
    EXPECT_FALSE(Resources::Load("Data/Missing"));
    EXPECT_TRUE(m_Log.Errors().empty()) << "reading data as a template first writes nothing";
}

TEST_F(ResourcesTest, CachesAssetsUntilTheyAreUnusedOrTheirFileChanges)
{
    Write("Text.txt", "one");
    Write("Image.png", TwoPixelPng());
    Write("Prefab.json", R"([{ "name": "Prefab" }])");

    Ptr<TextAsset> text = Resources::Load<TextAsset>("Text");
    EXPECT_EQ(Resources::Load<TextAsset>("Text"), text) << "same file, same asset";
    // The new content is picked up at the next load; the asset already handed out is left alone.
    Write("Text.txt", "two");
    const Ptr<TextAsset> changed = Resources::Load<TextAsset>("Text");
    EXPECT_NE(changed, text);
    EXPECT_EQ(changed->Text(), "two");
    EXPECT_EQ(text->Text(), "one") << "a holder keeps the old asset";

    // This caches two assets, the sprite and the texture it is made from.
    Ptr<Engine::Sprite> sprite = Resources::Load<Engine::Sprite>("Image");
    Ptr<Engine::SceneObject> prefab = Resources::Load<Engine::SceneObject>("Prefab");
    // The old text has already been replaced in the cache, so letting it go changes no count
    // there. Four cached assets remain: the new text, the sprite, its texture and the template.
    text.Reset();
    const int loaded = Resources::LoadedAssetCount();
    // Indirect holders count too: the sprite keeps its texture in use, and a reference to the root
    // object keeps its template.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0) << "every cached asset is still held";
    EXPECT_EQ(Resources::LoadedAssetCount(), loaded);

    sprite.Reset();
    prefab.Reset();
    // One call must release the whole chain. The texture becomes unused only after the sprite has
    // gone, so a single pass that looked at the texture first would miss it.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 3) << "the sprite, then its texture, and the template";
    EXPECT_EQ(Resources::LoadedAssetCount(), 1) << "the text asset held by the test stays";
    EXPECT_EQ(Resources::Load<TextAsset>("Text"), changed);
}

} // namespace
