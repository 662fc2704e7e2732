#pragma once
// MusicManager: the music playlist manager, a manager singleton of the creator table (the game never requests it).
//
// It plays a list of music keys one after the other through the sound manager, each a given number of times, with a
// pause between two pieces; every music fades in and out over one second (c_FadeDuration), loops unless LoopMusic is
// off, and can be lowered to a preview volume (SetLowVolume) or muted. Music elements are taken in the sound manager's
// group EAudioGroup::Music when it has one.
//
// The application root's manager array does not list it: once initialised, a behaviour on its scene object runs its
// FrameUpdate every frame, at most once a frame whoever else calls it. "Now" is the scaled time since start.
//
// Failures: a key without clip logs "couldn't load music <key>" under "Warning" and plays nothing (the playlist then
// waits there); a bad playlist logs "Invalid use of SwitchMusic"; a playlist position outside the counts logs its
// "Error" line every frame. Main thread only.

#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/base/Value.h"
#include "framework/core/QBManager.h"
#include "framework/sound/AudioElement.h"

#include <cstdint>
#include <vector>

namespace QBTools
{

namespace Sound
{
class SoundManager;
}

class MusicManager : public QBManager<MusicManager>
{
public:
    // Log type of the manager's lines.
    static constexpr const char* c_Tag = "MusicManager";
    static constexpr float c_MasterVolume = 0.6f;
    static constexpr float c_PreviewMusicVolume = 0.4f;
    // Seconds of the change to and from the lowered volume.
    static constexpr float c_PreviewVolumeChangeDuration = 2.0f;
    // Seconds of every fade in and out.
    static constexpr float c_FadeDuration = 1.0f;

    using ElementPtr = Engine::Ptr<Sound::AudioElement>;
    // Called with the music's element.
    using MusicEventDlg = Engine::Delegate<void(const ElementPtr&)>;

    MusicManager() = default;

    // The creator registered in the singleton table (see SingletonConstructor::StandardCreateInstance).
    static Engine::Ptr<QBObject> CreateInstance();

    // The base initialisation (scene object "MusicManager" under "CoreSystems"), the sound manager singleton, and
    // the behaviour that drives FrameUpdate.
    void Initialize() override;
    // The base shutdown; forgets the sound manager, the playlist and the loop counts.
    void Shutdown() override;
    // The base pass, then the playlist step, the end of a finished music and a waiting start (runs once a frame).
    void FrameUpdate() override;

    // Stops the music (1 s fade, playlist kept), then plays `key` at once.
    void PlayMusic(const Engine::Value& key);
    // Stops the music (playlist kept); `key` starts `delay` seconds from now.
    void PlayMusicWithDelay(const Engine::Value& key, float delay);
    // A playlist of `key` alone, played once per entry (each element loops while LoopMusic holds).
    void PlayLoopMusic(const Engine::Value& key);
    void PlayLoopMusic(const Engine::Value& key, float startDelay, float switchDelay);
    // Replaces the playlist: the first entry starts after `startDelay`, `switchDelay` seconds pass between two pieces.
    // Every entry plays once, or loopsCount[i] times; an empty list or counts of another length are refused.
    void SwitchMusics(const std::vector<Engine::Value>& keys, float startDelay, float switchDelay);
    void SwitchMusics(const std::vector<Engine::Value>& keys, const std::vector<int>& loopsCount, float startDelay,
                      float switchDelay);
    // Fades the music out over `fadeOutDuration` (1 s for the first form); with `eraseElementsToPlay` the playlist
    // and a waiting start are dropped too, else the next frame update schedules what follows.
    void Stop(bool eraseElementsToPlay);
    void Stop(float fadeOutDuration, bool eraseElementsToPlay);
    // A timed volume change of the playing music (0 to 1; seconds).
    void ChangeVolume(float newVolume, float duration);
    // Lowers the music to `volume` over `fade` seconds, remembering its volume; nothing when already lowered. The
    // first form lowers to c_MasterVolume x c_PreviewMusicVolume (0.24) over c_PreviewVolumeChangeDuration.
    void SetLowVolume(float volume, float fade);
    void SetLowVolume();
    // Back to the remembered volume over c_PreviewVolumeChangeDuration when lowered.
    void ResetVolume();
    // Playlist position 0, first play of it.
    void ResetSwitchOptions();

    // A music element exists and plays.
    bool IsPlaying() const;
    // The music element's volume; 0 without one.
    float Volume() const;
    static float MasterVolume() { return c_MasterVolume; }
    bool Muted() const { return m_Muted; }
    // The music's volume becomes 0 when muted, else 1.
    void SetMuted(bool muted);
    // Whether each new music element loops (true at start).
    bool LoopMusic() const { return m_LoopMusic; }
    void SetLoopMusic(bool loop) { m_LoopMusic = loop; }
    // Each assignment adds a handler: the callbacks run with the element when a music starts and when it is stopped.
    void SetOnMusicStart(const MusicEventDlg& handler) { m_OnMusicStart.Add(handler); }
    void SetOnMusicEnd(const MusicEventDlg& handler) { m_OnMusicEnd.Add(handler); }

    // The music playing (none between pieces); transient.
    const ElementPtr& CurrentElement() const { return m_CurrentElement; }
    // The key waiting to start (none when nothing waits) and when it starts (scaled time since start).
    const Engine::Value& NextElementRef() const { return m_NextElementRef; }
    float TimeToStartPlaying() const { return m_TimeToStartPlaying; }
    int CurrentElementIndex() const { return m_CurrentElementIndex; }
    int LoopCounter() const { return m_LoopCounter; }

private:
    // Which frame last ran the update: the driver and a root calling it both may ask in one frame.
    bool TakeFrame();

    Engine::Ptr<Sound::SoundManager> m_SoundManager;
    ElementPtr m_CurrentElement;
    Engine::Value m_NextElementRef;
    float m_TimeToStartPlaying = 0.0f;
    // The playlist; empty with m_HasPlaylist false is no playlist.
    std::vector<Engine::Value> m_ElementsToPlay;
    std::vector<int> m_ElementsLoopCount;
    bool m_HasPlaylist = false;
    float m_MusicPauseDelay = 0.0f;
    int m_CurrentElementIndex = 0;
    int m_LoopCounter = 1;
    float m_OldVolume = 1.0f;
    bool m_InLevelPreview = false;
    bool m_Muted = false;
    bool m_LoopMusic = true;
    Engine::Event<const ElementPtr&> m_OnMusicStart;
    Engine::Event<const ElementPtr&> m_OnMusicEnd;
    int64_t m_LastUpdateFrame = -1;
};

} // namespace QBTools
