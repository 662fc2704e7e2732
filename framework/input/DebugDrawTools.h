#pragma once
// DebugDrawTools: arrows and crosses drawn as world-space debug lines (Engine::DebugDraw, in its current colour; only
// while debug drawing is on).
//
// An arrow runs from `origin` to `target`; d is the unit direction between them (zero when they are closer than
// 0.00001) and s the unit side vector perpendicular to d and to the world's up axis. Its head is two lines from the
// target to target - (d - s) x a and target - (d + s) x a (a = 1 without an arrow size), each sqrt(2) x a long. With
// a margin m, an arrow longer than 2m starts and ends m inward. A wide arrow has two shafts, from origin -+ s x k to
// target - (d +- s) x k (k = a, or 1).

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"

namespace QBTools
{

class DebugDrawTools
{
public:
    static void DrawArrow(const Engine::Vector3& origin, const Engine::Vector3& target);
    static void DrawArrow(const Engine::Vector3& origin, const Engine::Vector3& target, float arrowSize);
    static void DrawArrow(float margin, const Engine::Vector3& origin, const Engine::Vector3& target);
    static void DrawArrow(float margin, const Engine::Vector3& origin, const Engine::Vector3& target, float arrowSize);
    static void DrawWideArrow(const Engine::Vector3& origin, const Engine::Vector3& target);
    static void DrawWideArrow(const Engine::Vector3& origin, const Engine::Vector3& target, float arrowSize);
    static void DrawWideArrow(float margin, const Engine::Vector3& origin, const Engine::Vector3& target);
    static void DrawWideArrow(float margin, const Engine::Vector3& origin, const Engine::Vector3& target,
                              float arrowSize);
    // Sets the debug-line colour, then two lines through `center` along x and y, each 2 x |radius| long.
    static void DrawCross(const Engine::Vector3& center, float radius, const Engine::Color& color);

    // The arrow's direction d and side s (see the class comment).
    static Engine::Vector3 Direction(const Engine::Vector3& origin, const Engine::Vector3& target);
    static Engine::Vector3 Side(const Engine::Vector3& direction);
};

} // namespace QBTools
