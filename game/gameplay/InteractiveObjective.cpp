/*
 * Keeps the registry of initialised objectives and a grouping derived from it, both in statics
 * that all instances share. Initialising or deleting an objective changes the registry and empties
 * the grouping, and the next GetSortedObjectives or GetGroup rebuilds it through Sort. A hit uses
 * neither: it reads the found state to choose the counter, voice and effect, then passes on to the
 * base class.
 */
#include "game/gameplay/InteractiveObjective.h"

#include "game/data/LevelDesignTBL.h"
#include "game/data/ProgressionSave.h"
#include "game/gameplay/BaseSceneManager.h"
#include "game/sound/SoundPlayer.h"

#include <algorithm>

namespace VUDaza
{

InteractiveObjective::List& InteractiveObjective::s_Objectives()
{
    // A function-local static is built at its first use, so a caller running during static
    // initialisation still gets a live list.
    static List list;
    return list;
}

std::vector<InteractiveObjective::List>& InteractiveObjective::s_SortedObjectives()
{
    static std::vector<List> sorted;
    return sorted;
}

std::map<int, size_t>& InteractiveObjective::s_GroupIdxToSortedObjectives()
{
    static std::map<int, size_t> groups;
    return groups;
}

const InteractiveObjective::List& InteractiveObjective::Objectives()
{
    return s_Objectives();
}

void InteractiveObjective::OnInitialize()
{
    InteractiveBaseObjective::OnInitialize();
    s_Objectives().push_back(Engine::Ptr<InteractiveObjective>::FromThis(this));
    // The groups hold copies of the registry's pointers, so they are stale as soon as the registry
    // changes.
    ClearSorted();
}

void InteractiveObjective::OnDelete()
{
    InteractiveBaseObjective::OnDelete();
    RemoveFrom(s_Objectives(), this);
    ClearSorted();
}

const std::vector<InteractiveObjective::List>& InteractiveObjective::GetSortedObjectives()
{
    // Emptiness is the mark for "not built". With no objective registered, each call therefore
    // sorts an empty list again.
    if (s_SortedObjectives().empty()) Sort();
    return s_SortedObjectives();
}

void InteractiveObjective::Sort()
{
    s_GroupIdxToSortedObjectives().clear();
    s_SortedObjectives().clear();
    List copy = s_Objectives();
    // Groups need not be consecutive: A, B, C registered with groups 2, 0, 2 become the lists [B]
    // and [A, C], and the map holds 0 -> 0 and 2 -> 1.
    std::stable_sort(copy.begin(), copy.end(), [](const auto& a, const auto& b) { return a->m_Group < b->m_Group; });
    for (const auto& objective : copy)
    {
        auto& sorted = s_SortedObjectives();
        if (sorted.empty() || sorted.back().front()->m_Group != objective->m_Group)
        {
            // The size is read before the new list is added, so it is that list's index.
            s_GroupIdxToSortedObjectives()[objective->m_Group] = sorted.size();
            sorted.emplace_back();
        }
        sorted.back().push_back(objective);
    }
    for (auto& group : s_SortedObjectives())
        std::stable_sort(group.begin(), group.end(),
                         [](const auto& a, const auto& b) { return a->m_Priority < b->m_Priority; });
}

const InteractiveObjective::List* InteractiveObjective::GetGroup(int group)
{
    // This call must come before the lookup, because a rebuild also fills the map. The returned
    // pointer lasts only until the groups are next cleared or sorted.
    const auto& sorted = GetSortedObjectives();
    const auto it = s_GroupIdxToSortedObjectives().find(group);
    if (it == s_GroupIdxToSortedObjectives().end() || it->second >= sorted.size()) return nullptr;
    return &sorted[it->second];
}

void InteractiveObjective::ClearSorted()
{
    s_SortedObjectives().clear();
    s_GroupIdxToSortedObjectives().clear();
}

void InteractiveObjective::OnHit(bool restore)
{
    if (!restore)
    {
        const Const::EMap map = BaseSceneManager::Map();
        // Found is read here, for the volume and for the effect before the base class handles the
        // hit, so all three see the state the hit met.
        if (!Found && !LevelDesignTBL::IsTutorial(map) && ProgressionSave::FirstPlay(map))
            ProgressionSave::AddUnlockedObjectiveCount(1);
        if (m_SoundToPlay != Const::EObjectiveSound::Count)
            SoundPlayer::PlaySound(Engine::Value(m_SoundToPlay), Found ? 0.5f : 1.0f);
        PlayFX(Found ? Const::EFx::ObjectiveAlreadyFound : Const::EFx::ObjectiveFound, 1.0f);
    }
    InteractiveBaseObjective::OnHit(restore);
}

void InteractiveObjective::ResetForTests()
{
    s_Objectives().clear();
    ClearSorted();
}

} // namespace VUDaza
