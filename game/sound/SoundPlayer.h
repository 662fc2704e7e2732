#pragma once
// SoundPlayer: the game's one way to play a sound. Once per run it sets the sound manager up with the game's
// catalogue: the five audio groups, every sound key with its clip path (or set of paths, drawn without repetition) and
// its group, the click hooks of the screens and of the heads-up bars, and the link from the manager's music and
// effects volumes to the group volumes. Any part of the game then plays a key with PlaySound and a volume factor,
// which the key's coefficient of the sound-volume sheet scales.
//
// A key is a member of one of the sound-key enumerations of VUDaza::Const (or EEcoCitizenGesture) together with its
// enumeration; its member name builds its clip paths and names its sheet coefficient. Main thread only.

#include "engine/base/Hashtable.h"
#include "engine/base/Value.h"
#include "engine/scene/Node.h"
#include "framework/sound/EAudioGroup.h"
#include "framework/sound/SoundManager.h"

#include <string>
#include <string_view>

namespace VUDaza
{

class SoundPlayer
{
public:
    using EAudioGroup = QBTools::Sound::Const::EAudioGroup;
    using SoundManager = QBTools::Sound::SoundManager;

    static constexpr int c_ManSoundCount = 14;
    static constexpr int c_WomanSoundCount = 13;
    static constexpr int c_MapMoveToSoundCount = 5;
    static constexpr const char* c_Tag = "SoundPlayer";
    static constexpr const char* c_EcoCitizenGestures = "Sound/EcoCitizenGestures/";
    static constexpr const char* c_Objectives = "Sound/Objectives/";
    static constexpr const char* c_Feedbacks = "Sound/Feedbacks/";
    static constexpr const char* c_MenuPath = "Sound/Menu/";
    static constexpr const char* c_MusicPath = "Sound/Music/";

    // Sets the catalogue up on `soundManager`; nothing once a manager is set (a second call, with any manager).
    static void InitSoundManager(const Engine::Ptr<SoundManager>& soundManager);
    // The manager served; none before InitSoundManager.
    static const Engine::Ptr<SoundManager>& s_SoundManager();
    // Sound key -> its EAudioGroup member, for every key of the catalogue (the registration order is kept).
    static const Engine::Hashtable& s_AudioGroups();

    // Plays a key at its sheet coefficient x `volume` (the element's volume; the group's volume scales it). With a
    // delayer, a later play with the same delayer is refused until `delay` seconds have passed; secondsBeforePlay > 0
    // queues the play; a transform makes the sound follow that object and stop when it goes. Returns the element (also
    // when a delayer refused it), or none before set-up and, with "No AudioGroup's been defined for: <key>", for a key
    // that gives no element.
    static Engine::Ptr<QBTools::Sound::AudioElement> PlaySound(const Engine::Value& clipReference, float volume = 1.0f,
                                                               const Engine::Value& delayer = Engine::Value(),
                                                               float delay = -1.0f, float secondsBeforePlay = -1.0f,
                                                               const Engine::Ptr<Engine::Node>& transform = nullptr);
    // The click hook of the screens and heads-up bars: the click, except for the sound on/off buttons (names ending
    // with "__Mute").
    static void PlayButtonSound(std::string_view btnName);

    // The volume of the Music and Ambient groups, and of the SFX, AmbientFX and MenuFX groups.
    static void AdjustMusicVolume(float musicVolume);
    static void AdjustFXVolume(float fxVolume);
    // Handlers of the manager's volume events.
    static void OnMusicVolumeChanged(float musicVolume);
    static void OnFxVolumeChanged(float fxVolume);

    // ---- registration, in the order InitSoundManager runs it ----
    static void InitGameSounds();
    static void InitMenuSounds();
    static void InitMusicSounds();
    static void InitObjectiveSounds(EAudioGroup group);
    static void InitFeedbackSounds(EAudioGroup group);
    // basePath + key text + "_" + i for i in [0, soundCount), drawn at random without repetition.
    static void InitRandomSounds(const Engine::Value& reference, std::string_view basePath, int soundCount,
                                 EAudioGroup group);
    template <Engine::ReflectedEnum T>
    static void InitSound(T o, std::string_view path, EAudioGroup group)
    {
        RegisterSound(Engine::Value(o), path, group);
    }
    // Every member of T in declaration order, Count included: basePath + member name.
    template <Engine::ReflectedEnum T>
    static void InitSounds(std::string_view basePath, EAudioGroup group)
    {
        for (const T member : Engine::EnumValues<T>())
            InitSound(member, std::string(basePath) + Engine::EnumName(member), group);
    }
    // The reference volume of every member of T (stored by the manager only).
    template <Engine::ReflectedEnum T>
    static void InitVolume(float volume)
    {
        if (!s_SoundManager()) return;
        for (const T member : Engine::EnumValues<T>())
            s_SoundManager()->SetClipVolume(Engine::Value(member), volume);
    }

    // Tests only: forgets the manager and the catalogue (the hooks stay installed).
    static void ResetForTests();

private:
    static Engine::Ptr<SoundManager>& Manager();
    static Engine::Hashtable& Groups();
    static void RegisterSound(const Engine::Value& key, std::string_view path, EAudioGroup group);
    static void SetGroupVolume(EAudioGroup group, float volume);
};

} // namespace VUDaza
