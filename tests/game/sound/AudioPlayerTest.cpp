/*
 * Plays sounds through the audio engine on a headless player and checks them from three sides: the
 * record the player keeps for a source, the end callbacks gathered in m_Ends, and the captured
 * output. Tones go into the package in the constructor, StartEngine loads it and brings up the
 * components, then a play returns a source whose record moves between waiting, playing and paused
 * as frames run. A finished sound leaves the player and its source goes back to a pool. Frames
 * last 1/64 s, so the frame counts stand for clip lengths, waits and fades.
 */
#include "tests/game/sound/AudioEngineFixture.h"

#include <gmock/gmock.h>

namespace SoundTests
{

using Engine::Ptr;
using Engine::Value;
using VUDaza::AudioPlayer;
using VUDaza::EAudioSourceState;
using VUDaza::Const::ESoundType;

// Needs no engine, as the defaults come from a static call. The expected names also fix the order
// of the keys.
TEST(AudioPlayerDefaults, EverySoundTypeStartsAtFullVolumeInANewTableEachTime)
{
    const Engine::Hashtable volumes = AudioPlayer::GetDefaultSoundTypeVolumes();
    std::vector<std::string> names;
    for (const auto& key : volumes.Keys())
    {
        names.push_back(key.ToString());
        EXPECT_EQ(volumes.Get(key), Engine::Value(1.0f)) << names.back();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Sfx", "Music", "Ambient", "Menu", "Voice"}));

    // The table can be written through a const variable, so a shared default table would carry
    // this 0.5 into the next call.
    volumes.Set("Music", 0.5f);
    EXPECT_EQ(AudioPlayer::GetDefaultSoundTypeVolumes().Get("Music"), Engine::Value(1.0f));
}

// The engine over a package holding a 1 s tone "Beep" (1 kHz) and a 3 s tone "Hum" (500 Hz).
class AudioPlayerTest : public AudioEngineFixture
{
protected:
    // The tones are queued before StartEngine, which writes the package from the queued files; a
    // tone added later would not be in it.
    AudioPlayerTest()
    {
        Tone("Beep", 1.0f, 1000.0f);
        Tone("Hum", 3.0f, 500.0f);
    }

    // Replaces any onEnd already set in the options. The callback keeps the bare path pointer, so
    // the text must outlive the sound, as a literal does.
    Ptr<Engine::AudioSource> Play(const char* path, AudioPlayer::PlayOptions options = Options())
    {
        options.onEnd = [this, path] { m_Ends.push_back(path); };
        return AudioPlayer::PlaySound(c_Common, path, options);
    }

    // Paths in the order their end callbacks ran.
    std::vector<std::string> m_Ends;
};

TEST_F(AudioPlayerTest, TheEngineStartsItsListenerAndComponentsInOrder)
{
    StartEngine();
    ASSERT_TRUE(m_Engine->AudioListener());
    EXPECT_EQ(m_Engine->AudioListener()->GetSceneObject()->Name(), "AudioListener");
    EXPECT_EQ(m_Engine->AudioListener()->GetNode().Parent(), &m_Engine->GetNode());
    std::vector<std::string> names;
    for (const auto& component : m_Engine->ComponentContainer()->QBComponents())
        names.push_back(component->GetFullTypeName());
    EXPECT_THAT(names, testing::ElementsAre("VUDaza.AudioSourceProvider", "VUDaza.AudioClipProvider",
                                            "VUDaza.AudioFader", "VUDaza.AudioPlayer", "VUDaza.MusicPlayer"));
    EXPECT_EQ(VUDaza::AudioManager::Instance(), m_Engine) << "one manager";
    EXPECT_TRUE(m_Log.Errors().empty()) << testing::PrintToString(m_Log.Errors());
}

TEST_F(AudioPlayerTest, ASecondManagerOrComponentIsRefusedWithItsLine)
{
    StartEngine();
    const auto other = Engine::SceneObject::Create("Other");
    other->AddComponent<VUDaza::AudioManager>();
    EXPECT_FALSE(other) << "a second manager destroys its object";
    const auto container = m_Engine->ComponentContainer();
    const size_t before = container->QBComponents().size();
    container->AddQBComponent<VUDaza::AudioClipProvider>(true);
    container->AddQBComponent<AudioPlayer>(true);
    container->AddQBComponent<VUDaza::MusicPlayer>(true);
    EXPECT_EQ(container->QBComponents().size(), before) << "each newcomer left its parent";
    for (const char* name : {"AudioClipProvider", "AudioPlayer", "MusicPlayer"})
        EXPECT_TRUE(m_Log.Contains(std::string(name) +
                                   ".Initialize() failed, an other instance of the AudioPlayer already exists"))
            << name;
    // A refused newcomer must not take over or clear the static instance that PlaySound relies on.
    EXPECT_TRUE(AudioPlayer::PlaySound(c_Common, "Beep")) << "the first player still plays";
}

TEST_F(AudioPlayerTest, APlayWithoutWaitStartsInTheCallAndEndsAfterItsClipAndWait)
{
    StartEngine();
    auto options = Options();
    // The 1 s clip and this wait make 1.5 s, or 96 frames. The checks fall at frame 32 (sounding),
    // 66 (clip over, still waiting) and 100 (ended and pooled).
    options.timeAfterPlay = 0.5f;
    const auto source = Play("Beep", options);
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->IsPlaying());
    const auto record = Player().FindRecord(source);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->State, EAudioSourceState::Playing);
    RunFrames(32);
    EXPECT_NEAR(RecentAmplitude(1000.0f), c_Amplitude, 0.01);
    RunFrames(34);
    EXPECT_EQ(record->State, EAudioSourceState::Waiting) << "the wait after the clip";
    EXPECT_TRUE(m_Ends.empty());
    RunFrames(34);
    EXPECT_THAT(m_Ends, testing::ElementsAre("Beep"));
    EXPECT_EQ(Player().SoundCount(), 0u);
    EXPECT_EQ(Player().SourceProvider()->RecycledSourceCount(), 1u);
    EXPECT_FALSE(source->GetSceneObject()->ActiveSelf()) << "a pooled source's object is off";
    EXPECT_EQ(AudioPlayer::PlaySound(c_Common, "Hum"), source) << "the pooled source serves the next play";
}

