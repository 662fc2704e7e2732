/*
 * Exercises single states and the machines nested below them, then the static exchange table and
 * the lookups below a GUI root. The machine tests queue a change with SetState, let FrameUpdate or
 * ProceedStateChanges carry it out, and compare the recorded calls with an exact expected order.
 * Nested machines are pushed into an owner state, which becomes their parent and passes frame
 * updates down to them. Journal, exchange table and log settings are shared by all states, so the
 * main fixture clears them before each test.
 */
#include "framework/core/FSMState.h"

#include "engine/runtime/Time.h"
#include "framework/core/FSM.h"
#include "framework/core/QBLog.h"
#include "tests/framework/core/FSMRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>

using namespace QBTools;
using Engine::Ptr;
using Engine::Value;

namespace FSMStateTests
{

using FSMTests::Journal;
using FSMTests::Recorder;
using FSMTests::TakeJournal;

// AppState and MapMenu both have the number 0; the exchange-table test uses this pair to show that
// a key's type matters as well as its number.
QB_ENUM(EExchange, int, AppState = 0, CreditsPartnersOnly = 2, LevelToLoad = 3)
QB_ENUM(EMap, int, MapMenu = 0, Basilique = 1)

class FSMStateTest : public QuorvaneTest::PlayerTest
{
protected:
    FSMStateTest()
    {
        Journal().clear();
        FSMState::ClearExchangeTable();
        QBLog::ResetForTests();
        RunFrames(1);
    }

