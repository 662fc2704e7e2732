/*
 * Checks how the context manager singleton comes into being and what it builds: the controller
 * manager with its save file, the viewer component and the context state machine. The tests bring
 * it up through the singleton tables, directly or by registering a state that asks for it, and
 * then read the manager, the save file or the captured log. Platform, editor flag and controller
 * switch are set before the first Instance call, because they act while the manager is being made.
 * Tests that loop over cases empty the tables at the start of each pass, otherwise they would get
 * the previous manager back.
 */
#include "framework/context/ContextManager.h"

#include "framework/context/CommonState.h"
#include "framework/context/ContextViewer.h"
#include "framework/context/GamingState.h"
#include "framework/context/WaitForSyncState.h"
#include "framework/core/FSMState.h"
#include "framework/core/Singleton.h"
#include "tests/framework/input/ControllersFixture.h"

#include <gmock/gmock.h>

using namespace QBTools;

namespace ContextManagerTests
{

// Takes the context manager when it is registered, as every application state of the game does.
class ContextUser : public FSMState
{
public:
    ContextUser() : FSMState(Engine::Value("Game")) {}
    void Initialize() override
    {
        FSMState::Initialize();
        // Fills the field and creates the manager if the tables hold none. RegisterState leads
        // here, so the field is set as soon as the state has joined a machine.
        Singleton<ContextManager>::GetInstance(m_ContextManager);
    }
    Engine::Ptr<ContextManager> m_ContextManager;
};

class ContextManagerTest : public ControllerTests::ControllersFixture
{
protected:
    // Also runs after a failed ASSERT, so that a static changed by one test, such as the
    // controller switch, does not reach the next one.
    ~ContextManagerTest() override { ContextManager::ResetForTests(); }
};

TEST_F(ContextManagerTest, TheFirstRegisteredStateCreatesTheContextAndControllerManagers)
{
    const struct
    {
        Engine::RuntimePlatform platform;
        // The value expected under "3-Controller" in a newly written save: 0 for LinuxPlayer, 3
        // for Android.
        int controller;
    } cases[] = {{Engine::RuntimePlatform::LinuxPlayer, 0}, {Engine::RuntimePlatform::Android, 3}};
    for (const auto& c : cases)
    {
        SingletonConstructor::ResetForTests();
        // A save left by the previous pass would be loaded instead of made, and Android could then
        // see the value of LinuxPlayer.
        Engine::FileSystem::RemoveFile(SavePath());
        Engine::Application::SetPlatform(c.platform);
        EXPECT_FALSE(SingletonConstructor::ContainsInstance(typeid(ContextManager)));

        const auto application = Engine::New<FSM>("Application");
        const auto state = Engine::New<ContextUser>();
        application->RegisterState(state);

        ASSERT_TRUE(state->m_ContextManager);
        EXPECT_EQ(state->m_ContextManager->SceneObject()->Name(), "ContextManager");
        EXPECT_EQ(state->m_ContextManager->SceneObject()->Parent()->Name(), "CoreSystems");
        const Engine::Ptr<ControllerManager> controllers = state->m_ContextManager->GetControllerManager();
        ASSERT_TRUE(controllers);
        EXPECT_EQ(controllers, Singleton<ControllerManager>::Instance()) << "the singleton, made once";
        const nlohmann::ordered_json save = SaveJson();
        EXPECT_EQ(save.size(), 465u) << "written at once";
        EXPECT_EQ(save["3-Controller"]["Value"], c.controller) << Engine::EnumName(c.platform);

        // Later states get the same managers; nothing is written again.
        const std::string written = SaveText();
        const auto second = Engine::New<ContextUser>();
        // Both states are built with the reference "Game", and a machine finds its states by
        // reference, so the second one needs its own before it joins.
        second->SetReference(Engine::Value("Error"));
        application->RegisterState(second);
        EXPECT_EQ(second->m_ContextManager, state->m_ContextManager);
        EXPECT_EQ(SaveText(), written);
        application->Shutdown();
    }
    // A missing save file is a normal start, so neither pass may log an error.
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(ContextManagerTest, ACorruptControllersFileIsKeptAsideAndRebuiltAtCreation)
{
    // The text stops after the first key, so it is not valid JSON and loading has to fail.
    const std::string corrupt = "{\"0-Controller\": ";
    m_DataDir.Write("Saves/Controllers.json", corrupt);
    const Engine::Ptr<ContextManager> manager = Singleton<ContextManager>::Instance();
    ASSERT_TRUE(manager->GetControllerManager());
    EXPECT_EQ(SaveJson().size(), 465u);
    // The broken text must survive unchanged beside the new file. If there is no such file,
    // value_or gives an empty text and the comparison fails.
    EXPECT_EQ(Engine::FileSystem::ReadFile(SavePath() + ".corrupt").value_or(""), corrupt);
    EXPECT_TRUE(m_Log.Contains("SaveFile.LoadSave() failed - Recreating deprecated save file"));
}

TEST_F(ContextManagerTest, WithoutTheControllerSwitchNoControllerManagerIsMade)
{
    ContextManager::s_UseControllerManager() = false;
    const Engine::Ptr<ContextManager> manager = Singleton<ContextManager>::Instance();
    ASSERT_TRUE(manager);
    EXPECT_FALSE(manager->GetControllerManager());
    EXPECT_FALSE(SingletonConstructor::ContainsInstance(typeid(ControllerManager)));
    EXPECT_FALSE(Engine::FileSystem::Exists(SavePath()));
}

TEST_F(ContextManagerTest, OnlyTheDesktopEditorsGetTheViewer)
{
    const struct
    {
        bool editor;
        Engine::RuntimePlatform platform;
        // True needs both conditions: the LinuxEditor row shows that the editor flag alone is not
        // enough, and the fourth row that a desktop editor platform alone is not.
        bool viewer;
    } cases[] = {{true, Engine::RuntimePlatform::OSXEditor, true},
                 {true, Engine::RuntimePlatform::WindowsEditor, true},
                 {true, Engine::RuntimePlatform::LinuxEditor, false},
                 {false, Engine::RuntimePlatform::WindowsEditor, false},
                 {true, Engine::RuntimePlatform::Android, false}};
    for (const auto& c : cases)
    {
        SingletonConstructor::ResetForTests();
        Engine::Application::SetIsEditor(c.editor);
        Engine::Application::SetPlatform(c.platform);
        const Engine::Ptr<ContextManager> manager = Singleton<ContextManager>::Instance();
        EXPECT_EQ(static_cast<bool>(manager->SceneObject()->GetComponent<ContextViewer>()), c.viewer)
            << Engine::EnumName(c.platform) << " editor " << c.editor;
        manager->Shutdown();
    }
}

TEST_F(ContextManagerTest, TheContextMachineStartsWithWaitForSyncPushedOnCommon)
{
    const Engine::Ptr<ContextManager> manager = Singleton<ContextManager>::Instance();
    const Engine::Ptr<FSM> fsm = manager->CreateContextFsm();
    EXPECT_EQ(manager->ContextFsm(), fsm);
    EXPECT_EQ(fsm->Name(), "CtxFsm");
    EXPECT_EQ(fsm->Reference(), Engine::Value("CtxFsm"));
    EXPECT_EQ(fsm->StateChangeMode(), FSM::EMode::Immediate);
    // A SetState call without a stack argument therefore swaps the top state and leaves those
    // below it.
    EXPECT_EQ(fsm->DefaultChange().Stack(), FSM::EStack::Replace);
    EXPECT_EQ(fsm->States().Count(), 3);
    EXPECT_TRUE(fsm->GetState(EContextState::Common).As<CommonState>());
    EXPECT_TRUE(fsm->GetState(EContextState::WaitForSync).As<WaitForSyncState>());
    EXPECT_TRUE(fsm->GetState(EContextState::Gaming).As<GamingState>());
    // Immediate mode: both changes went through inside their SetState calls.
    ASSERT_EQ(fsm->StateStackCount(), 2);
    // Index 0 is the top of the stack: Common was set first and WaitForSync pushed over it.
    EXPECT_EQ(fsm->GetStackState(0)->Reference(), Engine::Value(EContextState::WaitForSync));
    EXPECT_EQ(fsm->GetStackState(1)->Reference(), Engine::Value(EContextState::Common));
    EXPECT_EQ(manager->GetTopStateReference(), Engine::Value(EContextState::WaitForSync));

    // A new machine replaces the old one, which is shut down first.
    const Engine::Ptr<FSM> second = manager->CreateContextFsm();
    EXPECT_NE(second, fsm);
    EXPECT_EQ(manager->ContextFsm(), second);
    // The test still holds the old machine, so it can see that it was emptied and not merely let
    // go.
    EXPECT_EQ(fsm->StateStackCount(), 0);
    EXPECT_EQ(fsm->States().Count(), 0);
    manager->Shutdown();
    EXPECT_FALSE(manager->ContextFsm());
    EXPECT_EQ(second->States().Count(), 0);
}

} // namespace ContextManagerTests
