#pragma once
// Engine::CanvasScaler: how large the UI of a screen-space root canvas is on the screen.
//   ConstantPixelSize    canvas units are ScaleFactor screen pixels
//   ScaleWithScreenSize  the canvas keeps the reference resolution's proportions: the scale goes from the width
//                        ratio (MatchWidthOrHeight 0) to the height ratio (1), interpolated between their logarithms
// ReferencePixelsPerUnit is how many sprite pixels make one canvas unit at a sprite's own pixels per unit (an image's
// preferred size).

#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace Engine
{

void RegisterUiTypes();

class CanvasScaler : public Behaviour
{
public:
    QB_NESTED_ENUM(ScaleMode, int, ConstantPixelSize = 0, ScaleWithScreenSize = 1)

    CanvasScaler() = default;

    ScaleMode UiScaleMode() const { return m_UiScaleMode; }
    void SetUiScaleMode(ScaleMode mode) { m_UiScaleMode = mode; }
    float ScaleFactor() const { return m_ScaleFactor; }
    void SetScaleFactor(float factor) { m_ScaleFactor = factor; }
    const Vector2& ReferenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(const Vector2& resolution) { m_ReferenceResolution = resolution; }
    float MatchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { m_MatchWidthOrHeight = match; }
    float ReferencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float ppu) { m_ReferencePixelsPerUnit = ppu; }

    // Screen pixels per canvas unit for a screen of that size; 1 for values that give no usable scale (zero, negative
    // or not finite).
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;

private:
    friend void RegisterUiTypes();
    ScaleMode m_UiScaleMode = ScaleMode::ConstantPixelSize;
    float m_ScaleFactor = 1.0f;
    Vector2 m_ReferenceResolution = Vector2(800.0f, 600.0f);
    float m_MatchWidthOrHeight = 0.0f;
    float m_ReferencePixelsPerUnit = 100.0f;
};

} // namespace Engine
