#include "game/sound/AudioPlayer.h"

#include "tests/support/TestEnvironment.h"

namespace
{

using VUDaza::AudioPlayer;

class AudioPlayerTest : public QuorvaneTest::TestEnvironment
{
};

TEST_F(AudioPlayerTest, EverySoundTypeStartsAtFullVolumeInANewTableEachTime)
{
    const Engine::Hashtable volumes = AudioPlayer::GetDefaultSoundTypeVolumes();
    std::vector<std::string> names;
    for (const auto& key : volumes.Keys())
    {
        names.push_back(key.ToString());
        EXPECT_EQ(volumes.Get(key), Engine::Value(1.0f)) << names.back();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Sfx", "Music", "Ambient", "Menu", "Voice"}));

    volumes.Set("Music", 0.5f);
    EXPECT_EQ(AudioPlayer::GetDefaultSoundTypeVolumes().Get("Music"), Engine::Value(1.0f));
}

} // namespace
