#pragma once
// Engine::Image: a sprite drawn in its node's rectangle (a plain colour without sprite), whole (Simple) or cut by a
// fill (Filled): Horizontal and Vertical grow from the origin side, Radial90, Radial180 and Radial360 sweep an angle
// around a corner, the middle of an edge or the centre. Fill origins:
//   Horizontal  0 left, 1 right             Vertical   0 bottom, 1 top
//   Radial90    0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the corner swept around)
//   Radial180   0 bottom, 1 left, 2 top, 3 right (the edge whose middle is swept around)
//   Radial360   0 bottom, 1 right, 2 top, 3 left (where the sweep starts)
// With PreserveAspect the sprite keeps its proportions, centred in the rectangle.

#include "engine/base/Enum.h"
#include "engine/base/Rect.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutSource.h"

#include <vector>

namespace Engine
{

QB_ENUM(ImageType, int, Simple = 0, Filled = 3)
QB_ENUM(FillMethod, int, Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4)

class Image : public Graphic, public LayoutSource
{
public:
    // A corner of the drawn shape: position in the node's space, uv as fractions of the texture from its top-left
    // corner (the space of Sprite::Rect).
    struct Vertex
    {
        Vector2 position;
        Vector2 uv;
    };

    Image() = default;

    const Ptr<Engine::Sprite>& Sprite() const { return m_Sprite; }
    void SetSprite(Ptr<Engine::Sprite> sprite);
    ImageType Type() const { return m_Type; }
    void SetType(ImageType type) { m_Type = type; }
    Engine::FillMethod FillMethod() const { return m_FillMethod; }
    void SetFillMethod(Engine::FillMethod method) { m_FillMethod = method; }
    int FillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int origin) { m_FillOrigin = origin; }
    // 0 (nothing) to 1 (whole); clamped.
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount);
    // Radial fills sweep clockwise (or counter-clockwise).
    bool FillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool clockwise) { m_FillClockwise = clockwise; }
    bool PreserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool preserve) { m_PreserveAspect = preserve; }

    // The rectangle the sprite is drawn in, in the node's space (the node's rectangle, or its centred part that
    // keeps the sprite's proportions).
    Rect DrawRect() const;
    // The drawn shape as triangles (three vertices each, either winding) into `out` (cleared first; its storage is
    // reused). Empty for a fill amount of 0 or an empty rectangle.
    void BuildMesh(std::vector<Vertex>& out) const;
    // The node's size for the sprite's own size (its preferred size).
    void SetNativeSize();

    // Layout: the preferred size is the sprite's size in canvas units (100 sprite pixels per unit for a sprite of
    // 100 pixels per unit); the minimum 0; no flexible size.
    float LayoutMinSize(int axis) const override;
    float LayoutPreferredSize(int axis) const override;
    float LayoutFlexibleSize(int axis) const override;

private:
    friend void RegisterUiTypes();
    Vector2 UvAt(const Rect& rect, const Vector2& point) const;
    void AddRadial(std::vector<Vertex>& out, const Rect& rect) const;

    Ptr<Engine::Sprite> m_Sprite;
    ImageType m_Type = ImageType::Simple;
    Engine::FillMethod m_FillMethod = Engine::FillMethod::Radial360;
    int m_FillOrigin = 0;
    float m_FillAmount = 1.0f;
    bool m_FillClockwise = true;
    bool m_PreserveAspect = false;
};

} // namespace Engine
