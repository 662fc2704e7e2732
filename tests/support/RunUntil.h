#pragma once
// Runs frames of a player until a condition holds, pausing a moment between frames so that work on other threads
// (HTTP transfers, package loads on a worker) can progress. Returns whether the condition held before the time-out.

#include "engine/runtime/Player.h"

#include <chrono>
#include <functional>
#include <thread>

namespace QuorvaneTest
{

inline bool RunFramesUntil(Engine::Player& player, const std::function<bool()>& condition, double timeoutSeconds = 5.0,
                           float dt = 1.0f / 64.0f)
{
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline) return false;
        player.RunFrame(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace QuorvaneTest
