#pragma once
// Singleton<T>: the base of framework objects with one process-wide instance, kept by SingletonConstructor and made
// by T's registered creator on first request.
//
//   Engine::Ptr<Uninput> input = Singleton<Uninput>::Instance();

#include "framework/core/QBObject.h"
#include "framework/core/SingletonConstructor.h"

namespace QBTools
{

template <class T>
class Singleton : public QBObject
{
public:
    // The instance, made and initialised on first request; none when T has no creator (two "Error" lines).
    static Engine::Ptr<T> Instance() { return SingletonConstructor::GetInstanceTable(typeid(T)).template As<T>(); }
    static void GetInstance(Engine::Ptr<T>& instance) { instance = Instance(); }
    // Forgets the instance without shutting it down; the next request makes a new one.
    static void KillInstance() { SingletonConstructor::KillInstanceTable(typeid(T)); }
};

} // namespace QBTools
