#include "tests/game/sound/SoundPlayerFixture.h"

#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

namespace SoundTests
{

using SoundContentTest = SoundPlayerFixture;

TEST_F(SoundContentTest, EveryPathOfTheCatalogueLoadsAShippedClip)
{
    if (!Engine::FileSystem::IsDirectory(QuorvaneTest::SourceContentPath() + "/Resources/Sound"))
        GTEST_SKIP() << "content/Resources/Sound is not there yet: the clips come with the sound generator";
    VUDaza::SoundPlayer::InitSoundManager(m_Manager);
    int paths = 0;
    for (const Engine::Value& key : CatalogueKeys())
        for (const std::string& path : PathsOf(key))
        {
            ++paths;
            const auto clip = m_Manager->LoadClip(path);
            ASSERT_TRUE(clip) << path;
            EXPECT_GT(clip->Length(), 0.0f) << path;
        }
    EXPECT_EQ(paths, 101) << "72 keys, the Man, Woman and MapMoveTo sets counting each of their paths";
    EXPECT_TRUE(m_Log.Errors().empty());
}

} // namespace SoundTests
