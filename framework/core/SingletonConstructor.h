#pragma once
// SingletonConstructor: the table of process-wide framework objects. Each singleton type has a creator, registered
// once; the first request of a type runs its creator, stores the instance and runs its Initialize, once, before the
// requester receives it. Requests nest (an Initialize may request other singletons); a nested request of a type whose
// Initialize is running receives that (not yet initialised) instance. A creator that requests its own type while it
// runs gets an error line and none. Nothing shuts singletons down.
//
// The built-in creators are registered before the first request, in this order: AssetManager, ControllerManager,
// Uninput, SoundManager, MusicManager, ContextManager, CheatActivator.
//
// Code requests singletons through Singleton<T>::Instance(). Main thread only.

#include "engine/base/Delegate.h"
#include "framework/core/QBObject.h"

#include <string_view>
#include <typeinfo>

namespace QBTools
{

class SingletonConstructor
{
public:
    using Construct = Engine::Delegate<Engine::Ptr<QBObject>()>;

    // The type's instance, made and initialised on first request; none (with two "Error" lines) for a type without
    // a creator.
    static Engine::Ptr<QBObject> GetInstanceTable(const std::type_info& type);
    // Registers (or replaces) the type's creator.
    static void PushCreatorTable(const std::type_info& type, Construct construct);
    // Runs the type's creator and stores what it made (not initialised).
    static void CreateInstanceTable(const std::type_info& type);
    // Forgets the type's instance (it is not shut down).
    static void KillInstanceTable(const std::type_info& type);
    static bool ContainsInstance(const std::type_info& type);
    static bool ContainsConstructor(const std::type_info& type);
    // Prints the table's "constructor added", "constructor updated" and "instance created" lines.
    static void EnableLog(bool log);
    // Registers the built-in creators in their fixed order.
    static void InitializeTables();

    // The creator shape every manager shares: the stored instance when there is one; otherwise, called outside the
    // tables, a "Warning" line naming `className` and self-registration; then a new T, neither stored nor
    // initialised (the tables do both).
    template <class T>
    static Engine::Ptr<QBObject> StandardCreateInstance(std::string_view className, Construct self)
    {
        if (ContainsInstance(typeid(T))) return GetInstanceTable(typeid(T));
        if (!ContainsConstructor(typeid(T)))
        {
            WarnDirectCall(className);
            PushCreatorTable(typeid(T), std::move(self));
        }
        return Engine::Ptr<QBObject>(Engine::New<T>());
    }

    static void ResetForTests();

private:
    static void WarnDirectCall(std::string_view className);
};

} // namespace QBTools
