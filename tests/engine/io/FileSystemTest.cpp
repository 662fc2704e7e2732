#include "engine/io/FileSystem.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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
    EXPECT_EQ(FileSystem::ListDirectory(dir.Path()), std::vector<std::string>{"save.json"});

    std::string error;
    EXPECT_FALSE(FileSystem::WriteFileAtomic(dir.File("missing/folder/x"), "x", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
    EXPECT_FALSE(FileSystem::ReadFile(dir.File("nope"), &error));
}

TEST(FileSystemTest, AWriteRemovesTemporaryFilesLeftByDeadProcesses)
{
    QuorvaneTest::TempDir dir;
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0); // a pid that is gone
    const std::string stale = dir.Write("save.json.tmp" + std::to_string(child) + "_0", "half");
    const std::string live = dir.Write("save.json.tmp" + std::to_string(getppid()) + "_0", "other writer");
    const std::string unrelated = dir.Write("other.json.tmp" + std::to_string(child) + "_0", "x");
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir.File("save.json"), "whole"));
    EXPECT_FALSE(FileSystem::Exists(stale));
    EXPECT_TRUE(FileSystem::Exists(live));
    EXPECT_TRUE(FileSystem::Exists(unrelated));
}

TEST(FileSystemTest, PathsAreCleanedLexically)
{
    struct Case
    {
        const char* path;
        const char* normal;
    };
    const Case cases[] = {{"a/./b//c", "a/b/c"}, {"a/b/../c", "a/c"}, {"/a/../../b", "/b"},
                          {"../a", "../a"},     {"a\\b", "a/b"},     {"", "."}};
    for (const auto& c : cases)
        EXPECT_EQ(FileSystem::NormalizePath(c.path), c.normal) << c.path;
    EXPECT_TRUE(FileSystem::IsInside("/data", "/data/Saves/x.json"));
    EXPECT_TRUE(FileSystem::IsInside("/data/", "/data"));
    EXPECT_FALSE(FileSystem::IsInside("/data", "/data/../etc/passwd"));
    EXPECT_FALSE(FileSystem::IsInside("/data", "/database/x"));
}

} // namespace
