/*
 * Turns steps such as a button press or a find into finger events and frames. A find goes from the
 * objective to the collider of its tap target, from there through the map camera to a pixel, and
 * then to drags and a tap. Frames run through RunFrames, so the frame count and the after-frame
 * hook cover all of them, and waits go through RunUntil with a limit. Fail overwrites the one
 * error text, so a step that adds context passes the earlier text along. Boot loads the first
 * scene and therefore comes before the other steps.
 */
#include "tests/support/GameDriver.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/RichTextLabel.h"
#include "framework/core/FSM.h"
#include "framework/input/Uninput.h"
#include "game/app/BlackFader.h"
#include "game/app/Const.h"
#include "game/app/GameAppState.h"
#include "game/app/Main.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/HitableObject.h"
#include "game/gameplay/InteractiveBaseObjective.h"
#include "game/gameplay/InteractiveObject.h"
#include "tests/support/UiPointer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QuorvaneTest
{

namespace
{
// Pixels kept clear of the screen edges for a tap, and the most drags that may bring one target into view.
constexpr float c_EdgeMargin = 24.0f;
constexpr int c_MaxPans = 24;

// A null machine and a machine without a top state both read "(none)", so the waits can compare
// names without a null check.
std::string TopName(const Engine::Ptr<QBTools::FSM>& fsm)
{
    if (!fsm) return "(none)";
    const Engine::Value top = fsm->TopStateReference();
    return top.IsNone() ? "(none)" : top.ToString();
}

// Rounds to the nearest pixel, so (12.6, 7.2) prints as (13, 7).
std::string PixelText(const Engine::Vector2& p)
{
    return "(" + std::to_string(static_cast<int>(std::lround(p.x))) + ", " +
           std::to_string(static_cast<int>(std::lround(p.y))) + ")";
}

Engine::Vector2 ScreenSize()
{
    return Engine::Vector2(static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height()));
}
} // namespace

// The reports run no frames themselves; Tap and Drag place the frames between them.
void HeadlessTouches::Down(int finger, const Engine::Vector2& position)
{
    Engine::Input::ReportTouchDown(finger, position);
}
void HeadlessTouches::Move(int finger, const Engine::Vector2& position)
{
    Engine::Input::ReportTouchMove(finger, position);
}
void HeadlessTouches::Up(int finger, const Engine::Vector2& position)
{
    Engine::Input::ReportTouchUp(finger, position);
}

bool GameDriver::Fail(std::string what)
{
    // The argument is complete before m_Error changes, so callers may build it from the old
    // m_Error. The text then ends in two bracketed parts: the states at the inner failure, then
    // those at the outer one.
    m_Error = std::move(what) + " [frame " + std::to_string(m_Frames) + "; " + Describe() + "]";
    return false;
}

bool GameDriver::Boot()
{
    // Set before the load, so that code running while the scene loads already finds touch input
    // selected.
    QBTools::Uninput::SetUseRemoteTestDevice(true);
    if (!Engine::SceneManager::LoadScene("Launch")) return Fail("the launch scene does not load");
    return true;
}

std::string GameDriver::AppState()
{
    return TopName(VUDaza::Main::ApplicationFsm());
}

std::string GameDriver::GameState()
{
    const Engine::Ptr<VUDaza::GameAppState>& game = VUDaza::GameAppState::ActiveInstance();
    return game ? TopName(game->GetGameFsm(0)) : "(none)";
}

std::string GameDriver::Describe()
{
    std::string text = "application state " + AppState() + ", game state " + GameState();
    const std::string popUp = LabelText("PopUpText");
    if (!popUp.empty()) text += ", popup text '" + popUp + "'";
    return text;
}

// ---- frames

void GameDriver::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        m_Player.RunFrame(c_FrameTime);
        // Counted before the hook, so Frames() read inside it includes the frame just run. The
        // hook must not run frames through this driver, since each of them would call it again.
        ++m_Frames;
        if (m_AfterFrame) m_AfterFrame();
    }
}

