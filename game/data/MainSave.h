#pragma once
// MainSave: the settings save file "MainSave" (JSON, in "/Saves" under the persistent data folder): the chosen
// language, the performance level, the volume of each sound type, the rate-the-game counter and an announcements
// counter.
//
// The component sits on the "CoreSystems" object and builds the file when it is created, except in the kiosk launch
// mode (DC_Launcher::Airport), where no file exists and every accessor answers a fixed neutral value. Changes stay in
// memory; the file is written (when changed) on every application pause and on quit, and at once by ResetSave.
// Every accessor is static. Main thread only.

#include "engine/base/Event.h"
#include "engine/base/Hashtable.h"
#include "engine/runtime/Application.h"
#include "framework/core/QBBehaviour.h"
#include "framework/data/saves/SaveFile.h"
#include "game/app/Const.h"

namespace VUDaza
{

class MainSave : public QBTools::QBBehaviour
{
public:
    using OnSaveCreatedHandler = Engine::Delegate<void()>;
    using OnLanguageChangedHandler = Engine::Delegate<void(Engine::SystemLanguage)>;

    static constexpr const char* c_Announcements = "Announcements";
    static constexpr const char* c_Language = "LN";
    static constexpr const char* c_Rate = "RT";
    static constexpr const char* c_Battery = "BTR";
    static constexpr const char* c_Volume = "VLM";

    static constexpr const char* c_SaveName = "MainSave";
    // 2: the current key set.
    static constexpr int c_FileRevision = 2;

    // The file; none before creation and in kiosk mode.
    static Engine::Ptr<QBTools::SaveFile>& s_SaveFile();
    // Raised after the file is built.
    static Engine::Event<>& OnSaveCreated();
    // Raised after a language is stored.
    static Engine::Event<Engine::SystemLanguage>& OnLanguageChanged();

    // The language chosen in the settings; Unknown with no file.
    static Engine::SystemLanguage Language();
    // Stores the language, then raises OnLanguageChanged. Nothing with no file.
    static void SetLanguage(Engine::SystemLanguage language);
    // The stored language, else the root's forced language, else the device's, skipping Unknown at each step.
    static Engine::SystemLanguage SmartLanguage();

    // The performance level; HighPerf with no file.
    static Const::EBattery Battery();
    static void SetBattery(Const::EBattery battery);

    // Sound-type name -> float volume: the live table itself (change it in place, then store it back); none with no
    // file.
    static Engine::Hashtable MasterVolumes();
    static void SetMasterVolumes(const Engine::Hashtable& volumes);

    // The number of rate opportunities so far; -1 means never ask again, and is the answer with no file.
    static int Rate();
    static void SetRate(int rate);

    // Rewrites the file with the defaults at once (volumes changed in place included). Nothing with no file.
    static void ResetSave();
    // Builds the file (not in kiosk mode): declares the keys, loads and merges the file on disk, writes it back when
    // needed, then raises OnSaveCreated.
    static void CreateSave();
    // Every stored value whose key revision differs from the declared one takes the declared default.
    static Engine::Value UpgradeKey(const Engine::Value& key, int saveRevision, const Engine::Value& saveValue,
                                    int patternRevision, const Engine::Value& patternValue);

    // Builds the file.
    void OnCreate() override;
    // The component stays enabled so that it hears these; it has no per-frame work.
    void OnFrame() override {}
    void OnFixedStep() override {}
    void OnLateFrame() override {}
    // Write the file when changed, whatever the pause flag.
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

    static void ResetForTests();

private:
    static void DetachVolumeDefaults();
    static void WriteIfChanged();
};

} // namespace VUDaza
