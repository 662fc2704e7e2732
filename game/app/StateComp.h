#pragma once
// StateComp: a component that a state carries as a child object; it knows its enclosing state and may carry state
// renderers of its own.

#include "engine/base/Ptr.h"
#include "engine/scene/Node.h"
#include "framework/core/QBObject.h"

#include <vector>

namespace VUDaza
{

class ProjectAppState;
class StateRenderer;

class StateComp : public QBTools::QBObject
{
public:
    // Finds the nearest enclosing ProjectAppState ("StateComp.AppState is invalid" without one).
    void Initialize() override;
    // Forgets the state.
    void Shutdown() override;
    // Sets the active flag.
    virtual void SetActive(bool active) { SetQBActive(active); }

    Engine::Ptr<ProjectAppState> AppState() const { return m_AppState.Lock(); }

    template <class T>
    Engine::Ptr<T> AddStateComp()
    {
        return AddQBComponent<T>(true);
    }
    // A renderer on `root`.
    template <class T>
    Engine::Ptr<T> AddStateRenderer(const Engine::Ptr<Engine::Node>& root);
    template <class T>
    void RemoveStateRenderer(const Engine::Ptr<T>& renderer);
    void RemoveStateRenderers();

protected:
    Engine::WeakPtr<ProjectAppState> m_AppState;
    std::vector<Engine::Ptr<StateRenderer>> m_StateRenderers;
};

} // namespace VUDaza
