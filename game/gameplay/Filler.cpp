#include "game/gameplay/Filler.h"

#include "engine/render/SpriteRenderer.h"
#include "framework/util/EngineExtensions.h"

namespace VUDaza
{

void Filler::OnCreate()
{
    QBBehaviour::OnCreate();
    m_SpriteRenderer = GetSceneObject()->GetComponent<Engine::SpriteRenderer>();
    if (QBTools::EngineExtensions::IsValid(m_SpriteRenderer, "Filler.SpriteRenderer"))
        m_Material = m_SpriteRenderer->Material();
    SetAlphaTest(0);
}

void Filler::SetAlphaTest(float alpha)
{
    if (!m_Material || !m_SpriteRenderer) return;
    m_Material->SetFloat(c_AlphaTest, alpha);
    m_SpriteRenderer->SetEnabled(alpha > 0);
}

void Filler::SetColor(const Engine::Color& color)
{
    if (m_SpriteRenderer) m_SpriteRenderer->SetColor(color);
}

} // namespace VUDaza
