/*
 * Records coloured segments in one shared state, stamped with the frame number. Writers and the
 * reader both reach the list through CurrentLines, so whichever comes first in a new frame drops
 * the old segments. Drawing calls test the switch before that, so while it is off they leave the
 * list and its stamp untouched.
 */
#include "engine/render/DebugDraw.h"

#include "engine/base/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

#include <cmath>

namespace Engine
{

namespace
{

struct State
{
    bool enabled = false;
    Engine::Color color = Engine::Color::White();
    std::vector<DebugLine> lines;
    // The frame the lines belong to.
    int32_t frame = -1;
};

State& Get()
{
    static State state;
    return state;
}

// The list of the current frame, emptied (its storage kept) when it still holds an earlier frame's lines.
std::vector<DebugLine>& CurrentLines()
{
    State& s = Get();
    const int32_t frame = Time::FrameCount();
    if (s.frame != frame)
    {
        s.lines.clear();
        s.frame = frame;
    }
    return s.lines;
}

} // namespace

bool DebugDraw::Enabled()
{
    return Get().enabled;
}

void DebugDraw::SetEnabled(bool enabled)
{
    State& s = Get();
    s.enabled = enabled;
    // The colour and the frame stamp survive, so switching back on in the same frame continues
    // with an empty list.
    if (!enabled) s.lines.clear();
}

const Engine::Color& DebugDraw::Color()
{
    return Get().color;
}

void DebugDraw::SetColor(const Engine::Color& color)
{
    Get().color = color;
}

void DebugDraw::Line(const Vector3& start, const Vector3& end)
{
    Line(start, end, Get().color);
}

void DebugDraw::Line(const Vector3& start, const Vector3& end, const Engine::Color& color)
{
    if (!Get().enabled) return;
    CurrentLines().push_back(DebugLine{start, end, color});
}

void DebugDraw::WireSphere(const Vector3& center, float radius)
{
    // Line would refuse each segment anyway; leaving here spares the sines and cosines of 72 of
    // them.
    if (!Get().enabled) return;
    const float r = std::fabs(radius);
    const float step = 2.0f * Mathf::PI / static_cast<float>(c_SphereSegments);
    // Point i of circle `plane` (0: XY, 1: XZ, 2: YZ).
    const auto point = [&](int plane, int i)
    {
        const float a = step * static_cast<float>(i);
        const float c = std::cos(a) * r;
        const float s = std::sin(a) * r;
        switch (plane)
        {
        case 0:
            return center + Vector3(c, s, 0);
        case 1:
            return center + Vector3(c, 0, s);
        default:
            return center + Vector3(0, c, s);
        }
    };
    // Neighbouring segments compute their shared point from the same index, so they meet exactly.
    // The last one ends at i = 24, a full turn of 24 steps of 15 degrees, which closes the circle
    // up to rounding.
    for (int plane = 0; plane < 3; ++plane)
        for (int i = 0; i < c_SphereSegments; ++i)
            Line(point(plane, i), point(plane, i + 1));
}

const std::vector<DebugLine>& DebugDraw::Lines()
{
    return CurrentLines();
}

void DebugDraw::RunPass()
{
    if (Get().enabled) World::Get().DebugDrawPass();
}

void DebugDraw::ResetForTests()
{
    Get() = State{};
}

} // namespace Engine
