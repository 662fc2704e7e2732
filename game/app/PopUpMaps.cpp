/*
 * Links maps to GUI objects through their enum names. FindAndHide fills one slot per map, indexed
 * by the enum value, and must run before Show, which reveals single entries from those slots.
 * Choose goes the other way, from the name of the pressed button back to a map, and needs no
 * stored objects.
 */
#include "game/app/PopUpMaps.h"

#include "engine/base/ArrayList.h"
#include "engine/runtime/Console.h"
#include "engine/ui/Button.h"
#include "framework/core/Finder.h"
#include "framework/core/QBLog.h"

namespace VUDaza
{

using Const::EMap;

std::optional<EMap> PopUpMaps::MapFromName(std::string_view name)
{
    for (int i = 0; i < static_cast<int>(EMap::Count); ++i)
        if (Engine::EnumName(static_cast<EMap>(i)) == name) return static_cast<EMap>(i);
    return std::nullopt;
}

void PopUpMaps::ReadMapList(const Engine::Value& value, std::vector<EMap>& maps, std::string_view receiver)
{
    // Cleared first, so a value that cannot be read leaves an empty list, not the previous one.
    maps.clear();
    if (value.IsNone()) return;
    Engine::ArrayList list(nullptr);
    if (!value.TryGet(list) || list.IsNull())
    {
        QBTools::QBLog::LogRed("Error", std::string(receiver) + "() failed - a list of maps was expected, not a " +
                                            value.TypeName());
        return;
    }
    for (const Engine::Value& item : list)
    {
        EMap map = EMap::Count;
        if (item.TryGet(map))
            maps.push_back(map);
        else
            QBTools::QBLog::LogRed("Error", std::string(receiver) + "() failed - not a map: " + item.ToString());
    }
}

bool PopUpMaps::Choose(const Engine::Ptr<Engine::Button>& button, bool& over, const SelectMapAction::Callback& onSelect)
{
    // A null button gives no map and so counts as unhandled.
    const std::optional<EMap> map = button ? MapFromName(button->GetSceneObject()->Name()) : std::nullopt;
    if (!map) return false;
    // The popup ends even when there is no callback to tell.
    over = true;
    if (onSelect) onSelect(*map);
    return true;
}

void PopUpMaps::FindAndHide(const Engine::Ptr<Engine::SceneObject>& gui)
{
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        // A null GUI or a missing object leaves the slot null, which Show reports when that map is
        // asked for.
        m_Objects[i] = gui ? QBTools::Finder::FindSceneObject(gui, Engine::EnumName(static_cast<EMap>(i))) : nullptr;
        if (m_Objects[i]) m_Objects[i]->SetActive(false);
    }
}

Engine::Ptr<Engine::SceneObject> PopUpMaps::Show(EMap map, int index, std::string_view owner) const
{
    const int slot = static_cast<int>(map);
    const Engine::Ptr<Engine::SceneObject> obj =
        slot >= 0 && slot < static_cast<int>(m_Objects.size()) ? m_Objects[static_cast<size_t>(slot)] : nullptr;
    if (!obj)
    {
        Engine::Console::LogError(std::string(owner) +
                                  ".OnPrefabLoaded() failed - unknown Map: " + Engine::EnumName(map));
        return nullptr;
    }
    obj->SetActive(true);
    // Callers pass 0, 1, 2 and so on, which puts the entries in list order under their parent,
    // whatever their order in the template.
    obj->GetNode().SetSiblingIndex(index);
    return obj;
}

} // namespace VUDaza
