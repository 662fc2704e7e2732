/*
 * Drives the music player through a headless engine and checks the result three ways: by mixer
 * parameters, by what the two music slots hold and by the level of each tone in the rendered
 * sound. A test first changes what the engine will load, if it needs to, then calls StartEngine,
 * makes a request and moves time on with RunFrames. Sixty-four frames make one second, so the
 * frame counts are durations. The tones have different pitches so that two musics sounding
 * together can be measured apart.
 */
#include "tests/game/sound/AudioEngineFixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace SoundTests
{

using Engine::Ptr;
using Engine::Value;
using VUDaza::AudioPlayer;
using VUDaza::MusicPlayer;

// The engine with the shipped mixer over tones: "Low" (4 s, 500 Hz), "High" (4 s, 1500 Hz), "Two" (2 s, 1 kHz),
// "One" (1 s, 1 kHz), "Bright" (4 s, 5 kHz) and "Wind" (0.5 s, 250 Hz, the ambience). Every clip that starts is
// recorded by path.
class MusicPlayerTest : public AudioEngineFixture
{
protected:
    MusicPlayerTest()
    {
        Tone("Low", 4.0f, 500.0f);
        Tone("High", 4.0f, 1500.0f);
        Tone("Two", 2.0f, 1000.0f);
        Tone("One", 1.0f, 1000.0f);
        Tone("Bright", 4.0f, 5000.0f);
        Tone("Wind", 0.5f, 250.0f);
        AudioPlayer::OnAudioClipPlayed().Add([this](const Value&, const std::string& path)
                                             { m_Played.push_back(path); });
    }

    // Pairs each path with c_Common and keeps the order given. Nothing is loaded here, so a path
    // without a tone still yields a reference.
    static std::vector<MusicPlayer::MusicReference> Musics(std::initializer_list<const char*> paths)
    {
        std::vector<MusicPlayer::MusicReference> musics;
        for (const char* path : paths)
            musics.emplace_back(c_Common, path);
        return musics;
    }

    // Paths in the order their clips started. A restart of the same path adds it again, which is
    // how the cycle tests count repeats.
    std::vector<std::string> m_Played;
};

TEST_F(MusicPlayerTest, TheMixerIsFoundWithItsGroupsAndMusicIsRoutedToTheFreeSlot)
{
    StartEngine();
    ASSERT_TRUE(Music().MasterMixer());
    EXPECT_TRUE(m_Log.Errors().empty()) << testing::PrintToString(m_Log.Errors());
    MusicPlayer::PlayMusic(c_Common, "Low");
    const auto source = Music().MusicSources()[0];
    ASSERT_TRUE(source);
    EXPECT_EQ(source->OutputGroup()->Path(), "Master/Music1");
    EXPECT_EQ(Parameter("Music1Volume"), 0.0f);
    RunFrames(16);
    EXPECT_NEAR(RecentAmplitude(500.0f), c_Amplitude, 0.01) << "alone: no crossfade, full volume";
}

// The old slot is cleared as soon as the swap is asked for, but its source goes on sounding until
// its fade ends, so the slots alone do not tell what is audible.
TEST_F(MusicPlayerTest, ACrossfadeSwapsTheSlotsOverOneSecond)
{
    StartEngine();
    MusicPlayer::PlayMusic(c_Common, "Low");
    RunFrames(32);
    MusicPlayer::PlayMusic(c_Common, "High");
    const auto sources = Music().MusicSources();
    EXPECT_FALSE(sources[0]) << "the old slot is emptied at once";
    ASSERT_TRUE(sources[1]);
    EXPECT_EQ(sources[1]->OutputGroup()->Path(), "Master/Music2");
    // Levels of each slot's tone at t = 0, 0.5 and 1 s of the fade (the render of the frame just run).
    RunFrames(1);
    // The 0.01 s window is shorter than a frame (1/64 s, about 0.0156 s), so the measure covers
    // just the latest point of the fade and does not average over earlier ones.
    EXPECT_NEAR(RecentAmplitude(500.0f, 0.01f), c_Amplitude, 0.03);
    EXPECT_LT(RecentAmplitude(1500.0f, 0.01f), 0.05);
    RunFrames(31);
    // Both tones stand at half amplitude midway, about -6 dB each: the fade is linear in gain, not
    // in decibels.
    EXPECT_NEAR(RecentAmplitude(500.0f, 0.01f), c_Amplitude * 0.5, 0.03);
    EXPECT_NEAR(RecentAmplitude(1500.0f, 0.01f), c_Amplitude * 0.5, 0.03);
    // This makes 65 frames since the swap, one more than the second needs, so the last step of the
    // fade has been applied and rendered.
    RunFrames(33);
    EXPECT_LT(RecentAmplitude(500.0f, 0.01f), 0.01);
    EXPECT_NEAR(RecentAmplitude(1500.0f, 0.01f), c_Amplitude, 0.03);
    EXPECT_EQ(Parameter("Music1Volume"), -80.0f) << "the faded slot ends at silence";
    EXPECT_EQ(Parameter("Music2Volume"), 0.0f);
    RunFrames(8);
    EXPECT_EQ(Player().SoundCount(), 1u) << "the old music stopped after its fade";
}

// The level of the same 5 kHz tone is taken three times: with the filter open, at 500 Hz and open
// again. The first serves as the reference for the other two.
TEST_F(MusicPlayerTest, TheLowpassFiltersTheMusicAndItsOpenSettingLeavesItAlone)
{
    StartEngine();
    MusicPlayer::PlayMusic(c_Common, "Bright");
    RunFrames(32);
    const double open = RecentRms(16);
    MusicPlayer::ActivateLowpass(500.0f);
    RunFrames(64 * 5);
    EXPECT_NEAR(Parameter("Lowpass"), 500.0f, 0.01f) << "eased all the way";
    // Five seconds of easing outlast the 4 s clip, so the tone has to be started again before it
    // can be measured. Without a reference the same path is accepted.
    MusicPlayer::PlayMusic(c_Common, "Bright");
    // One and a half seconds pass any one-second fade and still lie well inside the clip.
    RunFrames(96);
    const double filtered = RecentRms(16);
    // -30 dB means less than about 3 % of the open level is left.
    EXPECT_LT(20.0 * std::log10(filtered / open), -30.0) << "5 kHz through a 500 Hz low-pass";
    MusicPlayer::ActivateLowpass();
    RunFrames(64 * 5);
    // Exact equality holds only if the easing lands on its target; a value that merely came close
    // would fail.
    EXPECT_EQ(Parameter("Lowpass"), 22000.0f);
    MusicPlayer::PlayMusic(c_Common, "Bright");
    RunFrames(96);
    EXPECT_NEAR(20.0 * std::log10(RecentRms(16) / open), 0.0, 1.0) << "22000 Hz filters nothing";
}

TEST_F(MusicPlayerTest, TheMusicVolumeEasesAndStopsAtSilence)
{
    StartEngine();
    MusicPlayer::PlayMusic(c_Common, "Low");
    MusicPlayer::FadeMusicVolume(0.5f);
    RunFrames(1);
    // The gap from 1 to 0.5 is 0.5, and 5 % of it is 0.025, so the first frame leaves a gain of
    // 0.975, about -0.22 dB.
    EXPECT_NEAR(Parameter("MusicVolume"), 20.0f * std::log10(0.975f), 1e-3f) << "5 % of the gap per frame";
    RunFrames(200);
    EXPECT_NEAR(Parameter("MusicVolume"), -6.02f, 0.01f);
    MusicPlayer::FadeMusicVolume(0.0f);
    // Taking 5 % of the gap each frame never reaches zero by itself: after 400 frames a gain of
    // 0.5 would still be about 6e-10. The logarithm of zero is minus infinity, so each frame is
    // checked for a finite value on the way to the -80 dB floor.
    for (int i = 0; i < 400; ++i)
    {
        RunFrames(1);
        ASSERT_TRUE(std::isfinite(Parameter("MusicVolume"))) << i;
    }
    EXPECT_EQ(Parameter("MusicVolume"), -80.0f);
    EXPECT_LT(RecentRms(8), 1e-6) << "a group at -80 dB is silent";
    EXPECT_EQ(Music().ActualMusicVolume(), 0.0f) << "the easing lands on its target";
}

// Uses the fader directly, without a music playing, so that the parameter moves by its fades
// alone.
TEST_F(MusicPlayerTest, GroupFadersReachSilenceAndFullVolume)
{
    StartEngine();
    const auto fader = Music().GetQBComponent<VUDaza::AudioGroupFader>();
    const auto mixer = Music().MasterMixer();
    int ends = 0;
    fader->FadeOut(mixer, "Music1Volume", 1.0f, [&] { ++ends; });
    RunFrames(65);
    EXPECT_EQ(Parameter("Music1Volume"), -80.0f);
    // The callback runs once at the end of the fade, not on each frame after it.
    EXPECT_EQ(ends, 1);
    fader->FadeIn(mixer, "Music1Volume", 1.0f);
    // No frame has run since FadeIn, so the starting value is written by the call itself.
    EXPECT_EQ(Parameter("Music1Volume"), -80.0f) << "t = 0";
    RunFrames(32);
    // The gain runs linearly from 0.0001 to 1. The lower end is exactly -80 dB, and the middle,
    // 0.50005, is about -6.02 dB.
    EXPECT_NEAR(Parameter("Music1Volume"), 20.0f * std::log10(0.0001f + 0.9999f * 0.5f), 0.01f) << "t = 0.5";
    RunFrames(33);
    EXPECT_NEAR(Parameter("Music1Volume"), 0.0f, 1e-4f) << "t = 1";
    EXPECT_EQ(fader->IdleTimerCount(), 1u) << "one timer served both fades";
}

TEST_F(MusicPlayerTest, ACycleOfOneRestartsItBeforeItsEndOnTheOtherSlot)
{
    StartEngine();
    MusicPlayer::CycleMusic(Musics({"Two"}));
    EXPECT_THAT(m_Played, testing::ElementsAre("Two")) << "the first music starts at once";
    const auto first = Music().MusicSources()[0];
    // The follower is due 1.2 s before the end of the 2 s clip, at 0.8 s or 51.2 frames: not yet
    // after 50 frames, but by the 52nd.
    RunFrames(50);
    EXPECT_EQ(m_Played.size(), 1u);
    RunFrames(2);
    EXPECT_THAT(m_Played, testing::ElementsAre("Two", "Two")) << "0.8 s: 1.2 s before the end";
    EXPECT_FALSE(Music().MusicSources()[0]);
    EXPECT_TRUE(Music().MusicSources()[1]);
    // The wait counts from the second start, at frame 52, so the third falls due at 103.2 and has
    // come by frame 104.
    RunFrames(52);
    EXPECT_THAT(m_Played, testing::ElementsAre("Two", "Two", "Two")) << "and again, back on the first slot";
    EXPECT_TRUE(Music().MusicSources()[0]);
    EXPECT_NE(Music().MusicSources()[0], first) << "the first source went back to the pool and another serves";
}

// A 1 s clip less the 1.2 s lead would leave a wait of -0.2 s. No timer is started, so the cycle
// ends with the clip.
TEST_F(MusicPlayerTest, AMusicShorterThanTheLeadIsNotFollowed)
{
    StartEngine();
    MusicPlayer::CycleMusic(Musics({"One"}));
    RunFrames(64 * 3);
    EXPECT_THAT(m_Played, testing::ElementsAre("One"));
    EXPECT_FALSE(Music().MusicTimer()->IsRunning());
    EXPECT_FALSE(Music().MusicSources()[0]) << "its end emptied the slot";
}

TEST_F(MusicPlayerTest, ACycleOfTwoNeverRepeatsAPathAcrossRefills)
{
    StartEngine();
    // Indices 0, 0, 1, 0, 0, 1 ...: each refill's first draw is the path just played, unless drawn again.
    int draws = 0;
    // The modulo keeps the scripted index inside the range asked for: with one entry left, every
    // draw becomes 0. The 1 in each three draws lets a repeated draw get away from the path just
    // played.
    Music().RandomMusics()->SetRange([&](int, int max) { return std::array{0, 0, 1}[draws++ % 3] % max; });
    MusicPlayer::CycleMusic(Musics({"Two", "Low"}));
    // Two waits 0.8 s for its follower and Low 2.8 s. Eight plays that begin with Two need four
    // short and three long waits, 11.6 s in all, so twelve seconds are enough; the limit stops the
    // loop if the cycle stalls.
    for (int i = 0; i < 64 * 12 && m_Played.size() < 8; ++i)
        RunFrames(1);
    ASSERT_GE(m_Played.size(), 8u);
    for (size_t i = 1; i < m_Played.size(); ++i)
        EXPECT_NE(m_Played[i], m_Played[i - 1]) << i;
}

TEST_F(MusicPlayerTest, TheSameSetReferenceDoesNothingAndAnotherRestarts)
{
    StartEngine();
    const Engine::Hashtable set;
    MusicPlayer::CycleMusic(Musics({"Low"}), Value(set));
    // The list differs but the reference is the same table, so the request is dropped: the
    // reference decides, not the musics.
    MusicPlayer::CycleMusic(Musics({"High"}), Value(set));
    EXPECT_THAT(m_Played, testing::ElementsAre("Low"));
    MusicPlayer::CycleMusic(Musics({"High"}), Value(Engine::Hashtable()));
    EXPECT_THAT(m_Played, testing::ElementsAre("Low", "High")) << "an equal-looking table is another reference";
    // A text differs from the table held before, so Low starts. The next call brings an equal text
    // and is ignored although it names another path.
    MusicPlayer::PlayMusic(c_Common, "Low", Value("Quay"));
    MusicPlayer::PlayMusic(c_Common, "High", Value("Quay"));
    EXPECT_THAT(m_Played, testing::ElementsAre("Low", "High", "Low")) << "texts compare by value";
    MusicPlayer::PlayMusic(c_Common, "High");
    MusicPlayer::PlayMusic(c_Common, "Low");
    EXPECT_THAT(m_Played, testing::ElementsAre("Low", "High", "Low", "High", "Low")) << "no reference: always";
}

TEST_F(MusicPlayerTest, AnEmptyCycleFadesTheMusicOutAndStops)
{
    StartEngine();
    MusicPlayer::CycleMusic(Musics({"Low", "High"}));
    RunFrames(16);
    MusicPlayer::CycleMusic({});
    // The timer stops at once, before the fade has run; otherwise a follower could start during
    // the fade.
    EXPECT_FALSE(Music().MusicTimer()->IsRunning());
    RunFrames(32);
    // Half of the one-second fade is a gain of one half, about -6 dB.
    EXPECT_NEAR(Parameter("Music1Volume"), -6.0f, 0.2f);
    RunFrames(48);
    EXPECT_LT(RecentRms(8), 1e-6);
    EXPECT_FALSE(Music().MusicSources()[0]);
    EXPECT_EQ(Player().SoundCount(), 0u);
    EXPECT_EQ(Music().RandomMusics()->SourceCount(), 0);
}

TEST_F(MusicPlayerTest, MusicsThatDoNotLoadAreLeftOut)
{
    StartEngine();
    MusicPlayer::CycleMusic(Musics({"Missing", "Low"}));
    EXPECT_THAT(m_Played, testing::ElementsAre("Low"));
    // An entry that fails to load is dropped while the set is built, so it can never be drawn
    // later.
    EXPECT_EQ(Music().RandomMusics()->SourceCount(), 1);
    // Cleared so that the check below sees only what the second cycle starts.
    m_Played.clear();
    MusicPlayer::CycleMusic(Musics({"Missing"}));
    RunFrames(8);
    EXPECT_TRUE(m_Played.empty());
}

TEST_F(MusicPlayerTest, TheGuardsKeepTheMusicSilent)
{
    StartEngine();
    // The switch is static and not part of the player, so it is turned on again before the last
    // check.
    VUDaza::QBPlatform::SetPlayMusics(false);
    MusicPlayer::CycleMusic(Musics({"Low"}));
    MusicPlayer::PlayMusic(c_Common, "Low");
    EXPECT_TRUE(m_Played.empty());
    VUDaza::QBPlatform::SetPlayMusics(true);
    MusicPlayer::PlayMusic(c_Common, "Low");
    // One play and not three: the two refused requests were not kept for later.
    EXPECT_EQ(m_Played.size(), 1u);
}

TEST_F(MusicPlayerTest, TheNextMusicCanBeForced)
{
    StartEngine();
    MusicPlayer::CycleMusic(Musics({"Low", "High"}));
    RunFrames(4);
    // Four frames in, neither music is near its follower's time, so the second play can come only
    // from this call.
    Music().PlayNextMusic();
    EXPECT_EQ(m_Played.size(), 2u);
    EXPECT_NE(m_Played[0], m_Played[1]);
    EXPECT_TRUE(Music().MusicTimer()->IsRunning()) << "the one after is timed again";
}

TEST_F(MusicPlayerTest, TheDeveloperKeyMStartsTheNextMusicWhileTheGameGateAllows)
{
    StartEngine();
    VUDaza::DC_Launcher::Inst()->m_EasyCheat = true;
    MusicPlayer::CycleMusic(Musics({"Low", "High"}));
    auto& backend = static_cast<Engine::HeadlessBackend&>(m_Player->GetBackend());
    backend.PressKey(Engine::KeyCode::M);
    RunFrames(1);
    // The key has to be released for the later press to count as a new one.
    backend.ReleaseKey(Engine::KeyCode::M);
    RunFrames(1);
    EXPECT_EQ(m_Played.size(), 1u) << "C is not held: the gate is shut";
    backend.PressKey(Engine::KeyCode::C);
    backend.PressKey(Engine::KeyCode::M);
    RunFrames(1);
    EXPECT_EQ(m_Played.size(), 2u);
    // M is still held during this frame, which shows that the press and not the held state starts
    // the music.
    RunFrames(1);
    EXPECT_EQ(m_Played.size(), 2u) << "once per press";
}

TEST_F(MusicPlayerTest, TheAmbienceLoopsOnItsOwnSlotAndIsReplaced)
{
    StartEngine();
    MusicPlayer::PlayAmbience(c_Common, "Wind");
    const auto first = Music().AmbienceSource();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->Loop());
    // With no output group the ambience bypasses the mixer groups that the music is faded through.
    EXPECT_FALSE(first->OutputGroup());
    // One second is twice the length of the 0.5 s clip, so only a looping source is still playing.
    RunFrames(64);
    EXPECT_TRUE(first->IsPlaying()) << "longer than its clip";
    EXPECT_NEAR(RecentAmplitude(250.0f), c_Amplitude, 0.02);
    MusicPlayer::PlayAmbience(c_Common, "Bright");
    EXPECT_NE(Music().AmbienceSource(), first);
    RunFrames(16);
    EXPECT_FALSE(first->IsPlaying()) << "the old one stopped with a short fade";
    EXPECT_LT(RecentAmplitude(250.0f), 0.01);
}

