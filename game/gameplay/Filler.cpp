/*
 * Public calls first make sure the renderer was looked up, so they work before or after creation.
 */
#include "game/gameplay/Filler.h"

#include "engine/render/SpriteRenderer.h"
#include "framework/util/EngineExtensions.h"

namespace VUDaza
{

void Filler::OnCreate()
{
    QBBehaviour::OnCreate();
    FindRenderer();
    // The icon above may have filled the gauge before this object started.
    if (!m_Filled) SetAlphaTest(0);
}

void Filler::FindRenderer()
{
    if (m_Searched) return;
    // Set before the lookup, so a missing renderer is searched for and reported once.
    m_Searched = true;
    m_SpriteRenderer = GetSceneObject()->GetComponent<Engine::SpriteRenderer>();
    if (QBTools::EngineExtensions::IsValid(m_SpriteRenderer, "Filler.SpriteRenderer"))
        m_Material = m_SpriteRenderer->Material();
}

void Filler::SetAlphaTest(float alpha)
{
    FindRenderer();
    if (!m_Material || !m_SpriteRenderer) return;
    // Marks the gauge as set, even at 0, so that a later OnCreate does not empty it.
    m_Filled = true;
    m_Material->SetFloat(c_AlphaTest, alpha);
    m_SpriteRenderer->SetEnabled(alpha > 0);
}

void Filler::SetColor(const Engine::Color& color)
{
    FindRenderer();
    if (m_SpriteRenderer) m_SpriteRenderer->SetColor(color);
}

} // namespace VUDaza
