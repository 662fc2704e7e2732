#pragma once
// MapActivator: shows or hides a map's whole group of objects on the map menu. The group of a tutorial map shows
// until the tutorial ends, every other map's group from then on, a developer-only map's group only in developer
// mode; in developer mode every group but the tutorial's shows. The map comes from the icon below the object.

#include "framework/core/QBBehaviour.h"
#include "game/app/Const.h"

namespace VUDaza
{

class MapActivator : public QBTools::QBBehaviour
{
public:
    // The map of the InteractiveMapSelector below the object ("MapActivator.InteractiveMapSelector is invalid"
    // without one), then ActivateMap.
    void OnCreate() override;
    // Without a map the object is hidden; else it is active exactly when the map is open (developer mode, or the
    // tutorial ended and the map is not developer-only) differs from the map being a tutorial.
    void ActivateMap();

    Const::EMap m_Map = Const::EMap::Count;
};

} // namespace VUDaza
