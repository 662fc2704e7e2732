/*
 * Stores the map sent to it, then fills the two count labels when its GUI loads. The map has to
 * arrive before OnGuiLoaded, which reads m_Map once to find the level's row.
 */
#include "game/app/LockedMapPopUp.h"

#include "engine/base/Number.h"
#include "engine/ui/RichTextLabel.h"
#include "game/data/LevelDesignTBL.h"
#include "game/data/ProgressionSave.h"

#include <fmt/format.h>

namespace VUDaza
{

LockedMapPopUp::LockedMapPopUp() : PopUp(Engine::Value(Const::ECommonState::LockedMap)) {}

void LockedMapPopUp::ReceiveData(const Engine::Value& reference, const std::vector<Engine::Value>& args)
{
    PopUp::ReceiveData(reference, args);
    std::string key;
    // A reference other than "Map", or one without arguments, leaves m_Map as it was.
    if (args.empty() || !reference.TryGet(key) || key != "Map") return;
    if (!args[0].TryGet(m_Map))
        QBTools::QBLog::LogRed("Error", GetTypeName() + ".ReceiveData() failed - a map was expected, not a " +
                                            args[0].TypeName());
}

void LockedMapPopUp::Enter()
{
    m_PopUpName = "LockedMap";
    PopUp::Enter();
}

std::string LockedMapPopUp::FormatCount(int found, int needed)
{
    // The test is strict, so reaching the count is enough: 3 of 5 gives a red 3, 5 of 5 a green 5.
    return fmt::format("<color={0}>{1}</color> / {2}", found < needed ? "red" : "green",
                       Engine::Number::ToString(static_cast<int32_t>(found)),
                       Engine::Number::ToString(static_cast<int32_t>(needed)));
}

void LockedMapPopUp::OnGuiLoaded(const std::string& name)
{
    PopUp::OnGuiLoaded(name);
    const Engine::Ptr<LevelDesignTBL> row = LevelDesignTBL::GetLevel(m_Map, false);
    // Without a row there are no counts to compare, so the labels keep the template's text.
    if (!row) return;
    Engine::Ptr<Engine::RichTextLabel> label;
    if (FindComponent(label, "CharactersText"))
        label->SetText(FormatCount(ProgressionSave::UnlockedObjectiveCount(), row->UnlockCharacterCount));
    if (FindComponent(label, "GesturesText"))
        label->SetText(FormatCount(ProgressionSave::UnlockedEcoCount(), row->UnlockGestureCount));
}

} // namespace VUDaza
