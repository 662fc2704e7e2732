#pragma once
// SoundManager: the framework's sound service, a manager singleton of the creator table.
//
// Sounds are registered under keys (any value: the game uses enumeration members, equal by enumeration and value;
// a key's text, its member name, names group objects and is written in log lines). A key names an AudioReference
// (one clip by resource path, or a set of clips), loaded through a clip cache filled by a replaceable loader. Groups,
// also under keys, scale the volume of their elements and can be allowed or blocked. A play hands out an AudioElement
// (a scene object with a source) for the key's clip, taken from that clip's pool of stopped elements when it holds
// one; the frame update (run by the application root, which the manager joins when it initialises) stops finished
// sounds and returns them to their pools, runs fades, timed volume changes and delayed plays, and moves sounds and the
// listener with the objects they follow.
//
// The master, music and effects volumes persist in the save file "Sound" (JSON, file revision 0). The master volume
// acts on every sound through the listener; the music and effects volumes reach sounds only through their users
// (the game's catalogue applies them to its groups).
//
// Failures: missing or unregistered keys, missing clips and blocked groups give none or false with an "Error" line;
// a second registration of a key or group is misuse and throws Engine::ArgumentException. Main thread only.
//
// Index of the sources: SoundManager.cpp (creation, registration, clips, elements, groups and delayers),
// SoundManagerPlay.cpp (plays, stops, fades, the frame update, the spam check, the log line), SoundManagerVolumes.cpp
// (volumes and the "Sound" file).

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/base/Value.h"
#include "engine/base/Vector3.h"
#include "framework/core/QBManager.h"
#include "framework/data/saves/SaveFile.h"
#include "framework/sound/AudioElement.h"
#include "framework/sound/AudioGroup.h"
#include "framework/sound/AudioReference.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace QBTools
{
class AssetManager;
}

namespace QBTools::Sound
{

class SoundManager : public QBManager<SoundManager>
{
public:
    static constexpr const char* c_Tag = "Sound";
    // The "Sound" file and its keys.
    static constexpr const char* c_SaveName = "Sound";
    static constexpr int c_SaveRevision = 0;
    static constexpr const char* c_MasterVolumeKey = "MasterVolume";
    static constexpr const char* c_DefaultMusicVolumeKey = "DefaultMusicVolume";
    static constexpr const char* c_DefaultFxVolumeKey = "DefaultFxVolume";
    static constexpr const char* c_FxVolumeKey = "FxVolume";
    static constexpr const char* c_MusicVolumeKey = "MusicVolume";

    using ElementPtr = Engine::Ptr<AudioElement>;
    using ElementList = std::vector<ElementPtr>;
    using ClipPaths = std::vector<std::string>;
    using ClipPtr = Engine::Ptr<Engine::AudioClip>;
    using NodePtr = Engine::Ptr<Engine::Node>;
    // The clip loader: resource path -> clip or none.
    using LoadClipDlg = Engine::Delegate<ClipPtr(const std::string& path)>;

    // A delayer's replay delay: plays with the delayer are refused until m_PlayingDelay seconds (scaled time) have
    // passed since m_StartTime.
    class PlayData
    {
    public:
        explicit PlayData(float delay);
        bool IsPlayable() const;
        void Replay(float newDelay);
        void ResetDelay() { m_PlayingDelay = 0.0f; }

        float m_StartTime = 0.0f;
        float m_PlayingDelay = 0.0f;
    };

    SoundManager();

    // The creator registered in the singleton table (see SingletonConstructor::StandardCreateInstance).
    static Engine::Ptr<QBObject> CreateInstance();

    // ---- creation and frame ----
    // Run once by the creator table: the scene objects "SoundManager" (under "CoreSystems"), "AudioListener" (the
    // listener) and "Sound3D" under it, the "Sound" file and the volumes read from it, the default loader; the
    // manager joins the application root's extra frame passes.
    void Initialize() override;
    // The base shutdown; the manager leaves the root's frame passes and forgets the asset manager.
    void Shutdown() override;
    // Volume changes, fades, elements (finished sounds are stopped and pooled), delayed plays, then the listener.
    void FrameUpdate() override;

