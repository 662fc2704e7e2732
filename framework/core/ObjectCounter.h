#pragma once
// ObjectCounter: a diagnostic that, while switched on, counts the live instances of every framework object and
// behaviour type and logs the changes since an earlier snapshot. Off unless the application root switches it on.

#include "engine/base/Value.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace QBTools
{

class QBObject;

class ObjectCounter
{
public:
    static constexpr const char* c_Tag = "Object";

    static bool Active();
    static void SetActive(bool active);
    // One more / one less live instance of a run-time type (while active; an unlisted type is ignored on removal).
    static void AddInstance(const std::type_info& type);
    static void RemoveInstance(const std::type_info& type);
    // Framework objects report their birth and death here; their run-time type is read once they are fully made.
    static void TrackConstruction(const QBObject* object);
    static void TrackDestruction(const QBObject* object);
    // The sum of all counts.
    static int GetObjectCount();
    // Logs the counts that changed since the snapshot stored under `reference` and stores a new one.
    static void DisplayCountersSinceLastCall(const Engine::Value& reference, bool log);

    static void ResetForTests();
};

} // namespace QBTools
