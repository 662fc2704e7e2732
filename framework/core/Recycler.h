#pragma once
// Recycler: the framework's pools of reusable objects. Each type has one last-in-first-out stack of spare objects,
// filled by callers that return objects and emptied by Create, and a count of the objects Create had to make.
// It spares allocations in code that builds and drops many small objects (temporary search lists, simulations).
//
// The pool's key is the type argument of the call, not the object's run-time type: an object returned as its base
// type waits on the base type's stack. Nothing is reset on the way in or out: framework objects go back through
// ReturnQB, which runs their Recycle first. An object already in a pool is not pooled a second time.
// Main thread only.

#include "framework/core/QBLog.h"
#include "framework/core/TypeNames.h"

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_set>
#include <vector>

namespace QBTools
{

class Recycler
{
public:
    template <class T>
    using List = std::vector<Engine::Ptr<T>>;

    // A spare T popped from T's stack; a new T (default-constructed, counted) when the stack has none.
    template <class T>
    static Engine::Ptr<T> Create();
    // Pushes the object on T's stack. A null object, or one already on the stack, is not pushed.
    template <class T>
    static void Return(const Engine::Ptr<T>& obj);
    // The object's Recycle, then Return<T>. An object already on the stack is neither recycled nor pushed again.
    template <class T>
    static void ReturnQB(const Engine::Ptr<T>& obj);
    // With recycleContent every element is returned in list order (the last one is handed out first); the list is
    // then emptied; with recycleList the emptied list itself goes to the pool of its own type (take it back with
    // Create<Recycler::List<T>>()).
    template <class T>
    static void ReturnList(const Engine::Ptr<List<T>>& objLst, bool recycleContent, bool recycleList);
    // As ReturnList, each element going through ReturnQB when recycleContent is set.
    template <class T>
    static void ReturnListQB(const Engine::Ptr<List<T>>& objLst, bool recycleContent, bool recycleList);
    // T's stack (made empty on first use); valid until the next call that changes T's pool.
    template <class T>
    static const List<T>& GetRecyclementStack();
    // How many T Create has made so far.
    template <class T>
    static int CreatedCount()
    {
        return CreatedCount(typeid(T));
    }

    // One console line per type Create has made ("QBTools.Gene = 12"), in the order the types were first made.
    static void Log();

    static void ResetForTests();

private:
    struct PoolBase
    {
        virtual ~PoolBase() = default;
    };
    template <class T>
    struct Pool : PoolBase
    {
        using Set = std::unordered_set<const T*>;
        List<T> stack;
        // What the stack holds, for the double-return test; its nodes are reused so that a steady cycle of
        // Create and Return allocates nothing.
        Set pooled;
        std::vector<typename Set::node_type> spareNodes;

        bool Remember(const T* object)
        {
            if (pooled.contains(object)) return false;
            if (spareNodes.empty())
                pooled.insert(object);
            else
            {
                typename Set::node_type node = std::move(spareNodes.back());
                spareNodes.pop_back();
                node.value() = object;
                pooled.insert(std::move(node));
            }
            return true;
        }
        void Forget(const T* object)
        {
            if (typename Set::node_type node = pooled.extract(object)) spareNodes.push_back(std::move(node));
        }
    };

    struct Tables;
    static Tables& State();
    static PoolBase* FindPool(const std::type_info& type);
    static PoolBase& AddPool(const std::type_info& type, std::unique_ptr<PoolBase> pool);
    static void CountCreation(const std::type_info& type);
    static int CreatedCount(const std::type_info& type);
    static void ReportDoubleReturn(const std::string& typeName);

    template <class T>
    static Pool<T>* FindPoolOf()
    {
        return static_cast<Pool<T>*>(FindPool(typeid(T)));
    }
    template <class T>
    static Pool<T>& PoolOf()
    {
        if (Pool<T>* pool = FindPoolOf<T>()) return *pool;
        return static_cast<Pool<T>&>(AddPool(typeid(T), std::make_unique<Pool<T>>()));
    }
    template <class T>
    static bool IsPooled(const T* object)
    {
        const Pool<T>* pool = FindPoolOf<T>();
        return pool && pool->pooled.contains(object);
    }
};

template <class T>
Engine::Ptr<T> Recycler::Create()
{
    if (Pool<T>* pool = FindPoolOf<T>())
        while (!pool->stack.empty())
        {
            Engine::Ptr<T> spare = std::move(pool->stack.back());
            pool->stack.pop_back();
            pool->Forget(spare.Get());
            // A pooled engine object destroyed meanwhile is none: it is dropped.
            if (spare) return spare;
        }
    CountCreation(typeid(T));
    return Engine::Ptr<T>(std::make_shared<T>());
}

template <class T>
void Recycler::Return(const Engine::Ptr<T>& obj)
{
    if (obj.IsNull()) return;
    Pool<T>& pool = PoolOf<T>();
    if (!pool.Remember(obj.Get()))
    {
        ReportDoubleReturn(FullTypeName<T>());
        return;
    }
    pool.stack.push_back(obj);
}

template <class T>
void Recycler::ReturnQB(const Engine::Ptr<T>& obj)
{
    if (obj.IsNull()) return;
    if (IsPooled<T>(obj.Get()))
    {
        ReportDoubleReturn(FullTypeName<T>());
        return;
    }
    obj.Get()->Recycle();
    Return<T>(obj);
}

template <class T>
void Recycler::ReturnList(const Engine::Ptr<List<T>>& objLst, bool recycleContent, bool recycleList)
{
    if (objLst.IsNull()) return;
    if (recycleContent)
        for (const Engine::Ptr<T>& obj : *objLst)
            Return<T>(obj);
    objLst->clear();
    if (recycleList) Return<List<T>>(objLst);
}

template <class T>
void Recycler::ReturnListQB(const Engine::Ptr<List<T>>& objLst, bool recycleContent, bool recycleList)
{
    if (objLst.IsNull()) return;
    if (recycleContent)
        for (const Engine::Ptr<T>& obj : *objLst)
            ReturnQB<T>(obj);
    ReturnList<T>(objLst, false, recycleList);
}

template <class T>
const Recycler::List<T>& Recycler::GetRecyclementStack()
{
    return PoolOf<T>().stack;
}

} // namespace QBTools
