#pragma once
// QBBehaviourManager<T>: the manager form of a behaviour singleton. The registered component parents its scene
// object under the named root "CoreSystems" and registers it as a named root under the object's name. A duplicate
// destroyed on waking leaves the registered one's named root alone.

#include "framework/core/Finder.h"
#include "framework/core/QBBehaviourPersistantSingleton.h"

namespace QBTools
{

template <class T>
class QBBehaviourManager : public QBBehaviourPersistantSingleton<T>
{
public:
    void OnCreate() override
    {
        QBBehaviourPersistantSingleton<T>::OnCreate();
        // The base may have destroyed this duplicate.
        if (this->IsDestroyed()) return;
        const Engine::Ptr<Engine::Node> node = this->NodePtr();
        const Engine::Ptr<Engine::Node> coreSystems = Finder::FindRoot("CoreSystems");
        // The manager may live on the "CoreSystems" object itself.
        if (coreSystems && coreSystems != node) node->SetParent(coreSystems, true);
        Finder::AddRoot(this->Name(), node);
    }
    void OnTeardown() override
    {
        // Only the registered manager owns the named root: a duplicate carries the same name.
        const bool registered = this->IsRegisteredInstance();
        QBBehaviourPersistantSingleton<T>::OnTeardown();
        if (registered) Finder::RemoveRoot(this->Name());
    }
    bool IsPersitantAcrossScene() override { return false; }
};

} // namespace QBTools
