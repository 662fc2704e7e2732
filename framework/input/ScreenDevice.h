#pragma once
// ScreenDevice: the layout arithmetic of the developer panels. Relative rectangles (0 to 1 across the screen, x to the
// right and y downward from the top, as the immediate-mode GUI measures) become pixel rectangles; a grid of cells
// over a relative area, with a gap between and around the cells, gives the pixel rectangle of one cell; world metres
// convert to pixels (and back) for an orthographic camera; objects are kept on or moved to the screen.

#include "engine/base/Ptr.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace Engine
{
class Camera;
class Node;
} // namespace Engine

namespace QBTools::ImmediateGui
{

class ScreenDevice
{
public:
    // The pixel rectangle of a relative one: (left x width, top x height, width x width, height x height) of the
    // screen.
    static Engine::Rect CreateRect(float left, float top, float width, float height);
    // The pixel rectangle of grid cell `cellIndex` (column, row) of a grid of `cellCount` cells over the relative area
    // at `areaOffset` of `areaSize`, `gap` between and around the cells, the cell scaled by `cellScale` from its
    // top-left corner. A count below 1, an index past the count or an area no larger than its gaps logs an "Error"
    // line and gives the empty rectangle.
    static Engine::Rect CreateRect(const Engine::Vector2& cellIndex, const Engine::Vector2& cellCount,
                                   const Engine::Vector2& areaOffset, const Engine::Vector2& areaSize,
                                   const Engine::Vector2& gap);
    static Engine::Rect CreateRect(const Engine::Vector2& cellIndex, const Engine::Vector2& cellCount,
                                   const Engine::Vector2& areaOffset, const Engine::Vector2& areaSize,
                                   const Engine::Vector2& gap, const Engine::Vector2& cellScale);
    // x min <= x <= x max and y min <= y <= y max (edges included).
    static bool IsInRect(const Engine::Rect& rect, const Engine::Vector2& position);

    // Metres to pixels for an orthographic camera: metres x height / (2 x orthographic size), `screenHeight` in
    // pixels (the screen's when negative). No camera gives (1, 1, 1), or 1. A perspective camera throws
    // Engine::ArgumentException "camera is not ortho".
    static Engine::Vector3 MeterToPixel(const Engine::Vector3& meters, const Engine::Ptr<Engine::Camera>& camera,
                                        float screenHeight = -1);
    static float MeterToPixel(float meters, const Engine::Ptr<Engine::Camera>& camera, float screenHeight = -1);
    // The inverse: pixels x 2 x orthographic size / height, with the same no-camera answer and error.
    static Engine::Vector3 PixelToMeter(const Engine::Vector3& pixels, const Engine::Ptr<Engine::Camera>& camera,
                                        float screenHeight = -1);
    static float PixelToMeter(float pixels, const Engine::Ptr<Engine::Camera>& camera, float screenHeight = -1);

    // Moves the object back onto the screen (the clamped screen point at its own depth) when the camera sees it left
    // of, below, right of or above the screen.
    static void CheckScreenPosition(const Engine::Ptr<Engine::Node>& node, const Engine::Ptr<Engine::Camera>& camera);
    // Moves the object to the centre of the screen at its own depth.
    static void SetToCenter(const Engine::Ptr<Engine::Node>& node, const Engine::Ptr<Engine::Camera>& camera);
};

} // namespace QBTools::ImmediateGui
