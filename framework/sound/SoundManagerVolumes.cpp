// SoundManager: the master, music and effects volumes and the "Sound" file that keeps them.

#include "framework/sound/SoundManager.h"

namespace QBTools::Sound
{

namespace
{
// The "Sound" file's entries in declaration order, with their defaults.
struct VolumeEntry
{
    const char* key;
    float defaultValue;
};
// This table serves twice: CreateSaveFile declares the file's entries from it, and ReadVolume
// takes its fallbacks from it, so a new volume key needs a row here.
constexpr VolumeEntry c_VolumeEntries[] = {
    {SoundManager::c_MasterVolumeKey, 1.0f},    {SoundManager::c_DefaultMusicVolumeKey, 0.5f},
    {SoundManager::c_DefaultFxVolumeKey, 0.5f}, {SoundManager::c_FxVolumeKey, 1.0f},
    {SoundManager::c_MusicVolumeKey, 0.5f},
};
} // namespace

void SoundManager::CreateSaveFile()
{
    m_SaveFile = Engine::Ptr<SaveFile>(Engine::New<SaveFile>(c_SaveName, SaveFile::EOutputMode::Json, c_SaveRevision));
    for (const VolumeEntry& entry : c_VolumeEntries)
        m_SaveFile->AddPatternEntry(Engine::Value(entry.key), Engine::Value(entry.defaultValue), 0);
    // The entries are declared before Initialize, and the volumes are read only after it.
    m_SaveFile->Initialize();
    m_MasterVolume = ReadVolume(c_MasterVolumeKey);
    m_MusicVolume = ReadVolume(c_MusicVolumeKey);
    m_FxVolume = ReadVolume(c_FxVolumeKey);
    m_DefaultMusicVolume = ReadVolume(c_DefaultMusicVolumeKey);
    m_DefaultFxVolume = ReadVolume(c_DefaultFxVolumeKey);
    // Only the master volume is pushed to the engine here, and no change event is raised for the
    // loaded values.
    Engine::AudioListener::SetVolume(m_MasterVolume);
}

// A stored value that is not a float (an edited file) reads as the key's default, never as silence.
float SoundManager::ReadVolume(const char* key) const
{
    const Engine::Value stored = m_SaveFile->GetValue(Engine::Value(key));
    if (stored.Is<float>()) return stored.As<float>();
    // The keys are compared as text through string_view, not as pointers.
    for (const VolumeEntry& entry : c_VolumeEntries)
        if (std::string_view(entry.key) == key) return entry.defaultValue;
    // Reached only by a key that has no row in the table.
    return 0.0f;
}

void SoundManager::StoreVolume(const char* key, float volume)
{
    // Before CreateSaveFile has run there is nothing to write to, so a setter then changes only
    // the member, which CreateSaveFile later overwrites.
    if (!m_SaveFile) return;
    m_SaveFile->SetValue(Engine::Value(key), Engine::Value(volume));
    m_SaveFile->WriteSave();
}

void SoundManager::SetMasterVolume(float volume)
{
    // An exact comparison: setting the same value again causes no file write and no event.
    if (volume == m_MasterVolume) return;
    m_MasterVolume = volume;
    Engine::AudioListener::SetVolume(volume);
    StoreVolume(c_MasterVolumeKey, volume);
    // Raised last, so handlers see the member and the save entry already updated.
    m_OnMasterVolumeChanged.Invoke(volume);
}

void SoundManager::SetMusicVolume(float volume)
{
    if (volume == m_MusicVolume) return;
    m_MusicVolume = volume;
    StoreVolume(c_MusicVolumeKey, volume);
    m_OnMusicVolumeChanged.Invoke(volume);
}

void SoundManager::SetFxVolume(float volume)
{
    if (volume == m_FxVolume) return;
    m_FxVolume = volume;
    StoreVolume(c_FxVolumeKey, volume);
    m_OnFxVolumeChanged.Invoke(volume);
}

void SoundManager::MuteMusic(bool state)
{
    // Unmuting goes back to the default level, not the level before the mute: with a default of
    // 0.5, music at 0.8 goes to 0 and then to 0.5.
    m_MusicVolume = state ? 0.0f : m_DefaultMusicVolume;
    StoreVolume(c_MusicVolumeKey, m_MusicVolume);
}

void SoundManager::MuteFX(bool state)
{
    // Follows the same rule as MuteMusic, with the effects default.
    m_FxVolume = state ? 0.0f : m_DefaultFxVolume;
    StoreVolume(c_FxVolumeKey, m_FxVolume);
}

} // namespace QBTools::Sound
