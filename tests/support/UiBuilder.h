#pragma once
// Small builders of UI hierarchies for tests: canvases, rectangles placed by anchors, images and buttons on them.

#include "engine/base/Vector2.h"
#include "engine/scene/SceneObject.h"

#include <string>

namespace Engine
{
class Button;
class Canvas;
class Image;
} // namespace Engine

namespace QuorvaneTest::Ui
{

// A screen-space overlay canvas at the root of the active scene, with that sorting order.
Engine::Ptr<Engine::Canvas> MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
// An object with an event system.
void MakeEventSystem();
// A rectangle under `parent`: anchored at `anchor` of the parent (both anchors), pivot at its centre, `size` large,
// `position` from the anchor.
Engine::Ptr<Engine::SceneObject> MakeRect(const std::string& name, const Engine::Ptr<Engine::SceneObject>& parent,
                                          const Engine::Vector2& position, const Engine::Vector2& size,
                                          const Engine::Vector2& anchor = Engine::Vector2(0.5f, 0.5f));
// The same with an image (white, a raycast target).
Engine::Ptr<Engine::Image> MakeImage(const std::string& name, const Engine::Ptr<Engine::SceneObject>& parent,
                                     const Engine::Vector2& position, const Engine::Vector2& size);
// The same with an image and a button.
Engine::Ptr<Engine::Button> MakeButton(const std::string& name, const Engine::Ptr<Engine::SceneObject>& parent,
                                       const Engine::Vector2& position, const Engine::Vector2& size);

} // namespace QuorvaneTest::Ui
