#pragma once
// Frame time, set by the player at the start of every frame. Inside a fixed step, DeltaTime() is the fixed step.

#include <cstdint>

namespace Engine
{

class Time
{
public:
    // Scaled seconds of the current frame (the fixed step inside fixed steps).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Scaled seconds since start at the beginning of the current frame (the game time).
    static float TimeSinceStart();
    static float UnscaledTime();
    // Real seconds since the player started, read from the backend's clock at the moment of the call.
    static float RealtimeSinceStartup();
    // Frames begun since start; 0 before the first frame. The count is 64-bit inside; this 32-bit form gives its low
    // 31 bits, so it starts again at 0 after 2147483647 frames (a year at 60 frames a second, or a loop without
    // pacing) instead of overflowing.
    static int32_t FrameCount();
    // The whole count, for comparisons that must hold across that wrap.
    static int64_t FrameCount64();
    static float TimeScale();
    static void SetTimeScale(float scale); // negative values are refused (kept at the old scale)
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float step); // at least 0.0001 s
    // Scaled time of the current fixed step.
    static float FixedTime();
    // The largest scaled frame time a frame may advance (longer frames are cut to it).
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static bool InFixedStep();

    static void ResetForTests();
};

// Written by the player only.
struct TimeState
{
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    int64_t frameCount = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    bool inFixedStep = false;
    double (*realTime)() = nullptr;
};
TimeState& MutableTimeState();

} // namespace Engine