    // Registers the state without entering it. Update recording is on, so the expected strings
    // must include the Front and Back calls of each frame.
    Ptr<Recorder> Add(const Ptr<FSM>& fsm, const char* id)
    {
        auto state = Engine::New<Recorder>(Value(id));
        state->recordUpdates = true;
        fsm->RegisterState(state);
        return state;
    }
};

// A plain state that notes when the base Enter and Exit reach the exchange-table hooks.
class Loader : public FSMState
{
public:
    using FSMState::FSMState;
    std::string calls;
    void LoadDataFromExchangeTable() override { calls += "load "; }
    void UnloadDataFromExchangeTable() override { calls += "unload "; }
};

TEST_F(FSMStateTest, TheBaseStateLogsItsOperationsAndAnswersTheDefaultVotes)
{
    QBLog::EnableLogType("FSMState", true);
    auto fsm = Engine::New<FSM>(Value("App"));
    auto state = Engine::New<Loader>(Value("S"));
    EXPECT_TRUE(state->IsOver()) << "never pushed";
    EXPECT_EQ(state->StackIndex(), -1);
    // By default a state declines to leave for nothing but accepts any given state, here even
    // itself. This is why idle frames in the later journals show Can(-)=0.
    EXPECT_FALSE(state->CanMoveTo(nullptr));
    EXPECT_TRUE(state->CanMoveTo(state));

    fsm->RegisterState(state);
    EXPECT_EQ(state->Name(), "FSMStateTests.Loader - System.String.S");
    // The request is enough to raise NeedToExit, even though the state has not been entered yet.
    state->AskForExit(nullptr);
    EXPECT_TRUE(m_Log.Contains("FSMState - AskForExit: FSMStateTests.Loader - System.String.S | \nnextState: null"));
    EXPECT_TRUE(state->NeedToExit());

    // SetState only queues the change; the entry, and with it the load hook, happens in
    // FrameUpdate.
    fsm->SetState(Value("S"));
    fsm->FrameUpdate();
    EXPECT_TRUE(m_Log.Contains("FSMState - Set State S"));
    EXPECT_TRUE(m_Log.Contains("FSMState - Enter: FSMStateTests.Loader - System.String.S"));
    EXPECT_FALSE(state->IsOver()) << "pushing clears the over flag";
    EXPECT_TRUE(state->Active());
    // Ending the state only marks it. The next FrameUpdate performs the exit, which runs the
    // unload hook.
    state->EndState();
    fsm->FrameUpdate();
    EXPECT_TRUE(m_Log.Contains("FSMState - Exit: FSMStateTests.Loader - System.String.S"));
    EXPECT_EQ(state->calls, "load unload ");

    m_Log.Clear();
    // A state without a reference can still be built and initialized: the problem is logged, not
    // thrown.
    auto unnamed = Engine::New<FSMState>(Value());
    unnamed->Initialize();
    EXPECT_TRUE(m_Log.Contains("FSMState must have a non null reference identifier is invalid"));
    EXPECT_TRUE(m_Log.Contains("FSMState.Reference is invalid"));
}

TEST_F(FSMStateTest, StateTimeStartsAtZeroAndGrowsByTheScaledFrameTimeAlsoInTheBackground)
{
    auto fsm = Engine::New<FSM>(Value("App"));
    auto a = Add(fsm, "A");
    auto b = Add(fsm, "B");
    // Time moves first and the machine is updated by hand afterwards, so each update adds the
    // delta of the frame just run.
    const auto frame = [&]
    {
        RunFrames(1, 1.0f / 64);
        fsm->FrameUpdate();
    };
    fsm->SetState(Value("A"));
    frame();
    frame();
    // The frame that enters A counts too, so two frames give 2/64. Powers of two are exact in a
    // float, which makes the equality checks reliable.
    EXPECT_EQ(a->StateTime(), 2.0f / 64);
    fsm->SetState(Value("B"), FSM::EStack::Push);
    frame();
    // Halves the next delta from 1/64 to 1/128.
    Engine::Time::SetTimeScale(0.5f);
    frame();
    // Four frames in a row. The first and third enter a state and hold no votes; the second and
    // fourth have nothing queued, so each stacked state is asked whether it can move to null.
    EXPECT_EQ(TakeJournal(),
              "A.Enter A.Top(A) A.Front A.Can(-)=0 A.Front B.Enter A.FrontToBack B.Top(B) A.Top(B) B.Front A.Back "
              "B.Can(-)=0 A.Can(-)=0 B.Front A.Back");
    // A spends two frames in front and two behind B: three at 1/64 and the last at 1/128. B has
    // only the last two.
    EXPECT_EQ(a->StateTime(), 3.0f / 64 + 1.0f / 128);
    EXPECT_EQ(b->StateTime(), 1.0f / 64 + 1.0f / 128);
    EXPECT_EQ(b->timesAtEnter, std::vector<float>{0.0f});
}

TEST_F(FSMStateTest, ASubStateMachineRunsOnlyWhileItsOwnerStandsInFrontUnlessSetToRunBehind)
{
    auto app = Engine::New<FSM>(Value("App"));
    auto p = Add(app, "P");
    auto q = Add(app, "Q");
    auto game = Engine::New<FSM>(Value("Game"));
    auto x = Add(game, "X");
    auto y = Add(game, "Y");
    // From here on only app is updated by the test; game gets its frames through P.
    p->PushSubFsm(game);
    EXPECT_EQ(game->Parent(), p);
    ASSERT_EQ(p->SubFsmsList().size(), 1u);

    struct Step
    {
        std::function<void()> before;
        const char* calls;
    };
    // Each step builds on the one before. First P enters and updates, then its machine starts X
    // within the same frame. The second step leaves Y queued, because nothing runs behind Q. In
    // the third, background updates let X run Back while Y still waits; in the fourth, background
    // changes are allowed too and Y enters. When Q ends, P and then Y, the top of its machine,
    // return to the front, while X stays behind Y.
    const Step steps[] = {
        {[&]
         {
             app->SetState(Value("P"));
             game->SetState(Value("X"));
         },
         "P.Enter P.Top(P) P.Front X.Enter P.Sub(X) X.Top(X) X.Front"},
        // A popup over the owner: the owner runs its background hook and its machine gets nothing.
        {[&]
         {
             app->SetState(Value("Q"), FSM::EStack::Push);
             game->SetState(Value("Y"), FSM::EStack::Push);
         },
         "Q.Enter P.FrontToBack X.FrontToBack Q.Top(Q) P.Top(Q) Q.Front P.Back"},
        {[&]
         {
             game->SetExecuteBackgroundUpdates(true);
             game->SetProcessBackgroundStateChanges(false);
         },
         "Q.Can(-)=0 P.Can(-)=0 Q.Front P.Back X.Back"},
        {[&] { game->SetProcessBackgroundStateChanges(true); },
         "Q.Can(-)=0 P.Can(-)=0 Q.Front P.Back Y.Enter X.FrontToBack P.Sub(Y) Y.Top(Y) X.Top(Y) Y.Back X.Back"},
        {[&] { q->EndState(); },
         "Q.Exit P.Can(-)=0 P.BackToFront Y.BackToFront P.Top(P) P.Front Y.Can(-)=0 X.Can(-)=0 Y.Front X.Back"},
    };
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(i);
        steps[i].before();
        RunFrames(1);
        app->FrameUpdate();
        EXPECT_EQ(TakeJournal(), steps[i].calls);
        // Y is still queued, so X remains the top of its own machine, but not of the hierarchy,
        // since Q covers its owner.
        if (i == 1)
        {
            EXPECT_EQ(game->NextStatesCount(), 1);
            EXPECT_FALSE(x->IsTopStateInHierarchy());
            EXPECT_TRUE(x->IsTopStateSelf());
        }
    }
    // Now Y tops its machine and its owner P tops the outer one, so both levels agree.
    EXPECT_TRUE(y->IsTopStateInHierarchy());
}

