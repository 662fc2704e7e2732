#pragma once
// A headless player whose mixed sound is captured, with helpers to make clips and sources and to measure what was
// heard. Frames of 1/64 s are 750 output frames each.

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/CaptureAudioSink.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TestEnvironment.h"

#include <memory>
#include <string>
#include <vector>

namespace QuorvaneTest
{

class AudioFixture : public TestEnvironment
{
protected:
    static constexpr int c_Rate = Engine::AudioEngine::c_OutputFrequency;
    static constexpr float c_Frame = 1.0f / 64.0f;
    static constexpr int c_FrameSamples = c_Rate / 64;
    // A sine of RMS 0.5.
    static constexpr float c_SineAmplitude = 0.70710678f;

    AudioFixture() { StartPlayer(); }
    ~AudioFixture() override { m_Player.reset(); }

    void StartPlayer()
    {
        m_Player.reset();
        Engine::AudioEngine::ResetForTests();
        Engine::Resources::ResetForTests();
        Engine::HeadlessBackend::Options options;
        options.inMemoryPrefs = true;
        options.captureAudio = true;
        m_Player = std::make_unique<Engine::Player>(std::make_unique<Engine::HeadlessBackend>(options));
    }

    Engine::CaptureAudioSink& Capture()
    {
        return *static_cast<Engine::HeadlessBackend&>(m_Player->GetBackend()).AudioCapture();
    }
    void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Player->RunFrame(c_Frame);
    }

    // A mono 1 kHz sine of RMS 0.5 at 48 kHz lasting `seconds`.
    static Engine::Ptr<Engine::AudioClip> SineClip(float seconds, float hz = 1000.0f, int channels = 1)
    {
        const int frames = static_cast<int>(seconds * c_Rate);
        return Engine::AudioClip::Create("Sine", channels, c_Rate, Sine(hz, c_SineAmplitude, c_Rate, frames, channels));
    }

    static Engine::Ptr<Engine::AudioSource> MakeSource(const Engine::Ptr<Engine::AudioClip>& clip,
                                                       const std::string& name = "Source")
    {
        const auto source = Engine::SceneObject::Create(name)->AddComponent<Engine::AudioSource>();
        source->SetClip(clip);
        return source;
    }

    // One channel (0 left, 1 right) of the captured seconds [from, to).
    std::vector<float> Heard(int channel, float from, float to)
    {
        const auto first = static_cast<size_t>(from * c_Rate);
        const auto last = static_cast<size_t>(to * c_Rate);
        return Capture().Channel(channel, first, last - first);
    }
    double HeardRms(int channel, float from, float to) { return Rms(Heard(channel, from, to)); }

    std::unique_ptr<Engine::Player> m_Player;
};

} // namespace QuorvaneTest