    // ---- registration (each key once: a second registration throws Engine::ArgumentException) ----
    // A group under the key, its root under the "AudioListener" object, allowed.
    void AddGroup(const Engine::Value& key);
    // None (logged) for a none key; none for an unregistered one.
    Engine::Ptr<AudioGroup> GetAudioGroup(const Engine::Value& key) const;
    // One clip (volume 1 unless given); a set of clips, drawn at random unless `random` is false (then a
    // MultiAudioReference), volume 1; a set over ComputeClipPaths of an enumeration (none enumeration: the error line
    // of ComputeClipPaths and an empty set).
    void AddClipPath(const Engine::Value& key, std::string_view path);
    void AddClipPath(const Engine::Value& key, std::string_view path, float volume);
    void AddClipPath(const Engine::Value& key, const ClipPaths& paths);
    void AddClipPath(const Engine::Value& key, const ClipPaths& paths, bool random);
    void AddClipPath(const Engine::Value& key, std::string_view basePath, const Engine::EnumInfo* enumType,
                     bool containsCount, bool random = true);
    template <class T>
    void AddClipPath(const Engine::Value& key, std::string_view basePath, bool containsCount, bool random = true)
    {
        AddClipPath(key, basePath, EnumInfoOrNull<T>(), containsCount, random);
    }
    // The same forms for sounds of a replay: the reference's Recorded flag is set.
    void AddClipPathReplay(const Engine::Value& key, std::string_view path);
    void AddClipPathReplay(const Engine::Value& key, std::string_view path, float volume);
    void AddClipPathReplay(const Engine::Value& key, const ClipPaths& paths);
    void AddClipPathReplay(const Engine::Value& key, const ClipPaths& paths, bool random);
    void AddClipPathReplay(const Engine::Value& key, std::string_view basePath, const Engine::EnumInfo* enumType,
                           bool containsCount, bool random = true);
    template <class T>
    void AddClipPathReplay(const Engine::Value& key, std::string_view basePath, bool containsCount, bool random = true)
    {
        AddClipPathReplay(key, basePath, EnumInfoOrNull<T>(), containsCount, random);
    }
    // basePath + member name for every member in declaration order, the last one left out with containsCount. A null
    // enumType (T no enumeration) logs "enumType argument is not enum" and gives none.
    static ClipPaths ComputeClipPaths(std::string_view basePath, const Engine::EnumInfo* enumType, bool containsCount);
    template <class T>
    static ClipPaths ComputeClipPaths(std::string_view basePath, bool containsCount)
    {
        return ComputeClipPaths(basePath, EnumInfoOrNull<T>(), containsCount);
    }
    // The registered reference's volume (stored only); an unregistered key logs "reference not found <key>".
    void SetClipVolume(const Engine::Value& key, float volume);
    Engine::Ptr<AudioReference> GetAudioReference(const Engine::Value& key) const;

    // ---- clips ----
    // The clip cache: a live cached clip, else the loader's answer, cached (none too, until the next request). An
    // empty path logs "path is null or empty".
    ClipPtr LoadClip(std::string_view path);
    // Texts are paths (a text is also a Value: these keep the call from being ambiguous).
    ClipPtr LoadClip(const std::string& path) { return LoadClip(std::string_view(path)); }
    ClipPtr LoadClip(const char* path) { return LoadClip(std::string_view(path ? path : "")); }
    // Loads the key's clip and drops it.
    void LoadClip(const Engine::Value& key);
    // The key's clip through its reference; "Error" lines for a none, unregistered or clipless key.
    ClipPtr GetClip(const Engine::Value& key);
    ClipPtr GetClipNoLog(const Engine::Value& key);
    // The default loader: AssetManager::LoadResource<AudioClip> of the path.
    ClipPtr GetClipFromPath(const std::string& path);
    const LoadClipDlg& LoadClipMethod() const { return m_LoadClip; }
    // Every later cache miss goes through this loader.
    void SetLoadClipMethod(LoadClipDlg loader) { m_LoadClip = std::move(loader); }

