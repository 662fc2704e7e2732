#pragma once
// Filler: the completion gauge of a map icon, drawn by its sprite renderer through the threshold "_AlphaTest" of the
// renderer's own material. A gauge at 0 is hidden. Without a sprite renderer every call is ignored. The renderer is
// taken at the first call or at creation, whichever comes first: the icon above fills the gauge as it starts, which
// may be before this object does.

#include "engine/base/Color.h"
#include "framework/core/QBBehaviour.h"

namespace Engine
{
class Material;
class SpriteRenderer;
} // namespace Engine

namespace VUDaza
{

class Filler : public QBTools::QBBehaviour
{
public:
    static constexpr const char* c_AlphaTest = "_AlphaTest";

    // Takes the sprite renderer and its own material, and empties the gauge unless it was filled already.
    void OnCreate() override;
    // The threshold (0 to 1); the renderer shows exactly when it is above 0.
    void SetAlphaTest(float alpha);
    void SetColor(const Engine::Color& color);

    const Engine::Ptr<Engine::SpriteRenderer>& SpriteRenderer() const { return m_SpriteRenderer; }
    const Engine::Ptr<Engine::Material>& Material() const { return m_Material; }

private:
    void FindRenderer();

    bool m_Searched = false;
    bool m_Filled = false;
    Engine::Ptr<Engine::SpriteRenderer> m_SpriteRenderer;
    Engine::Ptr<Engine::Material> m_Material;
};

} // namespace VUDaza
