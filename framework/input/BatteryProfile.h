#pragma once
// BatteryProfile: one battery profile's cell per performance setting: the vertical-sync count, the frame-rate cap
// (-1 uncapped) and whether every camera is switched off (allowed for the Static setting only, never on a WebGL
// player).

#include "framework/core/QBObject.h"
#include "framework/input/EPerfSetting.h"

#include <cstdint>
#include <vector>

namespace QBTools
{

class BatteryProfile : public QBObject
{
public:
    static constexpr int c_SettingCount = static_cast<int>(EPerfSetting::Count);

    // The base, then every setting at vertical sync 1, uncapped, cameras on.
    void Initialize() override;
    // The base, then the cells are dropped (reading one afterwards throws).
    void Shutdown() override;

    // Sets one cell. Cameras off is refused outside Static ("Error" line) and on a WebGL player ("Info" line); the
    // flag then stays off.
    void SetSetting(EPerfSetting setting, int verticalSync, int framerateCap, bool noCamera);
    // A cell's values. A setting outside Static .. Custom2, or a profile shut down or never initialised, throws
    // Engine::IndexOutOfRangeException.
    int GetVSync(EPerfSetting setting) const;
    int GetFramerate(EPerfSetting setting) const;
    bool GetNoCamera(EPerfSetting setting) const;

protected:
    std::vector<int32_t> m_VerticalSync;
    std::vector<int32_t> m_FramerateCap;
    std::vector<bool> m_NoCamera;

private:
    size_t Index(EPerfSetting setting) const;
};

} // namespace QBTools
