#pragma once
// QBBehaviour: the base of every behaviour component of the system. It owns one QBObject, its component container,
// made on first use, and forwards the engine's frame, fixed-step and late calls to it, the immediate-mode GUI pass to
// its DebugGui and the debug drawing pass to its DebugDraw. A subclass that overrides a hook and still wants the
// container passes calls the base hook.

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Finder.h"
#include "framework/core/QBObject.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QBTools
{

class QBBehaviour : public Engine::Behaviour
{
public:
    // The container; made on first access with this behaviour as its behaviour root.
    Engine::Ptr<QBObject> ComponentContainer();
    // A container exists (asking does not make one).
    bool HasQBComponents() const { return static_cast<bool>(m_ComponentContainer); }

    void OnCreate() override;
    void OnFirstFrame() override {}
    void OnFrame() override;
    void OnFixedStep() override;
    void OnLateFrame() override;
    void OnTeardown() override;
    void OnImmediateGui() override;
    void OnDebugDraw() override;

    // The scene object's name without the engine's clone suffixes.
    std::string CleanedName() const;
    // Tests " (Instance)", "(Clone)" and "_iDevice" in turn: a name containing one anywhere loses that many
    // characters from its end.
    static std::string CleanObjectName(std::string_view str);
    void CleanSceneObjectName();

    // Scene searches rooted at this behaviour's scene object (or node) unless a root is given (Finder).
    // `objectName` under the root by exact name into `obj`, as Finder::FindSceneObject's out form.
    bool FindSceneObject(Engine::Ptr<Engine::SceneObject>& obj, std::string_view objectName,
                         std::optional<bool> setActive = std::nullopt,
                         const Engine::Ptr<Engine::SceneObject>& root = nullptr, bool logError = true);
    // Every T of the object named `objectName` and of its descendants, as Finder::FindComponents.
    template <class T>
    std::vector<Engine::Ptr<T>> FindComponent(std::string_view objectName,
                                              const Engine::Ptr<Engine::Node>& root = nullptr,
                                              bool considerRoot = false, bool includeInactive = false)
    {
        return Finder::FindComponents<T>(root ? root : NodePtr(), objectName, considerRoot, includeInactive);
    }
    // The first T of the object named `objectName` into `comp`, as Finder::FindComponent's out form.
    template <class T>
    bool FindComponent(Engine::Ptr<T>& comp, std::string_view objectName, std::optional<bool> setActive = std::nullopt,
                       const Engine::Ptr<Engine::SceneObject>& root = nullptr, bool considerRoot = false,
                       bool logError = true)
    {
        return Finder::FindComponent<T>(comp, root ? root : GetSceneObject(), objectName, setActive, considerRoot,
                                        logError);
    }

private:
    Engine::Ptr<QBObject> m_ComponentContainer;
};

} // namespace QBTools
