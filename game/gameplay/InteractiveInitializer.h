#pragma once
// InteractiveInitializer: initialises every interactive below it at its creation, hidden ones included, so that they
// are registered with their found flags from scene load on; at map start, when its objective was found in an earlier
// visit, it replays the whole chain of hits below it (Restore).

#include "framework/core/QBBehaviour.h"

#include <set>
#include <vector>

namespace VUDaza
{

class HitableObject;
class InteractiveBaseObjective;
class InteractiveObject;

class InteractiveInitializer : public QBTools::QBBehaviour
{
public:
    // The base objectives below it (one expected; only the first decides the restore).
    const std::vector<Engine::Ptr<InteractiveBaseObjective>>& Objectives() const { return m_Objectives; }

    // With its first objective found: passes of restore hits over the active tap targets below it, each target once,
    // while a pass restored one (an activator's restore shows targets that join the next pass).
    void Restore();

    void OnCreate() override;
    void OnTeardown() override;

    static void ResetForTests();

private:
    static std::set<HitableObject*>& s_Restored();

    std::vector<Engine::Ptr<InteractiveBaseObjective>> m_Objectives;
    // The interactives it initialised, deleted at its teardown.
    std::vector<Engine::Ptr<InteractiveObject>> m_Interactives;
};

} // namespace VUDaza
