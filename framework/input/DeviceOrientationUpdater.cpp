/*
 * Filters the platform's orientation reading through a bit mask and reports each accepted change.
 * Start sets the baseline; after that, Update turns one reading into the current value and raises
 * at most one of the two events. The range test and the mask test meet in IsEnabled, on which the
 * constructor, Start and EnsureOrientation rely. The last valid value is the final fallback, so
 * the constructor fills it before any reading is taken.
 */
#include "framework/input/DeviceOrientationUpdater.h"

#include "framework/core/QBLog.h"
#include "framework/input/Uninput.h"

namespace QBTools
{

namespace
{

constexpr int c_LastOrientation = static_cast<int>(Engine::DeviceOrientation::FaceDown);

bool IsOrientation(Engine::DeviceOrientation orientation)
{
    const int value = static_cast<int>(orientation);
    return value >= 0 && value <= c_LastOrientation;
}

int32_t Bit(Engine::DeviceOrientation orientation)
{
    // The value must have passed IsOrientation, because a negative or too large shift count is
    // undefined; 6 gives 64.
    return static_cast<int32_t>(1u << static_cast<unsigned>(orientation));
}

} // namespace

DeviceOrientationUpdater::DeviceOrientationUpdater(int32_t mask, Engine::DeviceOrientation defaultOrientation,
                                                   bool guiEvent)
    : m_DisabledDeviceOrientations(mask), m_DeviceOrientationGUIEvent(guiEvent)
{
    if (!IsEnabled(defaultOrientation))
    {
        QBLog::LogRed("Error",
                      "Uninput::DeviceOrientationUpdater - defaultOrientation is not enabled : reset to LandscapeLeft");
        defaultOrientation = Engine::DeviceOrientation::LandscapeLeft;
    }
    m_LastValidDeviceOrientation = defaultOrientation;
}

void DeviceOrientationUpdater::Start()
{
    Engine::DeviceOrientation orientation = Engine::Input::DeviceOrientation();
    if (!IsEnabled(orientation)) orientation = m_LastValidDeviceOrientation;
    // Equal values keep start-up silent: the first Update reports only a difference from this
    // baseline.
    m_DeviceOrientation = m_PreviousDeviceOrientation = orientation;
}

void DeviceOrientationUpdater::Update()
{
    m_PreviousDeviceOrientation = m_DeviceOrientation;
    m_DeviceOrientation = EnsureOrientation(Engine::Input::DeviceOrientation());
    // Cleared only after EnsureOrientation has read it, so a forced value is dropped after one
    // update even if it was not needed.
    m_ForceDeviceOrientation = Engine::DeviceOrientation::Unknown;
    if (m_DeviceOrientation != m_LastValidDeviceOrientation) m_LastValidDeviceOrientation = m_DeviceOrientation;
    if (m_DeviceOrientation == m_PreviousDeviceOrientation) return;
    if (m_DeviceOrientationGUIEvent)
        Uninput::OnDeviceOrientationGUIChanged().Invoke(m_PreviousDeviceOrientation, m_DeviceOrientation);
    else
        Uninput::OnDeviceOrientationChanged().Invoke(m_PreviousDeviceOrientation, m_DeviceOrientation);
}

void DeviceOrientationUpdater::Enable(Engine::DeviceOrientation orientation, bool enabled)
{
    if (!IsOrientation(orientation)) return;
    if (enabled)
        m_DisabledDeviceOrientations &= ~Bit(orientation);
    else
        m_DisabledDeviceOrientations |= Bit(orientation);
}

bool DeviceOrientationUpdater::IsEnabled(Engine::DeviceOrientation orientation) const
{
    return IsOrientation(orientation) && (m_DisabledDeviceOrientations & Bit(orientation)) == 0;
}

Engine::DeviceOrientation DeviceOrientationUpdater::EnsureOrientation(Engine::DeviceOrientation orientation) const
{
    // With mask 64 and a forced value of 3, a reading of 6 yields 3.
    if (IsEnabled(orientation)) return orientation;
    if (IsEnabled(m_ForceDeviceOrientation)) return m_ForceDeviceOrientation;
    return m_LastValidDeviceOrientation;
}

} // namespace QBTools