TEST_F(FSMStateTest, SubStateChangesClimbToTheRootAndTheTreePrintsAsIndentedLines)
{
    auto root = Engine::New<FSM>(Value("Root"));
    auto r = Add(root, "R");
    auto sub1 = Engine::New<FSM>(Value("Sub1"));
    auto s = Add(sub1, "S");
    auto sub2 = Engine::New<FSM>(Value("Sub2"));
    Add(sub2, "T");
    r->PushSubFsm(sub1);
    s->PushSubFsm(sub2);
    root->SetState(Value("R"));
    sub1->SetState(Value("S"));
    // The owners are entered from the outside in, and their calls are then dropped, so the journal
    // below holds only what T causes.
    root->ProceedStateChanges(true, true);
    sub1->ProceedStateChanges(true, true);
    TakeJournal();

    sub2->SetState(Value("T"));
    sub2->ProceedStateChanges(true, true);
    // The innermost owner hears of the change first, then the one above it, and only then T gets
    // its top-state call.
    EXPECT_EQ(TakeJournal(), "T.Enter S.Sub(T) R.Sub(T) T.Top(T)");
    // A state is printed one tab deeper than its machine, and a sub state machine two tabs deeper
    // than its owner: 1 and 2 for Root and R, 4 and 5 for Sub1 and S, 7 and 8 for Sub2 and T.
    EXPECT_EQ(root->FormatSubStatesList(0),
              "\tRoot\n\t\tR\n\t\t\t\tSub1\n\t\t\t\t\tS\n\t\t\t\t\t\t\tSub2\n\t\t\t\t\t\t\t\tT\n");
}