    // ---- elements ----
    ElementPtr GetNewAudioElement(const Engine::Value& key);
    // An element of the key's clip (the key's reference draws its next clip first) in the group of groupKey (none:
    // no group); none, logged, for a none, unregistered or clipless key; none for a blocked group.
    ElementPtr GetNewAudioElement(const Engine::Value& clipReference, const Engine::Value& groupReference);
    // The pool step: the first pooled element of the clip, initialised again, or a new one; none without a clip or
    // for a blocked group.
    ElementPtr GetNewAudioElement(const Engine::Ptr<AudioReference>& reference, const ClipPtr& clip,
                                  const Engine::Ptr<AudioGroup>& group);
    ElementPtr GetExistingAudioElement(const Engine::Ptr<Engine::AudioSource>& source) const;

    // ---- playing (true or an element when it played) ----
    // The core play: refused (false) for none, an element without object or of a blocked group; a delayer whose delay
    // has not run out stops the element and refuses; a transform makes the element follow it (ContinueAfterDestruction:
    // the sound goes on when that object goes); a disabled or inactive source refuses with a log line.
    bool Play(const ElementPtr& element, const Engine::Value& delayer, float delay, const NodePtr& transform,
              bool ContinueAfterDestruction);
    bool Play(const ElementPtr& element, const Engine::Value& delayer, float delay, const NodePtr& transform);
    bool Play(const ElementPtr& element);
    // Clears the fades, loop and stop flags first; a playing element is not restarted unless asked (false).
    bool Play(const ElementPtr& element, bool restartSoundIfPlayingAlready);
    bool Play(const ElementPtr& element, const Engine::Value& delayer, float delay, float fadeIn, float fadeOut,
              float pitch, int priority, bool loop, bool unloadClipOnStop, bool destroySourceOnStop);
    bool Play(const ElementPtr& element, float fadeIn, float fadeOut, float pitch, int priority, bool loop,
              bool unloadClipOnStop, bool destroySourceOnStop);
    bool Play(const ElementPtr& element, float fadeIn, float fadeOut, bool loop, bool unloadClipOnStop,
              bool destroySourceOnStop);
    // A new element of the key in the group of groupReference, set up and played; none with "Can't play this
    // element: <key>" when no element comes.
    ElementPtr Play(const Engine::Value& clipReference, const Engine::Value& groupReference,
                    const Engine::Value& delayer, float delay, float fadeIn, float fadeOut, float pitch, int priority,
                    bool loop, bool unloadClipOnStop, bool destroySourceOnStop);
    ElementPtr Play(const Engine::Value& clipReference, const Engine::Value& groupReference, float fadeIn,
                    float fadeOut, float pitch, int priority, bool loop, bool unloadClipOnStop,
                    bool destroySourceOnStop);
    ElementPtr Play(const Engine::Value& clipReference, const Engine::Value& groupReference, float fadeIn,
                    float fadeOut, bool loop, bool unloadClipOnStop, bool destroySourceOnStop);
    // Plays the element after `time` seconds of scaled time (counted by the frame update); false for none.
    bool PlayWithDelay(const ElementPtr& element, float time);

    // ---- stopping ----
    // Stops the element and returns it to its clip's pool (unless destroy-on-stop and unload-on-stop are both set);
    // destroy-on-stop also drops it from the live list; unload-on-stop unloads its clip from the engine and the cache
    // (other elements holding the clip's sound play on) and clears its clip.
    void Stop(const ElementPtr& element);
    void Stop(const ElementPtr& element, bool log);
    // The sound ends at the end of its clip.
    void StopLoop(const ElementPtr& element);
    // Stops every element of the list (the live list, a group's) from the last, the flags asked set first.
    void StopAllSounds(bool destroy);
    void StopAllSounds(bool destroy, bool unload);
    void StopAllSounds(const ElementList& elements, bool destroy, bool unload);
    void StopAllSoundsFromGroup(const Engine::Ptr<AudioGroup>& group, bool destroy, bool unload = false);
    // An unregistered key does nothing.
    void StopAllSoundsFromGroup(const Engine::Value& groupKey, bool destroy, bool unload = false);

