#pragma once
// QBManager<T>: the manager form of a singleton. The application root drives it through IManager (an override of
// FrameUpdate in a manager is what the root calls), and it owns a scene object named after its type ("Uninput")
// under the named root "CoreSystems", registered as a named root of that name.

#include "engine/scene/Lifetime.h"
#include "framework/core/Finder.h"
#include "framework/core/IManager.h"
#include "framework/core/Singleton.h"
#include "framework/core/TypeNames.h"

namespace QBTools
{

template <class T>
class QBManager : public Singleton<T>, public IManager
{
public:
    // Makes the manager's scene object under "CoreSystems" and registers it. Managers that override Initialize call
    // this one first.
    void Initialize() override
    {
        const std::string name = SimpleTypeName<T>();
        const Engine::Ptr<Engine::Node> coreSystems = Finder::FindRoot("CoreSystems");
        m_SceneObject = Engine::SceneObject::Create(name, coreSystems.Get());
        Finder::AddRoot(name, m_SceneObject->NodePtr());
    }
    // Unregisters and destroys the scene object. The child components are neither shut down nor detached.
    void Shutdown() override
    {
        if (!m_SceneObject) return;
        Finder::RemoveRoot(SimpleTypeName<T>());
        Engine::Destroy(m_SceneObject);
        m_SceneObject = nullptr;
    }
    void Clear() override {}
    void FrameUpdate() override { QBObject::FrameUpdate(); }
    void LateFrameUpdate() override { QBObject::LateFrameUpdate(); }
    void FixedStepUpdate() override { QBObject::FixedStepUpdate(); }
    void DebugGui() override { QBObject::DebugGui(); }
    void DebugDraw() override { QBObject::DebugDraw(); }

    // The manager's scene object; none before Initialize.
    const Engine::Ptr<Engine::SceneObject>& SceneObject() const { return m_SceneObject; }

private:
    Engine::Ptr<Engine::SceneObject> m_SceneObject;
};

} // namespace QBTools
