/*
 * Static getters that let callers ask for a log family without holding the component. Each goes
 * through Inst() and reads the field at the time of the call; nothing is cached here, so a changed
 * field shows in the next call, while a caller that kept an earlier answer has to ask again. The
 * getters are independent of each other: no family implies or overrides another. A new family
 * needs its field and declaration in the class and a getter here.
 */
#include "game/app/DC_Log.h"

namespace VUDaza
{

bool DC_Log::ErrorLogEnabled()
{
    return Inst()->m_ErrorLogEnabled;
}
bool DC_Log::WarningLogEnabled()
{
    return Inst()->m_WarningLogEnabled;
}
bool DC_Log::DebugLogEnabled()
{
    return Inst()->m_DebugLogEnabled;
}
bool DC_Log::ObjectLogEnabled()
{
    return Inst()->m_ObjectLogEnabled;
}
bool DC_Log::InfoLogEnabled()
{
    return Inst()->m_InfoLogEnabled;
}
bool DC_Log::DeviceLogEnabled()
{
    return Inst()->m_DeviceLogEnabled;
}
bool DC_Log::ClientLogEnabled()
{
    return Inst()->m_ClientLogEnabled;
}
bool DC_Log::NetLogEnabled()
{
    return Inst()->m_NetLogEnabled;
}
bool DC_Log::NotifierLogEnabled()
{
    return Inst()->m_NotifierLogEnabled;
}
bool DC_Log::RequestLogEnabled()
{
    return Inst()->m_RequestLogEnabled;
}
bool DC_Log::ContextLogEnabled()
{
    return Inst()->m_ContextLogEnabled;
}
bool DC_Log::MusicLogEnabled()
{
    return Inst()->m_MusicLogEnabled;
}
bool DC_Log::DownloadLogEnabled()
{
    return Inst()->m_DownloadLogEnabled;
}
bool DC_Log::SoundPlayerLogEnabled()
{
    return Inst()->m_SoundPlayerLogEnabled;
}
bool DC_Log::FSMLogEnabled()
{
    return Inst()->m_FSMLogEnabled;
}
bool DC_Log::FSMStateLogEnabled()
{
    return Inst()->m_FSMStateLogEnabled;
}
bool DC_Log::FSMDumpLogEnabled()
{
    return Inst()->m_FSMDumpLogEnabled;
}
bool DC_Log::BatteryLogEnabled()
{
    return Inst()->m_BatteryLogEnabled;
}
bool DC_Log::UninputLogEnabled()
{
    return Inst()->m_UninputLogEnabled;
}
bool DC_Log::AdsLogEnabled()
{
    return Inst()->m_AdsLogEnabled;
}
bool DC_Log::AnalyticsLogEnabled()
{
    return Inst()->m_AnalyticsLogEnabled;
}
bool DC_Log::FirebaseLogEnabled()
{
    return Inst()->m_FirebaseLogEnabled;
}

} // namespace VUDaza
