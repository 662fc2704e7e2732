/*
 * Turns key presses into device orientation changes, so orientation handlers can be exercised from
 * a keyboard. Each frame, while left shift is held, the pressed key is looked up in one of two
 * tables, chosen by the default orientation. A new orientation is announced through Uninput's two
 * static events and then remembered.
 */
#include "framework/input/DeviceOrientationFaker.h"

#include "framework/input/Uninput.h"

#include <array>
#include <utility>

namespace QBTools
{

namespace
{

using Engine::DeviceOrientation;
using Engine::KeyCode;
using KeyTable = std::array<std::pair<KeyCode, DeviceOrientation>, 6>;

// The first key of a table pressed in the frame wins.
constexpr KeyTable c_LandscapeKeys = {{{KeyCode::LeftArrow, DeviceOrientation::PortraitUpsideDown},
                                       {KeyCode::RightArrow, DeviceOrientation::Portrait},
                                       {KeyCode::UpArrow, DeviceOrientation::LandscapeRight},
                                       {KeyCode::DownArrow, DeviceOrientation::LandscapeLeft},
                                       {KeyCode::PageUp, DeviceOrientation::FaceUp},
                                       {KeyCode::PageDown, DeviceOrientation::FaceDown}}};
// Only the arrows differ between the tables; the page keys mean the same in both.
constexpr KeyTable c_PortraitKeys = {{{KeyCode::LeftArrow, DeviceOrientation::LandscapeLeft},
                                      {KeyCode::RightArrow, DeviceOrientation::LandscapeRight},
                                      {KeyCode::UpArrow, DeviceOrientation::PortraitUpsideDown},
                                      {KeyCode::DownArrow, DeviceOrientation::Portrait},
                                      {KeyCode::PageUp, DeviceOrientation::FaceUp},
                                      {KeyCode::PageDown, DeviceOrientation::FaceDown}}};

} // namespace

Engine::Ptr<DeviceOrientationFaker> DeviceOrientationFaker::AddTo(Uninput& input, bool defaultIsLandscape)
{
    const Engine::Ptr<DeviceOrientationFaker> faker = input.AddQBComponent<DeviceOrientationFaker>();
    // A null component is passed on to the caller.
    if (faker) faker->SetDefaultIsLandscape(defaultIsLandscape);
    return faker;
}

DeviceOrientation DeviceOrientationFaker::PressedOrientation() const
{
    for (const auto& [key, orientation] : m_DefaultIsLandscape ? c_LandscapeKeys : c_PortraitKeys)
        if (Engine::Input::GetKeyDown(key)) return orientation;
    // Means that no key was pressed; neither table maps a key to it.
    return DeviceOrientation::Unknown;
}

void DeviceOrientationFaker::FrameUpdate()
{
    QBObject::FrameUpdate();
    // Shift has to be held, but the other key counts only in the frame it goes down, so one press
    // gives at most one change.
    if (!Engine::Input::GetKey(KeyCode::LeftShift)) return;
    const DeviceOrientation orientation = PressedOrientation();
    if (orientation == DeviceOrientation::Unknown || orientation == m_CurrentOrientation) return;
    const DeviceOrientation previous = m_CurrentOrientation;
    // Each event has its own filter, so one may fire without the other.
    if (!Uninput::OnDeviceOrientationChanged().IsEmpty() && Uninput::IsDeviceOrientationEnabled(orientation))
        Uninput::OnDeviceOrientationChanged().Invoke(previous, orientation);
    if (!Uninput::OnDeviceOrientationGUIChanged().IsEmpty() && Uninput::IsDeviceOrientationGUIEnabled(orientation))
        Uninput::OnDeviceOrientationGUIChanged().Invoke(previous, orientation);
    // Updated after the handlers, and also when neither event fired, so the next change reports
    // this orientation as the previous one.
    m_CurrentOrientation = orientation;
}

} // namespace QBTools
