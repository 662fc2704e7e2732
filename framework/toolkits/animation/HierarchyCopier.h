#pragma once
// HierarchyCopier: copies the placement of a node tree onto another tree, and builds empty copies of a tree (names
// and shape only). Mismatches are logged under "Error" and skipped; nothing is created or destroyed in the target.

#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"

namespace QBTools
{

class HierarchyCopier
{
public:
    // The local scale, position and rotation of `to` and of its subtree become those of `from`. Children pair up by
    // index when both nodes have as many; otherwise each child of `from` goes to the first direct child of `to` with
    // its name, and a child without a namesake is logged and skipped with its subtree.
    static void CopyHierarchyRecursively(const Engine::Ptr<Engine::Node>& from, const Engine::Ptr<Engine::Node>& to);
    // The local scale, world position and world rotation, recursively by index; with different child counts only the
    // two roots are copied (and the mismatch logged).
    static void CopyHierarchyRecursivelyGlobal(const Engine::Ptr<Engine::Node>& from,
                                               const Engine::Ptr<Engine::Node>& to);
    // A new tree of empty scene objects named and ordered like the given one, at the root of the active scene, every
    // object at the world origin with no rotation. None for none.
    static Engine::Ptr<Engine::SceneObject> CreateEmptyHierearchy(const Engine::Ptr<Engine::SceneObject>& sceneObject);
    static Engine::Ptr<Engine::SceneObject> CreateEmptyHierearchy(const Engine::Ptr<Engine::Node>& node);
};

} // namespace QBTools
