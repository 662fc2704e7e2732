/*
 * Plays sounds on pooled sources and keeps a record for each running play. Play takes a record
 * from the source provider, fills it, lists it by source and by sound type, and starts it. However
 * the play ends, the record's end callback unlists it, tells the caller and recycles it. The
 * static calls reach the registered player, which AudioManager must have set up first. Stopping,
 * volume changes and game pauses all find the running plays through the two lists.
 */
#include "game/sound/AudioPlayer.h"

#include "engine/runtime/Random.h"
#include "framework/core/QBLog.h"
#include "framework/util/EngineExtensions.h"
#include "game/data/MainSave.h"
#include "game/gameplay/BaseSceneManager.h"
#include "game/sound/AudioClipProvider.h"
#include "game/sound/AudioComponentRegistration.h"
#include "game/sound/AudioFader.h"
#include "game/sound/AudioSourceAndProperties.h"
#include "game/sound/AudioSourceProvider.h"
#include "game/sound/MusicPlayer.h"

#include <algorithm>

namespace VUDaza
{

Engine::Ptr<AudioPlayer>& AudioPlayer::s_Instance()
{
    static Engine::Ptr<AudioPlayer> instance;
    return instance;
}

AudioPlayer::ClipEvent& AudioPlayer::OnAudioClipPlayed()
{
    static ClipEvent event;
    return event;
}

AudioPlayer::ClipEvent& AudioPlayer::OnAudioClipStoped()
{
    static ClipEvent event;
    return event;
}

void AudioPlayer::Initialize()
{
    QBObject::Initialize();
    m_AudioSourceProvider = FindQBBrother<AudioSourceProvider>();
    QBTools::EngineExtensions::IsValid(m_AudioSourceProvider, "AudioPlayer.AudioSourceProvider");
    m_AudioFader = FindQBBrother<AudioFader>();
    QBTools::EngineExtensions::IsValid(m_AudioFader, "AudioPlayer.AudioSourceProvider");
    // A refused player has already been shut down here; subscribing it would leave the event bound
    // to a dead object.
    if (!RegisterAudioComponent(*this, s_Instance(), "AudioPlayer")) return;
    BaseSceneManager::OnLevelCreated().Add(Engine::Delegate<void()>::Bind(this, &AudioPlayer::OnLevelCreated));
}

void AudioPlayer::Shutdown()
{
    QBObject::Shutdown();
    // The scene manager's events outlive the player.
    BaseSceneManager::OnLevelCreated().Remove(Engine::Delegate<void()>::Bind(this, &AudioPlayer::OnLevelCreated));
    BaseSceneManager::OnPause().Remove(Engine::Delegate<void(bool)>::Bind(this, &AudioPlayer::OnGamePaused));
    // The records are dropped without being stopped, so their end callbacks are not run from here.
    m_AudioSourceToProperties.clear();
    m_SoundTypeToAudioSource.clear();
    m_AudioSourceProvider = nullptr;
    m_AudioFader = nullptr;
    // A refused second player also shuts down, and must not unregister the first.
    if (s_Instance().Get() == this) s_Instance() = nullptr;
}

AudioPlayer::SourcePtr AudioPlayer::PlaySound(const Engine::Value& package, std::string_view path,
                                              const PlayOptions& options)
{
    // A clip that cannot be loaded arrives as null, and the overload below then logs it and runs
    // onEnd.
    return PlaySound(AudioClipProvider::GetAudioClip(package, path), options, package, path);
}

// An empty list returns null at once, with neither a log line nor onEnd.
AudioPlayer::SourcePtr AudioPlayer::PlaySoundRnd(const Engine::Value& package, const std::vector<std::string>& paths,
                                                 const PlayOptions& options)
{
    if (paths.empty()) return nullptr;
    const auto index = static_cast<size_t>(Engine::Random::Range(0, static_cast<int32_t>(paths.size())));
    // The clamp keeps the index inside the list even if the upper bound itself is drawn: with 3
    // paths, 3 becomes 2.
    return PlaySound(package, paths[std::min(index, paths.size() - 1)], options);
}

AudioPlayer::SourcePtr AudioPlayer::PlaySound(const Engine::Ptr<Engine::AudioClip>& clip, const PlayOptions& options,
                                              const Engine::Value& package, std::string_view path)
{
    if (!clip)
    {
        QBTools::QBLog::Log("Error", "AudioPlayer.PlaySound() failed - the given AudioClip is null");
        // A failed play still runs onEnd, here and in the failures below, so that a caller waiting
        // for the end of the sound goes on.
        if (options.onEnd) options.onEnd();
        return nullptr;
    }
    const Engine::Ptr<AudioPlayer>& player = s_Instance();
    if (!player || !player->m_AudioSourceProvider)
    {
        QBTools::QBLog::Log("Error", "AudioPlayer.PlaySound() failed - AudioPlayer is not correctly setup, call "
                                     "AudioManager.Instance to setup correctly");
        if (options.onEnd) options.onEnd();
        return nullptr;
    }
    return player->Play(clip, options, package, path);
}

// Expects a live clip and a source provider; the static PlaySound checks both. Returns null when
// the pool gives no source.
AudioPlayer::SourcePtr AudioPlayer::Play(const Engine::Ptr<Engine::AudioClip>& clip, const PlayOptions& options,
                                         const Engine::Value& package, std::string_view path)
{
    const Engine::Ptr<AudioSourceAndProperties> record = m_AudioSourceProvider->GetAudioSourceAndProperties();
    SourcePtr source = record ? record->AudioSource : nullptr;
    if (!source)
    {
        if (options.onEnd) options.onEnd();
        return nullptr;
    }
    record->MasterVolume = GetVolume(options.soundType);
    record->ConfigureSource(clip, options.position, options.loop, options.volume);
    record->SoundType = options.soundType;
    record->TimeBeforePlay = options.timeBeforePlay;
    record->TimeAfterPlay = options.timeAfterPlay;
    record->ReferencePath = package;
    record->Path = std::string(path);
    // Sources are reused, so a source alone does not identify a play. The id grows by one per play
    // and lets a caller holding an old source notice that it now plays something else.
    record->PlayId = m_NextPlayId++;
    // The callback and both list entries must be in place before Play, which may end the play at
    // once. Entries added afterwards would stay in the lists for a play that is already over.
    record->OnEnd = EndOfPlay(record, options.onEnd);
    m_AudioSourceToProperties.emplace_back(source, record);
    m_SoundTypeToAudioSource[options.soundType].push_back(source);
    record->Play();
    // The wait may have been 0 and the clip may have failed at once: the play may be over already.
    return source;
}

// Builds the callback that closes a play. The caller's onEnd is optional, but unlisting and
// recycling happen with or without it.
AudioPlayer::OnEndDlg AudioPlayer::EndOfPlay(const Engine::Ptr<AudioSourceAndProperties>& record, const OnEndDlg& onEnd)
{
    // Weak links: the record holds this callback, and the player or the provider may go first.
    const Engine::WeakPtr<AudioPlayer> player = Engine::Ptr<AudioPlayer>::FromThis(this);
    const Engine::WeakPtr<AudioSourceProvider> provider = m_AudioSourceProvider;
    const Engine::WeakPtr<AudioSourceAndProperties> ended = record;
    return [player, provider, ended, source = record->AudioSource, onEnd]
    {
        // Unlisted before onEnd, so that the caller's code already sees the play as over, for
        // example through PlayIdOf, which then gives 0.
        if (const Engine::Ptr<AudioPlayer> self = player.Lock()) self->Unregister(source);
        if (onEnd) onEnd();
        // Recycled after onEnd, so that a sound started there is not given this source while the
        // old play is still closing.
        if (const Engine::Ptr<AudioSourceProvider> pool = provider.Lock()) pool->Recycle(ended.Lock());
    };
}

void AudioPlayer::Unregister(const SourcePtr& source)
{
    std::erase_if(m_AudioSourceToProperties, [&](const auto& entry) { return entry.first == source; });
    // Only the source is known here, not its type, so the list of each type is searched.
    for (auto& [type, sources] : m_SoundTypeToAudioSource)
        std::erase(sources, source);
}

// A linear search over the running plays; null means that the source has no play of this player.
Engine::Ptr<AudioSourceAndProperties> AudioPlayer::FindRecord(const SourcePtr& source) const
{
    for (const auto& [playing, record] : m_AudioSourceToProperties)
        if (playing == source) return record;
    return nullptr;
}

// 0 stands for no running play: no player, a null source, or one that has ended.
uint64_t AudioPlayer::PlayIdOf(const SourcePtr& source)
{
    const Engine::Ptr<AudioPlayer>& player = s_Instance();
    if (!player || !source) return 0;
    const Engine::Ptr<AudioSourceAndProperties> record = player->FindRecord(source);
    return record ? record->PlayId : 0;
}

// Handles three cases: a play of this player, which is stopped through its record; a foreign
// source that is playing, which is faded or stopped directly, with no callback or event; and an
// idle source, which is only logged.
void AudioPlayer::StopSound(const SourcePtr& source, bool callOnEnd, float fadeDuration)
{
    if (!source)
    {
        QBTools::QBLog::LogWithContext("Error", "AudioPlayer.StopSound() failed - The given AudioSource is null",
                                       source);
        return;
    }
    const Engine::Ptr<AudioPlayer>& player = s_Instance();
    const Engine::Ptr<AudioSourceAndProperties> record = player ? player->FindRecord(source) : nullptr;
    if (record)
    {
        // Replaced by a callback without the caller's part, not cleared: the play must still be
        // unlisted and its record recycled.
        if (!callOnEnd) record->OnEnd = player->EndOfPlay(record, nullptr);
        // Copied before the stop, because stopping may end the play at once and send the record
        // back to the pool, where it can be reused.
        const Engine::Value package = record->ReferencePath;
        const std::string path = record->Path;
        record->Stop(player->m_AudioFader.Get(), fadeDuration);
        // Raised as soon as Stop returns; it does not wait for a fade to finish.
        if (!OnAudioClipStoped().IsEmpty()) OnAudioClipStoped().Invoke(package, path);
        return;
    }
    if (source->IsPlaying())
    {
        // Without a fader the source is cut off at once and the fade duration has no effect.
        if (player && player->m_AudioFader)
            player->m_AudioFader->FadeOut(source, fadeDuration);
        else
            source->Stop();
        return;
    }
    QBTools::QBLog::Log("Error", "AudioPlayer.StopSound() failed - The given AudioSource is not currently playing!");
}

// The stored volume of the type, looked up by its enum name. A missing table, a missing entry or
// one that is not a number gives the default.
float AudioPlayer::GetVolume(Const::ESoundType type)
{
    const Engine::Hashtable volumes = MainSave::MasterVolumes();
    if (volumes.IsNull()) return c_DefaultSoundTypeVolume;
    const Engine::Value* entry = volumes.Find(Engine::Value(Engine::EnumName(type)));
    if (!entry || !entry->IsNumber()) return c_DefaultSoundTypeVolume;
    return static_cast<float>(entry->ToDouble().value_or(c_DefaultSoundTypeVolume));
}

// Music has one fixed name whatever clip it plays; other sounds go by their clip's name, or an
// empty one when there is no clip.
std::string AudioPlayer::VolumeSoundName(const AudioSourceAndProperties& record)
{
    if (record.SoundType == Const::ESoundType::Music) return Engine::EnumName(Const::ESoundType::Music) + c_Volume;
    const Engine::Ptr<Engine::AudioSource>& source = record.AudioSource;
    return source && source->Clip() ? source->Clip()->Name() : std::string();
}

// Applies the volume to the running plays of the type first, then stores it for later ones, which
// read it through GetVolume. A type with nothing playing is just stored.
void AudioPlayer::SetVolume(Const::ESoundType type, float volume)
{
    if (const Engine::Ptr<AudioPlayer>& player = s_Instance())
        if (const auto sources = player->m_SoundTypeToAudioSource.find(type);
            sources != player->m_SoundTypeToAudioSource.end())
            for (const SourcePtr& source : sources->second)
                if (const Engine::Ptr<AudioSourceAndProperties> record = player->FindRecord(source))
                {
                    record->MasterVolume = volume;
                    record->RefreshVolume(VolumeSoundName(*record));
                }
    // No table (kiosk or developer mode): the sounds took the volume, nothing is stored.
    const Engine::Hashtable volumes = MainSave::MasterVolumes();
    if (volumes.IsNull()) return;
    volumes.Set(Engine::Value(Engine::EnumName(type)), Engine::Value(volume));
    MainSave::SetMasterVolumes(volumes);
}

Engine::Hashtable AudioPlayer::GetDefaultSoundTypeVolumes()
{
    Engine::Hashtable volumes;
    // Keyed by enum name, the same key that GetVolume and SetVolume use.
    for (const Const::ESoundType type : Engine::EnumValues<Const::ESoundType>())
        volumes.Add(Engine::EnumName(type), 1.0f);
    return volumes;
}

void AudioPlayer::OnLevelCreated()
{
    // Once per level: a level created twice before a scene manager empties OnPause would pause every sound twice.
    const auto paused = Engine::Delegate<void(bool)>::Bind(this, &AudioPlayer::OnGamePaused);
    BaseSceneManager::OnPause().Remove(paused);
    BaseSceneManager::OnPause().Add(paused);
}

// True pauses the game: music plays on at half volume while other sounds are paused. False brings
// the music back to full volume and resumes the rest.
void AudioPlayer::OnGamePaused(bool pauseResume)
{
    // A snapshot: pausing or resuming may end plays, which leave the list.
    const auto playing = m_AudioSourceToProperties;
    for (const auto& [source, record] : playing)
    {
        const bool music = record->SoundType == Const::ESoundType::Music;
        if (pauseResume)
        {
            if (music)
                MusicPlayer::FadeMusicVolume(0.5f);
            else
                record->Pause();
        }
        else if (music)
        {
            MusicPlayer::ActivateLowpass();
            MusicPlayer::FadeMusicVolume(1.0f);
        }
        else
            record->UnPause();
    }
}

void AudioPlayer::ResetForTests()
{
    // Drops the static state, which would otherwise carry a player and subscribers from one test
    // into the next.
    s_Instance() = nullptr;
    OnAudioClipPlayed().Clear();
    OnAudioClipStoped().Clear();
}

} // namespace VUDaza
