/*
 * Builds a table from sound keys to clip paths and groups, and turns play requests into configured
 * audio elements. InitSoundManager must run first: it stores the manager, adds the groups,
 * registers the keys and then copies the volumes over. Registration writes a key's paths to the
 * manager and its group to a table of this class; PlaySound needs both, since it looks the group
 * up before it asks the manager for an element. Without a manager, registration, playing and
 * volume changes do nothing.
 */
#include "game/sound/SoundPlayer.h"

#include "framework/core/QBLog.h"
#include "framework/util/EngineExtensions.h"
#include "game/app/Const.h"
#include "game/app/GenericAppState.h"
#include "game/data/SoundVolumeTBL.h"
#include "game/gameplay/GameplayBars.h"

namespace VUDaza
{

using QBTools::QBLog;
using QBTools::Sound::AudioElement;

// A function-local static is built on first use, so code that runs during static initialisation
// may already call this.
Engine::Ptr<SoundPlayer::SoundManager>& SoundPlayer::Manager()
{
    static Engine::Ptr<SoundManager> manager;
    return manager;
}

Engine::Hashtable& SoundPlayer::Groups()
{
    static Engine::Hashtable groups;
    return groups;
}

const Engine::Ptr<SoundPlayer::SoundManager>& SoundPlayer::s_SoundManager()
{
    return Manager();
}

const Engine::Hashtable& SoundPlayer::s_AudioGroups()
{
    return Groups();
}

// ---- set-up ----

void SoundPlayer::InitSoundManager(const Engine::Ptr<SoundManager>& soundManager)
{
    // The first manager stays; a second pass would add the volume handlers again.
    if (Manager()) return;
    if (!QBTools::EngineExtensions::IsValid(soundManager, "SoundPlayer.InitSoundManager.soundManager")) return;
    GenericAppState::PlayButtonSound() = &SoundPlayer::PlayButtonSound;
    GameplayBars::PlayButtonSound() = &SoundPlayer::PlayButtonSound;
    // The manager is stored before the Init calls, because the registration functions return at
    // once while there is none.
    Manager() = soundManager;
    soundManager->OnMusicVolumeChanged().Add(&SoundPlayer::OnMusicVolumeChanged);
    soundManager->OnFxVolumeChanged().Add(&SoundPlayer::OnFxVolumeChanged);
    soundManager->Set3DSoundsMaxDistance(0.25f);
    for (const EAudioGroup group :
         {EAudioGroup::Music, EAudioGroup::Ambient, EAudioGroup::AmbientFX, EAudioGroup::SFX, EAudioGroup::MenuFX})
        soundManager->AddGroup(group);
    InitGameSounds();
    InitMenuSounds();
    InitMusicSounds();
    // The groups have been added by now, and SetGroupVolume skips a missing one. The starting
    // volumes are copied here; later changes arrive through the two handlers added above.
    AdjustMusicVolume(soundManager->MusicVolume());
    AdjustFXVolume(soundManager->FxVolume());
}

void SoundPlayer::InitGameSounds()
{
    InitObjectiveSounds(EAudioGroup::SFX);
    InitFeedbackSounds(EAudioGroup::SFX);
    InitSounds<Const::EEcoCitizenGesture>(c_EcoCitizenGestures, EAudioGroup::SFX);
    // Bin sounds take their clips from the gestures' folder, so a member name present in both
    // enumerations gives the same path.
    InitSounds<Const::EBinSound>(c_EcoCitizenGestures, EAudioGroup::SFX);
    InitSounds<Const::ECharacterSound>(c_Objectives, EAudioGroup::SFX);
}

void SoundPlayer::InitMenuSounds()
{
    InitSounds<Const::EMenuSound>(c_MenuPath, EAudioGroup::MenuFX);
}

void SoundPlayer::InitMusicSounds()
{
    InitSounds<Const::EMusic>(c_MusicPath, EAudioGroup::Music);
    if (Manager()) Manager()->SetClipVolume(Const::EMusic::Automation, 1.0f);
}

// Woman and Man have numbered sets, Woman_0 to Woman_12 and Man_0 to Man_13, while the other
// members map to one clip named after them. Count is skipped here, unlike in InitSounds.
void SoundPlayer::InitObjectiveSounds(EAudioGroup group)
{
    using Const::EObjectiveSound;
    for (const EObjectiveSound sound : Engine::EnumValues<EObjectiveSound>())
    {
        if (sound == EObjectiveSound::Count) continue;
        if (sound == EObjectiveSound::Woman)
            InitRandomSounds(sound, c_Objectives, c_WomanSoundCount, group);
        else if (sound == EObjectiveSound::Man)
            InitRandomSounds(sound, c_Objectives, c_ManSoundCount, group);
        else
            InitSound(sound, std::string(c_Objectives) + Engine::EnumName(sound), group);
    }
}

void SoundPlayer::InitFeedbackSounds(EAudioGroup group)
{
    using Const::EFeedbackSound;
    for (const EFeedbackSound sound : Engine::EnumValues<EFeedbackSound>())
    {
        if (sound == EFeedbackSound::Count) continue;
        // Five numbered paths, from Sound/Feedbacks/MapMoveTo_0 to Sound/Feedbacks/MapMoveTo_4.
        if (sound == EFeedbackSound::MapMoveTo)
            InitRandomSounds(sound, c_Feedbacks, c_MapMoveToSoundCount, group);
        else
            InitSound(sound, std::string(c_Feedbacks) + Engine::EnumName(sound), group);
    }
}

// The whole set of paths goes under one key, so a caller plays it without choosing a variant.
void SoundPlayer::InitRandomSounds(const Engine::Value& reference, std::string_view basePath, int soundCount,
                                   EAudioGroup group)
{
    if (!Manager()) return;
    SoundManager::ClipPaths paths;
    for (int i = 0; i < soundCount; ++i)
        paths.push_back(std::string(basePath) + reference.ToString() + "_" + std::to_string(i));
    Manager()->AddClipPath(reference, paths, true);
    Groups().Set(reference, Engine::Value(group));
}

void SoundPlayer::RegisterSound(const Engine::Value& key, std::string_view path, EAudioGroup group)
{
    if (!Manager()) return;
    Manager()->AddClipPath(key, path);
    Groups().Set(key, Engine::Value(group));
}

// ---- playing ----

Engine::Ptr<AudioElement> SoundPlayer::PlaySound(const Engine::Value& clipReference, float volume,
                                                 const Engine::Value& delayer, float delay, float secondsBeforePlay,
                                                 const Engine::Ptr<Engine::Node>& transform)
{
    if (QBLog::IsLogTypeEnabled(c_Tag))
        QBLog::LB(c_Tag, "SoundPlayer.PlaySound()", "clipReference: ", clipReference, "delay: ", delay);
    const Engine::Ptr<SoundManager>& manager = Manager();
    if (!manager) return nullptr;
    Engine::Ptr<AudioElement> element;
    // A none key skips the lookup and, like a key without a group, ends at the error line below.
    if (!clipReference.IsNone())
        if (const Engine::Value* group = Groups().Find(clipReference))
            element = manager->GetNewAudioElement(clipReference, *group);
    if (!element)
    {
        QBLog::LogRed("Error", "No AudioGroup's been defined for: " + clipReference.ToString());
        return nullptr;
    }
    // A sheet coefficient of 0.5 and a volume of 0.8 give the element 0.4.
    element->SetVolume(SoundVolumeTBL::GetVolumeCoef(clipReference.ToString()) * volume);
    element->SetDestroySourceOnStop(true);
    // The default of -1 plays at once. A queued play is given neither the delayer and its delay
    // nor the transform.
    if (secondsBeforePlay <= 0.0f)
        manager->Play(element, delayer, delay, transform);
    else
        manager->PlayWithDelay(element, secondsBeforePlay);
    // A play refused by its delayer stopped the element and took its source away.
    if (const Engine::Ptr<Engine::AudioSource>& source = element->Source())
    {
        source->SetMaxDistance(2.0f);
        source->SetMinDistance(0.8f);
        source->SetSpatialBlend(1.0f);
    }
    return element;
}

void SoundPlayer::PlayButtonSound(std::string_view btnName)
{
    if (btnName.ends_with("__Mute")) return;
    PlaySound(Const::EMenuSound::Clic, 1.0f);
}

// ---- volumes ----

void SoundPlayer::SetGroupVolume(EAudioGroup group, float volume)
{
    if (!Manager()) return;
    if (const Engine::Ptr<QBTools::Sound::AudioGroup> audioGroup = Manager()->GetAudioGroup(group))
        audioGroup->SetVolume(volume);
}

void SoundPlayer::AdjustMusicVolume(float musicVolume)
{
    SetGroupVolume(EAudioGroup::Music, musicVolume);
    SetGroupVolume(EAudioGroup::Ambient, musicVolume);
}

void SoundPlayer::AdjustFXVolume(float fxVolume)
{
    SetGroupVolume(EAudioGroup::SFX, fxVolume);
    SetGroupVolume(EAudioGroup::AmbientFX, fxVolume);
    SetGroupVolume(EAudioGroup::MenuFX, fxVolume);
}

void SoundPlayer::OnMusicVolumeChanged(float musicVolume)
{
    AdjustMusicVolume(musicVolume);
}

void SoundPlayer::OnFxVolumeChanged(float fxVolume)
{
    AdjustFXVolume(fxVolume);
}

void SoundPlayer::ResetForTests()
{
    // Clearing the manager lets InitSoundManager run again, as it returns early while one is set.
    Manager() = nullptr;
    Groups().Clear();
}

} // namespace VUDaza
