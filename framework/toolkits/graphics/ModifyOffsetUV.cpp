/*
 * Keeps a running texture offset, moves it each frame by the rule of the current style and writes
 * it to the renderer's material. The first frame fetches that material and the starting offset.
 * Until a valid renderer has been found, the offset still advances but is written nowhere.
 */
#include "framework/toolkits/graphics/ModifyOffsetUV.h"

#include "engine/base/Mathf.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/QBLog.h"
#include "framework/util/EngineExtensions.h"

namespace QBTools
{

void ModifyOffsetUV::ResetScript()
{
    const Engine::Ptr<Engine::Renderer> renderer = GetComponent<Engine::Renderer>();
    if (!EngineExtensions::IsValid(renderer, GetSceneObject()->Name() + ".renderer")) return;
    m_Material = renderer->Material();
    m_CurrentOffset = m_Material->GetTextureOffset(Engine::Material::c_MainTexture);
}

void ModifyOffsetUV::OnFirstFrame()
{
    QBBehaviour::OnFirstFrame();
    ResetScript();
}

void ModifyOffsetUV::UpdateLinear()
{
    const float dt = Engine::Time::DeltaTime();
    m_CurrentOffset.x += m_OffsetModifier.x * dt;
    m_CurrentOffset.y += m_OffsetModifier.y * dt;
}

void ModifyOffsetUV::UpdateHorizontalSnake()
{
    m_CurrentOffset.x += m_OffsetModifier.x * Engine::Time::DeltaTime();
    // Height comes straight from the travelled distance, so it does not accumulate and any
    // starting y is replaced. With modifier (0.5, 0.1, 2), x = 0.5 gives y = 0.1 * cos(1), about
    // 0.054.
    m_CurrentOffset.y = m_OffsetModifier.y * Engine::Mathf::Cos(m_CurrentOffset.x * m_OffsetModifier.z);
}

void ModifyOffsetUV::UpdateVerticalSnake()
{
    // The same m.x gives the speed and the wave height.
    m_CurrentOffset.y += m_OffsetModifier.x * Engine::Time::DeltaTime();
    m_CurrentOffset.x = m_OffsetModifier.x * Engine::Mathf::Sin(m_CurrentOffset.y * m_OffsetModifier.z);
}

void ModifyOffsetUV::OnFrame()
{
    // Pausing freezes the stored offset, so scrolling resumes without a jump.
    if (m_IsPaused) return;
    switch (m_Style)
    {
    case EStyle::Linear:
        UpdateLinear();
        break;
    case EStyle::HorizontalSnake:
        UpdateHorizontalSnake();
        break;
    case EStyle::VerticalSnake:
        UpdateVerticalSnake();
        break;
    default:
        QBLog::LogRed("Error", "A style is not ready to be updated: " + Engine::EnumName(m_Style));
        break;
    }
    if (m_Material) m_Material->SetTextureOffset(m_TextureName, m_CurrentOffset);
}

} // namespace QBTools
