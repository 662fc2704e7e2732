/*
 * Holds the player's settings in one SaveFile, kept in a function-local static that CreateSave
 * fills and the accessors look up on each call. With no file, as in kiosk mode, getters answer a
 * fixed value and setters do nothing. Setters hand the new value to the save in memory; the pause
 * and quit callbacks write it out. CreateSave has to run before a setting can be kept, and
 * OnSaveCreated tells listeners when that has happened.
 */
#include "game/data/MainSave.h"

#include "framework/core/MobileMain.h"
#include "game/app/DC_Launcher.h"
#include "game/sound/AudioPlayer.h"

namespace VUDaza
{

using Engine::SystemLanguage;
using QBTools::SaveFile;

Engine::Ptr<SaveFile>& MainSave::s_SaveFile()
{
    static Engine::Ptr<SaveFile> save;
    return save;
}

Engine::Event<>& MainSave::OnSaveCreated()
{
    static Engine::Event<> event;
    return event;
}

Engine::Event<SystemLanguage>& MainSave::OnLanguageChanged()
{
    static Engine::Event<SystemLanguage> event;
    return event;
}

SystemLanguage MainSave::Language()
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    if (!save) return SystemLanguage::Unknown;
    return static_cast<SystemLanguage>(save->GetValue<int>(c_Language));
}

void MainSave::SetLanguage(SystemLanguage language)
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    if (!save) return;
    save->SetValue(c_Language, static_cast<int>(language));
    // Raised after the value is stored, so a listener that asks Language() already gets the new
    // one. It is raised even when the language did not change.
    OnLanguageChanged().Invoke(language);
}

SystemLanguage MainSave::SmartLanguage()
{
    if (const SystemLanguage stored = Language(); stored != SystemLanguage::Unknown) return stored;
    if (const SystemLanguage forced = QBTools::MobileMain::ForcedLanguage(); forced != SystemLanguage::Unknown)
        return forced;
    return Engine::Application::GetSystemLanguage();
}

Const::EBattery MainSave::Battery()
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    // This differs from the LowPerf that a new file starts with: without a file the game runs at
    // the high level.
    if (!save) return Const::EBattery::HighPerf;
    return static_cast<Const::EBattery>(save->GetValue<int>(c_Battery));
}

void MainSave::SetBattery(Const::EBattery battery)
{
    if (const Engine::Ptr<SaveFile>& save = s_SaveFile()) save->SetValue(c_Battery, static_cast<int>(battery));
}

Engine::Hashtable MainSave::MasterVolumes()
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    if (!save) return nullptr;
    return save->GetValue<Engine::Hashtable>(c_Volume);
}

void MainSave::SetMasterVolumes(const Engine::Hashtable& volumes)
{
    if (const Engine::Ptr<SaveFile>& save = s_SaveFile()) save->SetValue(c_Volume, volumes);
}

int MainSave::Rate()
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    if (!save) return -1;
    return save->GetValue<int>(c_Rate);
}

void MainSave::SetRate(int rate)
{
    if (const Engine::Ptr<SaveFile>& save = s_SaveFile()) save->SetValue(c_Rate, rate);
}

void MainSave::ResetSave()
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    if (!save) return;
    save->ResetSave();
    // The rebuilt save shares the declared volume table again, so it needs its own copy once more.
    DetachVolumeDefaults();
}

// Needs an existing file, since the pointer is used without a test; both callers see to that.
void MainSave::DetachVolumeDefaults()
{
    // A fresh table hands out the declared default volumes themselves; callers change them in place, which would
    // change the defaults and keep a reset from restoring them.
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    const Engine::Hashtable declared = SaveFile::ReadValue(save->Pattern(), c_Volume).As<Engine::Hashtable>();
    if (save->GetValue<Engine::Hashtable>(c_Volume) == declared) save->SetValue(c_Volume, declared.Clone());
}

void MainSave::CreateSave()
{
    if (DC_Launcher::Airport()) return;
    auto save = Engine::New<SaveFile>(c_SaveName, SaveFile::EOutputMode::Json, c_FileRevision);
    save->SetUpgradeKey(SaveFile::UpgradeKeyDlg(&MainSave::UpgradeKey));
    s_SaveFile() = save;
    // The keys must be declared before Initialize, which merges the file on disk into them. The
    // last argument is the key's revision: a battery value stored at revision 1 does not match the
    // declared 2, so UpgradeKey replaces it with LowPerf.
    save->AddPatternEntry(c_Announcements, 0, 0);
    // As the default is the device's language, SmartLanguage gets past the stored value only with
    // no file or a stored Unknown.
    save->AddPatternEntry(c_Language, static_cast<int>(Engine::Application::GetSystemLanguage()), 4);
    save->AddPatternEntry(c_Rate, 0, 0);
    save->AddPatternEntry(c_Battery, static_cast<int>(Const::EBattery::LowPerf), 2);
    save->AddPatternEntry(c_Volume, AudioPlayer::GetDefaultSoundTypeVolumes(), 1);
    save->Initialize();
    // Must come before the event, or a listener changing a volume in place could change the
    // defaults.
    DetachVolumeDefaults();
    OnSaveCreated().Invoke();
}

Engine::Value MainSave::UpgradeKey(const Engine::Value&, int, const Engine::Value&, int,
                                   const Engine::Value& patternValue)
{
    return patternValue;
}

void MainSave::OnCreate()
{
    QBBehaviour::OnCreate();
    CreateSave();
}

void MainSave::OnAppPause(bool)
{
    WriteIfChanged();
}

void MainSave::OnAppQuit()
{
    WriteIfChanged();
}

void MainSave::WriteIfChanged()
{
    if (const Engine::Ptr<SaveFile>& save = s_SaveFile()) save->WriteSave();
}

void MainSave::ResetForTests()
{
    s_SaveFile() = nullptr;
    OnSaveCreated().Clear();
    OnLanguageChanged().Clear();
}

} // namespace VUDaza
