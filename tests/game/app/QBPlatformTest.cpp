#include "game/app/QBPlatform.h"

#include "engine/base/Exception.h"
#include "framework/data/files/IO.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using VUDaza::QBPlatform;

class QBPlatformTest : public QuorvaneTest::TestEnvironment
{
protected:
    ~QBPlatformTest() override { QBPlatform::ResetForTests(); }
};

TEST_F(QBPlatformTest, ReadsWholeFilesAndAnswersFalseForMissingOnes)
{
    m_DataDir.Write("Bundles/common.pkg", "PKG1");
    m_DataDir.Write("Bundles/empty.pkg", "");
    Engine::ByteArray data;
    EXPECT_TRUE(QBPlatform::LoadFile(QBTools::IO::DataPath() + "/Bundles/common.pkg", data));
    EXPECT_EQ(data.Length(), 4u);
    EXPECT_EQ(data[0], 'P');

    EXPECT_FALSE(QBPlatform::LoadFile(QBTools::IO::DataPath() + "/Bundles/empty.pkg", data)) << "no byte";
    EXPECT_NO_THROW(EXPECT_FALSE(QBPlatform::LoadFile(QBTools::IO::DataPath() + "/Bundles/missing.pkg", data)));
    EXPECT_TRUE(data.IsNull());
}

TEST_F(QBPlatformTest, TheHookTakesTheReadOverAndNeverThrowsThrough)
{
    std::vector<std::string> asked;
    QBPlatform::s_LoadFile() = [&](std::string_view path, Engine::ByteArray& data)
    {
        asked.emplace_back(path);
        if (path == "bad") throw Engine::IOException("device gone");
        data = Engine::ByteArray({1, 2});
        return true;
    };
    Engine::ByteArray data;
    EXPECT_TRUE(QBPlatform::LoadFile("apk://common", data));
    EXPECT_EQ(data.Length(), 2u);
    EXPECT_FALSE(QBPlatform::LoadFile("bad", data));
    EXPECT_TRUE(data.IsNull());
    EXPECT_THAT(asked, testing::ElementsAre("apk://common", "bad"));
    EXPECT_THAT(m_Log.Errors(),
                testing::ElementsAre(testing::HasSubstr("QBPlatform.LoadFile('bad') failed - device gone")));
}

} // namespace
