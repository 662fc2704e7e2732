/*
 * Checks the life of the MobileMain root by writing down the order of its hooks. A root, a
 * manager, a container child and a state each add a line to one shared journal when they are
 * called, and the tests take the journal and compare it. Creation hooks run when the root's object
 * becomes active; managers and the application start in the first frame, so most tests make a root
 * and then run frames. Further tests cover a second root, settings, teardown and the application
 * callbacks.
 */
#include "framework/core/MobileMain.h"

#include "engine/base/TypeRegistry.h"

#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "framework/core/FSMState.h"
#include "framework/data/localization/UIWrapper.h"
#include "framework/input/Uninput.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using Engine::Ptr;
using Engine::SceneObject;
using Engine::Value;
using QBTools::MobileMain;

// One list shared by the recording classes below, so that the order between different objects can
// be seen. It outlives a test, and the fixture empties it at the start.
std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

void Note(std::string line)
{
    Journal().push_back(std::move(line));
}

// Swapping with an empty list returns the lines and clears the journal in one step, so each check
// sees just what happened since the last take.
std::vector<std::string> TakeJournal()
{
    std::vector<std::string> taken;
    taken.swap(Journal());
    return taken;
}

// Notes Clear and the three update passes. The methods with empty bodies leave no line, so their
// calls do not show in the expected lists.
class RecordingManager : public QBTools::QBObject, public QBTools::IManager
{
public:
    void Initialize() override {}
    void Clear() override { Note("Manager.Clear"); }
    void Shutdown() override {}
    void FrameUpdate() override { Note("Manager.Frame"); }
    void LateFrameUpdate() override { Note("Manager.Late"); }
    void FixedStepUpdate() override { Note("Manager.Fixed"); }
    void DebugGui() override {}
    void DebugDraw() override {}
};

class RecordingChild : public QBTools::QBObject
{
public:
    void FrameUpdate() override { Note("Container.Frame"); }
    void LateFrameUpdate() override { Note("Container.Late"); }
    void FixedStepUpdate() override { Note("Container.Fixed"); }
};

class RecordingState : public QBTools::FSMState
{
public:
    // The same reference is passed to SetState in StartApplication; the two must stay equal for
    // the state to be found.
    RecordingState() : FSMState(Value("Home")) {}
    void Enter() override
    {
        FSMState::Enter();
        Note("State.Enter");
    }
    void FrontUpdate() override { Note("State.Frame"); }
    void FrontFixedUpdate() override { Note("State.Fixed"); }
    void FrontLateUpdate() override { Note("State.Late"); }
};

// Each override notes its name first. Those that call the base keep its work; OnCreated,
// OnReloadScene, InitializeAssetManagerFolders and StartApplication replace it, so the base
// versions of these four do not run in these tests.
class RecordingRoot : public MobileMain
{
protected:
    Ptr<QBTools::FSM> CreateApplicationFSM(const Value& reference) override
    {
        Note("CreateApplicationFSM(" + reference.ToString() + ")");
        return MobileMain::CreateApplicationFSM(reference);
    }
    void OnCreated() override
    {
        Note("OnCreated");
        // This child is the source of the "Container" lines: it is reached through the root's
        // component container, not through the list of managers.
        ComponentContainer()->AddQBComponent<RecordingChild>();
    }
    void InitializeLogger() override
    {
        Note("InitializeLogger");
        MobileMain::InitializeLogger();
    }
    void OnReloadScene() override { Note("OnReloadScene"); }
    void CreateManagers(ManagerList& managers) override
    {
        Note("CreateManagers");
        MobileMain::CreateManagers(managers);
        // Added after the base has filled the list. The first test expects two managers with the
        // input manager at index 0, so this one is the second.
        managers.push_back(Ptr<RecordingManager>(Engine::New<RecordingManager>()));
    }
    void InitializeAssetManagerFolders() override { Note("InitializeAssetManagerFolders"); }
    void InitializeUninput(ManagerList* managers) override
    {
        Note("InitializeUninput");
        MobileMain::InitializeUninput(managers);
    }
    void StartApplication() override
    {
        Note("StartApplication");
        m_Application->RegisterState(Ptr<QBTools::FSMState>(Engine::New<RecordingState>()));
        // Choosing the state does not enter it at once: in the first frame "State.Enter" comes
        // after "Container.Frame" and "Manager.Frame", just before the state's first update.
        m_Application->SetState(Value("Home"));
    }
};

