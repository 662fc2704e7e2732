#pragma once
// Creating, destroying and keeping engine objects.

#include "engine/scene/SceneObject.h"

namespace Engine
{

// Marks the object destroyed at once (it tests false from now on) and runs its teardown at the end of the frame.
// Destroying a scene object destroys everything below it; a component goes alone. A node cannot be destroyed.
void Destroy(const Ptr<Object>& object);
// Destroy with the teardown at once (tools and tests).
void DestroyImmediate(const Ptr<Object>& object);
// Keeps the object's top-level object across single-mode scene loads.
void DontDestroyOnLoad(const Ptr<SceneObject>& object);

// Clones a live hierarchy: names get "(Clone)", registered component fields are copied, and references to objects
// inside the hierarchy point at their clones. The clone goes under `parent`, or to the root of the active scene.
Ptr<SceneObject> Instantiate(const Ptr<SceneObject>& original, Node* parent = nullptr, bool worldPositionStays = false);
template <class T>
    requires std::is_base_of_v<Component, T>
Ptr<T> Instantiate(const Ptr<T>& original, Node* parent = nullptr)
{
    if (!original || !original->Owner())
        return nullptr;
    const auto& components = original->Owner()->Components();
    size_t index = 0;
    while (index < components.size() && components[index].Get() != original.Get())
        ++index;
    Ptr<SceneObject> clone = Instantiate(original->GetSceneObject(), parent);
    if (!clone || index >= clone->Components().size())
        return nullptr;
    return clone->Components()[index].template As<T>();
}

} // namespace Engine
