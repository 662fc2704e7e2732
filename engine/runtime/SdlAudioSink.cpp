/*
 * Plays the mixer's samples by pushing them into an SDL device queue. Open() starts the audio
 * subsystem and the device, and the sink then owns both until its destructor. FramesWanted()
 * measures the gap in the queue, and Write() clips the samples it is given and queues them.
 */
#include "engine/runtime/SdlAudioSink.h"

#include "engine/audio/AudioEngine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{
constexpr int c_BytesPerFrame = static_cast<int>(sizeof(float)) * AudioEngine::c_OutputChannels;
// The device's own buffer: about 10 ms, small beside the queue.
constexpr int c_DeviceBufferFrames = 512;
} // namespace

std::unique_ptr<SdlAudioSink> SdlAudioSink::Open(std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = AudioEngine::c_OutputFrequency;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioEngine::c_OutputChannels;
    wanted.samples = c_DeviceBufferFrames;
    wanted.callback = nullptr; // queue mode
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0)
    {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused; without this the queue would fill and nothing would sound.
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioSink>(new SdlAudioSink(device));
}

SdlAudioSink::SdlAudioSink(uint32_t device) : m_Device(device)
{
    m_Clipped.resize(static_cast<size_t>(AudioEngine::c_MaxFramesPerAdvance) * AudioEngine::c_OutputChannels);
}

SdlAudioSink::~SdlAudioSink()
{
    SDL_CloseAudioDevice(m_Device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioSink::QueuedFrames() const
{
    return static_cast<int>(SDL_GetQueuedAudioSize(m_Device) / c_BytesPerFrame);
}

int SdlAudioSink::FramesWanted(int elapsedFrames)
{
    (void)elapsedFrames;
    // With 1900 frames queued, 2400 - 1900 = 500 are wanted, capped at c_MaxFramesPerAdvance; an
    // overfull queue gives 0, not a negative count.
    return std::clamp(c_QueueFrames - QueuedFrames(), 0, AudioEngine::c_MaxFramesPerAdvance);
}

void SdlAudioSink::Write(std::span<const float> interleaved)
{
    if (interleaved.size() > m_Clipped.size()) m_Clipped.resize(interleaved.size());
    for (size_t i = 0; i < interleaved.size(); ++i)
    {
        const float s = interleaved[i];
        // NaN needs its own test: comparisons with it are false, so clamp would hand it through.
        m_Clipped[i] = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    }
    // Sized from the input, since m_Clipped never shrinks and may hold older samples past the new
    // ones.
    SDL_QueueAudio(m_Device, m_Clipped.data(), static_cast<Uint32>(interleaved.size() * sizeof(float)));
}

} // namespace Engine
