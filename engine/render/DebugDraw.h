#pragma once
// Engine::DebugDraw: developer lines in world space, drawn over the scene for one frame.
//
// Debug drawing is off by default. While it is on, Line and WireSphere add to this frame's line list from anywhere in
// the frame (a frame pass, a routine, a hook), and the render step (Player step 7) runs OnDebugDraw of every running
// behaviour, then the backend draws the list through the main camera. While it is off, drawing calls are ignored and
// OnDebugDraw does not run. The list belongs to one frame: the first line of a later frame starts a new list.
//
// Main thread only. Once its storage has grown, recording a frame's lines allocates nothing.

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"

#include <vector>

namespace Engine
{

// One straight segment in world units, in one colour.
struct DebugLine
{
    Vector3 start;
    Vector3 end;
    Color color;
};

class DebugDraw
{
public:
    // Segments a wire sphere draws per circle.
    static constexpr int c_SphereSegments = 24;

    // Debug drawing is on (off by default). Switching it off drops this frame's lines.
    static bool Enabled();
    static void SetEnabled(bool enabled);

    // The colour of the lines that follow; white unless set. It keeps its value from frame to frame.
    static const Engine::Color& Color();
    static void SetColor(const Engine::Color& color);

    // A segment from `start` to `end` (world units) in the current colour, or in `color`.
    static void Line(const Vector3& start, const Vector3& end);
    static void Line(const Vector3& start, const Vector3& end, const Engine::Color& color);
    // Three circles of `radius` around `center` in the planes XY, XZ and YZ, c_SphereSegments segments each, in the
    // current colour. A negative radius counts as its absolute value.
    static void WireSphere(const Vector3& center, float radius);

    // This frame's lines in the order they were drawn; empty in a frame that drew none. Valid until the next drawing
    // call or the next frame.
    static const std::vector<DebugLine>& Lines();

    // The player's side, at the render step: OnDebugDraw of every running behaviour while debug drawing is on.
    static void RunPass();

    static void ResetForTests();
};

} // namespace Engine
