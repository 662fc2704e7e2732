/*
 * Pairs each action with an event that holds its reactions and finds the pair by a linear scan
 * with value equality. Registering, removing and triggering share that lookup, and only
 * registering adds a pair.
 */
#include "framework/input/Controller.h"

#include "framework/util/EngineExtensions.h"

namespace QBTools
{

void Controller::Initialize()
{
    QBObject::Initialize();
}

void Controller::Shutdown()
{
    QBObject::Shutdown();
}

void Controller::FrameUpdate()
{
    QBObject::FrameUpdate();
}

Engine::Event<const std::vector<Engine::Value>&>* Controller::FindReactions(const Engine::Value& action)
{
    for (auto& [key, reactions] : m_Events)
        if (key == action) return &reactions;
    return nullptr;
}

void Controller::RegisterListener(const Engine::Value& action, const Reaction& reaction)
{
    if (!EngineExtensions::IsValid(action, "Controller.RegisterListener.action")) return;
    // FindReactions points into m_Events, so the pointer is used at once: adding a new action may
    // move the storage.
    if (auto* reactions = FindReactions(action))
        reactions->Add(reaction);
    else
        m_Events.emplace_back(action, Engine::Event<const std::vector<Engine::Value>&>()).second.Add(reaction);
}

void Controller::UnRegisterListener(const Engine::Value& action, const Reaction& reaction)
{
    if (!EngineExtensions::IsValid(action, "Controller.UnRegisterListener.action")) return;
    // The entry stays after its last reaction goes, so the action keeps its place.
    if (auto* reactions = FindReactions(action)) reactions->Remove(reaction);
}

void Controller::TrigAction(const Engine::Value& action, const std::vector<Engine::Value>& args)
{
    // The event runs over a snapshot: a reaction may register or unregister listeners, even under this action.
    if (const auto* reactions = FindReactions(action)) reactions->Invoke(args);
}

void Controller::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled) return;
    // Stored before the hook runs, so the hook already sees the new state.
    m_Enabled = enabled;
    if (enabled)
        OnActivated();
    else
        OnDeactivated();
}

} // namespace QBTools
