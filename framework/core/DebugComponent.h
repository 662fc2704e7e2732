#pragma once
// DebugComponent<T>: the base of the developer switch components (T is the switch class itself). A switch is
// authored on a scene object and read through Inst(); a missing switch is added to the "CoreSystems" object with its
// constructor defaults and the warning "Missing DebugComponent '<T's full type name>'".

#include "framework/core/Finder.h"
#include "framework/core/QBBehaviour.h"
#include "framework/core/TypeNames.h"
#include "framework/util/EngineExtensions.h"

namespace QBTools
{

template <class T>
class DebugComponent : public QBBehaviour
{
public:
    void OnCreate() override
    {
        QBBehaviour::OnCreate();
        Instance() = GetComponent<T>();
    }

    // The switch; never none.
    static Engine::Ptr<T> Inst()
    {
        Engine::Ptr<T>& instance = Instance();
        if (!instance)
        {
            const Engine::Ptr<Engine::Node> coreSystems = Finder::FindRoot("CoreSystems");
            instance = EngineExtensions::GetOrAddComponent<T>(coreSystems->GetSceneObject());
            QBLog::LogYellow("Warning", "Missing DebugComponent '" + FullTypeName<T>() + "'");
        }
        return instance;
    }

    static void ResetForTests() { Instance() = nullptr; }

private:
    static Engine::Ptr<T>& Instance()
    {
        static Engine::Ptr<T> instance;
        return instance;
    }
};

} // namespace QBTools
