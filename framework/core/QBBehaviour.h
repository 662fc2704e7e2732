#pragma once
// QBBehaviour: the base of every behaviour component of the system. It owns one QBObject, its component container,
// made on first use, and forwards the engine's frame, fixed-step and late calls to it. A subclass that overrides a
// hook and still wants the container passes calls the base hook.

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/QBObject.h"

#include <string>
#include <string_view>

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

    // The scene object's name without the engine's clone suffixes.
    std::string CleanedName() const;
    // Tests " (Instance)", "(Clone)" and "_iDevice" in turn: a name containing one anywhere loses that many
    // characters from its end.
    static std::string CleanObjectName(std::string_view str);
    void CleanSceneObjectName();

private:
    Engine::Ptr<QBObject> m_ComponentContainer;
};

} // namespace QBTools
