/*
 * Writes renderer properties through one retained block: each setter ends in Store, which records
 * the value and hands the whole block to the renderer. Creation finds the renderer, makes the
 * block, works out the colour property's name and then applies the optional start colour. Render
 * queues take another path, straight to the materials.
 */
#include "framework/toolkits/graphics/QBMaterialPropertyBlock.h"

#include "framework/util/EngineExtensions.h"

namespace QBTools
{

void QBMaterialPropertyBlock::OnCreate()
{
    QBBehaviour::OnCreate();
    m_ContainerRenderer = GetComponent<Engine::Renderer>();
    if (EngineExtensions::IsValid(m_ContainerRenderer, "QBMaterialPropertyBlock.Renderer")) m_PropertyBlock.emplace();
    SetEnabled(false);
    // The name must be known before the start colour is applied, because SetColor writes to
    // m_ColorPropertyName.
    ComputeColorPropertyName();
    ApplyColorAtAwake();
}

void QBMaterialPropertyBlock::ComputeColorPropertyName()
{
    // EmissionColor gives "_EmissionColor". Other, or a number outside the enum, uses the free
    // text: "Tint" and "_Tint" both give "_Tint". The result is stored, so this must run again
    // after either setting changes.
    if (static_cast<int>(m_ColorProperty) >= 0 && m_ColorProperty < EColorProperty::Other)
        m_ColorPropertyName = "_" + Engine::EnumName(m_ColorProperty);
    else if (!m_OtherColorProperty.empty() && m_OtherColorProperty.front() == '_')
        m_ColorPropertyName = m_OtherColorProperty;
    else
        m_ColorPropertyName = "_" + m_OtherColorProperty;
}

void QBMaterialPropertyBlock::ApplyColorAtAwake()
{
    if (m_ApplyColorAtAwake) SetColor(m_ColorToApplyAtAwake);
}

void QBMaterialPropertyBlock::SetColor(const Engine::Color& color)
{
    SetProperty(color, m_ColorPropertyName);
}

template <class T>
void QBMaterialPropertyBlock::Store(const T& value, std::string_view name)
{
    // Without a renderer there is no block, and the value is dropped silently.
    if (!m_PropertyBlock || !m_ContainerRenderer) return;
    if constexpr (std::is_same_v<T, Engine::Color>)
        m_PropertyBlock->SetColor(name, value);
    else if constexpr (std::is_same_v<T, float>)
        m_PropertyBlock->SetFloat(name, value);
    else
        m_PropertyBlock->SetInt(name, value);
    m_ContainerRenderer->SetPropertyBlock(*m_PropertyBlock);
}

void QBMaterialPropertyBlock::SetProperty(const Engine::Color& color, std::string_view propertyName)
{
    Store(color, propertyName);
}

void QBMaterialPropertyBlock::SetProperty(float value, std::string_view propertyName)
{
    Store(value, propertyName);
}

void QBMaterialPropertyBlock::SetProperty(int value, std::string_view propertyName)
{
    Store(value, propertyName);
}

void QBMaterialPropertyBlock::SetRenderQueue(int renderQueue, bool sharedMaterials)
{
    if (!m_ContainerRenderer) return;
    // Empty material slots are skipped.
    for (const Engine::Ptr<Engine::Material>& material :
         sharedMaterials ? m_ContainerRenderer->SharedMaterials() : m_ContainerRenderer->Materials())
        if (material) material->SetRenderQueue(renderQueue);
}

} // namespace QBTools
