#pragma once
// DeviceOrientationUpdater (Uninput::DeviceOrientationUpdater): one filtered view of how the device is held. Some
// orientations can be disabled (a bit mask, bit n for orientation n); a disabled reading gives way to a value forced
// for one update, and when that is disabled too, to the last enabled value seen. Changes are reported through the
// input manager's plain or interface event (Uninput::OnDeviceOrientationChanged / OnDeviceOrientationGUIChanged).

#include "engine/input/Input.h"

#include <cstdint>

namespace QBTools
{

class DeviceOrientationUpdater
{
public:
    // `mask`: bit n set disables orientation n. A disabled `defaultOrientation` logs an "Error" line and LandscapeLeft
    // is used. `guiEvent`: report through the interface event instead of the plain one.
    DeviceOrientationUpdater(int32_t mask, Engine::DeviceOrientation defaultOrientation, bool guiEvent);

    // Start-up: the platform's orientation (the last valid one when it is disabled) as current and previous.
    void Start();
    // Once per frame step: filters the platform's orientation, forgets the forced value, raises the change event.
    void Update();

    // The current value, filtered again through the mask (nothing changes).
    Engine::DeviceOrientation Current() const { return EnsureOrientation(m_DeviceOrientation); }
    // A value used once, at the next update, and only if the device's own orientation is disabled then.
    void Force(Engine::DeviceOrientation orientation) { m_ForceDeviceOrientation = orientation; }
    // Clears (enabled) or sets (disabled) the orientation's bit; values outside 0-6 are ignored.
    void Enable(Engine::DeviceOrientation orientation, bool enabled);
    // The orientation's bit is clear. False for values outside 0-6.
    bool IsEnabled(Engine::DeviceOrientation orientation) const;
    // `orientation` when enabled, else the forced value when enabled, else the last valid value.
    Engine::DeviceOrientation EnsureOrientation(Engine::DeviceOrientation orientation) const;

    int32_t DisabledDeviceOrientations() const { return m_DisabledDeviceOrientations; }
    Engine::DeviceOrientation PreviousDeviceOrientation() const { return m_PreviousDeviceOrientation; }
    Engine::DeviceOrientation LastValidDeviceOrientation() const { return m_LastValidDeviceOrientation; }

private:
    int32_t m_DisabledDeviceOrientations = 0;
    Engine::DeviceOrientation m_DeviceOrientation = Engine::DeviceOrientation::Unknown;
    Engine::DeviceOrientation m_PreviousDeviceOrientation = Engine::DeviceOrientation::Unknown;
    Engine::DeviceOrientation m_LastValidDeviceOrientation = Engine::DeviceOrientation::LandscapeLeft;
    Engine::DeviceOrientation m_ForceDeviceOrientation = Engine::DeviceOrientation::Unknown;
    bool m_DeviceOrientationGUIEvent = false;
};

} // namespace QBTools
