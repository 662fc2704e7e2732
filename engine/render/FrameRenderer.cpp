#include "engine/render/FrameRenderer.h"

#include "engine/base/Color32.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine
{

namespace
{

// A span of whole pixels [begin, end) along one axis of `size` pixels, from a rectangle's edges in pixels. Edges round
// to the nearest pixel boundary, so two cameras that split the screen share no pixel and leave none out.
struct PixelSpan
{
    int begin = 0;
    int end = 0;
};

PixelSpan SpanOf(float from, float length, int size)
{
    // A camera of no, negative or NaN width or height sees nothing.
    if (!(length > 0.0f)) return {};
    const auto edge = [size](float at)
    {
        if (!(at > 0.0f)) return 0; // negative or NaN
        if (!(at < static_cast<float>(size))) return size;
        return static_cast<int>(std::lround(at));
    };
    return {edge(from), edge(from + length)};
}

void Fill(FrameImage& image, PixelSpan columns, PixelSpan rowsFromBottom, const Color32& colour)
{
    if (columns.begin >= columns.end || rowsFromBottom.begin >= rowsFromBottom.end) return;
    const uint8_t pixel[4] = {colour.r, colour.g, colour.b, 255};
    const auto stride = static_cast<size_t>(image.width) * 4;
    const int firstRow = image.height - rowsFromBottom.end;
    const int lastRow = image.height - rowsFromBottom.begin;
    uint8_t* first =
        image.rgba.data() + static_cast<size_t>(firstRow) * stride + static_cast<size_t>(columns.begin) * 4;
    const auto rowBytes = static_cast<size_t>(columns.end - columns.begin) * 4;
    for (size_t at = 0; at < rowBytes; at += 4)
        std::memcpy(first + at, pixel, 4);
    for (int row = firstRow + 1; row < lastRow; ++row)
        std::memcpy(first + static_cast<size_t>(row - firstRow) * stride, first, rowBytes);
}

} // namespace

void FrameRenderer::BeginFrame(int width, int height)
{
    m_Image.width = std::max(width, 1);
    m_Image.height = std::max(height, 1);
    const size_t bytes = static_cast<size_t>(m_Image.width) * static_cast<size_t>(m_Image.height) * 4;
    m_Image.rgba.resize(bytes);
    uint8_t* data = m_Image.rgba.data();
    static constexpr uint8_t c_Black[4] = {0, 0, 0, 255};
    for (size_t at = 0; at < bytes; at += 4)
        std::memcpy(data + at, c_Black, 4);
}

void FrameRenderer::DrawCamera(const Camera& camera)
{
    if (m_Image.rgba.empty()) return;
    const Rect pixels = camera.PixelRect();
    const PixelSpan columns = SpanOf(pixels.x, pixels.width, m_Image.width);
    const PixelSpan rows = SpanOf(pixels.y, pixels.height, m_Image.height);
    switch (camera.ClearFlags())
    {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
        Fill(m_Image, columns, rows, Color32(camera.BackgroundColor()));
        break;
    case CameraClearFlags::Depth:
    case CameraClearFlags::Nothing:
        break;
    }
}

void FrameRenderer::RenderScreen()
{
    BeginFrame(Screen::Width(), Screen::Height());
    std::vector<Ptr<Camera>> cameras = Camera::EnabledCameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Ptr<Camera>& a, const Ptr<Camera>& b) { return a.Get()->Depth() < b.Get()->Depth(); });
    for (const Ptr<Camera>& camera : cameras)
        DrawCamera(*camera.Get());
}

} // namespace Engine
