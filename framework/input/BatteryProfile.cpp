/*
 * Holds three parallel arrays with one place per setting, filled by Initialize and emptied by
 * Shutdown. Reads and writes both go through Index, which turns the setting into a position or
 * throws.
 */
#include "framework/input/BatteryProfile.h"

#include "engine/base/Exception.h"
#include "engine/runtime/Application.h"

namespace QBTools
{

void BatteryProfile::Initialize()
{
    QBObject::Initialize();
    m_VerticalSync.assign(c_SettingCount, 1);
    m_FramerateCap.assign(c_SettingCount, -1);
    m_NoCamera.assign(c_SettingCount, false);
}

void BatteryProfile::Shutdown()
{
    QBObject::Shutdown();
    m_VerticalSync.clear();
    m_FramerateCap.clear();
    m_NoCamera.clear();
}

size_t BatteryProfile::Index(EPerfSetting setting) const
{
    const int index = static_cast<int>(setting);
    // Compared with the array's present size rather than c_SettingCount, so an emptied profile
    // throws as well. The negative test comes before the cast, which would turn a negative number
    // into a huge one.
    if (index < 0 || static_cast<size_t>(index) >= m_VerticalSync.size())
        throw Engine::IndexOutOfRangeException("BatteryProfile has no cell for " + Engine::EnumName(setting));
    return static_cast<size_t>(index);
}

void BatteryProfile::SetSetting(EPerfSetting setting, int verticalSync, int framerateCap, bool noCamera)
{
    // Looked up first, so a bad setting changes nothing. Sync and cap are kept even when the
    // camera flag is refused.
    const size_t index = Index(setting);
    m_VerticalSync[index] = verticalSync;
    m_FramerateCap[index] = framerateCap;
    bool cameraOff = false;
    if (noCamera)
    {
        // Tested first, so WebGL gives the information line for Static too.
        if (Engine::Application::Platform() == Engine::RuntimePlatform::WebGLPlayer)
            QBLog::Log("Info", "BatterProfile.SetSetting() failed - noCamera is prohibited on WebGL");
        else if (setting != EPerfSetting::Static)
            QBLog::LogRed("Error", "BatterProfile.SetSetting() failed - noCamera is prohibited with: " +
                                       Engine::EnumName(setting));
        else
            cameraOff = true;
    }
    m_NoCamera[index] = cameraOff;
}

int BatteryProfile::GetVSync(EPerfSetting setting) const
{
    return m_VerticalSync[Index(setting)];
}

int BatteryProfile::GetFramerate(EPerfSetting setting) const
{
    return m_FramerateCap[Index(setting)];
}

bool BatteryProfile::GetNoCamera(EPerfSetting setting) const
{
    return m_NoCamera[Index(setting)];
}

} // namespace QBTools