    // ---- fades and volume changes (none does nothing) ----
    void FadeIn(const ElementPtr& element, float fadeInDuration);
    // At its end the element stops itself: it is not pooled and its clip stays loaded.
    void FadeOut(const ElementPtr& element, float fadeOutDuration);
    void ChangeVolume(const ElementPtr& element, float newVolume, float changeDuration);

    // ---- groups and delayers ----
    void AllowGroup(const Engine::Ptr<AudioGroup>& group);
    void AllowGroup(const Engine::Value& key);
    void DontAllowGroup(const Engine::Ptr<AudioGroup>& group);
    void DontAllowGroup(const Engine::Value& key);
    // True for no group or a group without key; else whether its key is allowed.
    bool IsGroupAllowed(const Engine::Ptr<AudioGroup>& group) const;
    bool IsGroupAllowed(const Engine::Value& key) const;
    bool CanPlayElement(const Engine::Value& delayer) const;
    void RegisterPlay(const Engine::Value& delayer, float delay);
    // The delayer's next play passes.
    void ResetDelayer(const Engine::Value& delayer);

    // ---- volumes and settings ----
    float MasterVolume() const { return m_MasterVolume; }
    // A change sets the listener's global volume, writes "MasterVolume" and raises OnMasterVolumeChanged.
    void SetMasterVolume(float volume);
    float MusicVolume() const { return m_MusicVolume; }
    void SetMusicVolume(float volume);
    float FxVolume() const { return m_FxVolume; }
    void SetFxVolume(float volume);
    // 0, or the default volume; saved and written, no event.
    void MuteMusic(bool state);
    void MuteFX(bool state);
    Engine::Event<float>& OnMasterVolumeChanged() { return m_OnMasterVolumeChanged; }
    Engine::Event<float>& OnMusicVolumeChanged() { return m_OnMusicVolumeChanged; }
    Engine::Event<float>& OnFxVolumeChanged() { return m_OnFxVolumeChanged; }

    const Engine::Ptr<Engine::AudioListener>& AudioListener() const { return m_Listener; }
    // The listener copies this object's position (plus the offset) and rotation every frame.
    const NodePtr& TransformToFollow() const { return m_TransformToFollow; }
    void SetTransformToFollow(NodePtr transform) { m_TransformToFollow = std::move(transform); }
    const Engine::Vector3& ListenerOffSet() const { return m_ListenerOffset; }
    void SetListenerOffSet(const Engine::Vector3& offset) { m_ListenerOffset = offset; }
    // Given to every element's source.
    Engine::AudioRolloffMode RolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(Engine::AudioRolloffMode mode) { m_RolloffMode = mode; }
    // Warn when the same clip plays twice within a few frames at the same place.
    bool CheckSpam() const { return m_CheckSpam; }
    void SetCheckSpam(bool check) { m_CheckSpam = check; }
    // Warn when a clip loads outside the cache.
    bool AllowLoadingLog() const { return m_AllowLoadingLog; }
    void SetAllowLoadingLog(bool allow) { m_AllowLoadingLog = allow; }
    // Stored and returned; applied to no source.
    void Set3DSoundsMaxDistance(float distance) { m_3DSoundsMaxDistance = distance; }
    float Get3DSoundsMaxDistance() const { return m_3DSoundsMaxDistance; }
    void Set3DSoundsMinDistance(float distance) { m_3DSoundsMinDistance = distance; }
    float GetDSoundsMinDistance() const { return m_3DSoundsMinDistance; }

    // The "Sound" file; none before Initialize.
    const Engine::Ptr<SaveFile>& Save() const { return m_SaveFile; }
    // The live elements (transient).
    const ElementList& AudioElements() const { return m_AudioElements; }
    // The pooled elements of a clip (empty for none).
    const ElementList& FreeAudioElements(const ClipPtr& clip) const;

