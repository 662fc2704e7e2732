#pragma once
// Engine::Graphic: the base of what a canvas draws (images, labels). A graphic draws and takes pointer hits while it
// is enabled on an active object with a RectNode below a canvas; it fills its node's rectangle.
//
// Colour: what the renderer draws with is DrawColor(): the authored colour, times the tint its selectable (a button
// it stands for) sets, times the alpha multiplier a toggle sets on its check mark. Objects on layer 20
// ("UIInactive") are drawn greyed and never hit.

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace Engine
{

class Canvas;
class RectNode;
void RegisterUiTypes();

class Graphic : public Behaviour
{
public:
    // Objects on this layer (and the graphics on them) are shown greyed and take no hits.
    static constexpr int c_InactiveLayer = 20;

    const Engine::Color& Color() const { return m_Color; }
    void SetColor(const Engine::Color& color) { m_Color = color; }
    // Whether pointer hits stop at this graphic.
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool target) { m_RaycastTarget = target; }
    // The material drawn with; null for the default of the UI ("UI/Default"). Shared as given: copy it first to
    // change one graphic only.
    const Ptr<Engine::Material>& Material() const { return m_Material; }
    void SetMaterial(Ptr<Engine::Material> material) { m_Material = std::move(material); }

    // Set by a selectable on the graphic it tints (white: none).
    const Engine::Color& TintColor() const { return m_Tint; }
    void SetTintColor(const Engine::Color& tint) { m_Tint = tint; }
    float AlphaMultiplier() const { return m_AlphaMultiplier; }
    void SetAlphaMultiplier(float alpha) { m_AlphaMultiplier = alpha; }
    Engine::Color DrawColor() const;

    // The object's RectNode; null on an object with a plain node.
    RectNode* GetRectNode() const;
    // The nearest enabled canvas at or above the object; null when none.
    Canvas* GetCanvas() const;
    // Whether a point of the node's local space hits the graphic (inside its rectangle).
    virtual bool HitsLocalPoint(const Vector2& localPoint) const;

protected:
    Graphic() = default;
    Graphic(const Graphic& other);

private:
    friend void RegisterUiTypes();
    Engine::Color m_Color = Engine::Color::White();
    bool m_RaycastTarget = true;
    Ptr<Engine::Material> m_Material;
    Engine::Color m_Tint = Engine::Color::White();
    float m_AlphaMultiplier = 1.0f;
};

} // namespace Engine
