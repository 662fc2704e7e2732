/*
 * Copies the authored material at creation and keeps the copy in its place, so later gray levels
 * do not reach the original.
 */
#include "game/app/GrayableUIController.h"

#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace VUDaza
{

void GrayableUIController::OnCreate()
{
    SetEnabled(false);
    if (!m_GraybleImage) m_GraybleImage = GetComponent<Engine::Image>();
    // Without a material the image stays untouched and SetGrayLevel does nothing.
    if (!m_Material) return;
    m_Material = Engine::Ptr<Engine::Material>(Engine::New<Engine::Material>(*m_Material));
    if (m_GraybleImage) m_GraybleImage->SetMaterial(m_Material);
}

void GrayableUIController::SetGrayLevel(float level)
{
    if (m_Material && m_Material->HasProperty(c_GrayLevel)) m_Material->SetFloat(c_GrayLevel, level);
}

} // namespace VUDaza
