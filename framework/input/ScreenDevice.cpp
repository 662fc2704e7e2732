/*
 * Lays out screen rectangles, converts between orthographic world units and pixels, and moves
 * nodes to places on the screen. The CreateRect overloads form a chain: the cell versions
 * calculate in fractions of the screen, and only the four-number version multiplies by the screen
 * size. The four conversions share PixelsPerMeter and with it the exception for a perspective
 * camera. The node methods go to screen space and back through the same camera, changing only x
 * and y there.
 */
#include "framework/input/ScreenDevice.h"

#include "engine/base/Exception.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Node.h"
#include "framework/core/QBLog.h"

#include <algorithm>

namespace QBTools::ImmediateGui
{

namespace
{

// The pixels of one orthographic world unit; throws for a perspective camera.
float PixelsPerMeter(const Engine::Camera& camera, float screenHeight)
{
    if (!camera.Orthographic()) throw Engine::ArgumentException("camera is not ortho");
    // A negative height asks for the current screen's height; zero or more is used as given.
    const float height = screenHeight < 0 ? static_cast<float>(Engine::Screen::Height()) : screenHeight;
    // The orthographic size is half the visible height, hence the factor 2: 1080 pixels at size 5
    // give 108 pixels per unit.
    return height / (2.0f * camera.OrthographicSize());
}

} // namespace

Engine::Rect ScreenDevice::CreateRect(float left, float top, float width, float height)
{
    const auto w = static_cast<float>(Engine::Screen::Width());
    const auto h = static_cast<float>(Engine::Screen::Height());
    // On a screen of 800 by 600, the fractions (0.5, 0.25, 0.5, 0.5) become (400, 150, 400, 300).
    return Engine::Rect(left * w, top * h, width * w, height * h);
}

Engine::Rect ScreenDevice::CreateRect(const Engine::Vector2& cellIndex, const Engine::Vector2& cellCount,
                                      const Engine::Vector2& areaOffset, const Engine::Vector2& areaSize,
                                      const Engine::Vector2& gap)
{
    // A scale of 1 makes the rectangle fill exactly its own cell.
    return CreateRect(cellIndex, cellCount, areaOffset, areaSize, gap, Engine::Vector2(1, 1));
}

Engine::Rect ScreenDevice::CreateRect(const Engine::Vector2& cellIndex, const Engine::Vector2& cellCount,
                                      const Engine::Vector2& areaOffset, const Engine::Vector2& areaSize,
                                      const Engine::Vector2& gap, const Engine::Vector2& cellScale)
{
    // Written as the negations of the valid ranges, so that NaN counts and indices are refused too.
    if (!(cellCount.x >= 1.0f) || !(cellCount.y >= 1.0f))
    {
        QBLog::LogRed("Error", "btnCount.x < 1.0f || btnCount.y < 1.0f - " + cellIndex.ToString() + " / " +
                                   cellCount.ToString());
        return Engine::Rect::Zero();
    }
    // Indices count from 0, so the last column of four is 3 and an index of 4 is refused.
    if (!(cellIndex.x < cellCount.x) || !(cellIndex.y < cellCount.y))
    {
        QBLog::LogRed("Error", "btnIdx.x >= btnCount.x || btnIdx.y >= btnCount.y - " + cellIndex.ToString() + " / " +
                                   cellCount.ToString());
        return Engine::Rect::Zero();
    }
    // There is a gap before each cell and one after the last: four columns with a gap of 0.02 lose
    // 0.1 of the width.
    const Engine::Vector2 lost((cellCount.x + 1) * gap.x, (cellCount.y + 1) * gap.y);
    // An area just as large as its gaps is refused too, since the cells would have no size.
    if (!(areaSize.x > lost.x) || !(areaSize.y > lost.y))
    {
        QBLog::LogRed("Error", "areaSpaceLost.x >= areaSize.x || areaSpaceLost.y >= areaSize.y - " + lost.ToString() +
                                   " / " + areaSize.ToString());
        return Engine::Rect::Zero();
    }
    // An area 0.9 wide that loses 0.1 to gaps leaves 0.8, so each of four cells is 0.2 wide.
    const Engine::Vector2 cell((areaSize.x - lost.x) / cellCount.x, (areaSize.y - lost.y) / cellCount.y);
    // With those numbers, index 2 starts three gaps and two cells in, at 0.06 + 0.4 = 0.46 past
    // the area's offset. The scale changes only the size: the corner stays, and a scale of 2 spans
    // two cell widths without the gap between them.
    return CreateRect(areaOffset.x + (cellIndex.x + 1) * gap.x + cellIndex.x * cell.x,
                      areaOffset.y + (cellIndex.y + 1) * gap.y + cellIndex.y * cell.y, cellScale.x * cell.x,
                      cellScale.y * cell.y);
}

bool ScreenDevice::IsInRect(const Engine::Rect& rect, const Engine::Vector2& position)
{
    // All four edges count as inside, so a point on the common edge of two adjoining rectangles is
    // in both.
    return position.x >= rect.x && position.x <= rect.x + rect.width && position.y >= rect.y &&
           position.y <= rect.y + rect.height;
}

Engine::Vector3 ScreenDevice::MeterToPixel(const Engine::Vector3& meters, const Engine::Ptr<Engine::Camera>& camera,
                                           float screenHeight)
{
    // Without a camera the result is 1 on each axis whatever the input, and no exception is
    // thrown.
    if (!camera) return Engine::Vector3(1, 1, 1);
    return meters * PixelsPerMeter(*camera, screenHeight);
}

float ScreenDevice::MeterToPixel(float meters, const Engine::Ptr<Engine::Camera>& camera, float screenHeight)
{
    if (!camera) return 1;
    return meters * PixelsPerMeter(*camera, screenHeight);
}

Engine::Vector3 ScreenDevice::PixelToMeter(const Engine::Vector3& pixels, const Engine::Ptr<Engine::Camera>& camera,
                                           float screenHeight)
{
    if (!camera) return Engine::Vector3(1, 1, 1);
    // The inverse of MeterToPixel for the same camera and height: at 108 pixels per unit, 216
    // pixels are 2 units.
    return pixels / PixelsPerMeter(*camera, screenHeight);
}

float ScreenDevice::PixelToMeter(float pixels, const Engine::Ptr<Engine::Camera>& camera, float screenHeight)
{
    if (!camera) return 1;
    return pixels / PixelsPerMeter(*camera, screenHeight);
}

void ScreenDevice::CheckScreenPosition(const Engine::Ptr<Engine::Node>& node, const Engine::Ptr<Engine::Camera>& camera)
{
    // Both pointers are used without a test, so the caller must pass an existing node and camera.
    Engine::Vector3 screen = camera->WorldToScreenPoint(node->Position());
    const auto width = static_cast<float>(Engine::Screen::Width());
    const auto height = static_cast<float>(Engine::Screen::Height());
    // A node already on the screen, edges included, is left alone, which spares it the rounding of
    // a trip to screen space and back.
    if (screen.x >= 0 && screen.y >= 0 && screen.x <= width && screen.y <= height) return;
    // Only the node's position is clamped, not its extent, so part of its picture may still lie
    // off the screen. An x of -20 becomes 0, while z keeps the depth for the way back.
    screen.x = std::clamp(screen.x, 0.0f, width);
    screen.y = std::clamp(screen.y, 0.0f, height);
    node->SetPosition(camera->ScreenToWorldPoint(screen));
}

void ScreenDevice::SetToCenter(const Engine::Ptr<Engine::Node>& node, const Engine::Ptr<Engine::Camera>& camera)
{
    // Taken from the node's own position for the sake of z: x and y are replaced below, but the
    // depth is needed to convert back.
    Engine::Vector3 screen = camera->WorldToScreenPoint(node->Position());
    screen.x = static_cast<float>(Engine::Screen::Width()) / 2;
    screen.y = static_cast<float>(Engine::Screen::Height()) / 2;
    node->SetPosition(camera->ScreenToWorldPoint(screen));
}

} // namespace QBTools::ImmediateGui
