#pragma once
// DC_Log: which log families print. One switch per family, read by the root when it sets up the logger (EnableLogs
// in LogSwitches.h turns each switch into its log types). A read with no switch in the scene adds one with these
// defaults: errors, warnings and state-machine dumps on, everything else off.

#include "framework/core/DebugComponent.h"

namespace VUDaza
{

class DC_Log : public QBTools::DebugComponent<DC_Log>
{
public:
    bool m_ErrorLogEnabled = true;
    bool m_WarningLogEnabled = true;
    bool m_DebugLogEnabled = false;
    bool m_ObjectLogEnabled = false;
    bool m_InfoLogEnabled = false;
    bool m_DeviceLogEnabled = false;
    bool m_ClientLogEnabled = false;
    bool m_NetLogEnabled = false;
    bool m_NotifierLogEnabled = false;
    bool m_RequestLogEnabled = false;
    bool m_ContextLogEnabled = false;
    bool m_MusicLogEnabled = false;
    bool m_DownloadLogEnabled = false;
    bool m_SoundPlayerLogEnabled = false;
    bool m_FSMLogEnabled = false;
    bool m_FSMStateLogEnabled = false;
    bool m_FSMDumpLogEnabled = true;
    bool m_BatteryLogEnabled = false;
    bool m_UninputLogEnabled = false;
    bool m_AdsLogEnabled = false;
    bool m_AnalyticsLogEnabled = false;
    bool m_FirebaseLogEnabled = false;

    static bool ErrorLogEnabled();
    static bool WarningLogEnabled();
    static bool DebugLogEnabled();
    static bool ObjectLogEnabled();
    static bool InfoLogEnabled();
    static bool DeviceLogEnabled();
    static bool ClientLogEnabled();
    static bool NetLogEnabled();
    static bool NotifierLogEnabled();
    static bool RequestLogEnabled();
    static bool ContextLogEnabled();
    static bool MusicLogEnabled();
    static bool DownloadLogEnabled();
    static bool SoundPlayerLogEnabled();
    static bool FSMLogEnabled();
    static bool FSMStateLogEnabled();
    static bool FSMDumpLogEnabled();
    static bool BatteryLogEnabled();
    static bool UninputLogEnabled();
    static bool AdsLogEnabled();
    static bool AnalyticsLogEnabled();
    static bool FirebaseLogEnabled();
};

} // namespace VUDaza
