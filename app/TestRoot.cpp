/*
 * Runs a framework application with a single state and logs at quit how far it got.
 * StartApplication registers and selects the state, OnFrame counts this object's own frames, and
 * the state keeps a separate count of its FrontUpdate calls. OnAppQuit looks the state up again by
 * name and prints both counts, so a difference between them shows in one line.
 */
#include "app/TestRoot.h"

#include "engine/base/TypeRegistry.h"
#include "engine/runtime/Console.h"
#include "framework/assets/AssetManager.h"
#include "framework/core/FSMState.h"

namespace QuorvaneApp
{

namespace
{

// The state's constructor, SetState and GetState share this text as the key, so they cannot drift
// apart.
constexpr const char* c_RunningState = "Running";

// The one application state: it counts the frames it is updated in front.
class RunningState : public QBTools::FSMState
{
public:
    RunningState() : FSMState(Engine::Value(c_RunningState)) {}

    void Enter() override
    {
        FSMState::Enter();
        Engine::Console::Log("Application state '" + Reference().ToString() + "' entered");
    }
    void FrontUpdate() override { ++m_Updates; }
    int Updates() const { return m_Updates; }

private:
    int m_Updates = 0;
};

} // namespace

void TestRoot::OnCreated()
{
    Engine::Console::Log("Application root '" + Name() + "' created");
}

void TestRoot::StartApplication()
{
    // Registration comes first because SetState is given only the name, not the object.
    m_Application->RegisterState(Engine::Ptr<QBTools::FSMState>(Engine::New<RunningState>()));
    m_Application->SetState(Engine::Value(c_RunningState));
    if (!m_StartTemplate.empty()) QBTools::AssetManager::InstantiateResource<Engine::SceneObject>(m_StartTemplate);
}

void TestRoot::OnFrame()
{
    MobileMain::OnFrame();
    ++m_Frames;
}

void TestRoot::OnAppQuit()
{
    MobileMain::OnAppQuit();
    // Without an application `state` is null, and the line below then reports 0 updates instead of
    // reading through it.
    const auto state =
        m_Application ? m_Application->GetState(Engine::Value(c_RunningState)).As<RunningState>() : nullptr;
    Engine::Console::Log("Application root quit after " + std::to_string(m_Frames) + " frames: " +
                         std::to_string(ManagersCount()) + " manager(s), state '" + std::string(c_RunningState) +
                         "' updated " + std::to_string(state ? state->Updates() : 0) + " times");
}

void RegisterTestRootTypes()
{
    Engine::TypeRegistry::Register<TestRoot, QBTools::MobileMain>("QuorvaneApp.TestRoot")
        .Field("m_StartTemplate", &TestRoot::m_StartTemplate);
}

} // namespace QuorvaneApp
