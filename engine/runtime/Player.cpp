/*
 * Puts the steps of a frame in order across the world, the frame hooks, the cameras and the
 * backend. The constructor publishes the player in a static slot and gives the time state a clock
 * function that reads through that slot, so real time comes from the current player's backend. Run
 * asks the backend for a frame length and hands it to RunFrame, which ends by turning a quit or
 * close request into Quit. Quit and Shutdown each set a flag that makes later calls and later
 * frames do nothing.
 */
#include "engine/runtime/Player.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/FrameHooks.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Gui.h"

#include <algorithm>

namespace Engine
{

namespace
{
Player*& CurrentPlayer()
{
    static Player* current = nullptr;
    return current;
}

// A plain function, so that its address fits the time state's clock pointer; it reads 0 while
// there is no player.
double ReadBackendClock()
{
    Player* p = CurrentPlayer();
    return p ? p->GetBackend().RealTime() : 0.0;
}
} // namespace

Player::Player(std::unique_ptr<Backend> backend)
    : m_Backend(backend ? std::move(backend) : std::make_unique<HeadlessBackend>())
{
    CurrentPlayer() = this;
    MutableTimeState().realTime = &ReadBackendClock;
    Application::SetIsPlaying(true);
}

Player::~Player()
{
    // Tear down while the slot and the clock are still set, so that teardown callbacks can use
    // Player::Current() and real time.
    Shutdown();
    if (CurrentPlayer() == this)
        CurrentPlayer() = nullptr;
    MutableTimeState().realTime = nullptr;
    Application::SetIsPlaying(false);
}

Player* Player::Current() { return CurrentPlayer(); }

double Player::FrameInterval()
{
    if (Application::TargetFrameRate() > 0)
        return 1.0 / Application::TargetFrameRate();
    // Two refreshes at 60 Hz give 2 / 60, about 0.033 s; a refresh rate of 0 falls through instead
    // of being divided by.
    const double refresh = Screen::RefreshRate();
    if (Screen::VSyncCount() > 0 && refresh > 0)
        return Screen::VSyncCount() / refresh;
    return 0.0;
}

void Player::RunFrame(float dt)
{
    if (m_Quit || m_ShutDown)
        return;
    dt = std::max(dt, 0.0f);
    World& world = World::Get();

    SceneManager::ApplyPending();

    m_Backend->BeginFrame(dt);
    m_Backend->ReadInput();
    Screen::ApplyReports();
    Input::BeginFrame(dt);
    TimeState& t = MutableTimeState();
    ++t.frameCount;
    t.unscaledDeltaTime = dt;
    // Clamped before scaling: with a maximum of 0.1 and a scale of 0.5, a 2 s stall moves game
    // time by 0.05 s, which also bounds the fixed steps below. unscaledTime still takes the full 2
    // s.
    t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += dt;
    FrameHooks::Run(FramePhase::AfterInput);

    // Fixed steps catch up with the scaled time.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9)
    {
        // Advanced before the pass, so a step sees its own time. From 0 with a step of 0.02 and
        // 0.05 s of game time, two steps run and 0.01 s is left for later frames; the 1e-9 above
        // admits a step that misses only by rounding.
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        world.FixedStepPass();
        FrameHooks::Run(FramePhase::FixedStep);
        t.inFixedStep = false;
    }

    world.StartPass();
    world.FramePass();
    FrameHooks::Run(FramePhase::AfterFrame);
    world.LatePass();
    Camera::RenderAll(*m_Backend);
    DebugDraw::RunPass();
    Gui::RunPass();
    m_Backend->Render();
    FrameHooks::Run(FramePhase::AfterRender);
    world.EndOfFrame();
    FrameHooks::Run(FramePhase::EndOfFrame);

    // Tested last, so the frame in which the request arrives is still completed.
    if (Application::QuitRequested() || m_Backend->CloseRequested())
        Quit();
}

int Player::Run(int maxFrames, float dt)
{
    int frames = 0;
    while (!m_Quit && (maxFrames <= 0 || frames < maxFrames))
    {
        RunFrame(m_Backend->WaitForNextFrame(dt));
        ++frames;
    }
    return frames;
}

void Player::Quit()
{
    if (m_Quit)
        return;
    // Set before the callbacks, so that a Quit called from one of them returns at once.
    m_Quit = true;
    World::Get().AppQuit();
    FrameHooks::Run(FramePhase::Quit);
    // Saved last, so that values set by the quit callbacks and hooks are written too.
    Prefs::Save();
}

void Player::Pause(bool paused) { World::Get().AppPause(paused); }
void Player::Focus(bool focused) { World::Get().AppFocus(focused); }

void Player::Shutdown()
{
    if (m_ShutDown)
        return;
    m_ShutDown = true;
    World::Get().TeardownAll();
}

} // namespace Engine
