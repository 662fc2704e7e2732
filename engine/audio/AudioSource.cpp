/*
 * Runs a source's playback states and keeps its position as fixed-point sample frames. Play takes
 * a shared hold on the clip's sample buffer, Stop drops it and rewinds, and Pause and Resume
 * change state without moving the position. Enabling puts the source on the engine's list before
 * it may start playing; disabling stops it before taking it off.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Mathf.h"
#include "engine/base/Number.h"
#include "engine/runtime/Console.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{

// The setters' rule: NaN leaves the value, anything else is clamped.
void SetClamped(float& field, float value, float low, float high)
{
    if (!std::isnan(value)) field = std::clamp(value, low, high);
}

} // namespace

AudioSource::~AudioSource()
{
    Unregister();
}

void AudioSource::SetClip(Ptr<AudioClip> clip)
{
    // Setting the same clip again must not interrupt it.
    if (clip == m_Clip) return;
    Stop();
    m_Clip = std::move(clip);
}

void AudioSource::SetVolume(float volume)
{
    SetClamped(m_Volume, volume, 0.0f, 1.0f);
}
void AudioSource::SetPitch(float pitch)
{
    SetClamped(m_Pitch, pitch, 0.0f, c_MaxPitch);
}
void AudioSource::SetPriority(int priority)
{
    m_Priority = std::clamp(priority, 0, c_MaxPriority);
}
void AudioSource::SetDopplerLevel(float level)
{
    SetClamped(m_DopplerLevel, level, 0.0f, 5.0f);
}
void AudioSource::SetSpatialBlend(float blend)
{
    SetClamped(m_SpatialBlend, blend, 0.0f, 1.0f);
}
void AudioSource::SetMinDistance(float distance)
{
    SetClamped(m_MinDistance, distance, 0.0f, Mathf::Infinity);
}
void AudioSource::SetMaxDistance(float distance)
{
    SetClamped(m_MaxDistance, distance, 0.0f, Mathf::Infinity);
}

float AudioSource::Time() const
{
    // The held buffer comes first, so the time refers to what is playing or paused; the clip's own
    // buffer serves only when stopped.
    const AudioSamples* samples = m_Playing ? m_Playing.get() : (m_Clip ? m_Clip->SampleBuffer().get() : nullptr);
    if (!samples || samples->frequency <= 0) return 0.0f;
    // A position of 24000 << 32 at 48000 Hz scales back to 24000 frames, so 0.5 s.
    return static_cast<float>(std::ldexp(static_cast<double>(m_Position), -c_FractionBits) / samples->frequency);
}

void AudioSource::SetTime(float seconds)
{
    const AudioSamples* samples = m_Playing ? m_Playing.get() : (m_Clip ? m_Clip->SampleBuffer().get() : nullptr);
    if (!samples || std::isnan(seconds)) return;
    const double frames =
        std::clamp(static_cast<double>(seconds) * samples->frequency, 0.0, static_cast<double>(samples->Frames()));
    m_Position = static_cast<uint64_t>(std::max<int64_t>(Number::ToInt64(std::ldexp(frames, c_FractionBits)), 0));
}

void AudioSource::Play()
{
    if (!IsActiveAndEnabled())
    {
        Console::LogWarning("AudioSource.Play() - '" + Name() + "' is disabled or its object inactive: nothing plays",
                            Ptr<Object>::FromThis(this));
        return;
    }
    if (!m_Clip) return;
    // Only a stopped source keeps a start set by SetTime; a playing or paused one restarts at 0.
    if (m_State != State::Stopped) m_Position = 0;
    m_Playing = m_Clip->SampleBuffer();
    // Clips come from Create or Decode, which refuse these; a clip made otherwise plays nothing.
    const int channels = m_Playing->channels;
    if (m_Playing->Frames() == 0 || m_Playing->frequency <= 0 || channels < 1 || channels > AudioClip::c_MaxChannels)
    {
        m_Playing.reset();
        return;
    }
    // SetTime accepts the very end of the clip, where nothing is left to play, so Play starts over
    // from there.
    if (m_Position >= static_cast<uint64_t>(m_Playing->Frames()) << c_FractionBits) m_Position = 0;
    m_State = State::Playing;
    // Marks the gains in m_Gain as not reached yet, as Resume does too, so that levels from before
    // the start do not count.
    m_GainSet = false;
}

void AudioSource::Stop()
{
    m_State = State::Stopped;
    m_Playing.reset();
    m_Position = 0;
}

void AudioSource::Pause()
{
    if (m_State == State::Playing) m_State = State::Paused;
}

void AudioSource::Resume()
{
    if (m_State != State::Paused) return;
    m_State = State::Playing;
    m_GainSet = false;
}

void AudioSource::OnEnable()
{
    m_Registered = true;
    AudioEngine::AddSource(this);
    // A time set while the source was disabled is still in m_Position here, so playback begins
    // from it.
    if (m_PlayOnAwake && m_Clip) Play();
}

void AudioSource::OnDisable()
{
    Stop();
    Unregister();
}

void AudioSource::Unregister()
{
    // The flag lets OnDisable and the destructor both call this, while RemoveSource runs once per
    // enabling.
    if (!m_Registered) return;
    m_Registered = false;
    AudioEngine::RemoveSource(this);
}

} // namespace Engine