bool GameDriver::RunUntil(const std::function<bool()>& condition, int maxFrames, std::string_view what)
{
    // The condition is tested before the quit check, so a frame that both meets it and quits the
    // game counts as success here.
    for (int i = 0; i < maxFrames; ++i)
    {
        if (condition()) return true;
        if (m_Player.HasQuit()) return Fail("the game quit while waiting for " + std::string(what));
        RunFrames(1);
    }
    // Tests the outcome of the last frame. A limit of 3 thus gives up to four tests around three
    // frames, and a limit of 0 is a single test without a frame.
    if (condition()) return true;
    return Fail("waited " + std::to_string(maxFrames) + " frames for " + std::string(what));
}

bool GameDriver::WaitForGameState(std::string_view state, int maxFrames)
{
    return RunUntil([state] { return GameState() == state; }, maxFrames, "the game state " + std::string(state));
}

bool GameDriver::WaitForAppState(std::string_view state, int maxFrames)
{
    return RunUntil([state] { return AppState() == state; }, maxFrames, "the application state " + std::string(state));
}

bool GameDriver::WaitUntilSettled(int maxFrames)
{
    // Returns at once, without running a frame, when neither the camera nor the fader is busy.
    return RunUntil([] { return !VUDaza::CameraController::IsMoving() && !VUDaza::BlackFader::IsFading(); }, maxFrames,
                    "the camera and the fader to settle");
}

// ---- GUI

Engine::Ptr<Engine::SceneObject> GameDriver::FindActive(std::string_view name)
{
    return FindActiveObject(name);
}

std::string GameDriver::LabelText(std::string_view name)
{
    // The first active object of the name decides. If it has no label the result is empty, just as
    // when the object is missing or its text is blank.
    const Engine::Ptr<Engine::SceneObject> object = FindActive(name);
    const Engine::Ptr<Engine::RichTextLabel> label = object ? object->GetComponent<Engine::RichTextLabel>() : nullptr;
    return label ? label->Text() : std::string();
}

bool GameDriver::GuiCovers(const Engine::Vector2& pixel)
{
    return !GuiAt(pixel).empty();
}

std::string GameDriver::GuiAt(const Engine::Vector2& pixel)
{
    Engine::EventSystem* events = Engine::EventSystem::Current();
    if (!events) return {};
    std::vector<Engine::UiRaycastHit> hits;
    events->RaycastAll(pixel, hits);
    if (hits.empty()) return {};
    // A hit without an object still gives a text, because GuiCovers takes an empty name to mean
    // that the pixel is free.
    return hits.front().object ? hits.front().object->Name() : std::string("(unnamed)");
}

bool GameDriver::PressButton(std::string_view name)
{
    const Engine::Ptr<Engine::SceneObject> object = FindActive(name);
    if (!object) return Fail("no active button '" + std::string(name) + "'");
    const Engine::RectNode* rect = Engine::RectNode::Of(*object);
    if (!rect || !object->GetComponent<Engine::Button>())
        return Fail("'" + std::string(name) + "' is not a GUI button");
    const Engine::Vector2 pixel = ScreenCenter(*rect);
    Engine::EventSystem* events = Engine::EventSystem::Current();
    if (!events) return Fail("no event system to press '" + std::string(name) + "'");
    std::vector<Engine::UiRaycastHit> hits;
    events->RaycastAll(pixel, hits);
    // The topmost graphic must be the button or one of its children, or the press goes elsewhere.
    bool reaches = false;
    // Climbs from the hit graphic through its parents and compares objects by identity, since
    // names may repeat. A label nested two levels inside the button passes; a panel beside it in
    // the tree that lies on top does not.
    if (!hits.empty() && hits.front().object)
        for (const Engine::Node* node = &hits.front().object->GetNode(); node; node = node->Parent())
            reaches = reaches || node->GetSceneObject().Get() == object.Get();
    if (!reaches)
        return Fail("the button '" + std::string(name) + "' at " + PixelText(pixel) + " is covered by '" +
                    (hits.empty() || !hits.front().object ? std::string("nothing") : hits.front().object->Name()) +
                    "'");
    // From here on success means that the tap was delivered, not that the button had its effect;
    // the caller waits for the state it expects.
    Tap(pixel);
    return true;
}