class MobileMainTest : public QuorvaneTest::PlayerTest
{
protected:
    MobileMainTest()
    {
        Journal().clear();
        // A power of two is exact in a float, so adding steps brings no rounding error that could
        // shift a fixed pass to another frame. The tests expect one fixed pass in each frame after
        // the first.
        Engine::Time::SetFixedDeltaTime(1.0f / 64);
        // No UI here: the input manager finds no event system and looks for no control.
        QBTools::UI::UIWrapper::SetCurrentEventSystemIsNull([] { return true; });
        // As a scene file's component is: by name, with the root's fields.
        Engine::TypeRegistry::Register<RecordingRoot, MobileMain>("Tests.RecordingRoot");
    }

    // A root on an object that is inactive until `setUp` ran, so that authored fields are set before creation.
    Ptr<RecordingRoot> MakeRoot(const std::function<void(RecordingRoot&)>& setUp = {})
    {
        const Ptr<SceneObject> holder = SceneObject::Create("CoreSystems");
        holder->SetActive(false);
        const Ptr<RecordingRoot> root = holder->AddComponent<RecordingRoot>();
        if (setUp) setUp(*root);
        // Activation is what creates the root and runs its creation hooks, so `setUp` has to be
        // finished by now. When another root already exists, this also destroys the new one, and
        // the pointer returned below is null.
        holder->SetActive(true);
        return root;
    }
};