TEST_F(AudioPlayerTest, AWaitBeforePlayCountsScaledTime)
{
    StartEngine();
    Engine::Time::SetTimeScale(2.0f);
    auto options = Options();
    options.timeBeforePlay = 2.0f;
    const auto source = Play("Hum", options);
    EXPECT_EQ(Player().FindRecord(source)->State, EAudioSourceState::Waiting);
    RunFrames(60);
    EXPECT_FALSE(source->IsPlaying()) << "0.94 s of frames are 1.88 s of scaled time";
    // 66 frames are 1.03 s, or 2.06 s at double speed, just past the 2 s wait. Counted in unscaled
    // time, the sound would still be silent here.
    RunFrames(6);
    EXPECT_TRUE(source->IsPlaying());
    // The time scale is set through a static call, so the test puts it back itself.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(AudioPlayerTest, AStopDuringTheWaitEndsWithoutSound)
{
    StartEngine();
    auto options = Options();
    options.timeBeforePlay = 2.0f;
    const auto source = Play("Hum", options);
    RunFrames(32);
    AudioPlayer::StopSound(source);
    EXPECT_THAT(m_Ends, testing::ElementsAre("Hum"));
    // The stop came 0.5 s into the 2 s wait. These 3 s run well past the moment the sound would
    // have started, so a wait that was not cancelled would be heard.
    RunFrames(64 * 3);
    EXPECT_LT(RecentRms(64 * 3), 1e-6) << "never heard";
    EXPECT_EQ(Player().SoundCount(), 0u);
}

TEST_F(AudioPlayerTest, StoppingWithoutTheEndCallbackFadesAndStillRecycles)
{
    StartEngine();
    std::vector<std::string> stopped;
    AudioPlayer::OnAudioClipStoped().Add([&](const Value&, const std::string& path) { stopped.push_back(path); });
    const auto source = Play("Hum");
    RunFrames(32);
    AudioPlayer::StopSound(source, false, 0.25f);
    // The stop event is raised in the call itself, while the sound is still fading.
    EXPECT_THAT(stopped, testing::ElementsAre("Hum"));
    // 8 frames are 0.125 s, half the fade. A linear fall would leave about 0.35 of the 0.707
    // amplitude, and the bounds leave room around that.
    RunFrames(8);
    const double halfway = RecentAmplitude(500.0f);
    EXPECT_GT(halfway, 0.2);
    EXPECT_LT(halfway, 0.6) << "half way down the 0.25 s fade";
    RunFrames(16);
    EXPECT_LT(RecentRms(2), 1e-6);
    EXPECT_TRUE(m_Ends.empty()) << "the caller's end callback never runs";
    EXPECT_EQ(Player().SoundCount(), 0u);
    EXPECT_EQ(Player().SourceProvider()->RecycledSourceCount(), 1u);
    EXPECT_EQ(Player().SourceProvider()->RecycledRecordCount(), 1u);
}

TEST_F(AudioPlayerTest, AFadeCutShortByTheClipsEndReturnsItsTimer)
{
    StartEngine();
    const auto fader = m_Engine->ComponentContainer()->GetQBComponent<VUDaza::AudioFader>();
    // Three rounds, so a timer that was not given back would show up as extra timers in the counts
    // after the loop.
    for (int round = 0; round < 3; ++round)
    {
        const auto source = Play("Beep");
        RunFrames(56);
        // 1 s fade over the last 0.125 s of the clip: the clip ends first.
        fader->FadeOut(source, 1.0f);
        RunFrames(24);
        EXPECT_FALSE(source->IsPlaying());
    }
    EXPECT_EQ(fader->IdleTimerCount(), 1u) << "one timer, back to the idle stack after each cut fade";
    EXPECT_EQ(fader->GetQBComponents<QBTools::QBTimer>().size(), 1u);
}

// A failed play still runs onEnd, so a caller that waits for the end of a sound is not left
// hanging. One clip is absent and the other is in the package without usable sound; both give a
// null source and the same "not found" line.
TEST_F(AudioPlayerTest, FailedPlaysRunTheEndCallbackAtOnce)
{
    RawFile("Sounds/Broken.wav", "RIFF\x24\x00\x00\x00WAVEfmt ");
    StartEngine();
    EXPECT_FALSE(Play("Missing"));
    EXPECT_TRUE(m_Log.Contains("AudioClipProvider.GetAudioClip() failed - the given AudioClip : Common - Missing was "
                               "not found"));
    EXPECT_TRUE(m_Log.Contains("AudioPlayer.PlaySound() failed - the given AudioClip is null"));
    EXPECT_FALSE(Play("Broken"));
    EXPECT_TRUE(m_Log.Contains("AudioClipProvider.GetAudioClip() failed - the given AudioClip : Common - Broken was "
                               "not found"));
    EXPECT_THAT(m_Ends, testing::ElementsAre("Missing", "Broken"));
    // An empty list of paths gives a null source too. Stopping null and stopping a source the
    // player does not know each log their own line.
    EXPECT_FALSE(AudioPlayer::PlaySoundRnd(c_Common, {}));
    AudioPlayer::StopSound(nullptr);
    EXPECT_TRUE(m_Log.Contains("AudioPlayer.StopSound() failed - The given AudioSource is null"));
    const auto stray = Engine::SceneObject::Create("Stray")->AddComponent<Engine::AudioSource>();
    AudioPlayer::StopSound(stray);
    EXPECT_TRUE(m_Log.Contains("AudioPlayer.StopSound() failed - The given AudioSource is not currently playing!"));
}

// StartEngine is left out on purpose, so there is no player instance. The clip is made directly to
// get past the package, and its callback still runs when the play is refused.
TEST_F(AudioPlayerTest, WithoutAnEnginePlaysFailWithTheSetupLine)
{
    std::vector<std::string> ends;
    const auto clip = Engine::AudioClip::Create("Clip", 1, c_Rate, std::vector<float>(480, 0.0f));
    auto options = Options();
    options.onEnd = [&] { ends.push_back("clip"); };
    EXPECT_FALSE(AudioPlayer::PlaySound(clip, options));
    EXPECT_TRUE(m_Log.Contains("AudioPlayer.PlaySound() failed - AudioPlayer is not correctly setup, call "
                               "AudioManager.Instance to setup correctly"));
    EXPECT_THAT(ends, testing::ElementsAre("clip"));
    EXPECT_FALSE(AudioPlayer::PlaySound(c_Common, "Beep")) << "no clip provider either";
}

TEST_F(AudioPlayerTest, ARandomPlayDrawsOneOfItsPaths)
{
    StartEngine();
    const auto source = AudioPlayer::PlaySoundRnd(c_Common, {"Beep", "Hum"});
    ASSERT_TRUE(source);
    // The draw is not fixed, so only membership in the list is checked.
    const std::string path = Player().FindRecord(source)->Path;
    EXPECT_TRUE(path == "Beep" || path == "Hum") << path;
}

TEST_F(AudioPlayerTest, TypeVolumesComeFromTheSaveAndReachPlayingSounds)
{
    StartEngine();
    EXPECT_EQ(AudioPlayer::GetVolume(ESoundType::Music), 1.0f) << "a new save";
    const auto beep = Play("Hum");
    auto musicOptions = Options(ESoundType::Music);
    const auto music = AudioPlayer::PlaySound(c_Common, "Beep", musicOptions);
    AudioPlayer::SetVolume(ESoundType::Sfx, 0.5f);
    EXPECT_FLOAT_EQ(beep->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(music->Volume(), 1.0f) << "another type";
    // The second change tells the two ways of computing apart: 1 x 0.25 = 0.25 from the play
    // volume, but 0.5 x 0.25 = 0.125 from the last result.
    AudioPlayer::SetVolume(ESoundType::Sfx, 0.25f);
    EXPECT_FLOAT_EQ(beep->Volume(), 0.25f) << "from the play volume, not from the last result";
    EXPECT_EQ(VUDaza::MainSave::MasterVolumes().Get("Sfx"), Value(0.25f));
    EXPECT_EQ(AudioPlayer::GetVolume(ESoundType::Sfx), 0.25f);
    // 8 frames are 0.125 s, so the last 0.02 s that RecentAmplitude measures lie wholly after the
    // change.
    RunFrames(8);
    EXPECT_NEAR(RecentAmplitude(500.0f), c_Amplitude * 0.25, 0.01) << "heard at the new volume";
    EXPECT_FLOAT_EQ(Play("Hum")->Volume(), 0.25f) << "a new play takes the type's volume";
}

TEST_F(AudioPlayerTest, BadVolumeEntriesGiveFullVolume)
{
    StartEngine();
    // The returned table is the one GetVolume reads, so edits made here take effect without a call
    // to SetVolume. A text value and a missing entry both fall back to 1, while a double is
    // accepted like a float.
    const Engine::Hashtable volumes = VUDaza::MainSave::MasterVolumes();
    volumes.Set("Music", Value("loud"));
    volumes.Remove("Voice");
    EXPECT_EQ(AudioPlayer::GetVolume(ESoundType::Music), 1.0f);
    EXPECT_EQ(AudioPlayer::GetVolume(ESoundType::Voice), 1.0f);
    volumes.Set("Menu", Value(0.5));
    EXPECT_EQ(AudioPlayer::GetVolume(ESoundType::Menu), 0.5f) << "any number";
}

TEST_F(AudioPlayerTest, WithoutASaveVolumesReachTheSoundsAndNothingIsStored)
{
    // Started without a main save. SetVolume still changes the playing source, but GetVolume has
    // nothing to read and gives 1.
    StartEngine(false);
    const auto source = Play("Hum");
    AudioPlayer::SetVolume(ESoundType::Sfx, 0.5f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_EQ(AudioPlayer::GetVolume(ESoundType::Sfx), 1.0f) << "nothing stored";
    EXPECT_TRUE(m_Log.Errors().empty()) << testing::PrintToString(m_Log.Errors());
}

TEST_F(AudioPlayerTest, ThePauseHoldsSoundsAndLowersTheMusic)
{
    StartEngine();
    const auto hum = Play("Hum");
    const auto music = AudioPlayer::PlaySound(c_Common, "Hum", Options(ESoundType::Music));
    RunFrames(16);
    Player().OnGamePaused(true);
    const float held = hum->Time();
    EXPECT_EQ(Player().FindRecord(hum)->State, EAudioSourceState::Paused);
    EXPECT_EQ(Music().WantedMusicVolume(), 0.5f);
    EXPECT_TRUE(music->IsPlaying()) << "the music plays on, lowered";
    // Set during the pause so that the resume has something to undo: the wanted frequency must be
    // back at 22000 afterwards.
    VUDaza::MusicPlayer::ActivateLowpass(800.0f);
    RunFrames(64 * 2);
    EXPECT_EQ(hum->Time(), held);
    EXPECT_TRUE(m_Ends.empty()) << "a held sound does not end";
    Player().OnGamePaused(false);
    EXPECT_EQ(Player().FindRecord(hum)->State, EAudioSourceState::Playing);
    EXPECT_EQ(Music().WantedMusicVolume(), 1.0f);
    EXPECT_EQ(VUDaza::MusicPlayer::s_WantedLowpassFrequency(), 22000.0f);
    RunFrames(8);
    EXPECT_GT(hum->Time(), held);
}

TEST_F(AudioPlayerTest, EachLevelFollowsTheMapsPauseOnce)
{
    StartEngine();
    const auto hum = Play("Hum");
    RunFrames(4);
    // The player listens to the pause event only after a level was created, so this pause passes
    // it by.
    VUDaza::BaseSceneManager::Pause(true);
    EXPECT_EQ(Player().FindRecord(hum)->State, EAudioSourceState::Playing) << "no level yet";
    VUDaza::BaseSceneManager::Pause(false);

    VUDaza::BaseSceneManager::SendOnLevelCreatedEvent();
    VUDaza::BaseSceneManager::SendOnLevelCreatedEvent();
    EXPECT_EQ(VUDaza::BaseSceneManager::OnPause().Count(), 1u) << "one listener however many levels";
    VUDaza::BaseSceneManager::Pause(true);
    EXPECT_EQ(Player().FindRecord(hum)->State, EAudioSourceState::Paused);
    EXPECT_FALSE(hum->IsPlaying());
    VUDaza::BaseSceneManager::Pause(false);
    EXPECT_EQ(Player().FindRecord(hum)->State, EAudioSourceState::Playing);

    // The engine gone, the events it followed are left alone.
    Engine::Destroy(m_Engine->GetSceneObject());
    RunFrames(1);
    EXPECT_TRUE(VUDaza::BaseSceneManager::OnPause().IsEmpty());
    EXPECT_TRUE(VUDaza::BaseSceneManager::OnLevelCreated().IsEmpty());
    // A listener left behind would be called here after its player was destroyed.
    VUDaza::BaseSceneManager::Pause(true);
    VUDaza::BaseSceneManager::SendOnLevelCreatedEvent();
}

TEST_F(AudioPlayerTest, APausedSoundStopsAtOnce)
{
    StartEngine();
    const auto hum = Play("Hum");
    RunFrames(4);
    Player().OnGamePaused(true);
    // No frame runs between this call and the checks, so the callback and the stop cannot depend
    // on a fade that needs frames.
    AudioPlayer::StopSound(hum);
    EXPECT_THAT(m_Ends, testing::ElementsAre("Hum"));
    EXPECT_FALSE(hum->IsPlaying());
}

TEST_F(AudioPlayerTest, PositionalPlaysArePlacedAndPooledSourcesAreReset)
{
    StartEngine();
    auto options = Options();
    options.position = Engine::Vector3(3, 0, 0);
    // A looping sound has no end of its own, so the callback checked below can only come from the
    // stop.
    options.loop = true;
    const auto source = Play("Beep", options);
    EXPECT_EQ(source->SpatialBlend(), 1.0f);
    EXPECT_EQ(source->GetNode().LocalPosition(), Engine::Vector3(3, 0, 0));
    AudioPlayer::StopSound(source, true, 0.0f);
    RunFrames(2);
    EXPECT_THAT(m_Ends, testing::ElementsAre("Beep"));
    // The next play may get this same source, so position, blend, loop and clip are cleared;
    // otherwise a plain sound would inherit the place and loop of this one.
    EXPECT_EQ(source->SpatialBlend(), 0.0f);
    EXPECT_EQ(source->GetNode().LocalPosition(), Engine::Vector3(0, 0, 0));
    EXPECT_FALSE(source->Loop());
    EXPECT_FALSE(source->Clip());
}

} // namespace SoundTests
