/*
 * Applies the DC_Log switches to the logger by walking one constant table. A row pairs a pointer
 * to a bool member with up to two log type names, so a new switch needs a new row and no new code.
 */
#include "game/app/LogSwitches.h"

#include "framework/core/QBLog.h"

namespace VUDaza
{

std::span<const LogSwitch> LogSwitches()
{
    // Static storage keeps the rows alive after the return, since the span only points at them.
    // Names left out of a row become empty views.
    static constexpr LogSwitch c_Switches[] = {
        {&DC_Log::m_ErrorLogEnabled, {"Error", "Errors"}},
        {&DC_Log::m_WarningLogEnabled, {"Warning", "Warnings"}},
        {&DC_Log::m_DebugLogEnabled, {"Debug"}},
        {&DC_Log::m_ObjectLogEnabled, {"Object"}},
        {&DC_Log::m_InfoLogEnabled, {"Info"}},
        {&DC_Log::m_DeviceLogEnabled, {"Device"}},
        {&DC_Log::m_ClientLogEnabled, {"Client"}},
        {&DC_Log::m_NetLogEnabled, {"Net"}},
        {&DC_Log::m_NotifierLogEnabled, {}},
        {&DC_Log::m_RequestLogEnabled, {}},
        {&DC_Log::m_ContextLogEnabled, {"CtxFsm", "CtxMsg"}},
        {&DC_Log::m_MusicLogEnabled, {"MusicManager"}},
        {&DC_Log::m_DownloadLogEnabled, {}},
        {&DC_Log::m_SoundPlayerLogEnabled, {"SoundPlayer"}},
        {&DC_Log::m_FSMLogEnabled, {"FSM"}},
        {&DC_Log::m_FSMStateLogEnabled, {"FSMState"}},
        {&DC_Log::m_FSMDumpLogEnabled, {"FSMDump"}},
        {&DC_Log::m_BatteryLogEnabled, {"Battery"}},
        {&DC_Log::m_UninputLogEnabled, {"Input"}},
        {&DC_Log::m_AdsLogEnabled, {"QBAds"}},
        {&DC_Log::m_AnalyticsLogEnabled, {"QBAnalytics"}},
        {&DC_Log::m_FirebaseLogEnabled, {"QBFirebase"}},
    };
    return c_Switches;
}

void EnableLogs()
{
    const Engine::Ptr<DC_Log> switches = DC_Log::Inst();
    // Skips the empty slots, so a row with {} sets nothing, while the "Error" row sets both
    // "Error" and "Errors" from one bool.
    for (const LogSwitch& row : LogSwitches())
        for (const std::string_view type : row.logTypes)
            if (!type.empty()) QBTools::QBLog::EnableLogType(type, (*switches).*row.field);
}

} // namespace VUDaza
