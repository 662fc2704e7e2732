#include "engine/resources/Resources.h"

#include "engine/resources/TextAsset.h"
#include "engine/runtime/Application.h"
#include "tests/support/TestEnvironment.h"

namespace
{

using Engine::Resources;
using Engine::TextAsset;

class ResourcesTest : public QuorvaneTest::TestEnvironment
{
protected:
    ResourcesTest() { Engine::Application::SetContentPath(m_Content.Path()); }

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
    EXPECT_FALSE(Resources::Load<TextAsset>("Data/Table.txt")) << "the extension is not part of the path";
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(ResourcesTest, DecodesByteOrderMarks)
{
    struct Case
    {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF<a>\xC3\xA9</a>", "<a>\xC3\xA9</a>"},
        {std::string("\xFF\xFE<\0\xE9\0", 6), "<\xC3\xA9"},
        {std::string("\xFE\xFF\0<\0\xE9", 6), "<\xC3\xA9"},
        {"plain \xE9", "plain \xE9"}, // not UTF-8: kept as it is
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Write("Asset.xml", c.bytes);
        const Engine::Ptr<TextAsset> asset = Resources::Load<TextAsset>("Asset");
        ASSERT_TRUE(asset);
        EXPECT_EQ(asset->Text(), c.text);
        EXPECT_EQ(asset->Bytes(), c.bytes);
    }
}

TEST_F(ResourcesTest, RefusesPathsOutsideTheResourceFolder)
{
    m_Content.Write("Secret.txt", "outside Resources");
    m_Content.Write("Resources/Inside.txt", "in");
    const std::vector<std::string> paths = {"../Secret", "Sub/../../Secret", "/etc/passwd", "\\etc\\passwd",
                                            std::string("Inside\0/../../Secret", 20)};
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        m_Log.Clear();
        EXPECT_FALSE(Resources::Load<TextAsset>(path));
        EXPECT_TRUE(m_Log.Contains("is not a path inside the resource folder"));
    }
    EXPECT_TRUE(Resources::Load<TextAsset>("Sub/../Inside")) << "a path that stays inside is fine";
}

} // namespace
