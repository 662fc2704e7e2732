/*
 * Plays music and ambience on AudioPlayer sources and shapes the music through an audio mixer.
 * CycleMusic fills a random buffer and starts a timer; the timer's end draws a music, starts it
 * and sets the timer again from the clip's length. Two slots, with a mixer group and volume
 * parameter apiece, alternate so that Crossfade can lower the old music while the new one rises.
 * Low-pass and overall volume are targets that FrameUpdate eases towards. If LoadMixer fails,
 * m_MasterMixer stays none and the music changes without a crossfade.
 */
#include "game/sound/MusicPlayer.h"

#include "engine/input/Input.h"
#include "framework/assets/AssetLoader.h"
#include "framework/assets/EBundle.h"
#include "framework/core/QBLog.h"
#include "game/app/DC_Editor.h"
#include "game/app/Main.h"
#include "game/app/QBPlatform.h"
#include "game/data/SoundVolumeTBL.h"
#include "game/sound/AudioClipProvider.h"
#include "game/sound/AudioComponentRegistration.h"
#include "game/sound/AudioPlayer.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace VUDaza
{

namespace
{

// One easing step towards `wanted`. It lands on it once within a millionth (of 1 or of the target): the gap would
// otherwise shrink for thousands of frames, each one writing the mixer.
float Ease(float current, float wanted)
{
    // The tolerance grows with large targets: for a wanted 2000 it is 0.002, for a wanted 0.5 it
    // is 0.000001. Returning `wanted` itself makes the exact comparisons in FrameUpdate come out
    // equal, which ends the easing.
    const float next = current + (wanted - current) * MusicPlayer::c_EasingRate;
    return std::abs(wanted - next) <= 1e-6f * std::max(1.0f, std::abs(wanted)) ? wanted : next;
}

} // namespace

Engine::Ptr<MusicPlayer>& MusicPlayer::s_Instance()
{
    static Engine::Ptr<MusicPlayer> instance;
    return instance;
}

// Static rather than a member, so a frequency asked for before a player exists is kept and eased
// towards once one runs.
float& MusicPlayer::s_WantedLowpassFrequency()
{
    static float frequency = c_HumanLowpassFrequency;
    return frequency;
}

void MusicPlayer::Initialize()
{
    QBObject::Initialize();
    // A refused player returns before its children are made, so its timer, buffer and fader stay
    // none.
    if (!RegisterAudioComponent(*this, s_Instance(), "MusicPlayer")) return;
    m_AudioGroupFader = AddQBComponent<AudioGroupFader>(true);
    m_RandomMusics = AddQBComponent<QBTools::BufferedRandom<MusicReference>>(true);
    m_MusicTimer = AddQBComponent<QBTools::QBTimer>(true);
    m_MusicTimer->OnEnd.Add(QBTools::QBTimer::OnEndDlg::Bind(this, &MusicPlayer::OnEndMusicTimer));
    LoadMixer();
}

// All or nothing: the mixer members are assigned only after every group and parameter was found.
// The other methods can therefore test m_MasterMixer alone to know whether routing and fades work.
bool MusicPlayer::LoadMixer()
{
    const Engine::Ptr<Engine::AudioMixer> mixer = QBTools::AssetLoader::LoadAsset<Engine::AudioMixer>(
        Engine::Value(QBTools::EBundle::Common), c_MixerPath, false, true);
    if (!mixer)
    {
        QBTools::QBLog::Log("Error", std::string("MusicPlayer.Initialize() - no mixer ") + c_MixerPath +
                                         ": the music plays without routing, parameters or easing");
        return false;
    }
    // Collects everything absent so that one log line names it all, for example: group "Master",
    // parameter "Lowpass".
    std::string missing;
    const auto firstGroup = [&](const char* name)
    {
        std::vector<Engine::Ptr<Engine::AudioMixerGroup>> found = mixer->FindGroups(name);
        if (found.empty()) missing += std::string(missing.empty() ? "" : ", ") + "group \"" + name + "\"";
        return found.empty() ? nullptr : found.front();
    };
    const Engine::Ptr<Engine::AudioMixerGroup> master = firstGroup("Master");
    const std::array<Engine::Ptr<Engine::AudioMixerGroup>, 2> groups = {firstGroup(c_MusicGroupNames[0]),
                                                                        firstGroup(c_MusicGroupNames[1])};
    for (const char* parameter : {"Lowpass", "MusicVolume", c_MusicVolumeParameters[0], c_MusicVolumeParameters[1]})
    {
        float value = 0.0f;
        // Only the success of the read matters; the value is not used.
        if (!mixer->GetParameter(parameter, value))
            missing += std::string(missing.empty() ? "" : ", ") + "parameter \"" + parameter + "\"";
    }
    if (!missing.empty())
    {
        QBTools::QBLog::Log("Error", std::string("MusicPlayer.Initialize() - the mixer ") + c_MixerPath + " has no " +
                                         missing + ": the music plays without routing, parameters or easing");
        return false;
    }
    m_MasterMixerGroup = master;
    m_MasterMixer = mixer;
    m_MusicMixerGroups = groups;
    return true;
}

void MusicPlayer::Shutdown()
{
    if (m_MusicTimer)
    {
        // Stopped without its end handler, which would start another music during the shutdown.
        if (m_MusicTimer->IsRunning()) m_MusicTimer->StopTimer(false);
        m_MusicTimer->OnEnd.Remove(QBTools::QBTimer::OnEndDlg::Bind(this, &MusicPlayer::OnEndMusicTimer));
    }
    QBObject::Shutdown();
    m_RandomMusics = nullptr;
    m_MusicTimer = nullptr;
    m_AudioGroupFader = nullptr;
    // Only the registered player clears the registration; a refused second one must leave the
    // first in place.
    if (s_Instance().Get() == this) s_Instance() = nullptr;
}

void MusicPlayer::FrameUpdate()
{
    QBObject::FrameUpdate();
    const float wantedLowpass = s_WantedLowpassFrequency();
    if (wantedLowpass != m_LowpassFrequency)
    {
        m_LowpassFrequency = Ease(m_LowpassFrequency, wantedLowpass);
        if (m_MasterMixer) m_MasterMixer->SetParameter("Lowpass", m_LowpassFrequency);
    }
    if (m_WantedMusicVolume != m_AcutalMusicVolume)
    {
        // Eased as a linear factor and converted to decibels for the mixer: 1 gives 0 dB, 0.5
        // about -6 dB. The maximum below also holds tiny positive volumes at the floor.
        m_AcutalMusicVolume = Ease(m_AcutalMusicVolume, m_WantedMusicVolume);
        // A volume of 0 would be -inf dB: the mixer's silence is the floor.
        const float decibels =
            m_AcutalMusicVolume > 0.0f ? 20.0f * std::log10(m_AcutalMusicVolume) : c_MinMusicVolumeDecibels;
        if (m_MasterMixer) m_MasterMixer->SetParameter("MusicVolume", std::max(decibels, c_MinMusicVolumeDecibels));
    }
    if (Main::CanCheatGame() && Engine::Input::GetKeyDown(Engine::KeyCode::M)) PlayNextMusic();
}

// A reference equal to the last accepted one is refused, so asking again for the current set
// leaves its music running. A none reference skips that comparison and can restart the music each
// time.
bool MusicPlayer::MayPlayMusic(const Engine::Value& reference)
{
    if (!s_Instance() || DC_Editor::SkipMusic() || !QBPlatform::PlayMusics()) return false;
    const Engine::Value& last = s_Instance()->m_LastMusicReference;
    return reference.IsNone() || reference != last;
}

void MusicPlayer::CycleMusic(const std::vector<MusicReference>& musics, const Engine::Value& lastMusicSetRef)
{
    if (!MayPlayMusic(lastMusicSetRef)) return;
    const Engine::Ptr<MusicPlayer> player = s_Instance();
    // A new cycle also lifts any low-pass still wanted; PlayMusic leaves it as it is.
    s_WantedLowpassFrequency() = c_HumanLowpassFrequency;
    player->m_LastMusicReference = lastMusicSetRef;
    // Must come before the new musics are added, as it empties the buffer they go into.
    player->StopTimerAndClearRandomBuffer();
    if (musics.empty())
    {
        player->StopMusicCycle();
        return;
    }
    // Musics whose clip does not preload stay out of the buffer; if none is left, the timer is not
    // started.
    for (const MusicReference& music : musics)
        if (AudioClipProvider::PreloadClip(music.first, music.second)) player->m_RandomMusics->AddValue(music);
    // The zero-length run leads into OnEndMusicTimer, so the first music is drawn in the same way
    // as the later ones. Unscaled time keeps the cycle going while the game's time is slowed or
    // stopped.
    if (!player->m_RandomMusics->IsEmpty())
        player->m_MusicTimer->StartTimer(0.0f, QBTools::ETimerStyle::Linear, true, QBTools::EDeltaTime::Unscaled);
}

void MusicPlayer::PlayMusic(const Engine::Value& package, const std::string& path, const Engine::Value& lastMusicRef)
{
    if (!MayPlayMusic(lastMusicRef)) return;
    const Engine::Ptr<MusicPlayer> player = s_Instance();
    player->m_LastMusicReference = lastMusicRef;
    // Ends the cycle, so no timer starts another music after this one.
    player->StopTimerAndClearRandomBuffer();
    player->StartMusic(package, path, false, 1.0f);
}

// The ambience has its own source outside the two music slots, so crossfades and StopMusicCycle do
// not touch it.
void MusicPlayer::PlayAmbience(const Engine::Value& package, const std::string& path)
{
    if (!s_Instance() || DC_Editor::SkipAmbience()) return;
    const Engine::Ptr<MusicPlayer> player = s_Instance();
    player->PlaySound(package, path, player->m_AmbienceSource, true, 1.0f);
}

void MusicPlayer::ActivateLowpass(std::optional<float> frequency)
{
    s_WantedLowpassFrequency() = frequency.value_or(c_HumanLowpassFrequency);
}

// Only sets the target, which FrameUpdate approaches over the following frames; without a
// registered player the request is lost.
void MusicPlayer::FadeMusicVolume(float tartgetVolume)
{
    if (const Engine::Ptr<MusicPlayer>& player = s_Instance()) player->m_WantedMusicVolume = tartgetVolume;
}

void MusicPlayer::OnEndMusicTimer()
{
    if (!m_RandomMusics || m_RandomMusics->IsEmpty()) return;
    MusicReference music = m_RandomMusics->DrawValue();
    // A repeat is drawn again once, not in a loop, and only when there is another music to get.
    // The comparison uses the path alone, without the package.
    if (m_LastMusicPath && music.second == *m_LastMusicPath && m_RandomMusics->SourceCount() > 1)
        music = m_RandomMusics->DrawValue();
    m_LastMusicPath = music.second;
    // The timer is set from the clip's length less c_NextMusicLead: if the lead were 5 seconds, a
    // 120-second clip would bring the next music after 115. StartMusic's -1 for a failed start
    // sets no timer and so ends the cycle.
    const float next = StartMusic(music.first, music.second, false, 1.0f) - c_NextMusicLead;
    if (next > 0.0f && m_MusicTimer)
        m_MusicTimer->StartTimer(next, QBTools::ETimerStyle::Linear, true, QBTools::EDeltaTime::Unscaled);
}

float MusicPlayer::StartMusic(const Engine::Value& package, const std::string& path, bool loop, float volume)
{
    // Takes slot 0 when it is free, else slot 1. Crossfade empties the other slot after a
    // successful start, so at most one stays occupied and the next music takes the opposite one.
    const int slot = m_MusicSources[0] ? 1 : 0;
    // The end empties the slot only while it still holds this play: a crossfade may have given it to another music.
    const auto started = std::make_shared<Engine::Ptr<Engine::AudioSource>>();
    const Engine::WeakPtr<MusicPlayer> self = Engine::Ptr<MusicPlayer>::FromThis(this);
    AudioPlayer::PlayOptions options;
    options.soundType = Const::ESoundType::Music;
    options.onEnd = [self, slot, started]
    {
        const Engine::Ptr<MusicPlayer> player = self.Lock();
        if (player && *started && player->m_MusicSources[static_cast<size_t>(slot)] == *started)
            player->m_MusicSources[static_cast<size_t>(slot)] = nullptr;
    };
    options.volume = SoundVolumeTBL::GetVolumeCoef("MusicVolume") * volume;
    options.loop = loop;
    const Engine::Ptr<Engine::AudioSource> source = AudioPlayer::PlaySound(package, path, options);
    // Returns before any slot or mixer parameter changes, so the music already playing goes on.
    if (!source) return -1.0f;
    *started = source;
    m_MusicSources[static_cast<size_t>(slot)] = source;
    source->SetOutputGroup(m_MusicMixerGroups[static_cast<size_t>(slot)]);
    // An earlier fade-out may have left this parameter low, and Crossfade raises it only when
    // there is an old music to replace.
    if (m_MasterMixer) m_MasterMixer->SetParameter(c_MusicVolumeParameters[static_cast<size_t>(slot)], 0.0f);
    Crossfade(slot);
    return source->Clip() ? source->Clip()->Length() : -1.0f;
}

// `slot` is a reference to the caller's source pointer: the old sound is stopped and the result of
// the new play stored in its place, none if that play fails.
void MusicPlayer::PlaySound(const Engine::Value& package, const std::string& path,
                            Engine::Ptr<Engine::AudioSource>& slot, bool loop, float volume)
{
    if (slot)
    {
        slot->SetLoop(false);
        AudioPlayer::StopSound(slot, false, 0.1f);
    }
    AudioPlayer::PlayOptions options;
    options.soundType = Const::ESoundType::Music;
    options.onEnd = [] {};
    options.volume = SoundVolumeTBL::GetVolumeCoef("MusicVolume") * volume;
    options.loop = loop;
    slot = AudioPlayer::PlaySound(package, path, options);
}

void MusicPlayer::StopIfSamePlay(const Engine::Ptr<Engine::AudioSource>& source, uint64_t playId)
{
    // A pooled source that ended may be playing someone else's sound by now.
    if (source && source->IsPlaying() && AudioPlayer::PlayIdOf(source) == playId)
        AudioPlayer::StopSound(source, false, 0.1f);
}

void MusicPlayer::Crossfade(int startedGroup)
{
    const auto started = static_cast<size_t>(startedGroup & 1);
    const size_t other = (started + 1) % 2;
    const Engine::Ptr<Engine::AudioSource> otherSource = m_MusicSources[other];
    if (!otherSource) return;
    // Read now, while the source still belongs to the old music, and compared when the fade is
    // over.
    const uint64_t playId = AudioPlayer::PlayIdOf(otherSource);
    // Emptied before the fade ends, which frees the slot for the next StartMusic; from here the
    // old source is held only by this call and the fade's callback.
    m_MusicSources[other] = nullptr;
    if (!m_MasterMixer || !m_AudioGroupFader)
    {
        // No mixer to fade through: the old music stops now instead of playing on under the new one.
        StopIfSamePlay(otherSource, playId);
        return;
    }
    m_AudioGroupFader->FadeIn(m_MasterMixer, c_MusicVolumeParameters[started], c_CrossfadeTime);
    m_AudioGroupFader->FadeOut(m_MasterMixer, c_MusicVolumeParameters[other], c_CrossfadeTime,
                               [otherSource, playId] { StopIfSamePlay(otherSource, playId); });
}

void MusicPlayer::StopMusicCycle()
{
    // Picks the occupied slot; with both empty there is nothing to fade and the method returns.
    const size_t slot = m_MusicSources[0] ? 0 : 1;
    const Engine::Ptr<Engine::AudioSource> source = m_MusicSources[slot];
    if (!source) return;
    const uint64_t playId = AudioPlayer::PlayIdOf(source);
    const Engine::WeakPtr<MusicPlayer> self = Engine::Ptr<MusicPlayer>::FromThis(this);
    // Holds the player weakly, since the fade may finish after it is gone. The source is stopped
    // before that check, so the stop does not depend on the player.
    const auto end = [self, slot, source, playId]
    {
        StopIfSamePlay(source, playId);
        const Engine::Ptr<MusicPlayer> player = self.Lock();
        if (!player) return;
        // The stopped source goes back to the pool: the slot must not keep it.
        if (player->m_MusicSources[slot] == source) player->m_MusicSources[slot] = nullptr;
        player->StopTimerAndClearRandomBuffer();
    };
    if (!m_MasterMixer || !m_AudioGroupFader)
    {
        end();
        return;
    }
    m_AudioGroupFader->FadeOut(m_MasterMixer, c_MusicVolumeParameters[slot], c_CrossfadeTime, end);
}

// Stopping the timer without its end handler matters here: with it, OnEndMusicTimer would run as
// part of the stop.
void MusicPlayer::StopTimerAndClearRandomBuffer()
{
    if (m_RandomMusics) m_RandomMusics->Clear(true);
    if (m_MusicTimer && m_MusicTimer->IsRunning()) m_MusicTimer->StopTimer(false);
}

void MusicPlayer::PlayNextMusic()
{
    // Stops the timer with its end handler, so OnEndMusicTimer draws the next music early and sets
    // the timer anew. Does nothing when no cycle is being timed, for example after PlayMusic.
    if (m_MusicTimer && m_MusicTimer->IsRunning()) m_MusicTimer->StopTimer(true);
}

void MusicPlayer::ResetForTests()
{
    s_Instance() = nullptr;
    s_WantedLowpassFrequency() = c_HumanLowpassFrequency;
}

} // namespace VUDaza
