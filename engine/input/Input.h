#pragma once
// Engine::Input: this frame's snapshot of the keyboard. The backend reports key changes; the player turns them into the
// frame's snapshot at step 2, so a key that went down during a frame reads as down for the whole next frame.
// (Touches, mouse and sensors come with the input manager's own layer.)

#include "engine/base/Enum.h"

#include <bitset>

namespace Engine
{

QB_ENUM(KeyCode, int, None = 0, Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32, Alpha0 = 48, Alpha1,
        Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N,
        O, P, Q, R, S, T, U, V, W, X, Y, Z, Delete = 127, UpArrow = 273, DownArrow, RightArrow, LeftArrow, F1 = 282,
        F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, LeftShift = 304, RightShift = 303, LeftControl = 306,
        RightControl = 305, LeftAlt = 308, RightAlt = 307)

class Input
{
public:
    // Held during this frame.
    static bool GetKey(KeyCode key);
    // Went down / up since the previous frame.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // The backend's side: a key changed (in any order, any number of times, between two frames).
    static void ReportKey(KeyCode key, bool down);
    // The player's side: takes the reported state as this frame's snapshot.
    static void BeginFrame();

    static void ResetForTests();

    static constexpr int c_KeyCount = 512;
};

} // namespace Engine
