// The software mixer rendering one second of 48 kHz stereo from 32 looping voices of one second each (mixed pitches,
// half of them positional, a quarter through a low-passed group), against a bare loop that sums the same 32 buffers
// into one. The "RealTime%" counter is the share of a second of real time that one second of sound takes.

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSink.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int c_Voices = 32;
constexpr int c_Rate = Engine::AudioEngine::c_OutputFrequency;

// Keeps a running sum so the rendered sound cannot be optimised away.
class SummingSink : public Engine::AudioSink
{
public:
    void Write(std::span<const float> interleaved) override
    {
        for (const float sample : interleaved)
            m_Sum += sample;
    }
    float m_Sum = 0.0f;
};

std::vector<float> Tone(int voice, int channels)
{
    std::vector<float> samples(static_cast<size_t>(c_Rate) * static_cast<size_t>(channels));
    const double step = 2.0 * 3.14159265358979 * (220.0 + 37.0 * voice) / c_Rate;
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(0.05 * std::sin(step * static_cast<double>(i / static_cast<size_t>(channels))));
    return samples;
}

// Seconds per iteration (one second of sound) as a percentage: elapsed x 100 / iterations.
benchmark::Counter RealTimeShare(const benchmark::State& state)
{
    return benchmark::Counter(static_cast<double>(state.iterations()) / 100.0,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct Scene
{
    std::unique_ptr<Engine::Player> player = std::make_unique<Engine::Player>();
    Engine::Ptr<Engine::AudioMixer> mixer;
    std::vector<Engine::Ptr<Engine::AudioSource>> sources;

    Scene()
    {
        Engine::Console::SetMuted(true);
        Engine::AudioEngine::SetMaxRealVoices(c_Voices);
        std::string error;
        mixer = Engine::AudioMixer::Parse(
            "Bench", R"({ "master": { "name": "Master", "children": [ { "name": "Muffled", "lowpass": 2000 } ] } })",
            error);
        Engine::SceneObject::Create("Ears")->AddComponent<Engine::AudioListener>();
        static const float pitches[] = {1.0f, 0.5f, 1.5f, 0.75f, 1.25f, 2.0f, 0.9f, 1.1f};
        for (int v = 0; v < c_Voices; ++v)
        {
            const int channels = v % 4 == 3 ? 2 : 1;
            auto source = Engine::SceneObject::Create("Voice")->AddComponent<Engine::AudioSource>();
            source->SetClip(Engine::AudioClip::Create("Tone", channels, c_Rate, Tone(v, channels)));
            source->SetLoop(true);
            source->SetPitch(pitches[v % 8]);
            if (v % 2 == 1)
            {
                source->SetSpatialBlend(1.0f);
                source->GetNode().SetPosition(Engine::Vector3(static_cast<float>(v) - 16.0f, 0.0f, 4.0f));
            }
            if (v % 4 == 0) source->SetOutputGroup(mixer->FindGroups("Muffled").front());
            source->Play();
            sources.push_back(source);
        }
    }
};

void MixThirtyTwoVoices(benchmark::State& state)
{
    Scene scene;
    SummingSink sink;
    for (auto _ : state)
    {
        // One second, in frames of 1/60 s as the player renders it.
        for (int frame = 0; frame < 60; ++frame)
            Engine::AudioEngine::Render(c_Rate / 60, &sink);
    }
    benchmark::DoNotOptimize(sink.m_Sum);
    state.counters["RealTime%"] = RealTimeShare(state);
}
BENCHMARK(MixThirtyTwoVoices)->Unit(benchmark::kMillisecond);

// The least any mixer does: add 32 stereo buffers of one second into one, block by block.
void BareSumOfThirtyTwoBuffers(benchmark::State& state)
{
    std::vector<std::vector<float>> buffers;
    for (int v = 0; v < c_Voices; ++v)
        buffers.push_back(Tone(v, 2));
    std::vector<float> out(static_cast<size_t>(Engine::AudioEngine::c_BlockFrames) * 2);
    SummingSink sink;
    for (auto _ : state)
    {
        for (size_t at = 0; at < buffers[0].size(); at += out.size())
        {
            const size_t n = std::min(out.size(), buffers[0].size() - at);
            std::fill(out.begin(), out.end(), 0.0f);
            for (const auto& buffer : buffers)
            {
                const float* in = buffer.data() + at;
                for (size_t i = 0; i < n; ++i)
                    out[i] += in[i];
            }
            sink.Write(std::span<const float>(out.data(), n));
        }
    }
    benchmark::DoNotOptimize(sink.m_Sum);
    state.counters["RealTime%"] = RealTimeShare(state);
}
BENCHMARK(BareSumOfThirtyTwoBuffers)->Unit(benchmark::kMillisecond);

} // namespace
