#pragma once
// Engine::Player: the frame loop. One frame, always in this order:
//   1. apply a pending scene load (single mode: old scenes torn down first, then the new objects in file order);
//   2. apply the backend's screen changes; read its input into the frame's snapshot; set Time (frame count, scaled
//      and unscaled delta and time); the hooks that follow the snapshot (pointer events);
//   3. fixed steps due by the fixed-step clock: OnFixedStep of every running behaviour, then the physics step;
//   4. OnFirstFrame of every behaviour not yet started, then OnFrame of every running behaviour;
//   5. routines waiting for the next frame or for a time;
//   6. OnLateFrame;
//   7. render: each enabled camera in depth order (pre-cull, pre-render, draw, post-render), OnDebugDraw (while debug
//      drawing is on) and OnImmediateGui of every running behaviour, the backend's drawing, then screen captures;
//   8. end of frame: teardown of destroyed objects, routines waiting for the end of the frame; then quit when asked.
// One player runs at a time; tests make one and drive frames with RunFrame(1.0f / 60).

#include "engine/runtime/Backend.h"

#include <memory>

namespace Engine
{

class Player
{
public:
    // Starts on a headless backend when none is given.
    explicit Player(std::unique_ptr<Backend> backend = nullptr);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Runs one frame of `dt` seconds (a negative dt counts as 0). Does nothing once the player has quit.
    void RunFrame(float dt);
    // Runs frames until the application quits or `maxFrames` frames ran (0: no limit), each as long as the backend's
    // WaitForNextFrame says: `dt` seconds headless, the real time of the frame in a window. Returns the number of
    // frames run.
    int Run(int maxFrames, float dt = 1.0f / 60.0f);

    // The quit sequence, at once: OnAppQuit of every running behaviour, the quit hooks, the preference store saved.
    void Quit();
    bool HasQuit() const { return m_Quit; }
    // Application notifications, delivered to every running behaviour.
    void Pause(bool paused);
    void Focus(bool focused);
    // Tears down every scene (OnDisable and OnTeardown of every behaviour). The destructor does it too.
    void Shutdown();

    // Seconds from one frame's start to the next that the application asks for: 1 / Application::TargetFrameRate()
    // when that is above 0, else Screen::VSyncCount() display refreshes, else 0 (as fast as the platform goes). A
    // windowed backend waits for it; the headless one runs frames as the caller asks.
    static double FrameInterval();

    Backend& GetBackend() { return *m_Backend; }
    // The running player, or nullptr.
    static Player* Current();

private:
    std::unique_ptr<Backend> m_Backend;
    bool m_Quit = false;
    bool m_ShutDown = false;
};

} // namespace Engine