// ---- the map

Engine::Vector2 GameDriver::PixelOf(const Engine::Vector3& world)
{
    const Engine::Ptr<Engine::Camera> camera = VUDaza::CameraController::Camera();
    // Lies outside the margin, so Reachable refuses this pixel without needing a case for the
    // missing camera.
    if (!camera) return Engine::Vector2(-1, -1);
    const Engine::Vector3 p = camera->WorldToScreenPoint(world);
    return Engine::Vector2(p.x, p.y);
}

bool GameDriver::Reachable(const Engine::Vector2& pixel)
{
    // On a 1280 by 720 screen the accepted pixels run from 24 to 1256 across and from 24 to 696
    // up, both ends included.
    const Engine::Vector2 size = ScreenSize();
    const bool inside = pixel.x >= c_EdgeMargin && pixel.y >= c_EdgeMargin && pixel.x <= size.x - c_EdgeMargin &&
                        pixel.y <= size.y - c_EdgeMargin;
    return inside && !GuiCovers(pixel);
}

void GameDriver::Tap(const Engine::Vector2& pixel)
{
    m_Touches.Down(0, pixel);
    // Keeps press and lift in separate frames, so the game gets a frame with the finger down.
    RunFrames(1);
    m_Touches.Up(0, pixel);
    RunFrames(1);
}

