/*
 * Turns the messages sent at the end of a map into a popup that shows either map entries or the
 * end-of-game screen. ReceiveData settles how the popup is stacked, then the base queues it. Once
 * the GUI is there, OnGuiLoaded asks LevelDesignTBL which maps are left and fills the entries
 * through PopUpMaps. m_GameComplete carries that answer on to OnPopUpButton, which queues the
 * credits.
 */
#include "game/app/MapEndPopUp.h"

#include "engine/ui/Image.h"
#include "framework/core/FSM.h"
#include "game/app/DC_Launcher.h"
#include "game/data/LevelDesignTBL.h"
#include "game/data/ProgressionSave.h"
#include "game/data/SettingsTBL.h"

namespace VUDaza
{

using Const::EMap;

MapEndPopUp::MapEndPopUp() : PopUp(Engine::Value(Const::ECommonState::MapEnd)) {}

void MapEndPopUp::ReceiveData(const Engine::Value& reference, const std::vector<Engine::Value>& args)
{
    // This must come before the base call: on "Info" the base queues the state with
    // m_StackBehaviour and then resets it. A state already waiting, or a top state other than
    // Play, selects Replace.
    if (const Engine::Ptr<QBTools::FSM> fsm = Fsm();
        fsm && (fsm->NextStatesCount() > 0 || fsm->TopStateReference() != Engine::Value(Const::EGameState::Play)))
        m_StackBehaviour = QBTools::FSM::EStack::Replace;
    PopUp::ReceiveData(reference, args);
    std::string key;
    if (!args.empty() && reference.TryGet(key) && key == "OnSelectMap")
        SelectMapAction::Unbox(args[0], m_OnSelectMap, GetTypeName() + ".ReceiveData");
}

void MapEndPopUp::Enter()
{
    m_PopUpName = "MapEndPopUp";
    PopUp::Enter();
}

void MapEndPopUp::Exit()
{
    PopUp::Exit();
    // The base Exit runs the exit action first; then the callback and the map objects are dropped
    // so that the next showing starts without them.
    m_OnSelectMap = nullptr;
    m_Maps.Clear();
}

void MapEndPopUp::OnGuiLoaded(const std::string& name)
{
    PopUp::OnGuiLoaded(name);
    m_Maps.FindAndHide(m_GuiRoot);
    std::vector<EMap> available;
    m_GameComplete = LevelDesignTBL::GameComplete(available);
    if (!m_GameComplete)
    {
        const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
        // The list index is also the sibling position. With six maps left, entries 0 to 3 show;
        // one without an object or a gauge is skipped and the others keep their index.
        for (size_t i = 0; i < available.size() && i < PopUpMaps::c_MaxShown; ++i)
        {
            const EMap map = available[i];
            const Engine::Ptr<Engine::SceneObject> entry = m_Maps.Show(map, static_cast<int>(i), "MapEndPopUp");
            Engine::Ptr<Engine::Image> filler;
            if (!entry || !FindComponent(filler, "Filler", std::nullopt, entry)) continue;
            filler->SetFillAmount(ProgressionSave::GetMapCompletion(map).z);
            if (settings) filler->SetColor(settings->GetFillerColor(ProgressionSave::FirstPlay(map)));
        }
    }
    Engine::Ptr<Engine::SceneObject> obj;
    if (FindSceneObject(obj, "Actors", std::nullopt, nullptr, false)) obj->SetActive(m_GameComplete);
    // This depends on the list alone, not on m_GameComplete.
    if (FindSceneObject(obj, "availableMaps", std::nullopt, nullptr, false)) obj->SetActive(!available.empty());
}

bool MapEndPopUp::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    if (PopUp::OnUIButton(button)) return true;
    return PopUpMaps::Choose(button, m_IsOver, m_OnSelectMap);
}

void MapEndPopUp::OnPopUpButton(Const::EPopUpButton button)
{
    PopUp::OnPopUpButton(button);
    if (!m_GameComplete) return;
    const Engine::Ptr<QBTools::FSM> fsm = Fsm();
    if (!DC_Launcher::Airport() && fsm) fsm->SetState(Engine::Value(Const::EAppState::Credits));
    // Cleared even when no credits were queued, so a second press does not get past the check
    // above.
    m_GameComplete = false;
}

} // namespace VUDaza
