#pragma once
// Engine::AudioSource: a behaviour that plays one clip at a time from its object's position, mixed by the AudioEngine
// into the backend's audio output.
//
// Playing: Play starts the clip (from Time(), which is 0 unless set; a source already playing or paused starts over);
// Pause holds it where it is (IsPlaying false, Time kept) until Resume; Stop ends it and sets Time back to 0, as the
// end of a clip that does not loop does. Disabling the source or deactivating its object stops it; enabling it plays
// the clip again when PlayOnAwake is set. A listener pause (AudioListener::SetPause) holds every source without
// changing IsPlaying or Time.
//
// Heard gain = Volume x the gains of the output group and its parents x the listener volume (unless
// IgnoreListenerVolume) x the distance attenuation blended by SpatialBlend (0: not positional, 1: fully). Attenuation
// is 1 within MinDistance of the listener, so a source at the listener is heard at full volume, and falls off beyond it
// by the rolloff mode (logarithmic: MinDistance / distance, held beyond MaxDistance; linear: to 0 at MaxDistance).
// Positional sources are panned by the listener's right axis, with the same blend.
//
// Only the AudioEngine's MaxRealVoices() playing sources are mixed; the others (by Priority, 0 first, then the louder,
// then the earlier enabled) go on silently and keep their time. DopplerLevel is kept for callers; no Doppler shift is
// applied.

#include "engine/audio/AudioMixerGroup.h"
#include "engine/base/Enum.h"
#include "engine/resources/AudioClip.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <memory>

namespace Engine
{

QB_ENUM(AudioRolloffMode, int, Logarithmic = 0, Linear = 1)

void RegisterAudioTypes();

class AudioSource : public Behaviour
{
public:
    static constexpr int c_DefaultPriority = 128;
    static constexpr int c_MaxPriority = 256;
    static constexpr float c_MaxPitch = 3.0f;

    AudioSource() = default;
    ~AudioSource() override;

    // The clip played by the next Play. Setting another clip stops the source.
    const Ptr<AudioClip>& Clip() const { return m_Clip; }
    void SetClip(Ptr<AudioClip> clip);

    // The following setters clamp to the range given and refuse NaN (value unchanged).
    // [0, 1], 1 at start.
    float Volume() const { return m_Volume; }
    void SetVolume(float volume);
    // Playback speed and pitch factor, [0, c_MaxPitch], 1 at start: 2 plays an octave up in half the time.
    float Pitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    // Seconds into the clip, [0, clip length]: where the clip plays now, or where the next Play starts.
    float Time() const;
    void SetTime(float seconds);
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    // A muted source plays on unheard.
    bool Mute() const { return m_Mute; }
    void SetMute(bool mute) { m_Mute = mute; }
    // [0, c_MaxPriority], 0 the most important; c_DefaultPriority at start.
    int Priority() const { return m_Priority; }
    void SetPriority(int priority);
    // Play when enabled (true at start).
    bool PlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    AudioRolloffMode RolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(AudioRolloffMode mode) { m_RolloffMode = mode; }
    // [0, 5], 1 at start; stored only.
    float DopplerLevel() const { return m_DopplerLevel; }
    void SetDopplerLevel(float level);
    // [0, 1], 0 at start: 0 plays the clip as it is, 1 places it at the object's position.
    float SpatialBlend() const { return m_SpatialBlend; }
    void SetSpatialBlend(float blend);
    // World units, at least 0; 1 and 500 at start. Attenuation uses the larger of the two as the maximum.
    float MinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float MaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    // The mixer group the source is heard through; null: straight into the output.
    const Ptr<AudioMixerGroup>& OutputGroup() const { return m_OutputGroup; }
    void SetOutputGroup(Ptr<AudioMixerGroup> group) { m_OutputGroup = std::move(group); }
    bool IgnoreListenerVolume() const { return m_IgnoreListenerVolume; }
    void SetIgnoreListenerVolume(bool ignore) { m_IgnoreListenerVolume = ignore; }

    // Starts the clip (see the file comment). Nothing without a clip; a warning (nothing else) on a source that is not
    // active and enabled.
    void Play();
    void Stop();
    void Pause();
    void Resume();
    // True from Play until Stop, Pause or the end of a clip that does not loop; also during a listener pause.
    bool IsPlaying() const { return m_State == State::Playing; }
    bool IsPaused() const { return m_State == State::Paused; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioEngine;
    friend void RegisterAudioTypes();
    enum class State
    {
        Stopped,
        Playing,
        Paused,
    };
    // 32.32 fixed-point sample frames.
    static constexpr int c_FractionBits = 32;

    void Unregister();

    Ptr<AudioClip> m_Clip;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    int m_Priority = c_DefaultPriority;
    bool m_PlayOnAwake = true;
    AudioRolloffMode m_RolloffMode = AudioRolloffMode::Logarithmic;
    float m_DopplerLevel = 1.0f;
    float m_SpatialBlend = 0.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    Ptr<AudioMixerGroup> m_OutputGroup;
    bool m_IgnoreListenerVolume = false;

    // Playback, advanced by the engine.
    State m_State = State::Stopped;
    std::shared_ptr<const AudioSamples> m_Playing; // the buffer being played (held: the clip may go)
    uint64_t m_Position = 0;                       // where the buffer plays, or where the next Play starts
    bool m_Registered = false;
    uint64_t m_EnableOrder = 0;
    // Per render: the step, the gains aimed at and reached, whether the voice is mixed this time.
    uint64_t m_Step = 0;
    float m_TargetGain[2] = {0.0f, 0.0f};
    float m_Gain[2] = {0.0f, 0.0f};
    bool m_GainSet = false;
    bool m_Real = false;
    AudioMixerGroup* m_Bus = nullptr;
};

} // namespace Engine
