/*
 * Takes packages through their whole life: a writer collects assets and scenes, its bytes go to
 * memory or to a file, and a package is opened from them and asked for typed assets. Damaged input
 * is made by overwriting known offsets in a good file, so those tests depend on the byte layout
 * and on the order in which entries are added. Background loading is checked by polling a handle.
 * Where file faults can be injected, a hook holds the worker inside its read so that the handle
 * can be dropped at a known moment.
 */
#include "engine/resources/AssetPackageFile.h"

#include "engine/io/FileFaults.h"
#include "engine/io/FileSystem.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Template.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/Texture2D.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{

using Engine::AssetPackageFile;
using Engine::AssetPackageWriter;
using Engine::AssetType;
using Engine::Ptr;
using testing::ElementsAre;
using testing::HasSubstr;

// Each channel is 200, alpha included; the tests look only at the size of the image.
std::string Png(int width, int height)
{
    const std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4), 200);
    const Engine::ByteArray png = Engine::Texture2D::EncodePNG(width, height, rgba);
    return std::string(png.begin(), png.end());
}

// The button must stay the first entry with a path of 41 bytes, since the corruption test computes
// an offset from that length. Its mixed case also shows that paths are lowered when they are
// stored.
std::string SampleFile()
{
    AssetPackageWriter writer;
    EXPECT_TRUE(writer.AddAsset("Assets/BundleSources/Common/UI/Button.png", Png(4, 2)));
    EXPECT_TRUE(writer.AddAsset("assets/bundlesources/common/texts/hello.txt", "hello"));
    EXPECT_TRUE(writer.AddAsset("assets/bundlesources/common/prefabs/door.json", R"([{ "name": "Door" }])"));
    EXPECT_TRUE(writer.AddScene("assets/bundlesources/common/common.json", R"([{ "name": "Quay" }])"));
    return writer.ToBytes();
}

// Little-endian uint32 at `at`.
void Poke32(std::string& bytes, size_t at, uint32_t value)
{
    // The lowest byte goes first: 5000 is 0x1388, so the bytes become 88 13 00 00. The caller must
    // leave four bytes from `at` within the string.
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

class AssetPackageFileTest : public QuorvaneTest::TestEnvironment
{
};

TEST_F(AssetPackageFileTest, APackageReadsBackWhatTheWriterStored)
{
    std::string error;
    const Ptr<AssetPackageFile> package = AssetPackageFile::FromBytes("common", SampleFile(), error);
    ASSERT_TRUE(package) << error;
    EXPECT_EQ(package->Name(), "common");
    // Names come back in the order they were added, and the scene is left out because it has a
    // list of its own.
    EXPECT_THAT(package->GetAllAssetNames(),
                ElementsAre("assets/bundlesources/common/ui/button.png", "assets/bundlesources/common/texts/hello.txt",
                            "assets/bundlesources/common/prefabs/door.json"));
    EXPECT_THAT(package->GetAllScenePaths(), ElementsAre("assets/bundlesources/common/common.json"));

    const auto text =
        package->LoadAsset("assets/bundlesources/common/texts/hello.txt", AssetType::Of<Engine::TextAsset>())
            .As<Engine::TextAsset>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "hello");
    // The asset's name is its file name without folder or extension.
    EXPECT_EQ(text->Name(), "hello");

    const std::string button = "assets/bundlesources/common/ui/button.png";
    const auto texture = package->LoadAsset(button, AssetType::Of<Engine::Texture2D>()).As<Engine::Texture2D>();
    const auto sprite = package->LoadAsset(button, AssetType::Of<Engine::Sprite>()).As<Engine::Sprite>();
    ASSERT_TRUE(texture);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(sprite->Texture(), texture) << "a sprite is made from the package's own texture";
    // A second request for the same path and type gives back the same object, even after a sprite
    // was made from it.
    EXPECT_EQ(package->LoadAsset(button, AssetType::Of<Engine::Texture2D>()), texture) << "loaded once";
    EXPECT_FALSE(package->LoadAsset(button, AssetType::Of<Engine::TextAsset>())) << "a .png is no text";
    EXPECT_FALSE(package->LoadAsset("assets/bundlesources/common/none.txt", AssetType::Of<Engine::TextAsset>()));

    const auto door =
        package->LoadAsset("assets/bundlesources/common/prefabs/door.json", AssetType::Of<Engine::SceneObject>())
            .As<Engine::SceneObject>();
    ASSERT_TRUE(door);
    EXPECT_EQ(door->Name(), "Door");
    // A scene's bytes can be read by path although the scene is not listed among the assets.
    EXPECT_EQ(*package->Blob("assets/bundlesources/common/common.json"), R"([{ "name": "Quay" }])");

    package->Unload(true);
    // `text` still refers to the asset, but it tests as false once the object behind it has been
    // destroyed.
    EXPECT_FALSE(text) << "destroyed with the package";
    EXPECT_FALSE(package->LoadAsset(button, AssetType::Of<Engine::Texture2D>()));
    EXPECT_TRUE(package->GetAllAssetNames().empty());
}

