/*
 * Runs the file helpers against real folders, links, pipes and processes in temporary directories.
 * Writes must replace a file as a whole, clean up after dead writers and, when given a root
 * folder, refuse paths that resolve outside it. Reads must turn away anything that could block or
 * never end. Failures come back as a false or empty result with an optional message, and the tests
 * check its wording to prove that the intended rule caused the refusal.
 */
#include "engine/io/FileSystem.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

using namespace Engine;

namespace
{

TEST(FileSystemTest, AtomicWriteReplacesTheWholeFile)
{
    QuorvaneTest::TempDir dir;
    const std::string path = dir.File("save.json");
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, "first"));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, "second, longer"));
    EXPECT_EQ(FileSystem::ReadFile(path).value_or(""), "second, longer");
    // The new content goes through a temporary file beside the target; the listing proves that
    // none is left behind.
    EXPECT_EQ(FileSystem::ListDirectory(dir.Path()), std::vector<std::string>{"save.json"});

    std::string error;
    // A write does not create missing parent folders.
    EXPECT_FALSE(FileSystem::WriteFileAtomic(dir.File("missing/folder/x"), "x", &error));
    EXPECT_NE(error.find("cannot open folder"), std::string::npos);
    EXPECT_FALSE(FileSystem::ReadFile(dir.File("nope"), &error));
}

TEST(FileSystemTest, AWriteRemovesTemporaryFilesLeftByDeadProcesses)
{
    QuorvaneTest::TempDir dir;
    const pid_t child = fork();
    // The child leaves with _exit so that it runs none of the test program's exit handlers.
    if (child == 0) _exit(0);
    // Reaping is needed: until then the ended child still holds its pid and could pass for a
    // living process.
    waitpid(child, nullptr, 0); // a pid that is gone
    const std::string stale = dir.Write("save.json.tmp" + std::to_string(child) + "_0", "half");
    // The parent process is certainly alive, so this file stands for a write still in progress.
    const std::string live = dir.Write("save.json.tmp" + std::to_string(getppid()) + "_0", "other writer");
    // Same dead pid but a different target: a write tidies up only after its own file.
    const std::string unrelated = dir.Write("other.json.tmp" + std::to_string(child) + "_0", "x");
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir.File("save.json"), "whole"));
    EXPECT_FALSE(FileSystem::Exists(stale));
    EXPECT_TRUE(FileSystem::Exists(live));
    EXPECT_TRUE(FileSystem::Exists(unrelated));
}

// Opening a FIFO for reading waits for a writer: a read that opened it would hang here for ever.
TEST(FileSystemTest, ReadsRefuseAnythingButARegularFileAtOnce)
{
    QuorvaneTest::TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0644), 0);
    std::filesystem::create_directory(dir.File("folder"));
    // The type check has to look at what the link points to, not at the link.
    std::filesystem::create_symlink(dir.File("pipe"), dir.File("link-to-pipe"));
    // /dev/zero opens at once but has no end, so reading it whole would never finish.
    for (const std::string& path :
         {dir.File("pipe"), dir.File("link-to-pipe"), dir.File("folder"), std::string("/dev/zero")})
    {
        std::string error;
        EXPECT_FALSE(FileSystem::ReadFile(path, &error)) << path;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << path << ": " << error;
    }
    dir.Write("file", "bytes");
    std::filesystem::create_symlink(dir.File("file"), dir.File("link-to-file"));
    EXPECT_EQ(FileSystem::ReadFile(dir.File("link-to-file")).value_or(""), "bytes");
}

