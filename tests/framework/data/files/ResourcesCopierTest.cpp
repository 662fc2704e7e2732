/*
 * Copies listed resources from a temporary content folder to an out folder below the data path and
 * reads the results back from disk. ResourcesCopier keeps its two base directories between calls,
 * so the constructor sets both for each test, after the content path. CopyFiles takes the names
 * from a descriptor and copies the descriptor too, while CopyFile handles a single name.
 */
#include "framework/data/files/ResourcesCopier.h"

#include "engine/io/FileSystem.h"
#include "engine/runtime/Application.h"
#include "framework/data/files/IO.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace QBTools;

namespace
{

// A content folder of its own: Resources/Copy holds a descriptor and the files it lists.
class ResourcesCopierTest : public QuorvaneTest::TestEnvironment
{
protected:
    ResourcesCopierTest()
    {
        // Loading trims the carriage return and the spaces around the names, and the final line
        // feed leaves an empty third entry.
        m_Content.Write("Resources/Copy/list.txt", "a.txt\r\n  sub/b.json \n");
        m_Content.Write("Resources/Copy/a.txt", "alpha \xC3\xA9");
        m_Content.Write("Resources/Copy/sub/b.json", "{}");
        Engine::Application::SetContentPath(m_Content.Path());
        ResourcesCopier::SetResourcesBaseDirectory("Copy");
        ResourcesCopier::SetOutputBaseDirectory(IO::DataPath() + "/out");
    }

    static std::string Output(const std::string& file)
    {
        // The marker keeps a file that was not written apart from one that is empty.
        return Engine::FileSystem::ReadFile(IO::DataPath() + "/out/" + file).value_or("<missing>");
    }

    QuorvaneTest::TempDir m_Content;
};

TEST_F(ResourcesCopierTest, CopiesEveryListedFileThenTheDescriptor)
{
    EXPECT_THAT(*ResourcesCopier::LoadDescriptor("list.txt"), testing::ElementsAre("a.txt", "sub/b.json", ""));
    // The empty entry only logs an error; the call still succeeds.
    ASSERT_TRUE(ResourcesCopier::CopyFiles("list.txt", false));
    EXPECT_EQ(Output("a.txt"), "alpha \xC3\xA9"); // raw bytes, not ASCII text
    EXPECT_EQ(Output("sub/b.json"), "{}");
    EXPECT_EQ(Output("list.txt"), "a.txt\r\n  sub/b.json \n");
    // The empty line after the final line feed names no resource.
    EXPECT_THAT(m_Log.Errors(), testing::ElementsAre(testing::EndsWith("Error - Copy/ is invalid")));
}

TEST_F(ResourcesCopierTest, ExistingFilesAreReplacedOnlyWhenAsked)
{
    ASSERT_TRUE(IO::SaveFile(IO::DataPath() + "/out", "a.txt", std::string_view("old")));
    ResourcesCopier::CopyFile("a.txt", false);
    EXPECT_EQ(Output("a.txt"), "old");
    ResourcesCopier::CopyFile("a.txt", true);
    EXPECT_EQ(Output("a.txt"), "alpha \xC3\xA9");
}

TEST_F(ResourcesCopierTest, MissingResourcesAndPathsOutsideTheDataFolder)
{
    EXPECT_FALSE(ResourcesCopier::CopyFiles("none.txt", true));
    EXPECT_THAT(m_Log.Errors(),
                testing::ElementsAre(testing::EndsWith("ResourcesCopier.LoadDescriptor() - Copy/none.txt is invalid")));
    m_Log.Clear();
    ResourcesCopier::SetOutputBaseDirectory(IO::DataPath() + "/../elsewhere");
    ResourcesCopier::CopyFile("a.txt", true);
    // As text this path begins with the data path, so the refusal depends on resolving the two
    // dots first.
    EXPECT_FALSE(Engine::FileSystem::Exists(IO::DataPath() + "/../elsewhere/a.txt"));
    EXPECT_TRUE(m_Log.Contains("is outside the persistent data folder"));
}

TEST_F(ResourcesCopierTest, PathHelpers)
{
    // A dot in a folder name starts no extension, and in the next case only the last dot counts.
    EXPECT_EQ(ResourcesCopier::RemoveExtension("dir.v2/file"), "dir.v2/file");
    EXPECT_EQ(ResourcesCopier::RemoveExtension("a/b.c.txt"), "a/b.c");
    EXPECT_EQ(ResourcesCopier::RemoveExtension("plain"), "plain");
    std::string empty, mixed = "a\\b";
    ResourcesCopier::EnsureBaseDirectory(empty);
    ResourcesCopier::EnsureBaseDirectory(mixed);
    EXPECT_EQ(empty, "/");
    EXPECT_EQ(mixed, "a/b/");
    // The constructor passed Copy without a slash; the setter added it.
    EXPECT_EQ(ResourcesCopier::ResourcesBaseDirectory(), "Copy/");
}

} // namespace
