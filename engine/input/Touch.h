#pragma once
// Engine::Touch: one finger on the screen as this frame's input snapshot reports it.

#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"

namespace Engine
{

// A touch's phase in one frame. Each touch shows Began in its first frame and Ended or Canceled in its last, one
// change per frame: a finger that touched and lifted between two frames reads Began, then Ended the frame after.
QB_ENUM(TouchPhase, int, Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4)

struct Touch
{
    // Small slot: a new finger takes the lowest id free in its first frame; ids >= 20 pass unchanged (a 21st finger
    // gets 20). An id is free again the frame after its touch's last frame.
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    // Pixels from the bottom-left corner of the screen.
    Vector2 position;
    // Pixels moved since the previous frame (zero in the Began frame).
    Vector2 deltaPosition;
    // Unscaled seconds since the touch last began or moved.
    float deltaTime = 0;
    // Taps in quick succession at one place, as the platform counts them (1 for a single touch).
    int tapCount = 1;
};

} // namespace Engine
