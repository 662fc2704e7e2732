#pragma once
// Drives the real game on a player, as a person would: frames on a manual clock, fingers on the screen, presses of GUI
// buttons through the event system, taps on map objects at the pixel the map camera shows them (panning first when
// the heads-up GUI or the screen edge hides them), and waits for the game's states with frame limits. Every step
// returns false when it cannot be done and leaves the reason, with the game's states at that moment, in Error().
//
// The fingers go through a TouchInput: the headless one reports them straight to the engine's input, as the headless
// backend does; a desktop one sends them through the window's own event queue.

#include "engine/base/Ptr.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/Player.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class SceneObject;
}

namespace VUDaza
{
class HitableObject;
class InteractiveBaseObjective;
} // namespace VUDaza

namespace QuorvaneTest
{

// Where scripted fingers go. Positions are screen pixels from the bottom left.
class TouchInput
{
public:
    virtual ~TouchInput() = default;
    virtual void Down(int finger, const Engine::Vector2& position) = 0;
    virtual void Move(int finger, const Engine::Vector2& position) = 0;
    virtual void Up(int finger, const Engine::Vector2& position) = 0;
};

// Fingers reported to Engine::Input, as the headless backend reports its scripted touches.
class HeadlessTouches : public TouchInput
{
public:
    void Down(int finger, const Engine::Vector2& position) override;
    void Move(int finger, const Engine::Vector2& position) override;
    void Up(int finger, const Engine::Vector2& position) override;
};

class GameDriver
{
public:
    // Seconds per frame of the manual clock (dyadic, so times add up exactly).
    static constexpr float c_FrameTime = 1.0f / 64.0f;

    GameDriver(Engine::Player& player, TouchInput& touches) : m_Player(player), m_Touches(touches) {}

    // Why the last step failed, with the game's states then.
    const std::string& Error() const { return m_Error; }
    // Notes `what` as the failure, with the frame and the game's states; returns false.
    bool Fail(std::string what);
    // Frames run so far by this driver.
    int Frames() const { return m_Frames; }
    // Drags that BringIntoView made so far.
    int Pans() const { return m_Pans; }
    // Called after every frame the driver runs (a screenshot, a watchdog); may be empty.
    std::function<void()> m_AfterFrame;

    // ---- the game ----
    // Loads the launch scene "Launch", as the executable does, with the input manager reading touches.
    bool Boot();
    // The top state of the application machine and of the game machine, by name ("MainMenu", "Play", "MapEnd", ...;
    // "(none)" when there is none).
    static std::string AppState();
    static std::string GameState();
    // Both tops and the active popup text, for failure lines.
    static std::string Describe();

    // ---- frames ----
    void RunFrames(int count);
    // Runs frames until `condition` holds (checked before each frame); false after `maxFrames` frames, with "waited
    // for <what>" in Error().
    bool RunUntil(const std::function<bool()>& condition, int maxFrames, std::string_view what);
    bool WaitForGameState(std::string_view state, int maxFrames = 1200);
    bool WaitForAppState(std::string_view state, int maxFrames = 1200);
    // Waits until the map camera's flight (if any) is over and the black fader is clear.
    bool WaitUntilSettled(int maxFrames = 1200);

    // ---- GUI ----
    // The first active object of that name in the loaded scenes (the kept scene too), or null.
    static Engine::Ptr<Engine::SceneObject> FindActive(std::string_view name);
    // The text of the active rich-text label of that name; empty without one.
    static std::string LabelText(std::string_view name);
    // Taps the centre of the active button `name` through the touches; false when there is none or when another
    // GUI element lies over its centre.
    bool PressButton(std::string_view name);
    // Whether a GUI graphic that takes hits covers the pixel.
    static bool GuiCovers(const Engine::Vector2& pixel);
    // The name of the topmost GUI object that takes hits at the pixel; empty when none does.
    static std::string GuiAt(const Engine::Vector2& pixel);

    // ---- the map ----
    // The pixel where the map camera shows `world`; (-1, -1) without a map camera.
    static Engine::Vector2 PixelOf(const Engine::Vector3& world);
    // A map pixel a tap would reach: inside the screen with a margin and under no GUI.
    static bool Reachable(const Engine::Vector2& pixel);
    // Drags a finger from `from` to `to` over `steps` frames, then lifts it and lets the camera settle.
    bool Drag(const Engine::Vector2& from, const Engine::Vector2& to, int steps = 12);
    // Pans the map with drags until `world` shows at a reachable pixel; false when a few drags do not bring it.
    bool BringIntoView(const Engine::Vector3& world);
    // A tap of one finger at `pixel`: down one frame, lifted the next.
    void Tap(const Engine::Vector2& pixel);
    // The tap target carrying `objective`: the live target whose interactives include it; null when none does.
    static Engine::Ptr<VUDaza::HitableObject> TargetOf(const VUDaza::InteractiveBaseObjective& objective);
    // Brings the target's collider into view, taps its centre and waits until one of its interactives is hit (after
    // its bump, when it has one).
    bool TapTarget(const VUDaza::HitableObject& target, std::string_view what);
    // Taps the objective until it is found (it may take a second point of its collider when another target lies
    // in front of the centre); false when it stays unfound.
    bool Find(const Engine::Ptr<VUDaza::InteractiveBaseObjective>& objective);
    // The objectives of the map not yet found whose tap target the player may tap now, in registry order.
    static std::vector<Engine::Ptr<VUDaza::InteractiveBaseObjective>> TappableLeft();
    // What a tap at the pixel would meet, for failure lines: the target the map camera's ray meets first, the GUI
    // object over it, a camera flight.
    static std::string MapStateAt(const Engine::Vector2& pixel);
    // Names of every objective of the map not yet found, for failure lines.
    static std::string Unfound();

private:
    Engine::Player& m_Player;
    TouchInput& m_Touches;
    std::string m_Error;
    int m_Frames = 0;
    int m_Pans = 0;
};

} // namespace QuorvaneTest
