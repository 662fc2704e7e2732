#pragma once
// DeviceOrientationFaker: an authoring aid that turns the keyboard into a device that rotates. While the left shift
// key is held, an arrow key, page up or page down pressed in the frame picks an orientation (by whether the device is
// held in landscape by default), and a new one is announced through the input manager's two device-orientation
// events, as a real rotation would be.
//
//   Shift +      left                 right           up                   down           page up  page down
//   landscape    PortraitUpsideDown   Portrait        LandscapeRight       LandscapeLeft  FaceUp   FaceDown
//   portrait     LandscapeLeft        LandscapeRight  PortraitUpsideDown   Portrait       FaceUp   FaceDown
//
// It lives among the input manager's children (AddTo); the application root adds it in the editor when its settings
// fake an orientation.

#include "engine/input/Input.h"
#include "framework/core/QBObject.h"

namespace QBTools
{

class Uninput;

class DeviceOrientationFaker : public QBObject
{
public:
    // Adds an initialised faker to the input manager's children and returns it.
    static Engine::Ptr<DeviceOrientationFaker> AddTo(Uninput& input, bool defaultIsLandscape);

    // The child components' frame pass, then the keys.
    void FrameUpdate() override;

    bool DefaultIsLandscape() const { return m_DefaultIsLandscape; }
    void SetDefaultIsLandscape(bool landscape) { m_DefaultIsLandscape = landscape; }
    // The last orientation announced; Unknown before the first.
    Engine::DeviceOrientation CurrentOrientation() const { return m_CurrentOrientation; }

protected:
    bool m_DefaultIsLandscape = true;
    Engine::DeviceOrientation m_CurrentOrientation = Engine::DeviceOrientation::Unknown;

private:
    Engine::DeviceOrientation PressedOrientation() const;
};

} // namespace QBTools