// Writes confined to a folder resolve links: a linked folder that leads outside is refused by every writer, one that
// stays inside is followed, and a link in place of the file itself is replaced or removed, never followed.
TEST(FileSystemTest, ConfinedWritesStayInsideTheirFolder)
{
    QuorvaneTest::TempDir data;
    QuorvaneTest::TempDir outside;
    const std::string victim = outside.Write("victim.txt", "keep");
    std::filesystem::create_symlink(outside.Path(), data.File("out"));
    std::filesystem::create_directory(data.File("inner"));
    std::filesystem::create_symlink(data.File("inner"), data.File("alias"));
    const std::string root = data.Path();
    // Inside the root by its text alone; only resolving the link "out" shows where it leads.
    const std::string escaped = data.File("out/victim.txt");

    // One row per writing call, each reduced to success or failure. The open row counts a
    // descriptor of 0 or more as success.
    const struct
    {
        const char* what;
        std::function<bool(std::string&)> call;
    } writes[] = {
        {"write", [&](std::string& e) { return FileSystem::WriteFileAtomic(escaped, "lost", &e, root); }},
        {"folders", [&](std::string& e) { return FileSystem::CreateDirectories(data.File("out/sub"), &e, root); }},
        {"remove", [&](std::string& e) { return FileSystem::RemoveFile(escaped, &e, root); }},
        {"rename from", [&](std::string& e) { return FileSystem::Rename(escaped, data.File("stolen.txt"), &e, root); }},
        {"rename to",
         [&](std::string& e)
         {
             // The source must exist, or the rename would fail for the wrong reason. The refused
             // rename leaves it in place, and the link row then uses it.
             data.Write("new.txt", "lost");
             return FileSystem::Rename(data.File("new.txt"), escaped, &e, root);
         }},
        {"link", [&](std::string& e) { return FileSystem::Link(data.File("new.txt"), data.File("out/l"), &e, root); }},
        {"open", [&](std::string& e) { return FileSystem::OpenForWriting(escaped, &e, root) >= 0; }},
    };
    for (const auto& w : writes)
    {
        std::string error;
        EXPECT_FALSE(w.call(error)) << w.what;
        EXPECT_NE(error.find("leads outside"), std::string::npos) << w.what << ": " << error;
        EXPECT_EQ(FileSystem::ReadFile(victim).value_or(""), "keep") << w.what;
    }
    // Neither the folder nor the hard link attempted above was created outside.
    EXPECT_EQ(FileSystem::ListDirectory(outside.Path()), std::vector<std::string>{"victim.txt"});

    EXPECT_TRUE(FileSystem::CreateDirectories(data.File("alias/deeper"), nullptr, root)) << "a link that stays inside";
    EXPECT_TRUE(FileSystem::WriteFileAtomic(data.File("alias/deeper/f"), "in", nullptr, root));
    EXPECT_EQ(FileSystem::ReadFile(data.File("inner/deeper/f")).value_or(""), "in");

    // Here the link is the last part of the path. Replacing or removing the entry affects only the
    // link, so the file it points to keeps its text.
    std::filesystem::create_symlink(victim, data.File("save.json"));
    EXPECT_TRUE(FileSystem::WriteFileAtomic(data.File("save.json"), "new", nullptr, root));
    EXPECT_FALSE(FileSystem::IsLink(data.File("save.json"))) << "the link is replaced by the file";
    std::filesystem::create_symlink(victim, data.File("gone.json"));
    EXPECT_TRUE(FileSystem::RemoveFile(data.File("gone.json"), nullptr, root));
    EXPECT_FALSE(FileSystem::Exists(data.File("gone.json")));
    // Opening works on the existing entry, so it would write through the link; it is refused with
    // a negative result.
    std::filesystem::create_symlink(victim, data.File("part"));
    EXPECT_LT(FileSystem::OpenForWriting(data.File("part"), nullptr, root), 0) << "a link is never opened for writing";
    EXPECT_EQ(FileSystem::ReadFile(victim).value_or(""), "keep");
}

TEST(FileSystemTest, PathsAreCleanedLexically)
{
    struct Case
    {
        const char* path;
        const char* normal;
    };
    // Only the text is examined, never the disk. A ".." at the root has nowhere to go and is
    // dropped, while a leading one in a relative path is kept. Backslashes count as separators.
    const Case cases[] = {{"a/./b//c", "a/b/c"}, {"a/b/../c", "a/c"}, {"/a/../../b", "/b"},
                          {"../a", "../a"},      {"a\\b", "a/b"},     {"", "."}};
    for (const auto& c : cases)
        EXPECT_EQ(FileSystem::NormalizePath(c.path), c.normal) << c.path;
    EXPECT_TRUE(FileSystem::IsInside("/data", "/data/Saves/x.json"));
    EXPECT_TRUE(FileSystem::IsInside("/data/", "/data"));
    // The path is cleaned before comparing and becomes /etc/passwd.
    EXPECT_FALSE(FileSystem::IsInside("/data", "/data/../etc/passwd"));
    // A shared prefix is not enough: the match must end at a separator.
    EXPECT_FALSE(FileSystem::IsInside("/data", "/database/x"));
}

} // namespace
