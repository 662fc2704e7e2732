#pragma once
// ContinuousGesture: a one-finger tracker that reports one gesture per frame: a step of the finger left, right, up or
// down by a fixed length (the first step of a touch needs only a part of it), holding still after a step, or, when a
// finger leaves without any step, a tap classed by how long it was held.
//
// Steps are measured from a reference that moves by exactly one step length toward the finger after each step, so a
// long drag yields one move per frame until the reference catches up. Directions are turned by Rotation() first (a
// positive angle turns the screen's axes clockwise). Gesture() is None in a frame with nothing to report.

#include "engine/base/Vector3.h"
#include "framework/input/EContinuousGesture.h"
#include "framework/input/GestureBaseComponent.h"

namespace QBTools
{

class ContinuousGesture : public GestureBaseComponent
{
public:
    // Seconds held without a step: below c_MediumTapTime a ShortTap, below c_LongTapTime a MediumTap, else a LongTap.
    static constexpr float c_MediumTapTime = 0.28f;
    static constexpr float c_LongTapTime = 0.5f;

    // The base, then the step length: a quarter inch at the input manager's screen dpi.
    void Initialize() override;
    // Gesture() back to None, the step length from the screen height when asked, then the tracking step.
    void FrameUpdate() override;

    // This frame's gesture.
    EContinuousGesture Gesture() const { return m_Gesture; }
    void SetGesture(EContinuousGesture gesture) { m_Gesture = gesture; }
    // Sets the gesture and counts the next step as a later one (full length).
    void SetMoveGesture(EContinuousGesture gesture);
    // The step length is the screen height divided by HeightSubdivision() (integer division; 0 gives 0, -1 minus the
    // height), recomputed every frame.
    bool ComputeMoveFromHeight() const { return m_ComputeMoveFromHeight; }
    void SetComputeMoveFromHeight(bool compute) { m_ComputeMoveFromHeight = compute; }
    int HeightSubdivision() const { return m_HeightSubdivision; }
    void SetHeightSubdivision(int count) { m_HeightSubdivision = count; }
    // Sets the step length from the screen height once, as above.
    void ComputeMoveFromHeightSubdivision(int count);
    // The part of a step the first step of a touch needs (0.5).
    float FirstMoveCoef() const { return m_FirstMoveCoef; }
    void SetFirstMoveCoef(float coef) { m_FirstMoveCoef = coef; }
    // Degrees the directions are turned by (clockwise for a positive angle).
    float Rotation() const { return m_Rotation; }
    void SetRotation(float degrees) { m_Rotation = degrees; }
    // The step length in pixels.
    float Move() const { return m_Move; }
    void SetMove(float pixels) { m_Move = pixels; }
    // `position` turned about `centre` like a direction (z ignored: the result has the centre's z).
    Engine::Vector3 RotatePos(const Engine::Vector3& position, const Engine::Vector3& centre) const;

protected:
    void OnEnterTouch(const Uninput::STouch& touch) override;
    bool OnUpdateTouch(const Engine::Vector2& direction) override;
    void SetLastPosition(const Uninput::STouch& touch, const Engine::Vector2& direction) override;
    void OnLeaveTouch(const Engine::Vector2& position) override;

    // A direction turned by -m_Rotation degrees, its length kept; one shorter than 0.0001 is returned unchanged.
    Engine::Vector2 RotateDir(const Engine::Vector2& direction) const;

    // Seconds the finger has been tracked through its samples.
    float m_Timer = 0;
    bool m_FirstMove = false;
    float m_FirstMoveCoef = 0.5f;
    EContinuousGesture m_Gesture = EContinuousGesture::None;
    bool m_ComputeMoveFromHeight = false;
    int m_HeightSubdivision = 10;
    float m_Move = 25;
    float m_Rotation = 0;
};

} // namespace QBTools