TEST_F(FSMStateTest, SubStateMachinesAreAddedOncePerReferenceAndRemovedWithOrWithoutShutdown)
{
    auto owner = Engine::New<Recorder>(Value("Owner"));
    auto game = Engine::New<FSM>(Value("Game"));
    auto play = Add(game, "Play");
    owner->PushSubFsm(game, false);
    game->SetState(Value("Play"));
    game->ProceedStateChanges(true, true);
    TakeJournal();

    m_Log.Clear();
    // The check compares references, not objects: this is a different machine, yet its name "Game"
    // is taken.
    owner->PushSubFsm(Engine::New<FSM>(Value("Game")));
    EXPECT_TRUE(m_Log.Contains("AdvancedFSMState.PushSubFsm() failed - Game is already a sub state machine of"));
    owner->PushSubFsm(nullptr);
    EXPECT_TRUE(m_Log.Contains("AdvancedFSMState.PushSubFsm() - fsm is invalid"));
    EXPECT_EQ(owner->SubFsmsList().size(), 1u);
    EXPECT_EQ(owner->RemoveSubFsm(Value()), nullptr);
    EXPECT_TRUE(m_Log.Contains("FSMState.RemoveSubFsm.identifier is invalid"));
    m_Log.Clear();
    // An unknown identifier is an ordinary miss, answered with null and no log line, whereas a
    // none identifier is reported.
    EXPECT_EQ(owner->RemoveSubFsm(Value("Nope")), nullptr);
    EXPECT_TRUE(m_Log.Lines().empty());

    // Passing false only takes the machine off the list. Its parent link stays and Play is not
    // exited, so this removal adds nothing to the journal.
    EXPECT_EQ(owner->RemoveSubFsm(Value("Game"), false), game);
    EXPECT_EQ(game->Parent(), owner) << "kept without shutdown";
    EXPECT_TRUE(owner->SubFsmsList().empty());
    EXPECT_EQ(owner->SubFsms().Count(), 0);

    // The reference is free again, so the same machine can be pushed a second time.
    owner->PushSubFsm(game);
    // Without the argument, removal also shuts the machine down: the running Play exits, then gets
    // its Shutdown, and the parent link is cleared.
    EXPECT_EQ(owner->RemoveSubFsm(Value("Game")), game);
    EXPECT_EQ(game->Parent(), nullptr);
    EXPECT_EQ(TakeJournal(), "Play.Exit Play.Shutdown");
    EXPECT_FALSE(play->Active());

    auto other = Engine::New<FSM>(Value("Other"));
    Add(other, "O");
    owner->PushSubFsm(other);
    // O was registered but never entered, so it gets Shutdown without an Exit. The owner's line
    // comes first because Recorder notes the call before passing it to the base.
    owner->Shutdown();
    EXPECT_EQ(TakeJournal(), "Owner.Shutdown O.Shutdown");
    EXPECT_TRUE(owner->SubFsmsList().empty());
}

