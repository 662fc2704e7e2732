#pragma once
// AudioPlayer: the player of the mixer-based audio engine. It plays clips on pooled sources (AudioSourceProvider)
// with a wait before and after each play, keeps one volume per sound type in the main save's table "VLM" (the
// ESoundType member names to a float, 1 by default), and holds or resumes its sounds with the map's pause.
//
// Every operation is static and works through the registered player (AudioManager makes it); a second player leaves
// its parent with an "Error" line. A failed play always runs the caller's end callback at once. Without a main save
// table (kiosk or developer mode) volume changes reach the sounds in progress and nothing is stored. Main thread only.

#include "engine/audio/AudioSource.h"
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/base/Hashtable.h"
#include "engine/base/Value.h"
#include "engine/base/Vector3.h"
#include "engine/resources/AudioClip.h"
#include "framework/core/QBObject.h"
#include "game/app/Const.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VUDaza
{

class AudioFader;
class AudioSourceAndProperties;
class AudioSourceProvider;

// What a play of AudioPlayer asks for besides its clip.
struct AudioPlayOptions
{
    // A positional sound at this local position under the sources' parent; none: not positional.
    std::optional<Engine::Vector3> position;
    Const::ESoundType soundType = Const::ESoundType::Sfx;
    // Run once when the play ends, or at once when it fails.
    Engine::Delegate<void()> onEnd;
    float volume = 1.0f;
    bool loop = false;
    // Seconds of scaled time before the clip starts and after it ends.
    float timeBeforePlay = 0.0f;
    float timeAfterPlay = 0.0f;
};

class AudioPlayer : public QBTools::QBObject
{
public:
    using SourcePtr = Engine::Ptr<Engine::AudioSource>;
    using OnEndDlg = Engine::Delegate<void()>;
    // Package key and path of a clip.
    using ClipEvent = Engine::Event<const Engine::Value&, const std::string&>;

    static constexpr float c_DefaultSoundTypeVolume = 1.0f;
    static constexpr const char* c_Volume = "Volume";

    using PlayOptions = AudioPlayOptions;

    // The registered player; none before one initialises.
    static Engine::Ptr<AudioPlayer>& s_Instance();
    // Raised when a clip starts sounding, and when StopSound stops a registered play.
    static ClipEvent& OnAudioClipPlayed();
    static ClipEvent& OnAudioClipStoped();

    // Finds its brothers AudioSourceProvider and AudioFader, then registers (or leaves its parent with an "Error"
    // line when a player is registered already) and follows BaseSceneManager::OnLevelCreated.
    void Initialize() override;
    // The base shutdown; the plays in progress are forgotten, as are the provider, the fader and the scene
    // manager's events.
    void Shutdown() override;

    // The clip "Sounds/<path>" of the package (AudioClipProvider), played; the playing source, or none.
    static SourcePtr PlaySound(const Engine::Value& package, std::string_view path, const PlayOptions& options = {});
    // One of `paths` drawn with the engine's integer random range, played; none for no paths.
    static SourcePtr PlaySoundRnd(const Engine::Value& package, const std::vector<std::string>& paths,
                                  const PlayOptions& options = {});
    // The clip itself; the package and path are what the play reports.
    static SourcePtr PlaySound(const Engine::Ptr<Engine::AudioClip>& clip, const PlayOptions& options = {},
                               const Engine::Value& package = {}, std::string_view path = {});
    // Ends the play of `source` (a playing one fades out over `fadeDuration`); with `callOnEnd` false the caller's end
    // callback never runs, the source is recycled all the same. A source this player does not know fades out when it
    // plays; else an "Error" line.
    static void StopSound(const SourcePtr& source, bool callOnEnd = true, float fadeDuration = 0.1f);

    // The type's volume in "VLM"; 1 without table or entry, or for an entry that is not a number.
    static float GetVolume(Const::ESoundType type);
    // The sounds in progress of the type take the volume at once; the table gets it (written with the save's next
    // write) when there is one.
    static void SetVolume(Const::ESoundType type, float volume);
    // A new table on every call: each ESoundType member name ("Sfx", "Music", "Ambient", "Menu", "Voice") -> the
    // float 1.0. The main save declares it as the default of its volumes.
    static Engine::Hashtable GetDefaultSoundTypeVolumes();

    // A new level: OnGamePaused follows the map's pause (BaseSceneManager::OnPause) from then on.
    void OnLevelCreated();
    // On pause the music is lowered (MusicPlayer::FadeMusicVolume 0.5) and the other sounds hold; on resume the music
    // goes back to full volume without low-pass and the other sounds go on.
    void OnGamePaused(bool pauseResume);

    // The play of a source in progress; none when the source plays nothing of this player's.
    Engine::Ptr<AudioSourceAndProperties> FindRecord(const SourcePtr& source) const;
    // The play id of the source's play in progress; 0 when there is none. Tells a play from a later one on the same
    // pooled source.
    static uint64_t PlayIdOf(const SourcePtr& source);
    // The sounds in progress, in the order they started.
    size_t SoundCount() const { return m_AudioSourceToProperties.size(); }
    const Engine::Ptr<AudioSourceProvider>& SourceProvider() const { return m_AudioSourceProvider; }

    static void ResetForTests();

private:
    SourcePtr Play(const Engine::Ptr<Engine::AudioClip>& clip, const PlayOptions& options, const Engine::Value& package,
                   std::string_view path);
    // The record's end: the play leaves the player, `onEnd` runs, the record and its source go back to the pools.
    OnEndDlg EndOfPlay(const Engine::Ptr<AudioSourceAndProperties>& record, const OnEndDlg& onEnd);
    void Unregister(const SourcePtr& source);
    static std::string VolumeSoundName(const AudioSourceAndProperties& record);

    Engine::Ptr<AudioSourceProvider> m_AudioSourceProvider;
    Engine::Ptr<AudioFader> m_AudioFader;
    // The sounds in progress, in start order.
    std::vector<std::pair<SourcePtr, Engine::Ptr<AudioSourceAndProperties>>> m_AudioSourceToProperties;
    std::map<Const::ESoundType, std::vector<SourcePtr>> m_SoundTypeToAudioSource;
    uint64_t m_NextPlayId = 1;
};

} // namespace VUDaza
