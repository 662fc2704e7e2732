/*
 * Chooses whether the object is active from the map found below it, the developer switch, the
 * tutorial's progress and the level data. The choice is made at creation and again only when
 * ActivateMap is called.
 */
#include "game/gameplay/MapActivator.h"

#include "framework/core/CheatActivator.h"
#include "framework/util/EngineExtensions.h"
#include "game/data/LevelDesignTBL.h"
#include "game/data/ProgressionSave.h"
#include "game/gameplay/InteractiveMapSelector.h"

namespace VUDaza
{

void MapActivator::OnCreate()
{
    QBBehaviour::OnCreate();
    const Engine::Ptr<InteractiveMapSelector> selector = GetComponentInChildren<InteractiveMapSelector>(true);
    if (QBTools::EngineExtensions::IsValid(selector, "MapActivator.InteractiveMapSelector")) m_Map = selector->m_Map;
    ActivateMap();
}

void MapActivator::ActivateMap()
{
    if (m_Map == Const::EMap::Count)
    {
        GetSceneObject()->SetActive(false);
        return;
    }
    const bool open = QBTools::CheatActivator::CheatEnabled() ||
                      (ProgressionSave::TutorialEnded() && !LevelDesignTBL::IsCheatOnly(m_Map));
    // The inequality works as an exclusive or: an open ordinary map shows and an open tutorial
    // hides, while a closed ordinary map hides and a closed tutorial shows.
    GetSceneObject()->SetActive(open != LevelDesignTBL::IsTutorial(m_Map));
}

} // namespace VUDaza
