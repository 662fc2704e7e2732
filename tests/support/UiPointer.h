#pragma once
// Scripted pointers for UI tests: taps and drags of a finger on the headless backend, each step one frame, aimed at
// points of the screen or at UI objects by name, so that tests press the real controls through the event system.

#include "engine/base/Ptr.h"
#include "engine/base/Vector2.h"
#include "engine/runtime/Player.h"

#include <string_view>

namespace Engine
{
class RectNode;
class SceneObject;
} // namespace Engine

namespace QuorvaneTest
{

// The screen point (pixels from the bottom left) at the centre of a UI object's rectangle, seen through its
// canvas's camera.
Engine::Vector2 ScreenCenter(const Engine::RectNode& rect);
// The first active object of that name in the loaded scenes, or null.
Engine::Ptr<Engine::SceneObject> FindActiveObject(std::string_view name);

// A finger down at `position` for one frame, lifted there the next (two frames).
void Tap(Engine::Player& player, const Engine::Vector2& position, int finger = 0);
// A finger down at `from`, moved to `to` in `steps` frames, lifted there (steps + 2 frames).
void Drag(Engine::Player& player, const Engine::Vector2& from, const Engine::Vector2& to, int steps = 8,
          int finger = 0);
// Taps the centre of the active object named `name` (a button, usually); false, with no frame run, when there is no
// such object with a RectNode.
bool PressButton(Engine::Player& player, std::string_view name);

} // namespace QuorvaneTest
