// Uninput: life cycle, the frame step, feature bits and the events. The touch table, the devices and the gestures
// have files of their own (UninputTouch.cpp, UninputDevice.cpp, UninputGesture.cpp).

#include "framework/input/Uninput.h"

#include "engine/runtime/Time.h"

namespace QBTools
{

namespace
{

struct Statics
{
    Engine::Event<int, int> touchCountChanged;
    Engine::Event<> inputEvent;
    Engine::Event<Uninput::EFiringGesture, Engine::Value> gestureRecognized;
    Engine::Event<std::string, std::string> keyboardEnded;
    Engine::Event<Engine::DeviceOrientation, Engine::DeviceOrientation> deviceOrientationChanged;
    Engine::Event<Engine::DeviceOrientation, Engine::DeviceOrientation> deviceOrientationGUIChanged;
    Engine::Event<Engine::ScreenOrientation, Engine::ScreenOrientation> screenOrientationChanged;
    Engine::Event<> screenResolutionChanged;
    Engine::Event<int, int, int, int> screenResolutionChangedDetailed;
};

Statics& State()
{
    static Statics statics;
    return statics;
}

// Game tracker: Unknown disabled. Interface tracker: Unknown, FaceUp and FaceDown disabled.
constexpr int32_t c_OrientationMask = 1;
constexpr int32_t c_OrientationGUIMask = 97;

} // namespace

Engine::Event<int, int>& Uninput::OnTouchCountChanged()
{
    return State().touchCountChanged;
}
Engine::Event<>& Uninput::OnInputEvent()
{
    return State().inputEvent;
}
Engine::Event<Uninput::EFiringGesture, Engine::Value>& Uninput::OnGestureRecognized()
{
    return State().gestureRecognized;
}
Engine::Event<std::string, std::string>& Uninput::OnKeyboardEnded()
{
    return State().keyboardEnded;
}
Engine::Event<Engine::DeviceOrientation, Engine::DeviceOrientation>& Uninput::OnDeviceOrientationChanged()
{
    return State().deviceOrientationChanged;
}
Engine::Event<Engine::DeviceOrientation, Engine::DeviceOrientation>& Uninput::OnDeviceOrientationGUIChanged()
{
    return State().deviceOrientationGUIChanged;
}
Engine::Event<Engine::ScreenOrientation, Engine::ScreenOrientation>& Uninput::OnScreenOrientationChanged()
{
    return State().screenOrientationChanged;
}
Engine::Event<>& Uninput::OnScreenResolutionChanged()
{
    return State().screenResolutionChanged;
}
Engine::Event<int, int, int, int>& Uninput::OnScreenResolutionChangedDetailed()
{
    return State().screenResolutionChangedDetailed;
}

Uninput::Uninput()
    : m_OrientationUpdater(c_OrientationMask, s_DefaultDeviceOrientation, false),
      m_OrientationGUIUpdater(c_OrientationGUIMask, s_DefaultDeviceOrientation, true)
{
    // The key lists are emptied, never shrunk, so the frame step never grows them.
    const size_t keyCount = Engine::Input::AllKeyCodes().size();
    m_PressedKeys.reserve(keyCount);
    m_KeysDown.reserve(keyCount);
}

Engine::Ptr<QBObject> Uninput::CreateInstance()
{
    return SingletonConstructor::StandardCreateInstance<Uninput>("Uninput", &Uninput::CreateInstance);
}

void Uninput::Initialize()
{
    QBManager<Uninput>::Initialize();
    StartMotion();
    StartScreen();
    StartTouch();
}

void Uninput::Shutdown()
{
    QBManager<Uninput>::Shutdown();
}

void Uninput::Clear()
{
    QBManager<Uninput>::Clear();
}

bool Uninput::Serves(EFeatureType feature) const
{
    return (static_cast<int>(m_EnableFeatures) & static_cast<int>(feature)) != 0;
}

void Uninput::FrameUpdate()
{
    const int32_t frame = Engine::Time::FrameCount();
    if (m_LastUpdateFrame == frame) return;
    m_LastUpdateFrame = frame;

    QBManager<Uninput>::FrameUpdate();
    if (!m_Overridden)
    {
        if (Serves(EFeatureType::KeyboardInput)) CheckInputKey();
        if (Serves(EFeatureType::Keyboard)) UpdateKeyboard();
        if (Serves(EFeatureType::Motion)) UpdateMotion();
        if (Serves(EFeatureType::Screen)) UpdateScreen();
        if (Serves(EFeatureType::Touch)) UpdateTouch();
        if (m_TouchCount > 0 || m_Roll != m_PreviousRoll) OnInputEvent().Invoke();
    }
    if (Serves(EFeatureType::Gesture)) UpdateGesture();
}

bool Uninput::IsEnabled(EFeatureType features)
{
    return Instance()->Serves(features);
}

void Uninput::ActivateFeature(EFeatureType features, bool on)
{
    const Engine::Ptr<Uninput> input = Instance();
    const int bits = static_cast<int>(input->m_EnableFeatures);
    const int changed = static_cast<int>(features);
    input->m_EnableFeatures = static_cast<EFeatureType>(on ? (bits | changed) : (bits & ~changed));
}

void Uninput::ResetForTests()
{
    State() = Statics{};
    s_DefaultDeviceOrientation = Engine::DeviceOrientation::LandscapeLeft;
    s_DefaultScreenOrientation = Engine::ScreenOrientation::LandscapeLeft;
    SetUseRemoteTestDevice(false);
}

} // namespace QBTools
