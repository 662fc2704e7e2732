#pragma once
// PopUpMaps: the map entries of the map-unlock and map-end popups. A popup template holds one object per map, named
// exactly after its EMap member (MapMenu to VallonDesAuffes); the popup hides them all, then shows the maps it
// announces, at most four, in list order, and a press on one of them chooses that map.

#include "engine/base/Value.h"
#include "engine/scene/SceneObject.h"
#include "game/app/Const.h"
#include "game/app/SelectMapAction.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine
{
class Button;
}

namespace VUDaza
{

class PopUpMaps
{
public:
    // The most maps a popup shows.
    static constexpr size_t c_MaxShown = 4;

    // The map named exactly `name` (MapMenu to VallonDesAuffes); none for any other name (numbers, "Count",
    // "InteractiveTester", another case).
    static std::optional<Const::EMap> MapFromName(std::string_view name);

    // `maps` becomes the maps of the list `value` (none for the empty Value). Another kind of value, or an item
    // that is no map, is an "Error" line naming `receiver`; the list keeps the maps it could read.
    static void ReadMapList(const Engine::Value& value, std::vector<Const::EMap>& maps, std::string_view receiver);
    // A press on a map entry (the button's object named after a map): the over flag is set, the callback (when
    // present) gets the map, and the press is handled (true). Any other button: false.
    static bool Choose(const Engine::Ptr<Engine::Button>& button, bool& over,
                       const SelectMapAction::Callback& onSelect);

    // Finds the object of each map below `gui` and hides it.
    void FindAndHide(const Engine::Ptr<Engine::SceneObject>& gui);
    // Shows the map's object at sibling position `index`; none, with the console error "<owner>.OnPrefabLoaded()
    // failed - unknown Map: <map>", when the template has no object for it.
    Engine::Ptr<Engine::SceneObject> Show(Const::EMap map, int index, std::string_view owner) const;
    void Clear() { m_Objects = {}; }

private:
    std::array<Engine::Ptr<Engine::SceneObject>, static_cast<size_t>(Const::EMap::Count)> m_Objects;
};

} // namespace VUDaza
