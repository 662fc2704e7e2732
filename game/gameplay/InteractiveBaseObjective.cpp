/*
 * Keeps a static list of the objectives and a found flag on each, read from the saved progression
 * when the objective initializes. A hit sets the flag in memory and raises an event; no save is
 * written here. RestoreObjectives replays the found ones through their HitableObject, or through
 * an initializer above them when there is one.
 */
#include "game/gameplay/InteractiveBaseObjective.h"

#include "framework/util/EngineExtensions.h"
#include "game/data/ProgressionSave.h"
#include "game/gameplay/BaseSceneManager.h"
#include "game/gameplay/HitableObject.h"
#include "game/gameplay/InteractiveInitializer.h"

namespace VUDaza
{

std::vector<Engine::Ptr<InteractiveBaseObjective>>& InteractiveBaseObjective::s_BaseObjectives()
{
    static std::vector<Engine::Ptr<InteractiveBaseObjective>> list;
    return list;
}

const std::vector<Engine::Ptr<InteractiveBaseObjective>>& InteractiveBaseObjective::BaseObjectives()
{
    return s_BaseObjectives();
}

InteractiveBaseObjective::HitEvent& InteractiveBaseObjective::OnBaseObjectiveHit()
{
    static HitEvent event;
    return event;
}

void InteractiveBaseObjective::OnInitialize()
{
    s_BaseObjectives().push_back(Engine::Ptr<InteractiveBaseObjective>::FromThis(this));
    // The save is looked up by scene name and object name, so renaming either one loses the find,
    // and objectives of the same name in a scene share one entry.
    Found = ProgressionSave::IsObjectiveFound(BaseSceneManager::SceneName(), GetSceneObject()->Name());
}

void InteractiveBaseObjective::OnDelete()
{
    RemoveFrom(s_BaseObjectives(), this);
}

void InteractiveBaseObjective::OnHit(bool restore)
{
    // Read before the flag is set, so the event reports a new find on the first hit only; an
    // objective loaded as found reports false.
    const bool wasFound = Found;
    Found = true;
    OnBaseObjectiveHit().Invoke(Engine::Ptr<InteractiveBaseObjective>::FromThis(this), !wasFound, restore);
}

int InteractiveBaseObjective::CountFound()
{
    int found = 0;
    for (const auto& objective : s_BaseObjectives())
        if (objective->Found) ++found;
    return found;
}

namespace
{
// The initializer on the objective's object or on an active ancestor.
Engine::Ptr<InteractiveInitializer> InitializerAbove(const Engine::SceneObject& object)
{
    // The own object is asked without an active test; only the ancestors have to be active.
    if (auto own = object.GetComponent<InteractiveInitializer>()) return own;
    for (Engine::Ptr<Engine::SceneObject> parent = object.Parent(); parent; parent = parent->Parent())
        if (parent->ActiveInHierarchy())
            if (auto found = parent->GetComponent<InteractiveInitializer>()) return found;
    return nullptr;
}
} // namespace

void InteractiveBaseObjective::RestoreObjectives()
{
    // A copy: restore hits show objects whose objectives register during the walk.
    const std::vector<Engine::Ptr<InteractiveBaseObjective>> objectives = s_BaseObjectives();
    std::vector<Engine::Ptr<InteractiveInitializer>> initializers;
    for (const auto& objective : objectives)
    {
        // An earlier restore hit may have destroyed this objective, and its entry in the copy then
        // tests false.
        if (!objective || !objective->Found) continue;
        // The initializer stands in for the objective, which is then not restored directly.
        if (auto initializer = InitializerAbove(*objective->GetSceneObject()))
            initializers.push_back(std::move(initializer));
        else
            objective->Restore();
    }
    // Runs after all direct restores; the null test covers an initializer that went away
    // meanwhile.
    for (const auto& initializer : initializers)
        if (initializer) initializer->Restore();
}

void InteractiveBaseObjective::Restore()
{
    const Engine::Ptr<HitableObject> target = GetComponent<HitableObject>();
    if (!QBTools::EngineExtensions::IsValid(target, GetSceneObject()->Name() + ".HitableObject")) return;
    target->Restore();
}

void InteractiveBaseObjective::ResetForTests()
{
    s_BaseObjectives().clear();
    OnBaseObjectiveHit().Clear();
}

} // namespace VUDaza
