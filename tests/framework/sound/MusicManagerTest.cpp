/*
 * Drives the music manager through frames and judges it by what it starts, when, and how loud the
 * result is. The start callback fills two parallel lists, one entry in each per start, which the
 * tests compare with the expected order and spacing. Times are counted in frames of 1/64 s. A test
 * hands over its music once; the manager's frame update then notices an ended piece, waits out the
 * pause and starts the next.
 */
#include "tests/framework/sound/SoundFixture.h"

#include "engine/runtime/Time.h"
#include "framework/sound/EAudioGroup.h"
#include "framework/sound/MusicManager.h"

#include <gmock/gmock.h>

#include <cmath>

namespace SoundTests
{

using Engine::Ptr;
using Engine::Value;
using QBTools::MusicManager;
using QBTools::Sound::AudioElement;
using QBTools::Sound::Const::EAudioGroup;

// The manager made through the singleton table over the sound manager, with two short musics "A" (0.5 s) and "B"
// (0.75 s) and a long one "L" (12 s: its one-second fades leave it at full volume in its middle); every start is
// recorded with its clip and time.
class MusicManagerTest : public SoundFixture
{
protected:
    // The group has to exist before its volume is set, and the callback is installed before a test
    // asks for music, so no start is missed.
    MusicManagerTest()
    {
        Start();
        RecordLoads();
        m_Manager->AddGroup(EAudioGroup::Music);
        AddClip("Music/A", 0.5f, 440.0f);
        AddClip("Music/B", 0.75f, 660.0f);
        m_Manager->AddClipPath("A", "Music/A");
        m_Manager->AddClipPath("B", "Music/B");
        AddClip("Music/L", 12.0f, 440.0f);
        // Full volume for the group, so that an element's source volume is its own.
        m_Manager->GetAudioGroup(EAudioGroup::Music)->SetVolume(1.0f);
        m_Manager->AddClipPath("L", "Music/L");
        QBTools::QBLog::EnableLogType(MusicManager::c_Tag, true);
        m_Music = QBTools::Singleton<MusicManager>::Instance();
        m_Music->SetOnMusicStart(
            [this](const Ptr<AudioElement>& element)
            {
                // A start can come without an element when the clip is missing; it is listed as
                // "none" rather than dropped.
                m_Starts.push_back(element && element->Clip() ? element->Clip()->Name() : "none");
                m_StartTimes.push_back(Engine::Time::TimeSinceStart());
            });
    }
    ~MusicManagerTest() override { m_Music = nullptr; }

    // Runs frames until `count` musics have started (at most `seconds`).
    void RunUntilStarts(size_t count, float seconds)
    {
        // The frame limit, 384 for 6 s, keeps a stalled playlist from looping for ever; the
        // caller's check on the starts then fails instead.
        for (int i = 0; i < static_cast<int>(seconds * 64.0f) && m_Starts.size() < count; ++i)
            RunFrames(1);
    }

