#pragma once
// MenuManager: a scene manager without gameplay, for scenes that carry no map play. Its level set-up raises
// BaseSceneManager::OnLevelCreated.

#include "game/gameplay/BaseSceneManager.h"

namespace VUDaza
{

class MenuManager : public BaseSceneManagerT<MenuManager>
{
protected:
    void CreateLevel() override { SendOnLevelCreatedEvent(); }
};

} // namespace VUDaza
