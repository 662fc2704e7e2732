#pragma once
// BaseSceneManager: the scene manager of a map scene (the map menu or a playable map). Creating one records which
// map is being played: the active scene's name is the map's EMap member name.

#include "framework/core/QBBehaviour.h"
#include "game/app/Const.h"

namespace VUDaza
{

class BaseSceneManager : public QBTools::QBBehaviour
{
public:
    // The map of the active scene; MapMenu until a scene manager has set it. The play timer and the level-design
    // rules take it as the current map.
    static Const::EMap Map();
    // Normally set by a scene manager when it is created; tools and tests may set it directly.
    static void SetMap(Const::EMap map);

    // Sets Map from the active scene's name when that name is an EMap member name (exact case); any other name
    // leaves Map as it was.
    void OnCreate() override;

    static void ResetForTests();

private:
    static Const::EMap& s_Map();
};

} // namespace VUDaza