    Ptr<MusicManager> m_Music;
    std::vector<std::string> m_Starts;
    std::vector<float> m_StartTimes;
};

TEST_F(MusicManagerTest, ALoopMusicPlaysOnceAndLoopsItsElement)
{
    m_Music->PlayLoopMusic(Value("L"));
    RunFrames(2);
    ASSERT_TRUE(m_Music->IsPlaying());
    const auto element = m_Music->CurrentElement();
    EXPECT_TRUE(element->Loop());
    EXPECT_EQ(element->Group(), m_Manager->GetAudioGroup(EAudioGroup::Music));
    // 26 s of a 12 s clip are two full rounds and about 2 s of the third, which is past its
    // one-second fade-in.
    RunFrames(64 * 26);
    EXPECT_THAT(m_Starts, testing::ElementsAre("L")) << "the element loops: no second start";
    EXPECT_TRUE(m_Music->IsPlaying());
    EXPECT_GT(RecentRms(8), 0.3) << "still heard in its third round";
}

TEST_F(MusicManagerTest, WithoutLoopingAPlaylistPlaysEachEntryItsCountWithThePauseBetween)
{
    m_Music->SetLoopMusic(false);
    m_Music->SwitchMusics({Value("A"), Value("B")}, {2, 1}, 0.0f, 0.25f);
    RunUntilStarts(5, 6.0f);
    // Counts {2, 1} give A twice and B once, and the fourth start shows the list beginning again.
    // The expected gaps are 0.75, 0.75, 1.0 and 0.75 s, so the fifth start comes about 3.25 s
    // after the first, well within the 6 s limit.
    EXPECT_THAT(m_Starts, testing::ElementsAre("A", "A", "B", "A", "A"));
    ASSERT_EQ(m_StartTimes.size(), 5u);
    // Each start follows the end of the previous piece (its length, then the pause), to a frame or two.
    const float lengths[] = {0.5f, 0.5f, 0.75f, 0.5f};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(m_StartTimes[i + 1] - m_StartTimes[i], lengths[i] + 0.25f, 3.0f / 64.0f) << i;
    EXPECT_TRUE(m_Log.Contains("Switching music"));
    EXPECT_TRUE(m_Log.Contains("Music B will be played at "));
}

TEST_F(MusicManagerTest, WithoutLoopingALoopMusicPlaysAgainAfterThePause)
{
    m_Music->SetLoopMusic(false);
    m_Music->PlayLoopMusic(Value("A"), 0.5f, 0.5f);
    RunFrames(16);
    EXPECT_TRUE(m_Starts.empty()) << "the start delay runs first";
    RunUntilStarts(3, 4.0f);
    ASSERT_THAT(m_Starts, testing::ElementsAre("A", "A", "A"));
    EXPECT_NEAR(m_StartTimes[0], 0.5f, 2.0f / 64.0f);
    // 0.5 s of music and 0.5 s of pause make one second from start to start.
    EXPECT_NEAR(m_StartTimes[2] - m_StartTimes[1], 1.0f, 3.0f / 64.0f);
}

TEST_F(MusicManagerTest, TheLowVolumeIsRememberedOnceAndRestoredOverTwoSeconds)
{
    m_Music->PlayLoopMusic(Value("L"));
    RunFrames(2);
    const auto element = m_Music->CurrentElement();
    ASSERT_TRUE(element);
    m_Music->SetLowVolume();
    RunFrames(64 * 2 + 4);
    EXPECT_NEAR(element->SourceVolume(), 0.24f, 1e-4f);
    // If these calls remembered the volume again, 0.24 would replace the original and the reset
    // below could not return to 1.
    m_Music->SetLowVolume();
    m_Music->SetLowVolume(0.1f, 0.0f);
    RunFrames(2);
    EXPECT_NEAR(element->SourceVolume(), 0.24f, 1e-4f) << "already lowered: later calls do nothing";

    m_Music->ResetVolume();
    RunFrames(64);
    // Midway between 0.24 and 1 lies 0.62. A frame moves the volume by 0.76 / 128, about 0.006, so
    // the tolerance allows some five frames.
    EXPECT_NEAR(element->SourceVolume(), 0.62f, 0.03f) << "halfway through the two seconds";
    RunFrames(64 + 4);
    EXPECT_NEAR(element->SourceVolume(), 1.0f, 1e-4f) << "the volume from before the first call";
}

TEST_F(MusicManagerTest, MutingSilencesTheMusicAndNewPieces)
{
    m_Music->PlayLoopMusic(Value("L"));
    RunFrames(96);
    EXPECT_GT(RecentRms(8), 0.3);
    m_Music->SetMuted(true);
    RunFrames(16);
    EXPECT_LT(RecentRms(8), 1e-4);
    m_Music->PlayMusic(Value("L"));
    // 96 frames are 1.5 s, longer than the fade-in, so the silence comes from the muting and not
    // from a piece still fading in.
    RunFrames(96);
    EXPECT_EQ(m_Music->Volume(), 0.0f);
    EXPECT_LT(RecentRms(8), 1e-4);
}

TEST_F(MusicManagerTest, StopFadesOutOverOneSecondAndErasesThePlaylist)
{
    std::vector<std::string> ends;
    m_Music->SetOnMusicEnd([&](const Ptr<AudioElement>& element) { ends.push_back(element->Clip()->Name()); });
    m_Music->SetLoopMusic(true);
    m_Music->PlayLoopMusic(Value("L"));
    RunFrames(96);
    const double heard = RecentRms(8);
    m_Music->Stop(true);
    // The end callback and the clearing of the current element happen within Stop itself, while
    // the sound fades on: still audible after 32 frames, silent after 72, past the 64 of the fade.
    EXPECT_THAT(ends, testing::ElementsAre("L"));
    EXPECT_FALSE(m_Music->CurrentElement());
    RunFrames(32);
    EXPECT_LT(RecentRms(4), heard * 0.75) << "half way through the fade";
    EXPECT_GT(RecentRms(4), 1e-3);
    RunFrames(40);
    EXPECT_LT(RecentRms(8), 1e-4);
    RunFrames(64);
    EXPECT_THAT(m_Starts, testing::ElementsAre("L")) << "no playlist left";
}

TEST_F(MusicManagerTest, AMissingClipWarnsAndStallsThePlaylist)
{
    m_Manager->AddClipPath("Missing", "Music/Missing");
    m_Music->SetLoopMusic(false);
    m_Music->SwitchMusics({Value("Missing"), Value("A")}, 0.0f, 0.0f);
    // With no delay or pause, two seconds would be ample for A to start if the playlist moved past
    // the missing entry.
    RunFrames(64 * 2);
    EXPECT_TRUE(m_Log.Contains("couldn't load music Missing"));
    EXPECT_THAT(m_Starts, testing::ElementsAre("none")) << "the start callback gets no element";
    EXPECT_EQ(m_Music->CurrentElementIndex(), 0) << "without an element the playlist never moves on";
    EXPECT_FALSE(m_Music->IsPlaying());
}

TEST_F(MusicManagerTest, BadPlaylistsAreRefused)
{
    const std::vector<std::vector<Value>> keys = {{}, {Value("A"), Value("B")}};
    const std::vector<std::vector<int>> counts = {{}, {1}};
    for (size_t i = 0; i < keys.size(); ++i)
    {
        // Clearing the log keeps the first refusal from satisfying the check on the second, where
        // two keys come with one count.
        m_Log.Clear();
        m_Music->SwitchMusics(keys[i], counts[i], 0.0f, 0.0f);
        EXPECT_TRUE(m_Log.Contains("Invalid use of SwitchMusic")) << i;
    }
    RunFrames(8);
    EXPECT_TRUE(m_Starts.empty());
}

TEST_F(MusicManagerTest, TheFrameUpdateRunsOnceAFrameWhoeverCallsIt)
{
    m_Music->SetLoopMusic(false);
    m_Music->PlayLoopMusic(Value("A"), 0.0f, 0.0f);
    RunFrames(1);
    ASSERT_EQ(m_Starts.size(), 1u) << "driven from its own scene object";
    const auto first = m_Music->CurrentElement();
    // Stopping the source directly ends the piece without telling the manager, which has to notice
    // it in an update.
    first->Source()->Stop();
    // Two more calls in the same frame: one update at most, so the stopped piece is noticed in the next frame only.
    m_Music->FrameUpdate();
    m_Music->FrameUpdate();
    EXPECT_EQ(m_Music->CurrentElement(), first);
    RunFrames(2);
    EXPECT_EQ(m_Starts.size(), 2u);
}

} // namespace SoundTests
