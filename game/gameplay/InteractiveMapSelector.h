#pragma once
// InteractiveMapSelector: a map icon of the map menu. Its static events tell the map menu that a map was chosen and
// that the camera starts towards a newly selected icon.

#include "engine/base/Event.h"
#include "game/app/Const.h"

namespace VUDaza
{

class InteractiveMapSelector
{
public:
    // A map was chosen (a second tap on its icon, or a tap on a selector without panel).
    static Engine::Event<Const::EMap>& OnMapSelected()
    {
        static Engine::Event<Const::EMap> event;
        return event;
    }
};

} // namespace VUDaza
