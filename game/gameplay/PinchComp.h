#pragma once
// PinchComp: recognises a two-finger pinch on the input manager's touch table, and turns the keypad's + and - keys and
// the mouse wheel into pinch steps too. A step (Pinch) hands the ratio of the two fingers' squared distance (in
// relative screen coordinates) now to the one at the previous step: spreading the fingers by 10 % gives about 1.21.
// A pinch begins in the frame one of two valid touches in the input zone begins, and ends when the count leaves two.
//
// The input manager's frame step must have run earlier in the same frame.

#include "game/gameplay/InputComp.h"

namespace VUDaza
{

class PinchComp : public InputComp
{
public:
    bool Pinching() const { return m_Pinching; }
    // Squared distance of the two touches at the last step; 0 outside a pinch.
    float TouchDistance() const { return m_TouchDistance; }

    // The pinch steps of one frame, then the keypad (camera sheet KeyboardPinchSpeed) and the wheel (Roll x
    // MouseRollPinchSpeed).
    void FrameUpdate() override;
    // Ends the pinch.
    void ResetAccumulator() override;

    // One pinch step of `ratio` (above 1: the fingers spread). Base: nothing.
    virtual void Pinch(float ratio) { (void)ratio; }
    // A pinch step from code.
    void FakePinch(float value) { Pinch(value); }

private:
    void UpdateTouchPinch();

    float m_TouchDistance = 0;
    bool m_Pinching = false;
};

} // namespace VUDaza
