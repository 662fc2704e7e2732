/*
 * Turns a name or a point into touches on the headless backend and runs the player's frames
 * between them. PressButton chains the parts: FindActiveObject walks the scenes, ScreenCenter
 * turns the rectangle found into a screen point, and Tap presses and lifts there. Each touch
 * change is followed by a frame, so the player gets to handle it before the next one is sent.
 */
#include "tests/support/UiPointer.h"

#include "engine/runtime/HeadlessBackend.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectNode.h"

namespace QuorvaneTest
{

namespace
{
// A power of two is exact in binary, so 64 frames add up to exactly one second.
constexpr float c_FrameTime = 1.0f / 64.0f;

Engine::HeadlessBackend& Backend(Engine::Player& player)
{
    // Unchecked cast: the player must have been built on a HeadlessBackend.
    return static_cast<Engine::HeadlessBackend&>(player.GetBackend());
}

Engine::Ptr<Engine::SceneObject> Search(const Engine::Ptr<Engine::SceneObject>& object, std::string_view name)
{
    // An inactive object ends the search of its whole branch, since nothing below it can be active
    // in the hierarchy.
    if (!object || !object->ActiveInHierarchy()) return nullptr;
    // The object is compared before its children, so a parent wins over a descendant of the same
    // name.
    if (object->Name() == name) return object;
    for (const auto& child : object->GetNode().Children())
        if (auto found = Search(child, name)) return found;
    return nullptr;
}
} // namespace

Engine::Vector2 ScreenCenter(const Engine::RectNode& rect)
{
    // Layouts are brought up to date first; otherwise the rectangle could still have its place
    // from before the test's latest changes.
    Engine::Canvas::UpdateLayouts();
    const Engine::Vector2 center = rect.Rect().Center();
    const Engine::Vector3 world = rect.TransformPoint(Engine::Vector3(center.x, center.y, 0));
    Engine::Canvas* canvas = rect.Owner() ? Engine::Canvas::Above(*rect.Owner()) : nullptr;
    Engine::Camera* camera = canvas ? canvas->EventCamera() : nullptr;
    // With no owner, canvas or event camera there is nothing to project through, and the world x
    // and y are taken as screen pixels.
    if (!camera) return Engine::Vector2(world.x, world.y);
    const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
    return Engine::Vector2(screen.x, screen.y);
}

Engine::Ptr<Engine::SceneObject> FindActiveObject(std::string_view name)
{
    auto& world = Engine::World::Get();
    for (const auto& scene : world.Scenes())
        for (const auto& root : scene->Roots())
            if (auto found = Search(root, name)) return found;
    // The persistent scene is searched last, so an object in a loaded scene wins over a kept one
    // of the same name.
    if (const auto kept = world.PersistentSceneIfAny())
        for (const auto& root : kept->Roots())
            if (auto found = Search(root, name)) return found;
    return nullptr;
}

void Tap(Engine::Player& player, const Engine::Vector2& position, int finger)
{
    Backend(player).TouchDown(finger, position);
    // Without a frame here, the touch would go down and up before the player had run at all.
    player.RunFrame(c_FrameTime);
    Backend(player).TouchUp(finger, position);
    player.RunFrame(c_FrameTime);
}

void Drag(Engine::Player& player, const Engine::Vector2& from, const Engine::Vector2& to, int steps, int finger)
{
    Backend(player).TouchDown(finger, from);
    player.RunFrame(c_FrameTime);
    // Starts at 1 because the finger is already at from. With 4 steps the moves go to 1/4, 2/4,
    // 3/4 and 4/4 of the way. With 0 steps the loop is skipped, nothing is divided, and the finger
    // lifts at to.
    for (int i = 1; i <= steps; ++i)
    {
        Backend(player).TouchMove(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        player.RunFrame(c_FrameTime);
    }
    Backend(player).TouchUp(finger, to);
    player.RunFrame(c_FrameTime);
}

bool PressButton(Engine::Player& player, std::string_view name)
{
    const Engine::Ptr<Engine::SceneObject> object = FindActiveObject(name);
    const Engine::RectNode* rect = object ? Engine::RectNode::Of(*object) : nullptr;
    // Returns before any touch is sent, so a failed press leaves the player's time and input as
    // they were.
    if (!rect) return false;
    Tap(player, ScreenCenter(*rect));
    return true;
}

} // namespace QuorvaneTest
