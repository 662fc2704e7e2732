#pragma once
// Engine modules that run at fixed points of the player's frame (pointer events after the input snapshot, physics
// after each fixed step, routines after the frame pass and at the end of the frame, screen captures after rendering)
// register here.

#include <functional>

namespace Engine
{

enum class FramePhase
{
    AfterInput,  // after the frame's input snapshot and Time, before the fixed steps (pointer events)
    FixedStep,   // after the behaviours' fixed steps (the physics step)
    AfterFrame,  // after OnFrame (routines waiting for the next frame or for a time)
    AfterRender, // after rendering (screen captures, the audio mix)
    EndOfFrame,  // after teardown of destroyed objects (routines waiting for the end of the frame)
    Quit,        // when the player quits, after OnAppQuit
};

class FrameHooks
{
public:
    // Returns an id for Remove. Hooks of one phase run in the order they were added.
    static int Add(FramePhase phase, std::function<void()> hook);
    static void Remove(int id);
    static void Run(FramePhase phase);
    static void ResetForTests();
};

} // namespace Engine