TEST_F(FSMStateTest, TheExchangeTableKeepsValuesAcrossStatesAndChecksTypesOnTypedReads)
{
    const Value partners(EExchange::CreditsPartnersOnly);
    const Value level(EExchange::LevelToLoad);

    // An absent key stores its default; a later read with another default gets the first one.
    EXPECT_TRUE(FSMState::ReadValue<bool>(partners, true));
    EXPECT_TRUE(FSMState::ReadValue<bool>(partners, false));
    EXPECT_EQ(FSMState::ReadValue<EMap>(level, EMap::Basilique, false), EMap::Basilique);
    EXPECT_FALSE(FSMState::ExchangeTable().ContainsKey(level)) << "addIfMissing false stores nothing";

    // A key written with no value reads as the zero value through typed reads, as none through the simple read.
    FSMState::WriteValue(level, Value());
    // The key exists, so the given defaults are ignored: zero is MapMenu for EMap, not Basilique,
    // and the int read gives 0, not 7.
    EXPECT_EQ(FSMState::ReadValue<EMap>(level, EMap::Basilique), EMap::MapMenu);
    EXPECT_EQ(FSMState::ReadValue<int>(level, 7), 0);
    EXPECT_TRUE(FSMState::ReadValueSimple(level, Value(1)).IsNone());

    // A bool read as an enumeration: the conversion error and the default; the stored value stays.
    m_Log.Clear();
    FSMState::WriteValue(level, Value(true));
    EXPECT_EQ(FSMState::ReadValue<EMap>(level, EMap::Basilique), EMap::Basilique);
    EXPECT_TRUE(
        m_Log.Contains("Error - Hastable.ReadValue - Trying to convert 'System.Boolean' to 'FSMStateTests.EMap'"));
    // The simple read converts nothing, so it hands back the bool that the typed read could not
    // use.
    EXPECT_EQ(FSMState::ReadValueSimple(level, Value()), Value(true));

    // Members of two enumerations with equal numbers are two keys.
    FSMState::WriteValue(Value(EExchange::AppState), Value(EMap::Basilique));
    // MapMenu is 0, like the AppState key just written, yet this lookup misses and returns "none".
    EXPECT_EQ(FSMState::ReadValueSimple(Value(EMap::MapMenu), Value("none"), false), Value("none"));
    EXPECT_EQ(FSMState::ReadValue<EMap>(Value(EExchange::AppState), EMap::MapMenu), EMap::Basilique);

    m_Log.Clear();
    // A none key throws nowhere: each call logs its own message, and the two reads fall back to
    // their defaults, 5 and 6.
    FSMState::WriteValue(Value(), Value(1));
    EXPECT_EQ(FSMState::ReadValue<int>(Value(), 5), 5);
    EXPECT_EQ(FSMState::ReadValueSimple(Value(), Value(6)), Value(6));
    EXPECT_TRUE(m_Log.Contains("FSMState.WriteValue.key is invalid"));
    EXPECT_TRUE(m_Log.Contains("Hashtable.ReadValue.key is invalid"));
    EXPECT_TRUE(m_Log.Contains("Hashtable.ReadValueSimple.key is invalid"));
}

} // namespace FSMStateTests

namespace FSMStateLookupTests
{

// A state whose GUI root the test sets, as a GUI state does when it clones its template.
class GuiState : public FSMState
{
public:
    GuiState() : FSMState(Value("Gui")) {}
    // Sets the inherited root that lookups use when the caller passes none.
    void SetGuiRoot(const Ptr<Engine::SceneObject>& root) { m_GuiRoot = root; }
};

// Carries no behaviour; it only gives FindComponent a type to look for.
class Marker : public Engine::Behaviour
{
};

// Needs no resets of its own, since its test uses neither the journal nor the exchange table.
class FSMStateLookupTest : public QuorvaneTest::PlayerTest
{
};

TEST_F(FSMStateLookupTest, LookupsSearchBelowTheGivenRootOrTheGuiRoot)
{
    auto gui = Engine::SceneObject::Create("Gui");
    auto button = Engine::SceneObject::Create("Validate", &gui->GetNode());
    button->AddComponent<Marker>();
    auto other = Engine::SceneObject::Create("Other");
    // Has the same name as the button but sits under another root, so the result tells which root
    // was searched. It starts inactive, which shows that lookups also find inactive objects and
    // lets the activation below be seen.
    Engine::SceneObject::Create("Validate", &other->GetNode())->SetActive(false);
    auto state = Engine::New<GuiState>();
    state->SetGuiRoot(gui);

    Ptr<Engine::SceneObject> found;
    EXPECT_TRUE(state->FindSceneObject(found, "Validate"));
    EXPECT_EQ(found.Get(), button.Get());
    EXPECT_TRUE(state->FindSceneObject(found, "Validate", true, other));
    EXPECT_TRUE(found->ActiveSelf()); // setActive applied to the object found below the given root
    EXPECT_NE(found.Get(), button.Get());
    Ptr<Marker> marker;
    EXPECT_TRUE(state->FindComponent(marker, "Validate"));
    // The component comes from the button, so this lookup also started at the GUI root.
    EXPECT_EQ(marker->Owner(), button.Get());
    // A failed lookup returns false and logs the name instead of throwing.
    EXPECT_FALSE(state->FindSceneObject(found, "Gui")); // the root itself is not considered
    EXPECT_TRUE(m_Log.Contains("Gui is invalid"));
}

} // namespace FSMStateLookupTests