TEST_F(AssetPackageFileTest, ACorruptFileIsRefusedWithWhatIsWrong)
{
    const std::string good = SampleFile();
    struct Case
    {
        std::string name;
        std::string bytes;
        std::string error;
    };
    std::vector<Case> cases = {
        {"empty", "", "no \"QBPK\" header"},
        {"foreign", "PK\x03\x04 not a package at all", "no \"QBPK\" header"},
    };
    std::string newer = good;
    // The version is the four bytes after the 4-byte header mark.
    Poke32(newer, 4, 2);
    cases.push_back({"newer version", newer, "version 2 is not supported"});
    std::string crowded = good;
    // The entry count sits at offset 8. A huge value has to be checked against the file's size
    // before it is used to walk the entries.
    Poke32(crowded, 8, 0x7FFFFFFF);
    cases.push_back({"too many entries", crowded, "do not fit in"});
    std::string longPath = good;
    // Entries start at offset 16, and each begins with the length of its path.
    Poke32(longPath, 16, 5000);
    cases.push_back({"path too long", longPath, "a path of 5000 bytes does not fit"});
    std::string outside = good;
    // The first entry's size field: after its 4-byte length, its 41-byte path and its 8-byte offset.
    Poke32(outside, 16 + 4 + 41 + 8, 0xFFFFFF);
    cases.push_back({"blob outside", outside, "lie outside the file"});
    AssetPackageWriter twice;
    twice.AddAsset("a.txt", "1");
    const std::string repeated = twice.ToBytes();
    // An entry for "a.txt" takes 4 + 5 + 16 = 25 bytes: the length, the path and the fixed fields.
    // Copying those bytes in front of the original entry and raising the count to 2 gives two
    // entries with one path, which the writer itself would refuse to produce.
    std::string duplicate = repeated.substr(0, 16) + repeated.substr(16, 4 + 5 + 16) + repeated.substr(16);
    Poke32(duplicate, 8, 2);
    cases.push_back({"repeated path", duplicate, "'a.txt' is stored twice"});

    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(AssetPackageFile::FromBytes("p", c.bytes, error)) << c.name;
        EXPECT_THAT(error, HasSubstr(c.error)) << c.name;
    }
    // Every cut of a good file is refused, without reading past its end.
    for (size_t length = 0; length < good.size(); ++length)
    {
        std::string error;
        // Lengths run from 0 to one byte short of the full file, so cuts inside the header, the
        // entries and the stored contents are all covered.
        const Ptr<AssetPackageFile> cut = AssetPackageFile::FromBytes("p", good.substr(0, length), error);
        EXPECT_FALSE(cut) << "cut at " << length;
        EXPECT_FALSE(error.empty()) << "cut at " << length;
    }
}

TEST_F(AssetPackageFileTest, TheWriterRefusesPathsItCannotStoreOnce)
{
    AssetPackageWriter writer;
    EXPECT_TRUE(writer.AddAsset("UI/Button.png", "x"));
    EXPECT_FALSE(writer.AddAsset("ui/button.PNG", "y")) << "paths are stored in lower case";
    // Scenes and assets share one set of paths, so a scene cannot take the path of an asset.
    EXPECT_FALSE(writer.AddScene("ui/button.png", "y"));
    EXPECT_FALSE(writer.AddAsset("", "y"));
    // One character over the limit, the shortest path that is too long.
    EXPECT_FALSE(writer.AddAsset(std::string(AssetPackageFile::c_MaxPathLength + 1, 'a'), "y"));
    // The explicit length keeps the zero byte in the string; without it the path would be just "a"
    // and would be accepted.
    EXPECT_FALSE(writer.AddAsset(std::string("a\0b", 3), "y"));
    // Refused calls leave nothing behind, so only the first asset counts.
    EXPECT_EQ(writer.AssetCount(), 1u);
}

