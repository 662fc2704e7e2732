#pragma once
// InteractiveSprite: an interactive with a picture, shown by the heads-up bars: the authored sprite, else the one of
// the object's sprite renderer.

#include "engine/resources/Sprite.h"
#include "game/gameplay/InteractiveObject.h"

namespace VUDaza
{

class InteractiveSprite : public InteractiveObject
{
public:
    // On the first read without an authored sprite, takes the sprite renderer's; a missing sprite is reported
    // ("InteractiveSprite.Sprite - <object name> is invalid") and none is returned.
    Engine::Ptr<Engine::Sprite> Sprite();
    void SetSprite(Engine::Ptr<Engine::Sprite> sprite) { m_Sprite = std::move(sprite); }

    Engine::Ptr<Engine::Sprite> m_Sprite;

private:
    bool m_SpriteInitialized = false;
};

} // namespace VUDaza
