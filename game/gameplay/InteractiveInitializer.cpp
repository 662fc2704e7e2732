/*
 * Takes charge of the interactives below it: it initialises them at creation, keeps the list, and
 * deletes them from that list at teardown. Restore replays hits in passes, because one hit can
 * show targets that the pass under way has not listed. A static set of visited targets makes the
 * passes end.
 */
#include "game/gameplay/InteractiveInitializer.h"

#include "engine/runtime/Console.h"
#include "game/gameplay/BaseSceneManager.h"
#include "game/gameplay/HitableObject.h"
#include "game/gameplay/InteractiveBaseObjective.h"

namespace VUDaza
{

std::set<HitableObject*>& InteractiveInitializer::s_Restored()
{
    static std::set<HitableObject*> restored;
    return restored;
}

void InteractiveInitializer::OnCreate()
{
    QBBehaviour::OnCreate();
    m_Interactives = GetComponentsInChildren<InteractiveObject>(true);
    for (const auto& interactive : m_Interactives)
    {
        // Initialize runs once per object, so the interactive's own OnCreate can call it again
        // without registering twice.
        interactive->Initialize();
        if (auto objective = interactive.As<InteractiveBaseObjective>()) m_Objectives.push_back(std::move(objective));
    }
    // This is a report and nothing more: the extra objectives stay in the list, and the first one
    // decides in Restore.
    if (m_Objectives.size() >= 2)
        Engine::Console::LogError("There are too many objectives under the InteractiveInitializer - " +
                                  GetSceneObject()->Name() +
                                  " - objectiveCount: " + std::to_string(m_Objectives.size()) +
                                  " - Map: " + std::string(Engine::EnumName(BaseSceneManager::Map())));
}

void InteractiveInitializer::OnTeardown()
{
    // The list of the creation: the objects below are already marked destroyed when this one goes with them.
    for (const auto& interactive : m_Interactives)
        if (interactive.Get()) interactive.Get()->Delete();
    m_Interactives.clear();
    m_Objectives.clear();
    QBBehaviour::OnTeardown();
}

void InteractiveInitializer::Restore()
{
    if (m_Objectives.empty() || !m_Objectives.front() || !m_Objectives.front()->Found) return;
    // Keeps the restored targets alive while their addresses stand in the set.
    std::vector<Engine::Ptr<HitableObject>> restored;
    bool restoredOne = true;
    while (restoredOne)
    {
        restoredOne = false;
        for (const auto& target : GetComponentsInChildren<HitableObject>())
        {
            // A failed insert means the target was already replayed. If A shows B, the first pass
            // restores A, the second B, and the third finds nothing new and ends the loop.
            if (!target || !s_Restored().insert(target.Get()).second) continue;
            restored.push_back(target);
            target->Restore();
            restoredOne = true;
        }
    }
    // Left in the set, an address could later belong to a new target, which would then be skipped.
    s_Restored().clear();
}

void InteractiveInitializer::ResetForTests()
{
    s_Restored().clear();
}

} // namespace VUDaza
