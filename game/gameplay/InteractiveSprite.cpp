/*
 * Looks for the renderer's sprite at most once per object, but checks the resulting sprite on
 * every read.
 */
#include "game/gameplay/InteractiveSprite.h"

#include "engine/render/SpriteRenderer.h"
#include "framework/util/EngineExtensions.h"

namespace VUDaza
{

Engine::Ptr<Engine::Sprite> InteractiveSprite::Sprite()
{
    if (!m_SpriteInitialized)
    {
        // Set even when the search finds nothing, so later reads skip it; a sprite given through
        // SetSprite afterwards is still returned.
        m_SpriteInitialized = true;
        if (!m_Sprite)
            if (const auto renderer = GetComponent<Engine::SpriteRenderer>()) m_Sprite = renderer->Sprite();
    }
    if (!QBTools::EngineExtensions::IsValid(m_Sprite, "InteractiveSprite.Sprite - " + GetSceneObject()->Name(), false,
                                            GetSceneObject()))
        return nullptr;
    return m_Sprite;
}

} // namespace VUDaza
