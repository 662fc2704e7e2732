#pragma once
// BatterySaver: trades frame rate and vertical sync against battery life. A battery profile (EBatteryProfile, kept in
// the save file "Battery") gives each performance setting (EPerfSetting) a vertical-sync count, a frame-rate cap and
// whether every camera is switched off. Callers request a setting (and may later revert their own request, by the
// reference they gave); any input (a touch or a scroll-wheel change, through Uninput::OnInputEvent) boosts to the High
// setting until the input has been idle for the idle delay (2 s), when the requested setting applies again. A change
// reaches the platform one frame (input) or two frames (a request, a new profile) later, from a saver's frame step.
//
// All state is static, shared by every saver in the scene. The "Battery" file ("/Saves/Battery.json", Json, file
// revision 0) holds one key "BatteryProfile" (the profile's number), created by the first saver's first frame with the
// current profile as its default; a hand-edited value that is not a profile reads as that default with an "Error"
// line naming the key. Log lines go under "Battery".
//
// Main thread only.

#include "engine/base/Hashtable.h"
#include "engine/base/Value.h"
#include "framework/core/QBBehaviour.h"
#include "framework/data/saves/SaveFile.h"
#include "framework/input/BatteryProfile.h"
#include "framework/input/EBatteryProfile.h"
#include "framework/input/EPerfSetting.h"

namespace QBTools
{

class BatterySaver : public QBBehaviour
{
public:
    static constexpr const char* c_Tag = "Battery";
    static constexpr const char* c_ProfileTag = "BatteryProfile";
    static constexpr const char* c_SaveName = "Battery";
    // 0: the one key "BatteryProfile".
    static constexpr int c_FileRevision = 0;

    // The base, then (the first time in the process) the "Battery" file and its profile, this saver's five profiles
    // with the standard table, the current setting applied, and the input handler set as Uninput::OnInputEvent's
    // only handler.
    void OnFirstFrame() override;
    // The base, then the idle countdown and the pending application.
    void OnFrame() override;

    // ---- requests ----
    // Requests a setting, remembering the one it replaces under `reference` (when given) for RevertPerfSetting. Count
    // is refused with an "Error" line.
    static void SetPerfSetting(EPerfSetting setting, const Engine::Value& reference = {});
    // Requests again the setting remembered under `reference` (which stays remembered).
    static void RevertPerfSetting(const Engine::Value& reference);
    // The setting remembered under `reference`; Count for none or an unknown reference.
    static EPerfSetting GetLastPerfSetting(const Engine::Value& reference);
    // Replaces the setting remembered under a known reference.
    static void OverrideLastPerfSetting(const Engine::Value& reference, EPerfSetting setting);
    // The requested setting, and the one last applied (Count before the first application).
    static EPerfSetting GetNextPerfSetting();
    static EPerfSetting GetCurrentPerfSetting();

    // ---- profiles ----
    // Chooses a profile and saves it (the save is skipped until a saver has created the file). Count is refused with
    // an "Error" line; the current profile changes nothing.
    static void SetBatteryProfile(EBatteryProfile profile);
    static EBatteryProfile GetBatteryProfile();
    // A profile's cells; none before a saver's first frame or outside Scrooge .. Custom.
    static Engine::Ptr<BatteryProfile> GetBatteryProfile(EBatteryProfile profile);
    // Stores the current profile in the "Battery" file and writes it (nothing before the file exists).
    static void Save();
    // The idle delay after an input, in seconds (2 unless set).
    static void ConfigureInputTime(float seconds);
    // Sets one cell of a profile (see BatteryProfile::SetSetting); a profile that does not exist yet is reported.
    static void ConfigureBatteryProfile(EBatteryProfile profile, EPerfSetting setting, int verticalSync,
                                        int framerateCap, bool noCamera);

    // ---- state ----
    // The "Battery" file; none before the first saver's first frame.
    static const Engine::Ptr<SaveFile>& GetSaveFile();
    // The saver's cameras are on.
    static bool CamerasActive();

    static void ResetForTests();

private:
    static void OnInput();
    static void ApplyBatteryProfile();
    static void ToggleCameras();
    static void CreateSaveFile();
    static void ConfigureStandardProfiles();
};

} // namespace QBTools