    // The manager's log line under "Sound": the message (formatted with args, "{0}" and so on), then the element's
    // clip and group.
    static void Log(const ElementPtr& element, std::string_view msg, const std::vector<std::string>& args = {});

private:
    template <class T>
    static const Engine::EnumInfo* EnumInfoOrNull()
    {
        if constexpr (Engine::ReflectedEnum<T>)
            return &Engine::EnumInfoOf<T>();
        else
            return nullptr;
    }

    struct CachedClip
    {
        ClipPtr clip;
        // Insertion order, so that an unload drops the first path of a clip.
        uint64_t order = 0;
    };
    struct SpamRecord
    {
        int frame = 0;
        Engine::Vector3 position;
    };
    struct TextHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    void Register(const Engine::Value& key, Engine::Ptr<AudioReference> reference);
    static Engine::Ptr<AudioReference> MakeSet(const ClipPaths& paths, bool random, bool recorded);
    // Sets the element up for a play of the Play forms with fades.
    static void SetUp(AudioElement& element, float fadeIn, float fadeOut, float pitch, int priority, bool loop,
                      bool unloadClipOnStop, bool destroySourceOnStop);
    void DropFromCache(const Engine::AudioClip* clip);
    void UpdateVolumeChanges();
    void UpdateFadeIns();
    void UpdateFadeOuts();
    void UpdateFades(ElementList& fades, bool fadeIn);
    void UpdateElements();
    void UpdateWaitingPlays();
    void UpdateListener();
    void SpamCheck(const AudioElement& element, const NodePtr& transform);

    // Save file.
    void CreateSaveFile();
    float ReadVolume(const char* key) const;
    void StoreVolume(const char* key, float volume);

    Engine::Ptr<AssetManager> m_AssetManager;
    Engine::Ptr<Engine::AudioListener> m_Listener;
    NodePtr m_TransformToFollow;
    Engine::Vector3 m_ListenerOffset = Engine::Vector3(0, 0, 0);
    LoadClipDlg m_LoadClip;
    Engine::AudioRolloffMode m_RolloffMode = Engine::AudioRolloffMode::Logarithmic;
    ElementList m_AudioElements;
    ElementList m_MustFadeIn;
    ElementList m_MustFadeOut;
    ElementList m_MustChangeVolume;
    std::unordered_map<std::shared_ptr<Engine::AudioClip>, ElementList> m_FreeAudioElements;
    std::unordered_set<Engine::Value> m_AllowedAudioGroups;
    std::unordered_map<Engine::Value, Engine::Ptr<AudioReference>> m_AudioReferences;
    std::unordered_map<std::string, CachedClip, TextHash, std::equal_to<>> m_AudioClips;
    uint64_t m_NextClipOrder = 0;
    std::unordered_map<Engine::Value, Engine::Ptr<AudioGroup>> m_AudioGroups;
    std::unordered_map<Engine::Value, PlayData> m_DelayedPlayingElements;
    ElementList m_WaitForPlayElements;
    float m_MasterVolume = 1.0f;
    float m_MusicVolume = 0.5f;
    float m_FxVolume = 0.5f;
    float m_DefaultMusicVolume = 0.5f;
    float m_DefaultFxVolume = 0.5f;
    float m_3DSoundsMaxDistance = 500.0f;
    float m_3DSoundsMinDistance = 0.0f;
    bool m_AllowLoadingLog = false;
    Engine::Ptr<Engine::SceneObject> m_Sounds3D;
    std::unordered_map<std::string, SpamRecord> m_SoundPlayingCount;
    int m_DistanceMinBetweenSound = 1;
    int m_FrameBetweenSound = 5;
    bool m_CheckSpam = false;
    Engine::Ptr<SaveFile> m_SaveFile;
    Engine::Event<float> m_OnMasterVolumeChanged;
    Engine::Event<float> m_OnMusicVolumeChanged;
    Engine::Event<float> m_OnFxVolumeChanged;
};

} // namespace QBTools::Sound
