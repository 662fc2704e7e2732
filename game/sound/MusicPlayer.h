#pragma once
// MusicPlayer: the music part of the mixer-based audio engine. One music plays at a time on two alternating sources
// routed to the mixer groups "Music1" and "Music2"; a new music crossfades with the old one in c_CrossfadeTime
// through the exposed parameters "Music1Volume" and "Music2Volume". A cycle draws musics from a shuffled bag, never
// the same path twice in a row, and starts the next one c_NextMusicLead seconds before the current one ends. A
// looping ambience plays on its own source. The master group's "Lowpass" (hertz) and "MusicVolume" (decibels) ease
// towards wanted values by 5 % of the gap per frame.
//
// The mixer is the asset "Sounds/MusicMixer" of the package Common. Without it, or when it lacks one of the groups
// "Master", "Music1", "Music2" or the parameters "Lowpass", "MusicVolume", "Music1Volume", "Music2Volume" (an
// "Error" line names what is missing), the player runs without routing, parameters or easing output, and a
// crossfade stops the old music at once.
//
// One player is registered per process (AudioManager makes it); a second one leaves its parent with an "Error"
// line. The static operations do nothing without a registered player. Main thread only.

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Value.h"
#include "framework/core/QBObject.h"
#include "framework/util/BufferedRandom.h"
#include "framework/util/QBTimer.h"
#include "game/sound/AudioGroupFader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VUDaza
{

class MusicPlayer : public QBTools::QBObject
{
public:
    // The low-pass frequency that filters nothing audible.
    static constexpr float c_HumanLowpassFrequency = 22000.0f;
    // Seconds of a crossfade or final fade.
    static constexpr float c_CrossfadeTime = 1.0f;
    // Seconds before the end of a music at which the next one starts.
    static constexpr float c_NextMusicLead = 1.2f;
    // The part of the gap to the wanted value the easings cover each frame.
    static constexpr float c_EasingRate = 0.05f;
    // The lowest music volume written, the silence of the mixer (decibels).
    static constexpr float c_MinMusicVolumeDecibels = -80.0f;
    static constexpr const char* c_MixerPath = "Sounds/MusicMixer";
    static constexpr std::array<const char*, 2> c_MusicVolumeParameters = {"Music1Volume", "Music2Volume"};
    static constexpr std::array<const char*, 2> c_MusicGroupNames = {"Music1", "Music2"};

    // A music: its asset package and its path inside it.
    using MusicReference = std::pair<Engine::Value, std::string>;

    // The registered player; none before one initialises.
    static Engine::Ptr<MusicPlayer>& s_Instance();
    // The wanted low-pass frequency, 22000 at start.
    static float& s_WantedLowpassFrequency();

    // Registers, adds the group fader, the music bag and the music timer, and loads the mixer.
    void Initialize() override;
    // Stops the music timer without its end callback, then the base shutdown; the registration is dropped.
    void Shutdown() override;
    // The easings, then the developer key: M (while Main::CanCheatGame) starts the next music at once.
    void FrameUpdate() override;

    // Starts a cycle over the musics that preload (the first at once); an empty list ends the cycle with a final fade.
    // Nothing without player, with DC_Editor::SkipMusic, without QBPlatform::PlayMusics, or for a set reference equal
    // to the last one given (none is never equal).
    static void CycleMusic(const std::vector<MusicReference>& musics, const Engine::Value& lastMusicSetRef = {});
    // Plays one music (ending a cycle), under the same guards. References compare as values do: lists, tables and
    // objects by identity, numbers, texts and enumeration members by equality.
    static void PlayMusic(const Engine::Value& package, const std::string& path,
                          const Engine::Value& lastMusicRef = {});
    // A looping ambience, replacing the one playing; nothing without player or with DC_Editor::SkipAmbience.
    static void PlayAmbience(const Engine::Value& package, const std::string& path);
    // The wanted low-pass frequency; none: c_HumanLowpassFrequency.
    static void ActivateLowpass(std::optional<float> frequency = std::nullopt);
    // The wanted master music volume (linear gain); nothing without player.
    static void FadeMusicVolume(float tartgetVolume = 1.0f);

    // Plays the music in the free slot (slot 1 while slot 0 holds a source), routed and crossfaded with the other
    // slot; the clip's length in seconds, or -1 when nothing plays.
    float StartMusic(const Engine::Value& package, const std::string& path, bool loop = false, float volume = 1.0f);
    // Replaces the source of `slot` (a slot's old source stops with a short fade): a Music play of the clip.
    void PlaySound(const Engine::Value& package, const std::string& path, Engine::Ptr<Engine::AudioSource>& slot,
                   bool loop, float volume = 1.0f);
    // Fades `startedGroup` in and the other slot out, then stops the other slot's source; nothing while the other
    // slot is empty.
    void Crossfade(int startedGroup);
    // Fades the playing slot out, then stops its source and the cycle.
    void StopMusicCycle();
    // Empties the bag and stops the music timer without its end callback.
    void StopTimerAndClearRandomBuffer();
    // Ends a running music timer with its end callback: the next music starts at once.
    void PlayNextMusic();
    // The music timer's end: draws and starts the next music, and times the one after.
    void OnEndMusicTimer();

    // ---- state, for tests and the debug GUI (transient) ----
    const std::array<Engine::Ptr<Engine::AudioSource>, 2>& MusicSources() const { return m_MusicSources; }
    const Engine::Ptr<Engine::AudioSource>& AmbienceSource() const { return m_AmbienceSource; }
    const Engine::Ptr<Engine::AudioMixer>& MasterMixer() const { return m_MasterMixer; }
    const Engine::Ptr<QBTools::QBTimer>& MusicTimer() const { return m_MusicTimer; }
    const Engine::Ptr<QBTools::BufferedRandom<MusicReference>>& RandomMusics() const { return m_RandomMusics; }
    float LowpassFrequency() const { return m_LowpassFrequency; }
    float WantedMusicVolume() const { return m_WantedMusicVolume; }
    float ActualMusicVolume() const { return m_AcutalMusicVolume; }
    const std::optional<std::string>& LastMusicPath() const { return m_LastMusicPath; }

    static void ResetForTests();

private:
    // The guards shared by CycleMusic and PlayMusic.
    static bool MayPlayMusic(const Engine::Value& reference);
    // Loads the mixer and takes its groups; false (logged) when something is missing.
    bool LoadMixer();
    // Stops `source` with a short fade when it still plays the same play.
    static void StopIfSamePlay(const Engine::Ptr<Engine::AudioSource>& source, uint64_t playId);

    Engine::Ptr<AudioGroupFader> m_AudioGroupFader;
    std::array<Engine::Ptr<Engine::AudioSource>, 2> m_MusicSources;
    std::array<Engine::Ptr<Engine::AudioMixerGroup>, 2> m_MusicMixerGroups;
    Engine::Ptr<QBTools::BufferedRandom<MusicReference>> m_RandomMusics;
    Engine::Ptr<QBTools::QBTimer> m_MusicTimer;
    float m_WantedMusicVolume = 1.0f;
    float m_AcutalMusicVolume = 1.0f;
    Engine::Ptr<Engine::AudioSource> m_AmbienceSource;
    Engine::Ptr<Engine::AudioMixerGroup> m_MasterMixerGroup;
    Engine::Ptr<Engine::AudioMixer> m_MasterMixer;
    float m_LowpassFrequency = c_HumanLowpassFrequency;
    Engine::Value m_LastMusicReference;
    std::optional<std::string> m_LastMusicPath;
};

} // namespace VUDaza
