/*
 * Checks the file helpers of IO on real files below the data folder: saving and loading in each
 * form, deleting, renaming, copying, listing, and the refusal of outside paths and of platforms
 * without file access. Most files are written through IO itself and read back through the
 * file-system layer, so the checks see the bytes on disk rather than IO's conversion of them. Two
 * tests provoke failing writes through a process limit, folder permissions or the fault hook, and
 * lift that condition before they look at the result. The platform is a process-wide setting that
 * the fixture restores.
 */
#include "framework/data/files/IO.h"

#include "engine/io/FileFaults.h"
#include "engine/io/FileSystem.h"
#include "engine/runtime/Application.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

using QBTools::IO;

namespace
{

namespace FS = Engine::FileSystem;

// Takes a view with a length, so zero bytes inside the text are kept.
Engine::ByteArray Bytes(std::string_view text)
{
    return Engine::ByteArray(std::vector<uint8_t>(text.begin(), text.end()));
}

// Goes around IO, so neither its text conversion nor its path and platform checks affect what a
// test sees.
std::string Read(const std::string& path)
{
    return FS::ReadFile(path).value_or("<missing>");
}

class IOTest : public QuorvaneTest::TestEnvironment
{
protected:
    // Restores the platform even when a test stops at a failed assertion between changing it and
    // setting it back.
    ~IOTest() override { Engine::Application::SetPlatform(m_Platform); }

    std::string Data(const std::string& relative) const { return IO::DataPath() + "/" + relative; }
    // No temporary file of an atomic write is left in `dir`.
    static bool NoTempFiles(const std::string& dir)
    {
        for (const auto& name : FS::ListDirectory(dir))
            if (name.find(".tmp") != std::string::npos) return false;
        return true;
    }

