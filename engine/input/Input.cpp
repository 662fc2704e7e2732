#include "engine/input/Input.h"

namespace Engine
{

namespace
{
struct KeyState
{
    std::bitset<Input::c_KeyCount> reported; // what the backend says now
    std::bitset<Input::c_KeyCount> pressed;  // went down at least once since the last snapshot
    std::bitset<Input::c_KeyCount> held;     // this frame's snapshot
    std::bitset<Input::c_KeyCount> down;     // went down since the previous frame
    std::bitset<Input::c_KeyCount> up;       // went up since the previous frame
};

KeyState& State()
{
    static KeyState state;
    return state;
}

bool InRange(KeyCode key)
{
    const int i = static_cast<int>(key);
    return i > 0 && i < Input::c_KeyCount;
}
} // namespace

bool Input::GetKey(KeyCode key) { return InRange(key) && State().held[static_cast<size_t>(key)]; }
bool Input::GetKeyDown(KeyCode key) { return InRange(key) && State().down[static_cast<size_t>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return InRange(key) && State().up[static_cast<size_t>(key)]; }

void Input::ReportKey(KeyCode key, bool down)
{
    if (!InRange(key))
        return;
    KeyState& s = State();
    const auto i = static_cast<size_t>(key);
    s.reported[i] = down;
    if (down)
        s.pressed[i] = true;
}

void Input::BeginFrame()
{
    KeyState& s = State();
    const std::bitset<c_KeyCount> previous = s.held;
    s.held = s.reported;
    // A tap that went down and up between two frames reads as down and up in the same frame.
    const std::bitset<c_KeyCount> taps = s.pressed & ~s.held & ~previous;
    s.down = (s.held & ~previous) | taps;
    s.up = (previous & ~s.held) | taps;
    s.pressed.reset();
}

void Input::ResetForTests() { State() = KeyState{}; }

} // namespace Engine
