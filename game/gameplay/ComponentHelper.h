#pragma once
// ComponentHelper: finds the collider-like component of an object, or makes one on its renderer.

#include "engine/render/Renderer.h"
#include "engine/runtime/Console.h"
#include "engine/scene/SceneObject.h"

#include <type_traits>

namespace VUDaza
{

class ComponentHelper
{
public:
    // The first T on `obj` (whatever its state) or its descendants that are active below it; else a new U on the
    // first renderer found the same way (a box collider made there takes the renderer's local bounds); else none,
    // with an error line when `logError`. A template authored inactive still finds what it carries.
    template <class T, class U = T>
    static Engine::Ptr<T> FindInChildrenOrCreateOnRenderer(const Engine::Ptr<Engine::SceneObject>& obj, bool logError)
    {
        static_assert(std::is_base_of_v<T, U>);
        if (!obj) return nullptr;
        if (Engine::Ptr<T> found = FindBelow<T>(*obj)) return found;
        if (const Engine::Ptr<Engine::Renderer> renderer = FindBelow<Engine::Renderer>(*obj))
            return renderer->GetSceneObject()->AddComponent<U>();
        if (logError)
            Engine::Console::LogError("ColliderHelper.FindOrCreateInChildren() - No collider on this GameObject(" +
                                      obj->Name() + ")");
        return nullptr;
    }

private:
    // The first T on `obj`, then depth first on the children that are active themselves.
    template <class T>
    static Engine::Ptr<T> FindBelow(const Engine::SceneObject& obj)
    {
        if (Engine::Ptr<T> found = obj.GetComponent<T>()) return found;
        for (const auto& child : obj.GetNode().Children())
            if (child.Get()->ActiveSelf())
                if (Engine::Ptr<T> found = FindBelow<T>(*child.Get())) return found;
        return nullptr;
    }
};

} // namespace VUDaza