TEST_F(MusicPlayerTest, WithoutTheMixerMusicPlaysUnroutedAndTheOldOneStops)
{
    // Has to come before StartEngine, because the player looks for its mixer while it initialises.
    m_Mixer.reset();
    StartEngine();
    EXPECT_TRUE(m_Log.Contains("MusicPlayer.Initialize() - no mixer Sounds/MusicMixer"));
    MusicPlayer::PlayMusic(c_Common, "Low");
    const auto old = Music().MusicSources()[0];
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->OutputGroup());
    // Both calls must be harmless without a mixer; the full level of High at the end shows that
    // neither touched the sound.
    MusicPlayer::FadeMusicVolume(0.5f);
    MusicPlayer::ActivateLowpass(500.0f);
    RunFrames(16);
    MusicPlayer::PlayMusic(c_Common, "High");
    RunFrames(16);
    EXPECT_LT(RecentAmplitude(500.0f), 0.01) << "no fade to run: the old music stopped";
    EXPECT_NEAR(RecentAmplitude(1500.0f), c_Amplitude, 0.01) << "no easing output without the mixer";
}

TEST_F(MusicPlayerTest, AMixerMissingAPartIsNotUsedAndTheLineNamesIt)
{
    // Just Music2 and its volume parameter are absent, so the logged line can be checked for
    // exactly those two names.
    m_Mixer = R"({ "master": { "name": "Master", "children": [ { "name": "Music1" } ] },
                   "parameters": [ { "name": "Lowpass", "group": "Master", "property": "lowpass" },
                                   { "name": "MusicVolume", "group": "Master", "property": "volume" },
                                   { "name": "Music1Volume", "group": "Music1", "property": "volume" } ] })";
    StartEngine();
    EXPECT_TRUE(m_Log.Contains("has no group \"Music2\", parameter \"Music2Volume\""))
        << testing::PrintToString(m_Log.Errors());
    EXPECT_FALSE(Music().MasterMixer());
    MusicPlayer::PlayMusic(c_Common, "Low");
    // Music1 exists in this mixer and is still not used: a mixer is taken whole or not at all.
    EXPECT_FALSE(Music().MusicSources()[0]->OutputGroup());
    RunFrames(4);
    EXPECT_NEAR(RecentAmplitude(500.0f), c_Amplitude, 0.01);
}

TEST_F(MusicPlayerTest, ARefusedMixerFileLeavesThePlayerWithoutMixer)
{
    // The unknown key "colour" makes the loader refuse the file. Two lines follow, one naming the
    // key and one from the player that finds no mixer.
    m_Mixer = R"({ "master": { "name": "Master", "colour": 3 } })";
    StartEngine();
    EXPECT_TRUE(m_Log.Contains("colour"));
    EXPECT_TRUE(m_Log.Contains("MusicPlayer.Initialize() - no mixer Sounds/MusicMixer"));
    EXPECT_FALSE(Music().MasterMixer());
}

} // namespace SoundTests
