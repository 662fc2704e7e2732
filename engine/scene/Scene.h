#pragma once
// Engine::Scene: a loaded scene and its top-level objects, in order.

#include "engine/base/RefObject.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <vector>

namespace Engine
{

class Scene : public RefObject
{
public:
    explicit Scene(std::string name) : m_Name(std::move(name)) {}

    const std::string& Name() const { return m_Name; }
    bool IsLoaded() const { return m_Loaded; }
    // The top-level objects in scene order. The list is transient: it changes as objects come and go.
    const std::vector<Ptr<SceneObject>>& Roots() const { return m_Roots; }
    std::vector<Ptr<SceneObject>> GetRootSceneObjects() const;
    int RootCount() const { return static_cast<int>(m_Roots.size()); }
    std::string ToString() const override { return m_Name; }

private:
    friend class World;
    friend class SceneObject;
    friend class Node;

    std::string m_Name;
    bool m_Loaded = false;
    std::vector<Ptr<SceneObject>> m_Roots;
};

} // namespace Engine