TEST_F(AssetPackageFileTest, AFolderBecomesAPackageFileThatLoadsOnAWorker)
{
    QuorvaneTest::TempDir source;
    source.Write("UI/Button.png", Png(2, 2));
    source.Write("UI/Icons/Star.txt", "star");
    source.Write("Common.json", R"([{ "name": "Quay" }])");
    source.Write("Texts/Hello.txt", "hello");

    AssetPackageWriter writer;
    std::string error;
    // Files named in the list are stored as scenes and the rest as assets, each with the given
    // prefix in front of its path relative to the folder.
    ASSERT_TRUE(writer.AddFolder(source.Path(), "Assets/BundleSources/Common", {"Common.json"}, error)) << error;
    const std::string file = m_DataDir.File("Bundles/Common");
    ASSERT_TRUE(Engine::FileSystem::CreateDirectories(m_DataDir.File("Bundles")));
    ASSERT_TRUE(writer.WriteFile(file, error)) << error;

    const Ptr<Engine::AssetPackageLoad> load = AssetPackageFile::LoadFromFileAsync(file);
    const Ptr<Engine::AssetPackageLoad> missing = AssetPackageFile::LoadFromFileAsync(m_DataDir.File("Bundles/None"));
    // Waits for both loads with at least 500 x 2 ms, about a second, before giving up, so a stuck
    // worker fails the test and does not hang it.
    for (int i = 0; i < 500 && !(load->IsDone() && missing->IsDone()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(load->IsDone());
    ASSERT_TRUE(load->Package()) << load->Error();
    // The package is named after its file and keeps the capital letter, unlike the paths inside
    // it.
    EXPECT_EQ(load->Package()->Name(), "Common");
    // The button was written to disk first but is listed second: a folder's files are added in
    // path order, so the result does not depend on how the disk lists them.
    EXPECT_THAT(load->Package()->GetAllAssetNames(),
                ElementsAre("assets/bundlesources/common/texts/hello.txt", "assets/bundlesources/common/ui/button.png",
                            "assets/bundlesources/common/ui/icons/star.txt"));
    EXPECT_THAT(load->Package()->GetAllScenePaths(), ElementsAre("assets/bundlesources/common/common.json"));

    ASSERT_TRUE(missing->IsDone());
    // A failed load also counts as done. Callers tell it from a good one by the empty package.
    EXPECT_FALSE(missing->Package());
    EXPECT_TRUE(m_Log.Contains("AssetPackageFile: 'None' refused - "));

    AssetPackageWriter incomplete;
    EXPECT_FALSE(incomplete.AddFolder(source.Path(), "p", {"Scenes/Absent.json"}, error));
    EXPECT_THAT(error, HasSubstr("the scene 'Scenes/Absent.json' is not in"));
}

#if QUORVANE_FILE_FAULTS
// Dropping a load whose worker is still reading (a routine stopped, a scene unloaded) must not wait for the worker:
// here the worker is held inside its read until after the drop, so a drop that waited would never return.
TEST_F(AssetPackageFileTest, DroppingAnUnfinishedLoadDoesNotWaitForTheWorker)
{
    AssetPackageWriter writer;
    ASSERT_TRUE(writer.AddAsset("texts/hello.txt", "hello"));
    std::string error;
    const std::string file = m_DataDir.File("Common");
    ASSERT_TRUE(writer.WriteFile(file, error)) << error;

    // Handshake between the test and the worker. The worker sets `entered` and `left`, the test
    // sets `open`, and `mutex` guards all three.
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool open = false;
        bool left = false;
    };
    // The hook holds its own reference, so the gate lives on for a worker that is still inside the
    // hook when the test's scope ends.
    const auto gate = std::make_shared<Gate>();
    Engine::FileFaults::SetHook(
        [gate, file](Engine::FileFaults::Op op, const std::string& path)
        {
            // Other operations and other files pass straight through, so only the read of this
            // package is held.
            if (op != Engine::FileFaults::Op::Read || path != file) return 0;
            std::unique_lock<std::mutex> lock(gate->mutex);
            gate->entered = true;
            gate->changed.notify_all();
            // Waiting releases the mutex, which lets the test see `entered` and later set `open`.
            // The condition is checked again at each wake-up, so a stray one does not let the
            // worker through.
            gate->changed.wait(lock, [&] { return gate->open; });
            gate->left = true;
            gate->changed.notify_all();
            return 0;
        });
    {
        Ptr<Engine::AssetPackageLoad> load = AssetPackageFile::LoadFromFileAsync(file);
        std::unique_lock<std::mutex> lock(gate->mutex);
        // Only once the worker is known to be inside the read does the drop below test anything.
        // The time limit turns a worker that never starts into a failure.
        ASSERT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(10), [&] { return gate->entered; }));
        EXPECT_FALSE(load->IsDone());
        lock.unlock();
        load = nullptr; // returns at once: the worker is still held
    }
    std::unique_lock<std::mutex> lock(gate->mutex);
    gate->open = true;
    gate->changed.notify_all();
    // The worker must be past its wait before the hook is removed. It also shows that the read
    // goes on normally after its handle is gone.
    EXPECT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(10), [&] { return gate->left; }));
    lock.unlock();
    Engine::FileFaults::Clear();
}
#endif

} // namespace
