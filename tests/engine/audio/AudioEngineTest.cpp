/*
 * Checks what the mixer puts out: a test builds sources and listeners in a headless player, steps
 * it in fixed frames, then compares the captured sound with levels worked out by hand. Stopping or
 * pausing a source shows in IsPlaying and Time at once, but in the sound only through the frames
 * run afterwards, so a test's order of calls is its timeline. With frames of 1/64 s, 8 frames are
 * 0.125 s of capture, and the windows given to HeardRms count from the last StartPlayer.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/Node.h"
#include "tests/engine/audio/AudioFixture.h"

#include <gmock/gmock.h>

#include <functional>

namespace
{

using Engine::AudioEngine;
using Engine::AudioListener;
using Engine::AudioMixer;
using Engine::AudioSource;
using Engine::Ptr;
using Engine::Vector3;

// The helpers are public since the setUp functions reach them through an AudioEngineTest
// reference, which protected access would not allow from inside a test, a class derived from this
// one.
class AudioEngineTest : public QuorvaneTest::AudioFixture
{
public:
    // A listener at the origin facing +z, so +x is its right.
    Ptr<AudioListener> MakeListener() { return Engine::SceneObject::Create("Ears")->AddComponent<AudioListener>(); }

    // The mixer lives as long as the test's last case.
    Ptr<AudioMixer> MakeMixer(const std::string& json)
    {
        std::string error;
        m_Mixer = AudioMixer::Parse("Mixer", json, error);
        // A failed parse is recorded and null goes back to the caller; ASSERT_TRUE would not
        // compile in a function that returns a value.
        EXPECT_TRUE(m_Mixer) << error;
        return m_Mixer;
    }

    // The setUp functions hold their mixer in a local that is gone before the first frame runs.
    // This reference keeps the mixer and its groups until the next MakeMixer replaces it.
    Ptr<AudioMixer> m_Mixer;
};

// One second of a sine through the mixer, with one setting changed per case; the RMS heard on each channel over a
// window of the capture.
struct HeardCase
{
    const char* name;
    // Runs once the source has its clip and before Play, so no frame is mixed with the old
    // settings.
    std::function<void(AudioSource&, AudioEngineTest&)> setUp;
    float from, to;
    double left, right;
};

TEST_F(AudioEngineTest, GainsOfVolumeListenerGroupsAndDistance)
{
    // -6 dB is a gain of 10^(-6 / 20) = 0.50118723, applied to a tone whose RMS is 0.5.
    const double minus6dB = 0.5 * 0.50118723;
    const std::vector<HeardCase> cases = {
        {"as it is", [](AudioSource&, AudioEngineTest&) {}, 0.0f, 0.5f, 0.5, 0.5},
        {"volume 0.5", [](AudioSource& s, AudioEngineTest&) { s.SetVolume(0.5f); }, 0.0f, 0.5f, 0.25, 0.25},
        {"muted", [](AudioSource& s, AudioEngineTest&) { s.SetMute(true); }, 0.0f, 0.5f, 0.0, 0.0},
        {"listener volume 0", [](AudioSource&, AudioEngineTest&) { AudioListener::SetVolume(0.0f); }, 0.0f, 0.5f, 0.0,
         0.0},
        {"listener volume 0, ignored",
         [](AudioSource& s, AudioEngineTest&)
         {
             AudioListener::SetVolume(0.0f);
             s.SetIgnoreListenerVolume(true);
         },
         0.0f, 0.5f, 0.5, 0.5},
        {"group at -6 dB",
         [](AudioSource& s, AudioEngineTest& t)
         {
             const Ptr<AudioMixer> mixer =
                 t.MakeMixer(R"({ "master": { "name": "Master", "children": [ { "name": "Sfx", "volume": -6 } ] } })");
             s.SetOutputGroup(mixer->FindGroups("Sfx").front());
         },
         0.0f, 0.5f, minus6dB, minus6dB},
        {"parent group at -6 dB",
         [](AudioSource& s, AudioEngineTest& t)
         {
             // Sfx sets no volume of its own; the master's -6 dB reaches it through the tree, so
             // the level matches the case above.
             const Ptr<AudioMixer> mixer =
                 t.MakeMixer(R"({ "master": { "name": "Master", "volume": -6, "children": [ { "name": "Sfx" } ] } })");
             s.SetOutputGroup(mixer->FindGroups("Sfx").front());
         },
         0.0f, 0.5f, minus6dB, minus6dB},
        {"group at -80 dB is silent",
         [](AudioSource& s, AudioEngineTest& t)
         {
             const Ptr<AudioMixer> mixer = t.MakeMixer(R"({ "master": { "name": "Master", "volume": -80 } })");
             s.SetOutputGroup(mixer->Master());
         },
         0.0f, 0.5f, 0.0, 0.0},
        // A second-order low-pass at half the tone's frequency passes 1 / sqrt(1 + 2^4) of it.
        {"low-pass at 500 Hz",
         [](AudioSource& s, AudioEngineTest& t)
         {
             // The window starts at 0.1 s to leave out the filter's settling. The tone is 1000 Hz,
             // twice the cutoff, so 1 / sqrt(17) = 0.2425 of it remains.
             const Ptr<AudioMixer> mixer = t.MakeMixer(R"({ "master": { "name": "Master", "lowpass": 500 } })");
             s.SetOutputGroup(mixer->Master());
         },
         0.1f, 0.5f, 0.5 * 0.24253563, 0.5 * 0.24253563},
        {"positional, at the listener",
         [](AudioSource& s, AudioEngineTest& t)
         {
             t.MakeListener();
             s.SetSpatialBlend(1.0f);
         },
         0.0f, 0.5f, 0.5, 0.5},
        {"positional, linear rolloff, at the max distance",
         [](AudioSource& s, AudioEngineTest& t)
         {
             t.MakeListener();
             s.SetSpatialBlend(1.0f);
             s.SetRolloffMode(Engine::AudioRolloffMode::Linear);
             s.SetMaxDistance(20.0f);
             s.GetNode().SetPosition(Vector3(0.0f, 0.0f, 20.0f));
         },
         0.0f, 0.5f, 0.0, 0.0},
        {"positional, logarithmic rolloff, at the max distance",
         [](AudioSource& s, AudioEngineTest& t)
         {
             t.MakeListener();
             s.SetSpatialBlend(1.0f);
             s.SetMinDistance(2.0f);
             s.SetMaxDistance(20.0f);
             // 40 is beyond the max distance, where the gain stays what it was at 20: 2 / 20 =
             // 0.1, so 0.05 is heard. Going on to 2 / 40 would give 0.025.
             s.GetNode().SetPosition(Vector3(0.0f, 0.0f, 40.0f));
         },
         0.0f, 0.5f, 0.05, 0.05},
        {"half positional, linear rolloff, at the max distance",
         [](AudioSource& s, AudioEngineTest& t)
         {
             t.MakeListener();
             // Half the sound ignores position, so 0.5 * 1 + 0.5 * 0 = 0.5 of the level remains
             // although the positional half has faded out.
             s.SetSpatialBlend(0.5f);
             s.SetRolloffMode(Engine::AudioRolloffMode::Linear);
             s.SetMaxDistance(20.0f);
             s.GetNode().SetPosition(Vector3(0.0f, 0.0f, 20.0f));
         },
         0.0f, 0.5f, 0.25, 0.25},
        {"positional, on the listener's right",
         [](AudioSource& s, AudioEngineTest& t)
         {
             t.MakeListener();
             s.SetSpatialBlend(1.0f);
             // 5 units away is inside the min distance, so no rolloff applies and the levels show
             // panning alone: a source fully to the right is silent on the left.
             s.SetMinDistance(10.0f);
             s.GetNode().SetPosition(Vector3(5.0f, 0.0f, 0.0f));
         },
         0.0f, 0.5f, 0.0, 0.5},
        {"half positional, on the right of a listener turned around",
         [](AudioSource& s, AudioEngineTest& t)
         {
             // Turned by 180 degrees, the listener has +x on its left. The left ear gets both
             // halves, 0.5; the right ear gets the unpositioned half, 0.25.
             t.MakeListener()->GetNode().SetEulerAngles(Vector3(0.0f, 180.0f, 0.0f));
             s.SetSpatialBlend(0.5f);
             s.SetMinDistance(10.0f);
             s.GetNode().SetPosition(Vector3(5.0f, 0.0f, 0.0f));
         },
         0.0f, 0.5f, 0.5, 0.25},
    };
    for (const HeardCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new player starts the capture at second 0 again, without the last case's sound. Static
        // settings need the reset too, or a listener volume of 0 would silence the cases after it.
        StartPlayer();
        const Ptr<AudioSource> source = MakeSource(SineClip(1.0f));
        c.setUp(*source, *this);
        source->Play();
        // 40 frames are 0.625 s, past the latest window end of 0.5 s and short of the clip's end.
        RunFrames(40);
        EXPECT_NEAR(HeardRms(0, c.from, c.to), c.left, 0.005);
        EXPECT_NEAR(HeardRms(1, c.from, c.to), c.right, 0.005);
    }
}

TEST_F(AudioEngineTest, PitchPlaysFasterAndShorter)
{
    const Ptr<AudioSource> source = MakeSource(SineClip(0.5f));
    source->SetPitch(2.0f);
    source->Play();
    RunFrames(12); // 0.1875 s: halfway through the quarter second the clip now lasts
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.375f, 1e-3f) << "the clip's own time runs twice as fast";
    RunFrames(12);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    EXPECT_NEAR(HeardRms(0, 0.0f, 0.25f), 0.5, 0.005);
    // The window starts about 24 output samples after the end and must hold exact zeros.
    EXPECT_EQ(HeardRms(0, 0.2505f, 0.375f), 0.0) << "silent once the clip has ended";

    // An octave up: the 1 kHz tone is heard at 2 kHz, 24 frames per period, so the samples a period apart agree.
    const std::vector<float> heard = Heard(0, 0.05f, 0.2f);
    for (size_t i = 0; i + 24 < heard.size(); i += 97)
        EXPECT_NEAR(heard[i], heard[i + 24], 1e-3f);
}

TEST_F(AudioEngineTest, StopEndPauseAndListenerPause)
{
    // The capture runs on through pauses, so the test's steps end at 0.25, 0.375, 0.5 and 0.625 s,
    // while the looping clip stands still from 0.25 to 0.5 s.
    const Ptr<AudioSource> looping = MakeSource(SineClip(0.1f), "Looping");
    looping->SetLoop(true);
    looping->Play();
    const Ptr<AudioSource> once = MakeSource(SineClip(0.1f), "Once");
    once->Play();
    RunFrames(16); // 0.25 s
    EXPECT_TRUE(looping->IsPlaying()) << "a loop goes on past its clip's end";
    EXPECT_NEAR(looping->Time(), 0.05f, 1e-4f);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_EQ(once->Time(), 0.0f) << "time 0 after the natural end";

    looping->Pause();
    RunFrames(8);
    EXPECT_FALSE(looping->IsPlaying());
    EXPECT_TRUE(looping->IsPaused());
    EXPECT_NEAR(looping->Time(), 0.05f, 1e-4f) << "a pause keeps the time";
    // Starts about 5 ms after the pause at 0.25 s, so the moments right after it are not judged.
    EXPECT_EQ(HeardRms(0, 0.2553f, 0.375f), 0.0);
    looping->Resume();
    // No frame runs between Resume and the listener pause, so the source counts as playing again
    // yet nothing of it reaches the capture from 0.375 s on.
    AudioListener::SetPause(true);
    RunFrames(8);
    EXPECT_TRUE(looping->IsPlaying()) << "a listener pause leaves IsPlaying alone";
    EXPECT_NEAR(looping->Time(), 0.05f, 1e-4f);
    EXPECT_EQ(HeardRms(0, 0.375f, 0.5f), 0.0);
    AudioListener::SetPause(false);
    RunFrames(8);
    EXPECT_NEAR(looping->Time(), 0.075f, 1e-4f) << "0.05 s and 0.125 s more, around the 0.1 s clip";
    EXPECT_NEAR(HeardRms(0, 0.5f, 0.625f), 0.5, 0.01);

    looping->Stop();
    EXPECT_FALSE(looping->IsPlaying());
    EXPECT_EQ(looping->Time(), 0.0f) << "time 0 after Stop";
}

TEST_F(AudioEngineTest, DisablingTheSourceOrItsObjectStopsIt)
{
    const Ptr<AudioSource> source = MakeSource(SineClip(1.0f));
    source->Play();
    RunFrames(4);
    source->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    source->Play();
    EXPECT_FALSE(source->IsPlaying()) << "an inactive source does not play";
    EXPECT_TRUE(m_Log.Contains("is disabled or its object inactive"));

    // Play on awake is on by default, as MakeSource does not set it, and it applies to a
    // reactivated object too.
    source->GetSceneObject()->SetActive(true);
    EXPECT_TRUE(source->IsPlaying()) << "play on awake when enabled again";
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioEngineTest, TwoRunsGiveTheSameSamples)
{
    // Mixes much that could differ between runs: fractional pitches, a loop, a moving source, a
    // changing group volume and frames of two lengths. It starts its own player, so both runs
    // begin from the same state.
    const auto run = [this]
    {
        StartPlayer();
        const Ptr<AudioMixer> mixer = MakeMixer(R"({ "master": { "name": "Master", "lowpass": 3000 } })");
        MakeListener();
        const Ptr<AudioSource> high = MakeSource(SineClip(0.3f, 440.0f, 2), "High");
        high->SetPitch(1.37f);
        high->SetLoop(true);
        high->SetOutputGroup(mixer->Master());
        high->Play();
        const Ptr<AudioSource> moving = MakeSource(SineClip(0.7f, 660.0f), "Moving");
        moving->SetSpatialBlend(0.8f);
        moving->SetPitch(0.61f);
        moving->Play();
        for (int i = 0; i < 30; ++i)
        {
            moving->GetNode().SetPosition(Vector3(static_cast<float>(i) - 15.0f, 0.0f, 3.0f));
            mixer->Master()->SetVolume(-0.5f * static_cast<float>(i));
            m_Player->RunFrame(i % 3 == 0 ? 1.0f / 60.0f : 1.0f / 50.0f);
        }
        // Returned by value, as the next StartPlayer destroys the sink the samples come from.
        return Capture().Samples();
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    // 10 frames of 1/60 s and 20 of 1/50 s are about 0.567 s, or some 54400 samples in two
    // channels. The level check then rules out two runs that agree by being silent.
    ASSERT_GT(first.size(), 40000u);
    EXPECT_GT(QuorvaneTest::Rms(first, 2, 0), 0.05);
    EXPECT_TRUE(first == second) << "bit for bit";
}

TEST_F(AudioEngineTest, VoicesPastTheLimitGoOnUnheardByPriority)
{
    // With one real voice the two sources compete for it; the lower priority number wins, although
    // Major starts later.
    AudioEngine::SetMaxRealVoices(1);
    const Ptr<AudioSource> minor = MakeSource(SineClip(1.0f, 1000.0f), "Minor");
    minor->SetPriority(200);
    minor->Play();
    const Ptr<AudioSource> major = MakeSource(SineClip(1.0f, 1000.0f), "Major");
    major->SetVolume(0.5f);
    major->SetPriority(10);
    major->Play();
    RunFrames(8);
    EXPECT_EQ(AudioEngine::RealVoiceCount(), 1);
    EXPECT_EQ(AudioEngine::VirtualVoiceCount(), 1);
    EXPECT_NEAR(HeardRms(0, 0.01f, 0.125f), 0.25, 0.005) << "only the half-volume source of higher priority is heard";
    EXPECT_NEAR(minor->Time(), 0.125f, 1e-4f) << "the unheard one keeps its time";

    major->Stop();
    RunFrames(8);
    // Minor takes over at 0.125 s; the window leaves out the first 5 ms.
    EXPECT_NEAR(HeardRms(0, 0.13f, 0.25f), 0.5, 0.005) << "the freed voice goes to the other source";
}

TEST_F(AudioEngineTest, SourcesAndListenersFromASceneFile)
{
    QuorvaneTest::TempDir content;
    Engine::Application::SetContentPath(content.Path());
    content.Write("Resources/Sounds/Tone.wav",
                  QuorvaneTest::EncodeSound(QuorvaneTest::SoundFileKind::WavFloat, 1, c_Rate,
                                            QuorvaneTest::Sine(1000.0f, c_SineAmplitude, c_Rate, c_Rate)));
    content.Write("Resources/Objects/Speaker.json", R"([{ "name": "Speaker", "components": [
        { "type": "Engine.AudioSource", "fields": { "m_Clip": "Sounds/Tone", "m_Loop": true, "m_Volume": 0.5 } },
        { "type": "Engine.AudioListener" } ] }])");
    // Load gives the template, and Instantiate makes the object that lives in the scene and plays.
    const Ptr<Engine::SceneObject> speaker =
        Engine::Instantiate(Engine::Resources::Load<Engine::SceneObject>("Objects/Speaker"));
    ASSERT_TRUE(speaker);
    const Ptr<AudioSource> source = speaker->GetComponent<AudioSource>();
    ASSERT_TRUE(source && source->Clip());
    EXPECT_EQ(source->Clip()->Name(), "Tone");
    EXPECT_TRUE(source->IsPlaying()) << "played on awake";
    EXPECT_EQ(AudioListener::Current(), speaker->GetComponent<AudioListener>());
    RunFrames(8);
    EXPECT_NEAR(HeardRms(0, 0.0f, 0.125f), 0.25, 0.005);
}

TEST_F(AudioEngineTest, TheFirstListenerIsHeardAndASecondWarnsOnce)
{
    const Ptr<AudioListener> first = MakeListener();
    const Ptr<AudioListener> second = Engine::SceneObject::Create("Other ears")->AddComponent<AudioListener>();
    // From here the source at (5, 0, 0) lies 5 units straight ahead on +z, within its min
    // distance, so both ears hear it in full later.
    second->GetNode().SetPosition(Vector3(5.0f, 0.0f, -5.0f));
    // Enabling it again would be another occasion to warn; the count has to stay at 1.
    second->SetEnabled(false);
    second->SetEnabled(true);
    EXPECT_EQ(AudioListener::Current(), first);
    EXPECT_EQ(m_Log.Count("only one listener is heard"), 1);

    const Ptr<AudioSource> source = MakeSource(SineClip(1.0f));
    source->SetSpatialBlend(1.0f);
    source->SetMinDistance(10.0f);
    source->GetNode().SetPosition(Vector3(5.0f, 0.0f, 0.0f));
    source->Play();
    RunFrames(4);
    EXPECT_EQ(HeardRms(0, 0.0f, 0.06f), 0.0) << "heard on the first listener's right";

    first->SetEnabled(false);
    EXPECT_EQ(AudioListener::Current(), second);
    RunFrames(4);
    EXPECT_NEAR(HeardRms(0, 0.07f, 0.125f), 0.5, 0.005) << "the source is in front of the second: both ears";
}

TEST_F(AudioEngineTest, AnUnloadedClipPlaysOn)
{
    QuorvaneTest::TempDir content;
    Engine::Application::SetContentPath(content.Path());
    content.Write("Resources/Sounds/Tone.ogg",
                  QuorvaneTest::EncodeSound(QuorvaneTest::SoundFileKind::OggVorbis, 1, c_Rate,
                                            QuorvaneTest::Sine(1000.0f, c_SineAmplitude, c_Rate, c_Rate)));
    Ptr<Engine::AudioClip> clip = Engine::Resources::Load<Engine::AudioClip>("Sounds/Tone");
    ASSERT_TRUE(clip);
    const Ptr<AudioSource> source = MakeSource(clip);
    source->Play();
    const Ptr<AudioSource> other = MakeSource(clip, "Other");
    other->SetVolume(0.0f);
    other->Play();
    RunFrames(4);

    // What a sound manager does when one element stops with its clip unloaded: the other element plays on.
    EXPECT_TRUE(Engine::Resources::UnloadAsset(clip));
    source->Stop();
    source->SetClip(nullptr);
    // Kept as an address to compare with and not dereferenced. Once clip is null, other is what
    // still holds the old clip, so the next load cannot reuse that address.
    const Engine::AudioClip* unloaded = clip.Get();
    clip = nullptr;
    other->SetVolume(1.0f);
    RunFrames(8);
    EXPECT_TRUE(other->IsPlaying());
    // The wider tolerance allows for lossy Vorbis; the window lies within the 12 frames run so
    // far, 0.1875 s.
    EXPECT_NEAR(HeardRms(0, 0.07f, 0.18f), 0.5, 0.02);
    EXPECT_NE(Engine::Resources::Load<Engine::AudioClip>("Sounds/Tone").Get(), unloaded)
        << "the next load decodes the file again";
    EXPECT_FALSE(Engine::Resources::UnloadAsset(nullptr));
}

} // namespace