bool GameDriver::Drag(const Engine::Vector2& from, const Engine::Vector2& to, int steps)
{
    m_Touches.Down(0, from);
    RunFrames(1);
    for (int i = 1; i <= steps; ++i)
    {
        // With 12 steps, step 3 puts the finger a quarter of the way along and step 12 puts it at
        // `to`, so the lift there adds no jump.
        m_Touches.Move(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        RunFrames(1);
    }
    // Held still a moment, so that the lift carries no fling.
    RunFrames(4);
    m_Touches.Up(0, to);
    RunFrames(1);
    return WaitUntilSettled();
}

// Works as a feedback loop: project the point, test it, drag, then measure how far the point
// really moved to scale the next drag. The projection is taken anew each round because the drag
// changes the camera.
bool GameDriver::BringIntoView(const Engine::Vector3& world)
{
    const Engine::Vector2 size = ScreenSize();
    const Engine::Vector2 center = size * 0.5f;
    // How far the map moves per pixel of finger: measured on each drag, since the pan follows the zoom.
    float ratio = 1.0f;
    int stuck = 0;
    for (int pan = 0; pan <= c_MaxPans; ++pan)
    {
        const Engine::Vector2 pixel = PixelOf(world);
        // A point far off the lower left also has two negative coordinates, so the camera itself
        // is asked before this is called a failure.
        if (pixel.x < 0 && pixel.y < 0 && !VUDaza::CameraController::Camera()) return Fail("no map camera");
        if (Reachable(pixel)) return true;
        // Stands after the reachability test, so the result of the last permitted drag is still
        // examined.
        if (pan == c_MaxPans || stuck >= 2) break;
        // Drag the point towards the screen's centre, at most 70% of the screen each way, from a point under no GUI.
        Engine::Vector2 move = (center - pixel) * (1.0f / ratio);
        // One factor for both axes keeps the direction. On 1280 by 720, a point at (2640, 360)
        // with ratio 1 asks for a move of -2000 across; 896 / 2000 gives 0.448, so the finger
        // travels -896. The floor of 1 avoids dividing by zero on an axis with no move.
        const float fit = std::min(
            {1.0f, 0.7f * size.x / std::max(std::abs(move.x), 1.0f), 0.7f * size.y / std::max(std::abs(move.y), 1.0f)});
        move = move * fit;
        // Centres the path on the screen: a move of -896 starts at x 1088 and ends at 192, which
        // keeps both ends off the edges.
        Engine::Vector2 from = center - move * 0.5f;
        // Tries the start at the middle, then 10% and 20% of the height up and down. If GUI covers
        // all five, the unshifted start is used.
        for (const float shift : {0.0f, 0.1f, -0.1f, 0.2f, -0.2f})
            if (!GuiCovers(from + Engine::Vector2(0, shift * size.y)))
            {
                from = from + Engine::Vector2(0, shift * size.y);
                break;
            }
        ++m_Pans;
        if (!Drag(from, from + move)) return false;
        const float moved = (PixelOf(world) - pixel).Magnitude();
        // Less than a pixel counts as no movement, and two such drags in a row end the loop early,
        // for instance when the map is at its limit.
        stuck = moved < 1.0f ? stuck + 1 : 0;
        // A finger path of 896 that moved the point 448 gives 0.5, so the next drag is planned
        // twice as long. The clamp bounds that correction to a factor of 20 either way, and a drag
        // without movement leaves the ratio alone.
        if (moved >= 1.0f && move.Magnitude() >= 1.0f) ratio = std::clamp(moved / move.Magnitude(), 0.05f, 20.0f);
    }
    const std::string cover = GuiAt(PixelOf(world));
    return Fail(std::string(stuck >= 2 ? "the map stopped moving under the finger" : "the drags ran out") +
                " before world point (" + std::to_string(world.x) + ", " + std::to_string(world.y) +
                ") came into view: it shows at " + PixelText(PixelOf(world)) +
                (cover.empty() ? std::string() : " under the GUI object '" + cover + "'"));
}

Engine::Ptr<VUDaza::HitableObject> GameDriver::TargetOf(const VUDaza::InteractiveBaseObjective& objective)
{
    // The search runs from targets to their interactives and compares by identity; if several
    // targets carry the objective, the first in the registry wins.
    for (const Engine::Ptr<VUDaza::HitableObject>& target : VUDaza::HitableObject::HitableObjects())
    {
        if (!target) continue;
        for (const auto& interactive : target->FindInteractiveObjects())
            if (interactive.Get() == &objective) return target;
    }
    return nullptr;
}

bool GameDriver::TapTarget(const VUDaza::HitableObject& target, std::string_view what)
{
    const Engine::Ptr<Engine::Collider>& collider = target.GetCollider();
    if (!collider) return Fail("'" + std::string(what) + "' has no collider to tap");
    if (!WaitUntilSettled()) return false;
    // A pan may move the target itself (icons kept in the screen follow the camera): aim at where it is after it.
    Engine::Vector2 pixel;
    for (int attempt = 0;; ++attempt)
    {
        const Engine::Vector3 center = collider->Bounds().Center();
        if (!BringIntoView(center)) return Fail("'" + std::string(what) + "' cannot be brought into view: " + m_Error);
        // Reads the bounds again, because BringIntoView judged the centre from before its drags.
        // If the target has moved out of reach meanwhile, another round follows, up to four in
        // all.
        pixel = PixelOf(collider->Bounds().Center());
        if (Reachable(pixel)) break;
        if (attempt == 3)
            return Fail("'" + std::string(what) + "' moves away from every pan: it shows at " + PixelText(pixel));
    }
    // The interactives may be hit only once the bump animation is over: wait for a hit on this target.
    bool hit = false;
    // Added before the tap, so a hit during the tap's own two frames is not missed. It refers to
    // the local `hit`, so it has to be removed before this method returns, on a timeout too.
    const Engine::Delegate<void(const Engine::Ptr<VUDaza::InteractiveObject>&, bool)> listener(
        this,
        [&hit, &target](const Engine::Ptr<VUDaza::InteractiveObject>& interactive, bool)
        {
            // The event names an interactive rather than a target, so hits on the interactives of
            // other targets are ignored. Once set, `hit` stays set.
            for (const auto& carried : target.FindInteractiveObjects())
                hit = hit || carried.Get() == interactive.Get();
        });
    VUDaza::HitableObject::OnInteractiveHit().Add(listener);
    Tap(pixel);
    const bool seen = RunUntil([&hit] { return hit; }, 240, "a hit on '" + std::string(what) + "'");
    VUDaza::HitableObject::OnInteractiveHit().Remove(listener);
    return seen;
}

bool GameDriver::Find(const Engine::Ptr<VUDaza::InteractiveBaseObjective>& objective)
{
    const std::string name = objective->GetSceneObject()->Name();
    const Engine::Ptr<VUDaza::HitableObject> target = TargetOf(*objective);
    if (!target) return Fail("'" + name + "' has no tap target");
    const Engine::Ptr<Engine::Collider>& collider = target->GetCollider();
    if (!collider) return Fail("the tap target of '" + name + "' has no collider");
    // The centre first, then points towards the corners, for a target partly behind another.
    const Engine::Vector3 extents = collider->Bounds().Extents() * 0.6f;
    // The z offset stays 0, so the five points lie in one plane through the centre of the bounds.
    const Engine::Vector3 offsets[] = {
        Engine::Vector3(0, 0, 0), Engine::Vector3(-extents.x, -extents.y, 0), Engine::Vector3(extents.x, extents.y, 0),
        Engine::Vector3(-extents.x, extents.y, 0), Engine::Vector3(extents.x, -extents.y, 0)};
    std::string tried;
    for (const Engine::Vector3& offset : offsets)
    {
        // Needed on each round, as the previous tap may have set the camera moving. The bounds are
        // read afterwards for the same reason.
        if (!WaitUntilSettled()) return false;
        const Engine::Vector3 world = collider->Bounds().Center() + offset;
        if (!BringIntoView(world)) return Fail("'" + name + "' cannot be brought into view: " + m_Error);
        const Engine::Vector2 pixel = PixelOf(world);
        Tap(pixel);
        tried += " " + PixelText(pixel);
        // The find may wait for the bump animation.
        if (RunUntil([&objective] { return objective->Found; }, 120, "the find")) return true;
    }
    return Fail("'" + name + "' stays unfound after taps at" + tried + "; " +
                MapStateAt(PixelOf(collider->Bounds().Center())));
}

std::string GameDriver::MapStateAt(const Engine::Vector2& pixel)
{
    std::string text = "at " + PixelText(pixel) + " the ray meets ";
    const Engine::Ptr<Engine::Camera> camera = VUDaza::CameraController::Camera();
    Engine::RayHit hit;
    // Limits the ray to one layer, so "nothing" means no collider on that layer, or no camera;
    // other objects may still be there.
    constexpr int mask = 1 << static_cast<int>(VUDaza::Const::ELayer::Interactive);
    if (camera &&
        Engine::Physics::Raycast(camera->ScreenPointToRay(Engine::Vector3(pixel.x, pixel.y, 0)), hit,
                                 std::numeric_limits<float>::max(), mask) &&
        hit.collider && hit.collider->GetSceneObject())
        text += "'" + hit.collider->GetSceneObject()->Name() + "'";
    else
        text += "nothing";
    const std::string gui = GuiAt(pixel);
    if (!gui.empty()) text += ", under the GUI object '" + gui + "'";
    if (VUDaza::CameraController::IsMoving())
        text +=
            VUDaza::CameraController::MoveIsStoppable() ? ", the camera flying" : ", the camera flying (not stoppable)";
    return text;
}

std::vector<Engine::Ptr<VUDaza::InteractiveBaseObjective>> GameDriver::TappableLeft()
{
    std::vector<Engine::Ptr<VUDaza::InteractiveBaseObjective>> left;
    for (const auto& objective : VUDaza::InteractiveBaseObjective::BaseObjectives())
    {
        if (!objective || objective->Found) continue;
        const Engine::Ptr<VUDaza::HitableObject> target = TargetOf(*objective);
        // Whether the target is on screen or under GUI plays no part, since Find pans to it. The
        // list is separate from the registry, so a caller can find objectives while walking it.
        if (!target || !target->HitableByUser() || !target->GetCollider() ||
            !target->GetCollider()->IsActiveAndEnabled())
            continue;
        left.push_back(objective);
    }
    return left;
}

std::string GameDriver::Unfound()
{
    std::string names;
    // Unlike TappableLeft, this also names objectives without a tap target or with one that cannot
    // be hit yet.
    for (const auto& objective : VUDaza::InteractiveBaseObjective::BaseObjectives())
        if (objective && !objective->Found) names += (names.empty() ? "" : ", ") + objective->GetSceneObject()->Name();
    return names.empty() ? "none" : names;
}

} // namespace QuorvaneTest
