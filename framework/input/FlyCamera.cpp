/*
 * Steers a node from the keyboard and mouse, frame by frame, and saves or recalls its pose through
 * the preference store. OnFrame settles the lock and the speed factor first, then moves and turns
 * the node, and handles the preset keys after that, so a loaded pose overrides the same frame's
 * movement. While locked, movement and turning stop but presets and the help key still work. The
 * last mouse position links one frame to the next, and the last pose is the way back from a
 * preview.
 */
#include "framework/input/FlyCamera.h"

#include "engine/input/Input.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Gui.h"
#include "framework/input/ScreenDevice.h"
#include "framework/util/Str.h"

#include <cmath>
#include <limits>

namespace QBTools
{

namespace
{

using Engine::Input;
using Engine::KeyCode;

bool ShiftHeld()
{
    return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
}

bool ControlHeld()
{
    return Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
}

bool HasPreset(KeyCode key)
{
    // Only the position entry is tested; a missing rotation is dealt with in LoadPreset.
    return Engine::Prefs::HasKey(FlyCamera::PositionKey(key));
}

constexpr float c_NaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

std::string FlyCamera::PositionKey(KeyCode key)
{
    // The enum name is part of the stored key, so renaming a function key's member would orphan
    // its saved presets.
    return Engine::EnumName(key) + "Pos";
}

std::string FlyCamera::RotationKey(KeyCode key)
{
    return Engine::EnumName(key) + "Rot";
}

void FlyCamera::OnEnable()
{
    QBBehaviour::OnEnable();
    m_DisplayGui = m_DisplayGuiAtStart;
}

void FlyCamera::OnFirstFrame()
{
    QBBehaviour::OnFirstFrame();
    // Gives the first frame a real starting point; otherwise the distance from (0, 0) would turn
    // the camera at once.
    m_LastMouse = Input::MousePosition();
}

void FlyCamera::OnFrame()
{
    QBBehaviour::OnFrame();
    Engine::Node& node = GetNode();
    if (Input::GetMouseButtonDown(1)) m_Locked = !m_Locked;

    // The steps multiply, so minus then plus does not quite return: 0.5 becomes 0.45, then 0.495.
    if (Input::GetKeyDown(KeyCode::Minus) || Input::GetKeyDown(KeyCode::KeypadMinus))
        m_Shift *= 1 - m_ShiftModulation;
    else if (Input::GetKeyDown(KeyCode::Plus) || Input::GetKeyDown(KeyCode::KeypadPlus))
        m_Shift *= 1 + m_ShiftModulation;

    const Engine::Vector3 mouse = Input::MousePosition();
    if (!m_Locked)
    {
        // A target clears free targeting for good, so once the target is removed a camera with a
        // parent follows the parent's rotation again.
        if (m_TargetNode) m_FreeTargeting = false;
        // Moving comes first so that LookAt aims from the new position.
        Move(node);
        Orient(node, mouse);
    }
    // Updated even while locked, so that mouse travel during the lock does not swing the camera on
    // unlocking.
    m_LastMouse = mouse;

    UpdatePresets(node);
    if (Input::GetKeyDown(KeyCode::H)) m_DisplayGui = !m_DisplayGui;
}

void FlyCamera::Move(Engine::Node& node) const
{
    if (m_ParentNode)
    {
        node.SetPosition(m_ParentNode->Position());
        return;
    }
    // The directions are summed without normalising, so two perpendicular arrows together move
    // about 1.41 times as far as one.
    Engine::Vector3 input;
    if (Input::GetKey(KeyCode::UpArrow)) input += node.Forward();
    if (Input::GetKey(KeyCode::DownArrow)) input -= node.Forward();
    if (Input::GetKey(KeyCode::LeftArrow)) input -= node.Right();
    if (Input::GetKey(KeyCode::RightArrow)) input += node.Right();
    if (Input::GetKey(KeyCode::PageUp)) input += node.Up();
    if (Input::GetKey(KeyCode::PageDown)) input -= node.Up();
    if (ShiftHeld()) input = input * m_Shift;
    // At speed 25 with shift at 0.5, a frame of 0.02 seconds moves 0.25 units. Zeroing y
    // afterwards does not stretch the rest, so flying forward at a steep pitch is slower.
    Engine::Vector3 step = input * (m_MainSpeed * Engine::Time::DeltaTime());
    // Control flies level.
    if (ControlHeld()) step.y = 0;
    node.SetPosition(node.Position() + step);
}

void FlyCamera::Orient(Engine::Node& node, const Engine::Vector3& mouse) const
{
    if (m_TargetNode)
    {
        node.LookAt(m_TargetNode->Position());
        return;
    }
    if (!m_ParentNode || m_FreeTargeting)
    {
        const Engine::Vector3 delta = mouse - m_LastMouse;
        Engine::Vector3 euler = node.EulerAngles();
        // The sign is turned round so that moving the mouse up lowers the x angle. At 0.25 degrees
        // per pixel, 40 pixels make 10 degrees. Roll is reset each time.
        euler.x += -delta.y * m_MouseSensitivity;
        euler.y += delta.x * m_MouseSensitivity;
        euler.z = 0;
        node.SetEulerAngles(euler);
    }
    else
        node.SetEulerAngles(m_ParentNode->EulerAngles());
}

void FlyCamera::UpdatePresets(Engine::Node& node)
{
    // Relies on F1 to F12 having consecutive key codes.
    for (int k = static_cast<int>(KeyCode::F1); k <= static_cast<int>(KeyCode::F12); ++k)
    {
        const auto key = static_cast<KeyCode>(k);
        if (Input::GetKeyDown(key))
        {
            // Control wins over shift.
            if (ControlHeld())
                StorePreset(key, node);
            else if (ShiftHeld())
            {
                if (HasPreset(key))
                {
                    LoadPreset(key, node);
                    m_Locked = true;
                }
            }
            else if (HasPreset(key) && m_PrevisualizeKey == KeyCode::None)
            {
                // Saved before loading, and only when no preview runs; a second key would
                // otherwise save the previewed pose as the one to return to.
                m_LastPosition = node.Position();
                m_LastRotation = node.Rotation();
                m_PrevisualizeKey = key;
                LoadPreset(key, node);
            }
        }
        if (m_PrevisualizeKey == key && Input::GetKeyUp(key))
        {
            // The saved pose comes back whole, so movement made during the preview is discarded.
            node.SetPosition(m_LastPosition);
            node.SetRotation(m_LastRotation);
            m_PrevisualizeKey = KeyCode::None;
        }
    }
}

void FlyCamera::StorePreset(KeyCode key, const Engine::Node& node)
{
    Engine::Prefs::SetString(PositionKey(key), Str::ToString(node.Position()));
    Engine::Prefs::SetString(RotationKey(key), Str::ToString(node.Rotation()));
}

void FlyCamera::LoadPreset(KeyCode key, Engine::Node& node)
{
    // Read with NaN defaults, so that a missing or unreadable part shows, then checked as a whole.
    Engine::Vector3 position =
        Str::FromString(Engine::Prefs::GetString(PositionKey(key)), Engine::Vector3(c_NaN, c_NaN, c_NaN));
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        position = Engine::Vector3(0, 1, 0);
    Engine::Quaternion rotation =
        Str::FromString(Engine::Prefs::GetString(RotationKey(key)), Engine::Quaternion(c_NaN, c_NaN, c_NaN, c_NaN));
    // The squared length becomes NaN or infinite if a component is, so one test covers all four.
    // The lower bound, a length of about 0.001, keeps Normalized from dividing by almost nothing.
    const float norm = Engine::Quaternion::Dot(rotation, rotation);
    if (!std::isfinite(norm) || norm < 1e-6f)
        rotation = Engine::Quaternion::Identity();
    else
        rotation = rotation.Normalized();
    node.SetPosition(position);
    node.SetRotation(rotation);
}

void FlyCamera::OnImmediateGui()
{
    QBBehaviour::OnImmediateGui();
    if (!m_DisplayGui) return;
    const Engine::Rect area = ImmediateGui::ScreenDevice::CreateRect(0.05f, 0.05f, 0.9f, 0.9f);
    Engine::GuiStyle style = Engine::Gui::Skin().label;
    style.alignment = Engine::TextAnchor::UpperRight;
    style.normal.textColor = m_HelpColor;
    Engine::Gui::Label(area, c_HelpText, style);
    style.normal.textColor = m_Locked ? Engine::Color::Red() : Engine::Color::Green();
    // Drawn over the same area as the help, whose text opens with an empty line that leaves room
    // for this one.
    Engine::Gui::Label(area, m_Locked ? "Locked: True\n" : "Locked: False\n", style);
}

} // namespace QBTools
