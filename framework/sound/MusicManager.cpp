/*
 * Runs music as a small state machine made of the current element, a waiting key with its start
 * time, and an optional playlist with a position and a loop counter. SwitchMusics fills the
 * playlist and queues its first key. FrameUpdate starts a queued key once its time has come,
 * notices when the element has finished and queues what follows. Both ways of playing go through
 * Stop first, so the manager holds one current element at a time.
 */
#include "framework/sound/MusicManager.h"

#include "engine/base/Number.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Behaviour.h"
#include "framework/sound/EAudioGroup.h"
#include "framework/sound/SoundManager.h"

namespace QBTools
{

namespace
{

// Runs the manager's frame update from its scene object: the root's manager array does not hold the manager.
class MusicManagerDriver : public Engine::Behaviour
{
public:
    void OnFrame() override
    {
        // The weak pointer keeps this component from owning the manager; once the manager is gone
        // the update does nothing.
        if (const Engine::Ptr<MusicManager> manager = m_Manager.Lock()) manager->FrameUpdate();
    }

    Engine::WeakPtr<MusicManager> m_Manager;
};

float Now()
{
    return Engine::Time::TimeSinceStart();
}

} // namespace

Engine::Ptr<QBObject> MusicManager::CreateInstance()
{
    return SingletonConstructor::StandardCreateInstance<MusicManager>("MusicManager", &MusicManager::CreateInstance);
}

void MusicManager::Initialize()
{
    QBManager<MusicManager>::Initialize();
    m_SoundManager = Singleton<Sound::SoundManager>::Instance();
    // Comes after the base initialisation, which makes the scene object. Without that object no
    // driver exists and FrameUpdate depends on another caller.
    if (SceneObject())
        SceneObject()->AddComponent<MusicManagerDriver>()->m_Manager = Engine::Ptr<MusicManager>::FromThis(this);
}

void MusicManager::Shutdown()
{
    QBManager<MusicManager>::Shutdown();
    m_SoundManager = nullptr;
    m_ElementsToPlay.clear();
    m_ElementsLoopCount.clear();
    m_HasPlaylist = false;
}

bool MusicManager::TakeFrame()
{
    const int64_t frame = Engine::Time::FrameCount64();
    // The stored frame starts at -1, so the first call passes even on frame 0.
    if (frame == m_LastUpdateFrame) return false;
    m_LastUpdateFrame = frame;
    return true;
}

void MusicManager::FrameUpdate()
{
    if (!TakeFrame()) return;
    QBManager<MusicManager>::FrameUpdate();
    if (m_HasPlaylist)
    {
        // Tested against both lists, so neither is read out of range and the modulo below has a
        // divisor of at least 1. Returning here also skips the two steps after the playlist.
        if (m_CurrentElementIndex < 0 || static_cast<size_t>(m_CurrentElementIndex) >= m_ElementsLoopCount.size() ||
            static_cast<size_t>(m_CurrentElementIndex) >= m_ElementsToPlay.size())
        {
            QBLog::Log("Error", "m_CurrentElementIndex is invalid - m_CurrentElementIndex:" +
                                    Engine::Number::ToString(m_CurrentElementIndex) + " - m_ElementsLoopCount.Length:" +
                                    Engine::Number::ToString(static_cast<int32_t>(m_ElementsLoopCount.size())));
            return;
        }
        // A waiting key means the next piece is already chosen; without that test the position
        // could advance again during the pause.
        if (m_CurrentElement && !m_CurrentElement->IsPlaying() && m_NextElementRef.IsNone())
        {
            // With counts {2, 1}, the first end finds 1 < 2 and queues the same key with counter
            // 2. The second end finds 2 < 2 false and moves to position 1 with counter 1. The
            // third gives (1 + 1) % 2 = 0, back to the start.
            if (m_LoopCounter < m_ElementsLoopCount[static_cast<size_t>(m_CurrentElementIndex)])
                ++m_LoopCounter;
            else
            {
                m_CurrentElementIndex = (m_CurrentElementIndex + 1) % static_cast<int>(m_ElementsToPlay.size());
                m_LoopCounter = 1;
                QBLog::Log(c_Tag, "Switching music");
            }
            // With a pause of 0 the start check below already passes in this same frame.
            PlayMusicWithDelay(m_ElementsToPlay[static_cast<size_t>(m_CurrentElementIndex)], m_MusicPauseDelay);
        }
    }
    // Covers music played without a playlist: its end is noticed here, and Stop reports it to the
    // end handlers.
    if (m_CurrentElement && !m_CurrentElement->IsPlaying()) Stop(c_FadeDuration, false);
    if (!m_NextElementRef.IsNone() && Now() >= m_TimeToStartPlaying)
    {
        // Taken first: the play stops the music, which keeps a waiting key.
        const Engine::Value next = m_NextElementRef;
        m_NextElementRef = Engine::Value();
        PlayMusic(next);
    }
}

void MusicManager::PlayMusic(const Engine::Value& key)
{
    Stop(c_FadeDuration, false);
    if (!m_SoundManager) return;
    // Music is loaded when it is played, so the sound manager's notice about late loading is
    // turned off for this request and the previous setting is put back.
    const bool allowLoadingLog = m_SoundManager->AllowLoadingLog();
    m_SoundManager->SetAllowLoadingLog(false);
    // Null when the key has no clip or the music group is registered but not allowed. An
    // unregistered group gives an element without a group.
    m_CurrentElement = m_SoundManager->GetNewAudioElement(key, Engine::Value(Sound::Const::EAudioGroup::Music));
    m_SoundManager->SetAllowLoadingLog(allowLoadingLog);
    if (m_CurrentElement)
    {
        m_CurrentElement->SetFadeInDuration(c_FadeDuration);
        m_CurrentElement->SetFadeOutDuration(c_FadeDuration);
        m_CurrentElement->SetDestroySourceOnStop(false);
        m_CurrentElement->SetUnloadClipOnStop(true);
        // Mute belongs to the manager, so it has to be applied again to each new element.
        if (m_Muted) m_CurrentElement->SetVolume(0.0f);
        // A looping piece does not end by itself, so the playlist moves on only when the piece is
        // not looping or something else stops it.
        m_CurrentElement->SetLoop(m_LoopMusic);
    }
    else
        QBLog::Log("Warning", "couldn't load music " + key.ToString());
    QBLog::Log(c_Tag, "Playing music " + key.ToString());
    if (m_CurrentElement) m_SoundManager->Play(m_CurrentElement);
    // Runs after a failed load too, so a handler must accept a null element.
    if (!m_OnMusicStart.IsEmpty()) m_OnMusicStart.Invoke(m_CurrentElement);
}

void MusicManager::PlayMusicWithDelay(const Engine::Value& key, float delay)
{
    // Stops before storing the key: end handlers run inside Stop, and a key queued by one of them
    // is replaced by this one.
    Stop(c_FadeDuration, false);
    m_NextElementRef = key;
    m_TimeToStartPlaying = Now() + delay;
    if (delay > 0.0f)
        QBLog::Log(c_Tag, "Music " + key.ToString() + " will be played at " +
                              Engine::Number::ToString(m_TimeToStartPlaying) + " (in " +
                              Engine::Number::ToString(delay) + "s)");
}

void MusicManager::PlayLoopMusic(const Engine::Value& key)
{
    PlayLoopMusic(key, 0.0f, 0.0f);
}

void MusicManager::PlayLoopMusic(const Engine::Value& key, float startDelay, float switchDelay)
{
    // With one entry the next position is (0 + 1) % 1 = 0, so the same key is queued again after
    // each end.
    SwitchMusics(std::vector<Engine::Value>{key}, startDelay, switchDelay);
}

void MusicManager::SwitchMusics(const std::vector<Engine::Value>& keys, float startDelay, float switchDelay)
{
    SwitchMusics(keys, std::vector<int>(keys.size(), 1), startDelay, switchDelay);
}

void MusicManager::SwitchMusics(const std::vector<Engine::Value>& keys, const std::vector<int>& loopsCount,
                                float startDelay, float switchDelay)
{
    // Refused before anything is stopped, so a running playlist goes on undisturbed.
    if (keys.empty() || keys.size() != loopsCount.size())
    {
        QBLog::Log("Warning", "Invalid use of SwitchMusic");
        return;
    }
    // Must precede the assignments below, because erasing clears the same lists and flag.
    Stop(c_FadeDuration, true);
    m_ElementsToPlay = keys;
    m_ElementsLoopCount = loopsCount;
    m_HasPlaylist = true;
    m_MusicPauseDelay = switchDelay;
    // A position left from a longer list, such as 2 with two new entries, would fail the range
    // check in FrameUpdate.
    ResetSwitchOptions();
    PlayMusicWithDelay(m_ElementsToPlay.front(), startDelay);
}

void MusicManager::Stop(bool eraseElementsToPlay)
{
    Stop(c_FadeDuration, eraseElementsToPlay);
}

void MusicManager::Stop(float fadeOutDuration, bool eraseElementsToPlay)
{
    if (m_CurrentElement)
    {
        // A fade is asked for only while the element plays; a finished one is stopped directly.
        if (!m_SoundManager)
            m_CurrentElement->Stop();
        else if (m_CurrentElement->IsPlaying())
            m_SoundManager->FadeOut(m_CurrentElement, fadeOutDuration);
        else
            m_SoundManager->Stop(m_CurrentElement);
        QBLog::Log(c_Tag, "MusicManager stopped");
        // Kept for the handlers: they receive the element that stopped.
        const ElementPtr stopped = m_CurrentElement;
        // Cleared before the handlers run, so a Stop called from one of them does not report the
        // same end twice.
        m_CurrentElement = nullptr;
        if (!m_OnMusicEnd.IsEmpty()) m_OnMusicEnd.Invoke(stopped);
    }
    m_CurrentElement = nullptr;
    if (eraseElementsToPlay)
    {
        m_NextElementRef = Engine::Value();
        m_ElementsToPlay.clear();
        m_ElementsLoopCount.clear();
        // Without this FrameUpdate would test its position against empty lists and log an error
        // every frame.
        m_HasPlaylist = false;
    }
}

void MusicManager::ChangeVolume(float newVolume, float duration)
{
    if (m_SoundManager && m_CurrentElement && m_CurrentElement->IsPlaying())
        m_SoundManager->ChangeVolume(m_CurrentElement, newVolume, duration);
}

void MusicManager::SetLowVolume(float volume, float fade)
{
    // A second call would otherwise remember the lowered volume: after going from 1 to 0.24,
    // ResetVolume would return to 0.24.
    if (m_InLevelPreview) return;
    m_OldVolume = m_CurrentElement ? m_CurrentElement->Volume() : 0.0f;
    ChangeVolume(volume, fade);
    m_InLevelPreview = true;
}

void MusicManager::SetLowVolume()
{
    SetLowVolume(c_MasterVolume * c_PreviewMusicVolume, c_PreviewVolumeChangeDuration);
}

void MusicManager::ResetVolume()
{
    if (!m_InLevelPreview) return;
    ChangeVolume(m_OldVolume, c_PreviewVolumeChangeDuration);
    m_InLevelPreview = false;
}

void MusicManager::ResetSwitchOptions()
{
    m_CurrentElementIndex = 0;
    m_LoopCounter = 1;
}

bool MusicManager::IsPlaying() const
{
    return m_CurrentElement && m_CurrentElement->IsPlaying();
}

float MusicManager::Volume() const
{
    return m_CurrentElement ? m_CurrentElement->Volume() : 0.0f;
}

void MusicManager::SetMuted(bool muted)
{
    m_Muted = muted;
    if (m_CurrentElement) m_CurrentElement->SetVolume(muted ? 0.0f : 1.0f);
}

} // namespace QBTools
