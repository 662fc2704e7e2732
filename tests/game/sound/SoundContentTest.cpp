/*
 * Sets up the sound manager over the shipped content, loads the clip behind each registered path
 * and renders a button click to hear it.
 */
#include "tests/game/sound/SoundPlayerFixture.h"

#include <gtest/gtest.h>

namespace SoundTests
{

using SoundContentTest = SoundPlayerFixture;

TEST_F(SoundContentTest, EveryPathOfTheCatalogueLoadsAShippedClip)
{
    VUDaza::SoundPlayer::InitSoundManager(m_Manager);
    int paths = 0;
    for (const Engine::Value& key : CatalogueKeys())
        for (const std::string& path : PathsOf(key))
        {
            // Counted so that an empty catalogue cannot pass by never entering the loops.
            ++paths;
            const auto clip = m_Manager->LoadClip(path);
            ASSERT_TRUE(clip) << path;
            EXPECT_GT(clip->Length(), 0.0f) << path;
        }
    // 69 keys have one path each and the three sets have 14, 13 and 5: 69 + 32 = 101.
    EXPECT_EQ(paths, 101) << "72 keys, the Man, Woman and MapMoveTo sets counting each of their paths";
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(SoundContentTest, AButtonClickIsHeardUntilTheMasterVolumeGoesToZero)
{
    VUDaza::SoundPlayer::InitSoundManager(m_Manager);
    VUDaza::GenericAppState::PlayButtonSound()("Play");
    RunFrames(3);
    EXPECT_GT(RecentRms(2), 0.001);
    m_Manager->SetMasterVolume(0.0f);
    VUDaza::GenericAppState::PlayButtonSound()("Play");
    RunFrames(3);
    EXPECT_EQ(RecentRms(2), 0.0);
}

} // namespace SoundTests
