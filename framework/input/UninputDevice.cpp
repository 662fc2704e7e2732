// Uninput's devices: keys and the on-screen keyboard stub, acceleration (simulated by keys in the editor), the two
// device-orientation trackers, the screen orientation and size with their events, and the screenshot helpers.

#include "framework/input/Uninput.h"

#include "engine/runtime/Application.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace QBTools
{

namespace
{

// Linux counts as neither here, editor and player alike, so the keyboard code below treats it the
// same way as a phone.
bool IsMacOrWindows(Engine::RuntimePlatform platform)
{
    using Engine::RuntimePlatform;
    return platform == RuntimePlatform::OSXEditor || platform == RuntimePlatform::OSXPlayer ||
           platform == RuntimePlatform::WindowsPlayer || platform == RuntimePlatform::WindowsEditor;
}

bool IsLandscapeOrientation(Engine::ScreenOrientation orientation)
{
    return orientation == Engine::ScreenOrientation::LandscapeLeft ||
           orientation == Engine::ScreenOrientation::LandscapeRight;
}

} // namespace

// ---- keys and keyboard ----

void Uninput::CheckInputKey()
{
    // Both lists are emptied before the early return, so a frame without keys leaves them empty
    // instead of showing the last frame's keys.
    m_PressedKeys.clear();
    m_KeysDown.clear();
    if (!Engine::Input::AnyKey()) return;
    // Fetched once, and only the address is kept, so the list behind AllKeyCodes must stay in
    // place for as long as later frames scan it.
    if (!m_KeyCodes) m_KeyCodes = &Engine::Input::AllKeyCodes();
    for (const Engine::KeyCode key : *m_KeyCodes)
    {
        if (Engine::Input::GetKey(key)) m_PressedKeys.push_back(key);
        if (Engine::Input::GetKeyDown(key)) m_KeysDown.push_back(key);
    }
}

void Uninput::UpdateKeyboard()
{
    if (IsMacOrWindows(Engine::Application::Platform())) return;
    // No keyboard is shown: a request ends at the next frame step with nothing typed.
    if (OnKeyboardEnded()) OnKeyboardEnded().Invoke(m_KeyboardItemID, std::string());
    // Cleared after the event has carried it, so an id is reported once; later calls pass an empty
    // id until the next request.
    m_KeyboardItemID.clear();
}

// Hands out the manager's own list, not a copy. CheckInputKey refills it, so a caller that needs
// the keys for longer must copy them.
const std::vector<Engine::KeyCode>& Uninput::PressedKeys()
{
    return Instance()->m_PressedKeys;
}
void Uninput::SetPressedKeys(const std::vector<Engine::KeyCode>& keys)
{
    Instance()->m_PressedKeys = keys;
}
const std::vector<Engine::KeyCode>& Uninput::KeysDown()
{
    return Instance()->m_KeysDown;
}
void Uninput::SetKeysDown(const std::vector<Engine::KeyCode>& keys)
{
    Instance()->m_KeysDown = keys;
}

// Only the id is recorded, for UpdateKeyboard to report; a second request before that update
// replaces the first. On Mac and Windows nothing is recorded.
void Uninput::OpenKeyboard(const std::string& itemId, const std::string& text, EKeyboardType type)
{
    (void)text;
    (void)type;
    if (!IsMacOrWindows(Engine::Application::Platform())) Instance()->m_KeyboardItemID = itemId;
}

bool Uninput::IsKeyboardOpened()
{
    return false;
}

// ---- motion and orientation ----

void Uninput::StartMotion()
{
    m_OrientationUpdater.Start();
    m_OrientationGUIUpdater.Start();
}

void Uninput::UpdateMotion()
{
    UpdateAcceleration();
    UpdateDeviceOrientation();
}

void Uninput::UpdateAcceleration()
{
    if (Engine::Application::IsEditor())
        SimulateAcceleration();
    else
        m_Acceleration = Engine::Input::Acceleration();
}

// Held keys build a target vector, and the stored acceleration eases toward it instead of jumping.
// Holding the right arrow gives (1, -1, 0); with one shift key it is (2, -2, 0), with both (4, -4,
// 0). One shift and one control cancel out.
void Uninput::SimulateAcceleration()
{
    using Engine::Input;
    using Engine::KeyCode;
    const auto axis = [](KeyCode minus, KeyCode plus)
    { return (Input::GetKey(minus) ? -1.0f : 0.0f) + (Input::GetKey(plus) ? 1.0f : 0.0f); };
    Engine::Vector3 target(0, -1, 0);
    target.x += axis(KeyCode::LeftArrow, KeyCode::RightArrow);
    target.y += axis(KeyCode::DownArrow, KeyCode::UpArrow);
    target.z += axis(KeyCode::PageDown, KeyCode::PageUp);
    for (const KeyCode shift : {KeyCode::LeftShift, KeyCode::RightShift})
        if (Input::GetKey(shift)) target = target * 2.0f;
    for (const KeyCode control : {KeyCode::LeftControl, KeyCode::RightControl})
        if (Input::GetKey(control)) target = target * 0.5f;
    // Each call covers 3.5% of the remaining distance: from x = 0 toward 1 it gives 0.035, then
    // about 0.069. The share ignores the frame time, so a higher frame rate settles sooner.
    m_Acceleration = m_Acceleration + (target - m_Acceleration) * 0.035f;
}

void Uninput::UpdateDeviceOrientation()
{
    m_OrientationUpdater.Update();
    m_OrientationGUIUpdater.Update();
}

Engine::Vector3 Uninput::Acceleration()
{
    return Instance()->m_Acceleration;
}
// On a device the next UpdateAcceleration replaces this value; in the editor the simulation eases
// on from it.
void Uninput::SetAcceleration(const Engine::Vector3& acceleration)
{
    Instance()->m_Acceleration = acceleration;
}

Engine::DeviceOrientation Uninput::DeviceOrientation()
{
    return Instance()->m_OrientationUpdater.Current();
}
void Uninput::SetDeviceOrientation(Engine::DeviceOrientation orientation)
{
    Instance()->m_OrientationUpdater.Force(orientation);
}
Engine::DeviceOrientation Uninput::DeviceOrientationGUI()
{
    return Instance()->m_OrientationGUIUpdater.Current();
}
void Uninput::SetDeviceOrientationGUI(Engine::DeviceOrientation orientation)
{
    Instance()->m_OrientationGUIUpdater.Force(orientation);
}
void Uninput::EnableDeviceOrientation(Engine::DeviceOrientation orientation, bool enabled)
{
    Instance()->m_OrientationUpdater.Enable(orientation, enabled);
}
void Uninput::EnableDeviceOrientationGUI(Engine::DeviceOrientation orientation, bool enabled)
{
    Instance()->m_OrientationGUIUpdater.Enable(orientation, enabled);
}
bool Uninput::IsDeviceOrientationEnabled(Engine::DeviceOrientation orientation)
{
    return Instance()->m_OrientationUpdater.IsEnabled(orientation);
}
bool Uninput::IsDeviceOrientationGUIEnabled(Engine::DeviceOrientation orientation)
{
    return Instance()->m_OrientationGUIUpdater.IsEnabled(orientation);
}

// ---- screen ----

void Uninput::StartScreen()
{
    StartScreenOrientation();
    // A platform that does not tell (0) or tells nonsense counts as 160 dpi.
    const float dpi = Engine::Screen::Dpi();
    // Anything below 100 takes the fallback as well, so 96 dpi gives a scale of 1 and 320 dpi a
    // scale of 2. InitFingerTolerance reads m_ScreenDpi on phones, so this has to run before it.
    m_ScreenDpi = std::isfinite(dpi) && dpi >= 100 ? dpi : c_ScreenDpiNormalReference;
    m_DpiScale = m_ScreenDpi / c_ScreenDpiNormalReference;
}

void Uninput::StartScreenOrientation()
{
    // All three start equal, so the first update sends no event unless the screen has turned
    // since.
    m_ScreenOrientation = m_PreviousScreenOrientation = m_LastValidScreenOrientation = Engine::Screen::Orientation();
    m_IsLandscape = IsLandscapeOrientation(m_ScreenOrientation);
}

void Uninput::UpdateScreen()
{
    UpdateScreenOrientation();
    UpdateScreenResolution();
}

void Uninput::UpdateScreenOrientation()
{
    m_PreviousScreenOrientation = m_ScreenOrientation;
    m_ScreenOrientation = m_LastValidScreenOrientation = Engine::Screen::Orientation();
    m_IsLandscape = IsLandscapeOrientation(m_ScreenOrientation);
    // Sent once the fields are up to date, so a listener that calls ScreenOri or IsLandscape gets
    // the new state.
    if (m_ScreenOrientation != m_PreviousScreenOrientation)
        OnScreenOrientationChanged().Invoke(m_PreviousScreenOrientation, m_ScreenOrientation);
}

void Uninput::UpdateScreenResolution()
{
    const int width = Engine::Screen::Width();
    const int height = Engine::Screen::Height();
    if (width == m_ScreenResolution.A() && height == m_ScreenResolution.B()) return;
    // Every listener sees the detailed event of a change before any plain one.
    OnScreenResolutionChangedDetailed().Invoke(m_ScreenResolution.A(), m_ScreenResolution.B(), width, height);
    OnScreenResolutionChanged().Invoke();
    // The stored size changes after both events, so m_ScreenResolution still holds the old size
    // while the listeners run.
    m_ScreenResolution.SetA(width);
    m_ScreenResolution.SetB(height);
}

Engine::ScreenOrientation Uninput::ScreenOri()
{
    return Instance()->m_ScreenOrientation;
}
// Overwrites the current orientation alone; IsLandscape and TransformWithOrientation do not follow
// it. The next update reads the screen again and, if that differs from the value set here, reports
// a change away from this value.
void Uninput::SetScreenOri(Engine::ScreenOrientation orientation)
{
    Instance()->m_ScreenOrientation = orientation;
}
bool Uninput::IsLandscape()
{
    return Instance()->m_IsLandscape;
}
void Uninput::SetIsLandscape(bool landscape)
{
    Instance()->m_IsLandscape = landscape;
}

// The engine call takes up and down first, so the arguments change places here.
void Uninput::ActivateScreenAutoRotate(bool left, bool right, bool up, bool down)
{
    Engine::Screen::SetAutorotate(up, down, left, right);
}

// Turns a vector with the screen in quarter turns. (1, 2) becomes (-2, 1) for landscape left, (2,
// -1) for landscape right and (-1, -2) upside down; the two landscape cases undo each other.
Engine::Vector2 Uninput::TransformWithOrientation(const Engine::Vector2& v)
{
    switch (Instance()->m_LastValidScreenOrientation)
    {
    case Engine::ScreenOrientation::PortraitUpsideDown:
        return Engine::Vector2(-v.x, -v.y);
    case Engine::ScreenOrientation::LandscapeLeft:
        return Engine::Vector2(-v.y, v.x);
    case Engine::ScreenOrientation::LandscapeRight:
        return Engine::Vector2(v.y, -v.x);
    default:
        return v;
    }
}

Engine::Ptr<Engine::Camera> Uninput::CameraToCapture()
{
    return Instance()->m_CameraToCapture;
}
void Uninput::SetCameraToCapture(const Engine::Ptr<Engine::Camera>& camera)
{
    Instance()->m_CameraToCapture = camera;
}
Engine::Ptr<Engine::SceneObject> Uninput::ExchangePlane()
{
    return Instance()->m_ExchangePlane;
}
void Uninput::SetExchangePlane(const Engine::Ptr<Engine::SceneObject>& plane)
{
    Instance()->m_ExchangePlane = plane;
}

// Not a pure read: each call also clears m_FourthGenDeviceInit. The answer is the stored flag, and
// nothing is detected here.
bool Uninput::IsFourthGenAppleDevice()
{
    const Engine::Ptr<Uninput> input = Instance();
    input->m_FourthGenDeviceInit = false;
    return input->m_FourthGenDevice;
}

void Uninput::StartScreenshot()
{
    if (!m_ExchangePlane) return;
    Engine::Node& node = m_ExchangePlane->GetNode();
    const Engine::Vector3 scale = node.LocalScale();
    // The casts keep the fraction: 1920 by 1080 gives about 1.78, where integer division would
    // give 1.
    const float aspect = static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
    // The width is derived from z, while y and z stay as they were: with z at 9 on a 1920 by 1080
    // screen, x becomes 16.
    node.SetLocalScale(Engine::Vector3(scale.z * aspect, scale.y, scale.z));
}

Engine::Hashtable Uninput::ComputeMaxTextureSizeByGPU()
{
    struct Row
    {
        const char* chip;
        int side;
    };
    // Each name appears once, so the order of the rows has no effect on the table built from them.
    static constexpr Row c_Rows[] = {
        {"PowerVR MBX Lite", 1024},
        {"PowerVR MBX Lite 3D", 1024},
        {"PowerVR SGX 535", 2048},
        {"PowerVR SGX 543 MP2", 2048},
        {"PowerVR SGX 543 MP3", 2048},
        {"PowerVR SGX 530", 2048},
        {"PowerVR SGX 531", 2048},
        {"PowerVR SGX 540", 2048},
        {"PowerVR SGX 543", 2048},
        {"PowerVR SGX 544", 2048},
        {"Tegra 2", 2048},
        {"Tegra 3", 2048},
        {"Tegra 2/3", 2048},
        {"Videocore IV", 2048},
        {"PowerVR SGX 543 MP4", 4096},
        {"PowerVR SGX 554 MP4", 4096},
        {"Mali 200", 4096},
        {"Mali 300", 4096},
        {"Mali 400 MP", 4096},
        {"Mali T604", 4096},
        {"Adreno 200", 4096},
        {"Adreno 203", 4096},
        {"Adreno 205", 4096},
        {"Adreno 220", 4096},
        {"Adreno 225", 4096},
        {"Adreno 305", 4096},
        {"Adreno 320", 4096},
        {"Adreno 330", 4096},
        {"Android PixelFlinger", 4096},
        {"GC 400", 8192},
        {"GC 600", 8192},
        {"GC 800", 8192},
        {"GC 1000", 8192},
        {"GC 2000", 8192},
        {"Immersion.16", 8192},
    };
    Engine::Hashtable table;
    for (const Row& row : c_Rows)
        table.Set(Engine::Value(std::string(row.chip)), Engine::Value(row.side));
    return table;
}

} // namespace QBTools
