/*
 * Makes singletons on demand and keeps one instance per type. GetInstanceTable is the usual way
 * in: it registers the built-in creators on first use, returns a stored instance, or has
 * CreateInstanceTable run the creator and then initialises the result. All functions share one
 * Tables object. A creation that yields nothing stores nothing, so the caller receives null and
 * the next request tries again.
 */
#include "framework/core/SingletonConstructor.h"

#include "engine/base/Exception.h"
#include "framework/assets/AssetManager.h"
#include "framework/context/ContextManager.h"
#include "framework/core/CheatActivator.h"
#include "framework/core/TypeNames.h"
#include "framework/input/ControllerManager.h"
#include "framework/input/Uninput.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"

#include <typeindex>
#include <unordered_map>
#include <unordered_set>

namespace QBTools
{

namespace
{

struct Tables
{
    std::unordered_map<std::type_index, SingletonConstructor::Construct> creators;
    std::unordered_map<std::type_index, Engine::Ptr<QBObject>> instances;
    // Types whose creator is running: a request of one of them from inside its creator would recurse for ever.
    std::unordered_set<std::type_index> creating;
    bool initialized = false;
    bool log = false;
};

Tables& State()
{
    // A function-local static is built at the first call, so creators can be pushed even during
    // the static initialisation of another source file.
    static Tables tables;
    return tables;
}

std::string Quoted(const std::type_info& type)
{
    return "'" + FullTypeName(type) + "'";
}

} // namespace

// Only registers creators; no instance is made here. Since it runs at the first GetInstanceTable
// and overwrites existing entries, a replacement creator for one of these types has to be pushed
// after that first request to stay in place.
void SingletonConstructor::InitializeTables()
{
    PushCreatorTable(typeid(AssetManager), &AssetManager::CreateInstance);
    PushCreatorTable(typeid(ControllerManager), &ControllerManager::CreateInstance);
    PushCreatorTable(typeid(Uninput), &Uninput::CreateInstance);
    PushCreatorTable(typeid(Sound::SoundManager), &Sound::SoundManager::CreateInstance);
    PushCreatorTable(typeid(MusicManager), &MusicManager::CreateInstance);
    PushCreatorTable(typeid(ContextManager), &ContextManager::CreateInstance);
    PushCreatorTable(typeid(CheatActivator), &CheatActivator::CreateInstance);
    State().initialized = true;
}

// A replaced creator affects only later creations; an instance already stored stays as it is.
void SingletonConstructor::PushCreatorTable(const std::type_info& type, Construct construct)
{
    Tables& t = State();
    const auto [it, added] = t.creators.insert_or_assign(type, std::move(construct));
    (void)it;
    if (t.log)
        QBLog::Log("Info", "SingletonConstructor : " + Quoted(type) +
                               (added ? " constructor added." : " constructor updated."));
}

void SingletonConstructor::CreateInstanceTable(const std::type_info& type)
{
    Tables& t = State();
    const auto creator = t.creators.find(type);
    if (creator == t.creators.end())
    {
        QBLog::LogRed("Error", "Contructor of type " + Quoted(type) +
                                   " has not been defined into SingletonConstructor tables. You may need to use "
                                   "function PushCreatorTable().");
        // The trace shows which caller asked for the unregistered type.
        QBLog::LogRed("Error", Engine::CaptureStackTrace());
        return;
    }
    // A failed insert means that this type's creator is already running further up the call stack.
    // Requests for other types from inside a creator are allowed and nest.
    if (!t.creating.insert(type).second)
    {
        QBLog::LogRed("Error", "SingletonConstructor : " + Quoted(type) +
                                   " was requested by its own creator; no second instance is made.");
        return;
    }
    // The destructor takes the type out of creating on every way out, an exception from the
    // creator included. A mark left behind would make each later attempt to create the type fail.
    struct Done
    {
        const std::type_info& type;
        ~Done() { State().creating.erase(type); }
    } done{type};
    // A copy: the creator may replace its own table entry while it runs.
    const Construct construct = creator->second;
    Engine::Ptr<QBObject> instance = construct();
    // A creator that made nothing leaves no entry, so a later request tries again.
    if (instance.IsNull()) return;
    t.instances.emplace(type, std::move(instance));
    if (t.log) QBLog::Log("Infos", "SingletonConstructor : " + Quoted(type) + " instance created.");
}

// The instance is stored first and initialised second, which lets singletons refer to each other.
// If A's Initialize requests B and B's Initialize requests A, B receives the stored A, whose
// Initialize has not finished yet.
Engine::Ptr<QBObject> SingletonConstructor::GetInstanceTable(const std::type_info& type)
{
    Tables& t = State();
    if (!t.initialized) InitializeTables();
    auto it = t.instances.find(type);
    if (it == t.instances.end())
    {
        CreateInstanceTable(type);
        // Looked up afresh, because the creator may have inserted other singletons and a rehash
        // invalidates iterators.
        it = t.instances.find(type);
        if (it == t.instances.end()) return nullptr;
        // Stored before it is initialised, so a request made by its Initialize receives this very instance.
        const Engine::Ptr<QBObject> created = it->second;
        // Works on the copied handle and not on the iterator: Initialize may request or kill
        // singletons, which can invalidate the iterator or remove this entry.
        if (created) created->Initialize();
        return created;
    }
    return it->second;
}

// Only the table's handle goes. The object lives on while others hold it, and its creator stays
// registered for the next request.
void SingletonConstructor::KillInstanceTable(const std::type_info& type)
{
    State().instances.erase(type);
}

bool SingletonConstructor::ContainsInstance(const std::type_info& type)
{
    return State().instances.contains(type);
}

// Does not fill the tables itself, so the built-in types are reported as absent until the first
// GetInstanceTable has run.
bool SingletonConstructor::ContainsConstructor(const std::type_info& type)
{
    return State().creators.contains(type);
}

void SingletonConstructor::EnableLog(bool log)
{
    State().log = log;
}

void SingletonConstructor::WarnDirectCall(std::string_view className)
{
    QBLog::LogYellow("Warning", std::string(className) +
                                    ".CreateInstance() was called without being defined in SingletonCreator tables. "
                                    "This function is not meant to be used directly!");
}

void SingletonConstructor::ResetForTests()
{
    Tables& t = State();
    t.creators.clear();
    t.instances.clear();
    t.creating.clear();
    // Makes the next GetInstanceTable register the built-in creators again; with the flag left
    // set, the creator table would stay empty.
    t.initialized = false;
    t.log = false;
}

} // namespace QBTools
