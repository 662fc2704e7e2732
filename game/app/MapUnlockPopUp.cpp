/*
 * Announces maps from a list that must arrive before the GUI loads, because the entries are drawn
 * in OnGuiLoaded alone. ReceiveData stores the list and the callback after the base has taken the
 * text and button messages, and Exit empties them so that nothing carries over to the next
 * showing.
 */
#include "game/app/MapUnlockPopUp.h"

#include "engine/base/ArrayList.h"
#include "engine/ui/Button.h"

namespace VUDaza
{

MapUnlockPopUp::MapUnlockPopUp() : PopUp(Engine::Value(Const::ECommonState::MapUnlock)) {}

void MapUnlockPopUp::ReceiveData(const Engine::Value& reference, const std::vector<Engine::Value>& args)
{
    PopUp::ReceiveData(reference, args);
    std::string key;
    // Both keys below have their payload in args[0], so an empty message is dropped here.
    if (args.empty() || !reference.TryGet(key)) return;
    if (key == "UnlockedMaps")
        PopUpMaps::ReadMapList(args[0], m_UnlockedMaps, GetTypeName() + ".ReceiveData");
    else if (key == "OnSelectMap")
        SelectMapAction::Unbox(args[0], m_OnSelectMap, GetTypeName() + ".ReceiveData");
}

void MapUnlockPopUp::Enter()
{
    m_PopUpName = "MapUnlockPopUp";
    PopUp::Enter();
}

void MapUnlockPopUp::Exit()
{
    PopUp::Exit();
    m_UnlockedMaps.clear();
    m_OnSelectMap = nullptr;
    m_Maps.Clear();
}

void MapUnlockPopUp::OnGuiLoaded(const std::string& name)
{
    PopUp::OnGuiLoaded(name);
    m_Maps.FindAndHide(m_GuiRoot);
    for (size_t i = 0; i < m_UnlockedMaps.size() && i < PopUpMaps::c_MaxShown; ++i)
        m_Maps.Show(m_UnlockedMaps[i], static_cast<int>(i), "MapUnlockPopUp");
}

bool MapUnlockPopUp::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    // The base buttons come first; a press they do not handle is then matched against the map
    // names.
    if (PopUp::OnUIButton(button)) return true;
    return PopUpMaps::Choose(button, m_IsOver, m_OnSelectMap);
}

} // namespace VUDaza
