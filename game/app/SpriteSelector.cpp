/*
 * Keeps an image in step with an index into the sprite list. SetSprite initializes on demand, so
 * it may be called before OnCreate.
 */
#include "game/app/SpriteSelector.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "framework/util/EngineExtensions.h"

namespace VUDaza
{

void SpriteSelector::OnCreate()
{
    QBBehaviour::OnCreate();
    // A selection made before creation is kept.
    if (!m_Initialized) m_SelectedImage = -1;
}

void SpriteSelector::Initialize()
{
    if (m_Initialized) return;
    m_Initialized = true;
    m_SelectedImage = -1;
    m_Image = GetComponent<Engine::Image>();
    QBTools::EngineExtensions::IsValid(m_Image, "ImageSelector.Image");
}

void SpriteSelector::SetSprite(int index, std::optional<Engine::Color> color, bool disableImageOnError)
{
    (void)color;
    Initialize();
    if (!m_Image) return;
    // The sign is tested before the cast, which would turn -1 into a huge index. A miss leaves
    // m_SelectedImage unchanged.
    if (index < 0 || static_cast<size_t>(index) >= m_Sprites.size())
    {
        if (disableImageOnError) m_Image->SetEnabled(false);
        return;
    }
    m_SelectedImage = index;
    const size_t at = static_cast<size_t>(index);
    // The colour is applied with a change of sprite, not on a repeat.
    if (m_Image->Sprite() != m_Sprites[at])
    {
        m_Image->SetSprite(m_Sprites[at]);
        if (at < m_SpritesColors.size()) m_Image->SetColor(m_SpritesColors[at]);
    }
    // Always: an image disabled by an earlier miss shows again.
    m_Image->SetEnabled(true);
}

} // namespace VUDaza
