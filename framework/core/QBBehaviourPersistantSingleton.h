#pragma once
// QBBehaviourPersistantSingleton<T>: a behaviour with one registered component per process (T is the behaviour class
// itself). The first T to wake registers; a later T on another scene object is destroyed at once (its component
// alone when its object carries other behaviours, else its whole object). Instance() makes a scene object with a T on
// demand while the application plays, unless T is abstract or declares itself a base for others to derive from
// (`static constexpr bool c_BaseClassOnly = true;`, as the application root does): such a T is never made on demand.
//
// Misuse raises: "Component not found : " (no T on the registering object) and "Must wait behaviour awoken : " (a T
// placed in a scene woke on another object after one was made on demand), each followed by T's type name.

#include "engine/base/Exception.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Lifetime.h"
#include "framework/core/QBBehaviour.h"
#include "framework/core/TypeNames.h"

#include <type_traits>

namespace QBTools
{

namespace detail
{
template <class T>
constexpr bool MadeOnDemand()
{
    if constexpr (std::is_abstract_v<T>)
        return false;
    else if constexpr (requires { T::c_BaseClassOnly; })
        return !T::c_BaseClassOnly;
    else
        return true;
}
} // namespace detail

template <class T>
class QBBehaviourPersistantSingleton : public QBBehaviour
{
public:
    // The registered component; made on demand on a new scene object named after T's full type name while the
    // application plays (none otherwise, or for an abstract or base-only T, until a component registers).
    static Engine::Ptr<T> Instance();
    static void GetInstance(Engine::Ptr<T>& instance) { instance = Instance(); }
    // A component has registered.
    static bool IsInstanciated() { return State().instanciated; }
    static void SetIsInstanciated(bool instanciated) { State().instanciated = instanciated; }

    void OnCreate() override;
    void OnTeardown() override;
    // Whether a scene object made by Instance() is kept across scene loads.
    virtual bool IsPersitantAcrossScene() { return true; }

    static void ResetForTests() { State() = {}; }

protected:
    // This component is the registered one.
    bool IsRegisteredInstance() const { return State().instance.Get() == static_cast<const QBBehaviour*>(this); }

private:
    struct Statics
    {
        Engine::Ptr<T> instance;
        bool sceneObjectCreated = false;
        bool instanciated = false;
    };
    static Statics& State()
    {
        static Statics statics;
        return statics;
    }
};

template <class T>
Engine::Ptr<T> QBBehaviourPersistantSingleton<T>::Instance()
{
    Statics& s = State();
    if constexpr (detail::MadeOnDemand<T>())
        if (!s.instanciated && Engine::Application::IsPlaying())
        {
            const std::string typeName = FullTypeName<T>();
            const Engine::Ptr<Engine::SceneObject> holder = Engine::SceneObject::Create(typeName);
            s.sceneObjectCreated = true;
            // Its OnCreate runs during the addition and registers it.
            s.instance = holder->AddComponent<T>();
            QBLog::LogWithContext("Singleton", "A scene object was created for singleton use: " + typeName, holder);
        }
    return s.instance;
}

template <class T>
void QBBehaviourPersistantSingleton<T>::OnCreate()
{
    // Counted whether it stays or not, since its teardown uncounts it.
    QBBehaviour::OnCreate();
    Statics& s = State();
    if (!s.instanciated)
    {
        s.instance = GetComponent<T>();
        if (!s.instance) throw Engine::InvalidOperationException("Component not found : " + FullTypeName<T>());
        s.instanciated = true;
    }
    else if (Owner() != s.instance.Get()->Owner())
    {
        if (s.sceneObjectCreated)
            throw Engine::InvalidOperationException("Must wait behaviour awoken : " + FullTypeName<T>());
        // Deferred teardown: this hook is still running, the component must outlive it.
        if (GetSceneObject()->template GetComponents<Engine::Behaviour>().size() >= 2)
            Engine::Destroy(Engine::Ptr<Engine::Object>::FromThis(this));
        else
            Engine::Destroy(GetSceneObject());
    }
    if (s.sceneObjectCreated && IsPersitantAcrossScene() && s.instance)
        Engine::DontDestroyOnLoad(s.instance->GetSceneObject());
}

template <class T>
void QBBehaviourPersistantSingleton<T>::OnTeardown()
{
    QBBehaviour::OnTeardown();
    if (IsRegisteredInstance()) State() = {};
}

} // namespace QBTools
