#include "game/gameplay/BaseSceneManager.h"

#include "engine/scene/SceneManager.h"

namespace VUDaza
{

Const::EMap& BaseSceneManager::s_Map()
{
    static Const::EMap map = Const::EMap::MapMenu;
    return map;
}

Const::EMap BaseSceneManager::Map()
{
    return s_Map();
}

void BaseSceneManager::SetMap(Const::EMap map)
{
    s_Map() = map;
}

void BaseSceneManager::OnCreate()
{
    QBBehaviour::OnCreate();
    const Engine::Ptr<Engine::Scene> scene = Engine::SceneManager::GetActiveScene();
    if (!scene) return;
    // A member name only: the runtime's parse would also take numbers and ','-joined names.
    if (const Engine::EnumMember* member = Engine::EnumInfoOf<Const::EMap>().FindByName(scene->Name(), false))
        s_Map() = static_cast<Const::EMap>(member->value);
}

void BaseSceneManager::ResetForTests()
{
    s_Map() = Const::EMap::MapMenu;
}

} // namespace VUDaza