    // Read while the fixture is constructed, before a test body can change it.
    Engine::RuntimePlatform m_Platform = Engine::Application::Platform();
};

TEST_F(IOTest, EachFormRoundTripsIntoNewFolders)
{
    const std::string dir = Data("Saves/Deep");
    // The explicit length is needed: the literal starts with a zero byte, and without the 3 the
    // string would be empty.
    ASSERT_TRUE(IO::SaveFile(dir, "bytes.bin", Bytes(std::string("\0\x01\xFF", 3))));
    ASSERT_TRUE(IO::SaveFile(dir, "ascii.txt", "caf\xC3\xA9 \xF0\x9F\x98\x80!"));
    // The form with a seek origin keeps the text as UTF-8, while the plain text form above reduces
    // it to ASCII.
    ASSERT_TRUE(IO::SaveFile(dir, "utf8.txt", "caf\xC3\xA9", IO::SeekOrigin::End));

    Engine::ByteArray bytes;
    ASSERT_TRUE(IO::LoadFile(dir + "/bytes.bin", bytes));
    EXPECT_EQ(bytes.Vector(), (std::vector<uint8_t>{0, 1, 255}));
    std::string text;
    // One '?' per UTF-16 unit on the way out; the emoji is two.
    ASSERT_TRUE(IO::LoadFile(dir + "/ascii.txt", text));
    EXPECT_EQ(text, "caf? ?"
                    "?!");
    EXPECT_EQ(Read(dir + "/utf8.txt"), "caf\xC3\xA9");
    // Bytes above 0x7F read as '?'.
    ASSERT_TRUE(IO::LoadFile(dir + "/utf8.txt", text));
    // The letter was stored as two bytes, so reading gives two '?' where the plain save above
    // wrote one.
    EXPECT_EQ(text, "caf??");

    // The new text has 3 bytes and the old one 5; reading back exactly "new" shows that no tail of
    // the old content remains.
    ASSERT_TRUE(IO::SaveFile(dir, "utf8.txt", "new"));
    EXPECT_EQ(Read(dir + "/utf8.txt"), "new");
    EXPECT_TRUE(IO::FileExists(dir + "/utf8.txt"));
    EXPECT_TRUE(IO::DeleteFile(dir + "/utf8.txt"));
    EXPECT_FALSE(IO::FileExists(dir + "/utf8.txt"));
    EXPECT_TRUE(IO::DeleteFile(dir + "/utf8.txt")) << "a missing file is no error";
    EXPECT_TRUE(NoTempFiles(dir));
    EXPECT_TRUE(m_Log.Errors().empty());
}

// Both cases answer false, but they can be told apart: an empty file gives an empty array and no
// error, a file that does not exist gives a null array and a log line.
TEST_F(IOTest, EmptyOrMissingFilesReadAsNothing)
{
    ASSERT_TRUE(IO::SaveFile(IO::DataPath(), "empty.txt", ""));
    // Filled beforehand to show that the output is overwritten even when the call answers false.
    std::string text = "stale";
    EXPECT_FALSE(IO::LoadFile(Data("empty.txt"), text));
    EXPECT_EQ(text, "");
    Engine::ByteArray bytes;
    EXPECT_FALSE(IO::LoadFile(Data("empty.txt"), bytes));
    EXPECT_EQ(bytes.Length(), 0u);
    EXPECT_TRUE(m_Log.Errors().empty());

    EXPECT_FALSE(IO::LoadFile(Data("missing.bin"), bytes));
    EXPECT_TRUE(bytes.IsNull());
    EXPECT_TRUE(m_Log.Contains("IO.LoadFile() failed - "));
}

TEST_F(IOTest, CreateDirectoryMakesTheFolderHoldingThePath)
{
    EXPECT_TRUE(IO::CreateDirectory(Data("a/b/c.txt")));
    EXPECT_TRUE(FS::IsDirectory(Data("a/b")));
    EXPECT_FALSE(FS::Exists(Data("a/b/c.txt")));
    // The last part of the path is not created even when it has no extension: "x/y" makes x and
    // leaves y out.
    EXPECT_TRUE(IO::CreateDirectory(Data("x/y")));
    EXPECT_TRUE(FS::IsDirectory(Data("x")));
    EXPECT_FALSE(FS::Exists(Data("x/y")));
    // A trailing separator names the folder itself.
    EXPECT_TRUE(IO::CreateDirectory(Data("m/n/")));
    EXPECT_TRUE(FS::IsDirectory(Data("m/n")));
}

TEST_F(IOTest, PathsLeavingTheDataFolderAreRefused)
{
    const QuorvaneTest::TempDir outside;
    const std::string victim = outside.Write("victim.txt", "keep");
    const std::string escapes[] = {
        IO::DataPath() + "/../" + FS::FileName(outside.Path()) + "/victim.txt", // ".." out of the folder
        victim,                                                                 // an absolute path elsewhere
        "victim.txt",                                                           // relative: the working folder
    };
    for (const std::string& path : escapes)
    {
        SCOPED_TRACE(path);
        // Emptied for each path, so that the count of 5 below means one refusal line from each of
        // the five calls.
        m_Log.Clear();
        EXPECT_FALSE(IO::SaveFile(FS::ParentPath(path), FS::FileName(path), "overwritten"));
        EXPECT_FALSE(IO::DeleteFile(path));
        std::string text;
        EXPECT_FALSE(IO::LoadFile(path, text));
        EXPECT_FALSE(IO::FileExists(path));
        EXPECT_FALSE(IO::CreateDirectory(path + "/sub/file"));
        EXPECT_EQ(m_Log.Count("is outside the persistent data folder"), 5);
    }
    // A file name may not climb out either.
    EXPECT_FALSE(IO::SaveFile(IO::DataPath(), "../" + FS::FileName(outside.Path()) + "/victim.txt", "overwritten"));
    // Checked after the whole series, so one successful write or delete among the refused calls
    // would show here.
    EXPECT_EQ(Read(victim), "keep");
    EXPECT_FALSE(FS::Exists(outside.File("sub")));
}

TEST_F(IOTest, ShippedContentIsReadableButNotWritable)
{
    const QuorvaneTest::TempDir content;
    // Has to be set before the load, since the file lies outside the data folder and is readable
    // just because it belongs to the content folder.
    Engine::Application::SetContentPath(content.Path());
    const std::string shipped = content.Write("StreamingAssets/Bundles/Common", "package");
    Engine::ByteArray bytes;
    EXPECT_TRUE(IO::LoadFile(shipped, bytes));
    EXPECT_FALSE(IO::DeleteFile(shipped));
    EXPECT_EQ(Read(shipped), "package");
}

// A full disk: the write stops part-way. The old file must survive whole, even when running as root.
TEST_F(IOTest, FailedWriteLeavesTheOldFileIntact)
{
    ASSERT_TRUE(IO::SaveFile(Data("Saves"), "MainSave.json", "old"));
    // Writing past the size limit raises this signal, whose default action ends the process. With
    // it ignored, the write returns an error that IO can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tiny = saved;
    // Just the soft limit is lowered. The hard limit stays as it was, so the old value can be set
    // again without special rights. The 4096 bytes written below go far beyond these 8.
    tiny.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const bool written = IO::SaveFile(Data("Saves"), "MainSave.json", std::string(4096, 'x'));
    // Put back before the assertions, because the limit applies to every file the process writes,
    // including a test report.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(written);
    EXPECT_TRUE(m_Log.Contains("IO.SaveFile() failed - "));
    EXPECT_EQ(Read(Data("Saves/MainSave.json")), "old");
    EXPECT_TRUE(NoTempFiles(Data("Saves")));
}

// Permissions do not stop root (CI runs as root): there the file layer's hook refuses the new file instead.
TEST_F(IOTest, WriteIntoReadOnlyFolderLeavesTheOldFileIntact)
{
    // Also creates the folder, which must exist with the old file in it before it is locked.
    ASSERT_TRUE(IO::SaveFile(Data("Locked"), "file.txt", "old"));
#if QUORVANE_FILE_FAULTS
    if (geteuid() == 0) Engine::FileFaults::FailNth(Engine::FileFaults::Op::Open, 1, EACCES);
#else
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
#endif
    // Without the write bit no new entry can be made in the folder, so the atomic write fails when
    // it creates its temporary file, before the old file is touched.
    ASSERT_EQ(chmod(Data("Locked").c_str(), 0555), 0);
    EXPECT_FALSE(IO::SaveFile(Data("Locked"), "file.txt", "new"));
    // Unlocked right after the attempt, so that the folder can be cleaned up whatever the checks
    // below find.
    chmod(Data("Locked").c_str(), 0755);
#if QUORVANE_FILE_FAULTS
    Engine::FileFaults::Clear();
#endif
    EXPECT_TRUE(m_Log.Contains("IO.SaveFile() failed - cannot create"));
    EXPECT_TRUE(m_Log.Contains("Permission denied"));
    EXPECT_EQ(Read(Data("Locked/file.txt")), "old");
    EXPECT_TRUE(NoTempFiles(Data("Locked")));
}

// The name needed for the folder is taken by a plain file; the save must fail and must not replace
// that file to make room.
TEST_F(IOTest, AFileInPlaceOfTheFolderFailsTheWrite)
{
    ASSERT_TRUE(IO::SaveFile(IO::DataPath(), "Saves", "a file, not a folder"));
    EXPECT_FALSE(IO::SaveFile(Data("Saves"), "MainSave.json", "new"));
    EXPECT_TRUE(m_Log.Contains("IO.SaveFile() failed - "));
    EXPECT_EQ(Read(Data("Saves")), "a file, not a folder");
}

// On these platforms loading, saving, deleting and renaming answer false without a log line.
// FileExists differs: the web player denies a file that is there, while the three consoles still
// report it.
TEST_F(IOTest, PlatformsWithoutWritableFiles)
{
    ASSERT_TRUE(IO::SaveFile(IO::DataPath(), "present.txt", "here"));
    struct Case
    {
        Engine::RuntimePlatform platform;
        bool exists;
    };
    for (const Case c : {Case{Engine::RuntimePlatform::WebPlayer, false}, Case{Engine::RuntimePlatform::PS4, true},
                         Case{Engine::RuntimePlatform::XboxOne, true}, Case{Engine::RuntimePlatform::Switch, true}})
    {
        SCOPED_TRACE(Engine::EnumName(c.platform));
        Engine::Application::SetPlatform(c.platform);
        m_Log.Clear();
        EXPECT_EQ(IO::FileExists(Data("present.txt")), c.exists);
        std::string text;
        EXPECT_FALSE(IO::LoadFile(Data("present.txt"), text));
        EXPECT_FALSE(IO::SaveFile(IO::DataPath(), "new.txt", "x"));
        EXPECT_FALSE(IO::DeleteFile(Data("present.txt")));
        EXPECT_FALSE(IO::RenameFile(Data("present.txt"), Data("moved.txt")));
        EXPECT_TRUE(m_Log.Lines().empty());
        // Only the web player complains, and only for the seek forms.
        EXPECT_FALSE(IO::SaveFile(IO::DataPath(), "new.txt", "x", IO::SeekOrigin::Begin));
        EXPECT_EQ(m_Log.Contains("System.IO is forbidden in webplayer application"),
                  c.platform == Engine::RuntimePlatform::WebPlayer);
    }
    Engine::Application::SetPlatform(m_Platform);
    // Looks at the disk after the loop to show that none of the refused calls changed or created a
    // file.
    EXPECT_EQ(Read(Data("present.txt")), "here");
    EXPECT_FALSE(FS::Exists(Data("new.txt")));
}

TEST_F(IOTest, RenameCopyAndListing)
{
    ASSERT_TRUE(IO::SaveFile(Data("src"), "a.txt", "A"));
    ASSERT_TRUE(IO::SaveFile(Data("src"), "b.json", "B"));
    ASSERT_TRUE(IO::SaveFile(Data("src/sub"), "c.txt", "C"));
    ASSERT_TRUE(IO::SaveFile(Data("dst"), "a.txt", "old"));

    // Without recursion the files of the top folder are copied over existing ones, and "sub" is
    // not created.
    EXPECT_TRUE(IO::CopyDirectory(Data("src"), Data("dst"), false));
    EXPECT_EQ(Read(Data("dst/a.txt")), "A");
    EXPECT_FALSE(FS::Exists(Data("dst/sub")));
    EXPECT_TRUE(IO::CopyDirectory(Data("src"), Data("dst"), true));
    EXPECT_EQ(Read(Data("dst/sub/c.txt")), "C");
    EXPECT_FALSE(IO::CopyDirectory(Data("src"), Data("src/sub/loop"), true)) << "would copy into itself forever";
    EXPECT_TRUE(m_Log.Contains("lies inside the copied folder"));
    m_Log.Clear();

    // CopyFile takes a target folder, creates it and keeps the file name, whereas RenameFile below
    // takes the full target path and replaces the file there.
    EXPECT_TRUE(IO::CopyFile(Data("src/b.json"), Data("one/two")));
    EXPECT_EQ(Read(Data("one/two/b.json")), "B");
    EXPECT_TRUE(IO::RenameFile(Data("one/two/b.json"), Data("dst/a.txt")));
    EXPECT_EQ(Read(Data("dst/a.txt")), "B");
    EXPECT_FALSE(FS::Exists(Data("one/two/b.json")));
    // The source was moved away by the first rename. A second attempt answers false without
    // logging an error, unlike the copies below, which name the source they could not find.
    EXPECT_FALSE(IO::RenameFile(Data("one/two/b.json"), Data("dst/a.txt")));
    EXPECT_TRUE(m_Log.Errors().empty());

    EXPECT_FALSE(IO::CopyFile(Data("nothing.txt"), Data("dst")));
    EXPECT_TRUE(m_Log.Contains("Source file does not exist or could not be found: " + Data("nothing.txt")));
    EXPECT_FALSE(IO::CopyDirectory(Data("nothing"), Data("dst"), true));
    EXPECT_TRUE(m_Log.Contains("Source directory does not exist or could not be found: " + Data("nothing")));

    std::vector<std::string> texts;
    std::vector<std::string> paths;
    // The search stays in the given folder: c.txt in "sub" also fits the pattern but is not
    // returned.
    IO::LoadAllFiles(Data("src"), "*.txt", texts, paths);
    EXPECT_THAT(paths, testing::ElementsAre(Data("src/a.txt")));
    EXPECT_THAT(texts, testing::ElementsAre("A"));
    std::vector<Engine::ByteArray> contents;
    // '?' stands for one character and '*' for any number, so both a.txt and b.json match.
    IO::LoadAllFiles(Data("src"), "?.*", contents);
    EXPECT_EQ(contents.size(), 2u);
    // The list still holds a path from the call above, so finding it empty shows that the call
    // replaces the content instead of appending.
    IO::GetFilePathes(Data("fresh"), "*", paths);
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(FS::IsDirectory(Data("fresh"))) << "a missing folder is created";
}

} // namespace