TEST_F(MobileMainTest, HooksRunInTheirOrderOverThreeFrames)
{
    const Ptr<RecordingRoot> root = MakeRoot();
    EXPECT_THAT(TakeJournal(),
                testing::ElementsAre("CreateApplicationFSM(Application)", "OnCreated", "InitializeLogger"));

    // The first frame sets up the managers and the application before its updates. It has no fixed
    // pass, which is why it is checked apart from the frames after it.
    RunFrames(1);
    EXPECT_THAT(TakeJournal(),
                testing::ElementsAre("CreateManagers", "InitializeAssetManagerFolders", "InitializeUninput",
                                     "StartApplication", "Container.Frame", "Manager.Frame", "State.Enter",
                                     "State.Frame", "Container.Late", "Manager.Late", "State.Late"));
    // A regular frame makes three passes: fixed, frame and late. In each of them the container
    // comes first, then the managers, then the state.
    const std::vector<std::string> frame = {"Container.Fixed", "Manager.Fixed", "State.Fixed",
                                            "Container.Frame", "Manager.Frame", "State.Frame",
                                            "Container.Late",  "Manager.Late",  "State.Late"};
    RunFrames(2);
    std::vector<std::string> twice = frame;
    twice.insert(twice.end(), frame.begin(), frame.end());
    EXPECT_EQ(TakeJournal(), twice);

    // Stops the test on a wrong count, because the next line reads the first manager by index.
    ASSERT_EQ(root->ManagersCount(), 2);
    EXPECT_TRUE(root->Managers()[0].As<QBTools::Uninput>()) << "the input manager first";
    EXPECT_EQ(MobileMain::Fsm(), root->ApplicationFsm());
    EXPECT_EQ(root->ApplicationFsm()->Name(), "Application");
    // The root has been moved to the scene that survives scene loads, although its object was
    // created like any other.
    EXPECT_EQ(root->GetSceneObject()->GetScene()->Name(), "DontDestroyOnLoad");

    // An inactive state machine gets no pass; the container and the managers still do.
    root->ApplicationFsm()->SetQBActive(false);
    RunFrames(1);
    EXPECT_THAT(TakeJournal(), testing::ElementsAre("Container.Fixed", "Manager.Fixed", "Container.Frame",
                                                    "Manager.Frame", "Container.Late", "Manager.Late"));
    MobileMain::ClearManagers();
    EXPECT_THAT(TakeJournal(), testing::ElementsAre("Manager.Clear"));
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(MobileMainTest, ASecondRootHandsOverToTheFirst)
{
    const Ptr<RecordingRoot> first = MakeRoot();
    RunFrames(1);
    // Drops the first root's creation and start lines, so that the next check shows what the
    // second root adds.
    TakeJournal();

    const Ptr<RecordingRoot> second = MakeRoot();
    EXPECT_FALSE(second) << "destroyed with its object during its creation";
    EXPECT_THAT(TakeJournal(), testing::ElementsAre("OnReloadScene"));
    RunFrames(1);
    // The first root goes on writing its frame lines, so the journal is not empty here. Printing
    // it as one text lets a single search show that the managers were not made a second time.
    EXPECT_EQ(testing::PrintToString(TakeJournal()).find("CreateManagers"), std::string::npos);
    EXPECT_EQ(MobileMain::Instance(), first);
}

TEST_F(MobileMainTest, TheRootSingletonIsNoneUntilARootRegisters)
{
    // A playing application would make a behaviour singleton on demand; the root is placed, never made so.
    EXPECT_FALSE(QBTools::QBBehaviourPersistantSingleton<MobileMain>::Instance());
    // The lookup above must also have left no root behind in the scene, so asking for the instance
    // has no side effect there.
    EXPECT_FALSE(QBTools::Finder::FindInScene("QBTools.MobileMain"));
    EXPECT_FALSE(MobileMain::IsInstanciated());

    const Ptr<RecordingRoot> root = MakeRoot();
    EXPECT_EQ(QBTools::QBBehaviourPersistantSingleton<MobileMain>::Instance(), root);
}

TEST_F(MobileMainTest, SettingsTakeEffectAtCreationAndFirstFrame)
{
    EXPECT_EQ(MobileMain::ForcedLanguage(), Engine::SystemLanguage::English) << "no root yet";
    EXPECT_FALSE(MobileMain::Fsm());
    const Ptr<SceneObject> banner = SceneObject::Create("Banner");
    const Ptr<RecordingRoot> root = MakeRoot(
        [&](RecordingRoot& r)
        {
            // The list holds an empty entry on purpose: the banner must be switched off and the
            // null one passed over.
            r.m_ToDeactiveAtStart = {banner, nullptr};
            r.m_ForceLanguage = Engine::SystemLanguage::French;
            r.m_MissingText = QBTools::Localization::EMissingTextBehaviour::DisplayKey;
        });
    EXPECT_FALSE(banner->ActiveSelf());
    EXPECT_EQ(MobileMain::ForcedLanguage(), Engine::SystemLanguage::French);
    EXPECT_TRUE(QBTools::QBLog::IsLogTypeEnabled("Save"));
    // The two settings apply at different times. The language already holds after creation, while
    // the missing-text mode keeps its old value until the first frame has run.
    EXPECT_EQ(QBTools::Localization::MissingCase(), QBTools::Localization::EMissingTextBehaviour::KeepEmpty);
    RunFrames(1);
    EXPECT_EQ(QBTools::Localization::MissingCase(), QBTools::Localization::EMissingTextBehaviour::DisplayKey);
    EXPECT_EQ(root->m_MissingTextMem, QBTools::Localization::EMissingTextBehaviour::DisplayKey);
}

// A root that lists its own object among the objects to switch off holds that object through its own field: the
// teardown breaks the loop, so nothing of it outlives the player (LeakSanitizer reported 1,312 bytes).
TEST_F(MobileMainTest, ARootListingItsOwnObjectIsFreedAtShutdown)
{
    // A weak pointer watches the object without keeping it alive, so it can show after the
    // shutdown whether another owner is left.
    std::weak_ptr<SceneObject> object;
    {
        // Lives in an inner scope, so this pointer is gone before the shutdown and cannot be what
        // keeps the root alive.
        const Ptr<RecordingRoot> root =
            MakeRoot([&](RecordingRoot& r) { r.m_ToDeactiveAtStart = {r.GetSceneObject()}; });
        object = root->GetSceneObject().Shared();
        EXPECT_FALSE(root->GetSceneObject()->ActiveSelf()) << "switched off as asked";
        RunFrames(1);
    }
    m_Player->Shutdown();
    EXPECT_TRUE(object.expired());
}

TEST_F(MobileMainTest, ApplicationNotificationsReachTheStaticCallbacks)
{
    MakeRoot();
    std::vector<std::string> heard;
    // Pause and quit take added listeners, while focus is one function that is assigned, so a
    // later assignment replaces the earlier one. The listeners write to the local `heard` by
    // reference.
    MobileMain::OnAppPauseCallback().Add([&](bool paused) { heard.push_back(paused ? "pause" : "resume"); });
    MobileMain::OnAppFocusCallback() = [&](bool focused) { heard.push_back(focused ? "focus" : "blur"); };
    MobileMain::OnAppQuitCallback().Add([&] { heard.push_back("quit"); });
    m_Player->Run(3);
    m_Player->Pause(true);
    m_Player->Pause(false);
    m_Player->Focus(false);
    // As the command-line job ends a run of a set number of frames.
    m_Player->Quit();
    // The second Quit must stay without effect: the expected list holds "quit" once. The three
    // frames run before add nothing to it either.
    m_Player->Quit();
    EXPECT_THAT(heard, testing::ElementsAre("pause", "resume", "blur", "quit"));
}

} // namespace
