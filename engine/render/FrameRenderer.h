#pragma once
// Engine::FrameRenderer: draws the screen into an RGBA image on the CPU, the same way on every backend, so that a
// headless screenshot and the window show the same pixels.
//
// A frame starts opaque black (what shows where no camera draws); each camera then draws into its pixel rectangle
// (Camera::PixelRect, cut to the frame): first its clear (SolidColor and Skybox fill the rectangle with the
// background colour, there being no sky; Depth and Nothing leave the colour alone). The frame stays opaque: it is
// what the window shows, so a background colour's alpha is not kept.
//
// Rows run top row first, as image files and windows store them, while the engine's pixel rectangles count from the
// bottom-left corner: a rectangle at y = 0 covers the image's last rows.

#include "engine/runtime/Backend.h"

namespace Engine
{

class Camera;

class FrameRenderer
{
public:
    // Starts a frame of `width` x `height` pixels (at least 1 each), all opaque black. Allocates only when the frame
    // grows past any size it had before.
    void BeginFrame(int width, int height);
    // Draws what `camera` sees into the frame begun last.
    void DrawCamera(const Camera& camera);
    // The whole screen now: a frame of the screen's size with every enabled camera drawn in depth order (enabling
    // order on equal depths), for a backend that renders only when someone reads the frame.
    void RenderScreen();

    // The frame drawn so far. The reference stays valid until the next BeginFrame.
    const FrameImage& Image() const { return m_Image; }

private:
    FrameImage m_Image;
};

} // namespace Engine
