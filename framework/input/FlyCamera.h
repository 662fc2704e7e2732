#pragma once
// FlyCamera: flies its object (a camera) with the keyboard and the mouse, keeps up to twelve poses as presets in the
// preference store, and shows its shortcuts in the immediate-mode GUI.
//
// Every frame: a right click locks or unlocks the camera; - and + (main or keypad keys) scale the shift speed factor
// down or up by the modulation step; unless locked, the camera moves (arrows along its forward and right axes, page
// up and down along its up axis, times the speed factor while shift is held; with control held the world height is
// kept) and turns with the mouse; H shows or hides the help.
// With a parent node the camera takes the parent's position (and its rotation unless targeting freely); with a target
// node it keeps looking at it, and the mouse no longer turns it.
// Presets, for F1 to F12: control + key stores the pose under "<key>Pos" and "<key>Rot" (Str::ToString); shift + key
// loads a stored preset and locks the camera; the key alone previews a stored preset while held and returns to the
// previous pose when released. A missing or malformed preset loads the position (0, 1, 0) and the identity rotation.

#include "engine/base/Color.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Node.h"
#include "framework/core/QBBehaviour.h"

#include <string>

namespace QBTools
{

class FlyCamera : public QBBehaviour
{
public:
    static constexpr const char* c_HelpText = "\n"
                                              "FlyCamera shortcuts...\n"
                                              "\n"
                                              "Move: Arrows\n"
                                              "Modulate move speed: Shift\n"
                                              "Modulate move speed modulation: + and -\n"
                                              "\n"
                                              "Create Preset: Control + F1 - F12\n"
                                              "Goto Preset: Shift + F1 - F12\n"
                                              "Previsualize Preset: F1 - F12\n"
                                              "\n"
                                              "Lock / Unlock Camera: Right Click\n"
                                              "\n"
                                              "\n"
                                              "A few more ajustments can be made on this script (Look for Camera3D)\n"
                                              "\n"
                                              "\n"
                                              "\n"
                                              "Deactivate FlyCam: F + C\n"
                                              "Show / Hide Help: H\n";

    void OnEnable() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    // The help text and the lock state, upper right, while the help is shown.
    void OnImmediateGui() override;

    // World units per second.
    float MainSpeed() const { return m_MainSpeed; }
    void SetMainSpeed(float speed) { m_MainSpeed = speed; }
    // Degrees per pixel of mouse movement.
    float MouseSensitivity() const { return m_MouseSensitivity; }
    void SetMouseSensitivity(float sensitivity) { m_MouseSensitivity = sensitivity; }
    const Engine::Ptr<Engine::Node>& ParentNode() const { return m_ParentNode; }
    void SetParentNode(const Engine::Ptr<Engine::Node>& node) { m_ParentNode = node; }
    const Engine::Ptr<Engine::Node>& TargetNode() const { return m_TargetNode; }
    void SetTargetNode(const Engine::Ptr<Engine::Node>& node) { m_TargetNode = node; }
    bool FreeTargeting() const { return m_FreeTargeting; }
    void SetFreeTargeting(bool free) { m_FreeTargeting = free; }
    bool Locked() const { return m_Locked; }
    bool DisplayGui() const { return m_DisplayGui; }
    // The preset key held for a preview (None when no preview runs).
    Engine::KeyCode PrevisualizeKey() const { return m_PrevisualizeKey; }

    // The preference keys of a preset: the key's name and "Pos" or "Rot" ("F3Pos").
    static std::string PositionKey(Engine::KeyCode key);
    static std::string RotationKey(Engine::KeyCode key);

    // Authored settings.
    Engine::Color m_HelpColor = Engine::Color(1, 0, 0, 1);
    float m_MainSpeed = 25;
    // The step by which + and - change m_Shift.
    float m_ShiftModulation = 0.1f;
    // The speed factor while shift is held.
    float m_Shift = 0.5f;
    float m_MouseSensitivity = 0.25f;
    Engine::Ptr<Engine::Node> m_ParentNode;
    Engine::Ptr<Engine::Node> m_TargetNode;
    bool m_FreeTargeting = false;
    bool m_Locked = false;
    // The help is shown whenever the component is enabled.
    bool m_DisplayGuiAtStart = true;
    bool m_DisplayGui = true;

private:
    void Move(Engine::Node& node) const;
    void Orient(Engine::Node& node, const Engine::Vector3& mouse) const;
    void UpdatePresets(Engine::Node& node);
    static void StorePreset(Engine::KeyCode key, const Engine::Node& node);
    static void LoadPreset(Engine::KeyCode key, Engine::Node& node);

    Engine::Vector3 m_LastMouse;
    Engine::KeyCode m_PrevisualizeKey = Engine::KeyCode::None;
    // The pose to return to after a preview.
    Engine::Vector3 m_LastPosition;
    Engine::Quaternion m_LastRotation = Engine::Quaternion::Identity();
};

} // namespace QBTools
