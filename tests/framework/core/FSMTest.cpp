/*
 * Drives a stack-based state machine through scripted steps and checks the order of calls its
 * states receive, the stack that results and the lines it logs. A test queues a change, by
 * SetState or a Run step, and FrameUpdate processes it; the recording states write each call to a
 * shared journal that TakeJournal reads and empties. Frames matter: in the frame-delayed mode a
 * change over an occupied stack waits until RunFrames has moved time on, while Immediate mode
 * processes it inside the queuing call. Journal, log and static callbacks outlive a single test,
 * so the fixture resets them before it builds a machine.
 */
#include "framework/core/FSM.h"

#include "engine/runtime/Time.h"
#include "framework/core/FSMState.h"
#include "framework/core/QBLog.h"
#include "tests/framework/core/FSMRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace QBTools;
using Engine::Ptr;

namespace FSMTests
{

// Game here and Play in EGameState both carry the number 0 on purpose: the enumeration test needs
// two references that differ only in their type.
QB_ENUM(EAppState, int, Game = 0, Error = 1)
QB_ENUM(EGameState, int, Play = 0)

// A machine "App" with the recording states A to D registered under text references. The player has run one frame.
class FSMTest : public QuorvaneTest::PlayerTest
{
protected:
    FSMTest()
    {
        // These four resets act on process-wide data, so they come before the machine is built;
        // calls, log lines or callbacks of an earlier test would otherwise show up in this one.
        Journal().clear();
        FSM::ResetStaticsForTests();
        QBLog::ResetForTests();
        FSMState::ClearExchangeTable();
        m_Fsm = Engine::New<FSM>(Engine::Value("App"));
        for (const char* id : {"A", "B", "C", "D"})
        {
            auto state = Engine::New<Recorder>(Engine::Value(id));
            m_Fsm->RegisterState(state);
            // The same object is kept here and in the machine, so a test can set its switches and
            // still inspect it after the machine has let it go.
            m_States[id] = state;
        }
        RunFrames(1);
    }

    // An id that is not in the map throws std::out_of_range instead of adding an empty entry.
    // Don't hold the reference across scenarios, because the scenario loop replaces the recorders.
    Recorder& S(const std::string& id) { return *m_States.at(id); }

    // Joins the ids from the top of the stack down, separated by spaces: B over A gives "B A", an
    // empty stack gives "". Two states with the same id look alike here, so compare pointers where
    // that matters.
    std::string StackText() const
    {
        std::string text;
        for (const auto& state : m_Fsm->GetStates())
            text += (text.empty() ? "" : " ") + IdOf(state);
        return text;
    }

    // One scripted step: a change ("push X", "replace X", "clear X", "dropall X" = Queue Clear + Stack Push,
    // "bottom X" = Push with pushOnTop false), a state switch ("over X", "refuse X", "accept X", "overonask X"), or a
    // frame pass ("same": in the current frame, "next": in a new frame).
    void Run(const std::string& step)
    {
        // A step is split at white space. "same" and "next" have no second word, so id stays empty
        // and ref goes unused in those branches.
        std::istringstream in(step);
        std::string verb, id;
        in >> verb >> id;
        const Engine::Value ref(id);
        if (verb == "push")
            m_Fsm->SetState(ref, FSM::EQueue::Push, FSM::EStack::Push);
        else if (verb == "replace")
            m_Fsm->SetState(ref, FSM::EQueue::Push, FSM::EStack::Replace);
        else if (verb == "clear")
            m_Fsm->SetState(ref, FSM::EQueue::Push, FSM::EStack::Clear);
        else if (verb == "dropall")
            m_Fsm->SetState(ref, FSM::EQueue::Clear, FSM::EStack::Push);
        else if (verb == "bottom")
            m_Fsm->SetState(ref, FSM::EQueue::Push, FSM::EStack::Push, false);
        else if (verb == "over")
            S(id).EndState();
        else if (verb == "refuse")
            S(id).refuse = true;
        else if (verb == "accept")
            S(id).refuse = false;
        else if (verb == "overonask")
            S(id).overOnAsk = true;
        else if (verb == "same")
            m_Fsm->FrameUpdate();
        else if (verb == "next")
        {
            // Moving the frame on and processing the machine are separate actions. "next" does
            // both in this order, so a change queued before it is at least one frame old when
            // FrameUpdate looks at it; "same" leaves out the first.
            RunFrames(1);
            m_Fsm->FrameUpdate();
        }
        else
            FAIL() << "unknown step " << step;
    }

    // Replaced by a fresh machine for each scenario, so lambdas capture the fixture and reach the
    // current one through this member.
    Ptr<FSM> m_Fsm;
    std::map<std::string, Ptr<Recorder>> m_States;
};

// One row of a scenario: a command for Run and what must be true right after it. An empty calls
// text is a check too: the step must not reach any state.
struct Step
{
    const char* command;
    const char* calls; // the journal of the step
    const char* stack; // top first
};

struct Scenario
{
    const char* name;
    FSM::EMode mode;
    std::vector<Step> steps;
};

// Runs a table of scripts, each on a fresh machine. In the journal, "A.Can(B)=0" means A was asked
// CanMoveTo for B and refused, "A.Ask(B)" that it was asked to exit in favour of B, and "-" stands
// for no state, as in the "A.Can(-)=0" seen when a pass has no change waiting.
TEST_F(FSMTest, ScenariosOfPushReplaceAndClearInBothModes)
{
    const auto delay = FSM::EMode::OneFrameDelay;
    const auto immediate = FSM::EMode::Immediate;
    // Points the tables pin down: a replace asks only the top to exit but needs CanMoveTo from the
    // whole stack, so with B over A it gives "B.Ask(C) B.Can(C)=1 A.Can(C)=1". Acceptance lets the
    // new state in without removing the old ones, which stay below until they are over. A state
    // that becomes over during the ask leaves first; if that empties the stack, the frame delay no
    // longer applies and the new state enters in the same pass, with no FrontToBack call.
    const std::vector<Scenario> scenarios = {
        {"the first change on an empty stack goes through in the frame it was queued",
         delay,
         {{"push A", "", ""}, {"same", "A.Enter A.Top(A)", "A"}}},
        {"a push waits for the next frame and sends the old top to the background",
         delay,
         {{"push A", "", ""},
          {"same", "A.Enter A.Top(A)", "A"},
          {"push B", "", "A"},
          {"same", "", "A"},
          {"next", "B.Enter A.FrontToBack B.Top(B) A.Top(B)", "B A"},
          {"over B", "", "B A"},
          {"next", "B.Exit A.Can(-)=0 A.BackToFront A.Top(A)", "A"}}},
        {"a replace asks at once, goes next frame, and the old top stays under it until over",
         delay,
         {{"push A", "", ""},
          {"same", "A.Enter A.Top(A)", "A"},
          {"replace B", "", "A"},
          {"same", "A.Ask(B)", "A"},
          {"next", "A.Ask(B) A.Can(B)=1 B.Enter A.FrontToBack B.Top(B) A.Top(B)", "B A"},
          {"next", "B.Can(-)=0 A.Can(-)=0", "B A"},
          {"over A", "", "B A"},
          {"next", "A.Exit B.Can(-)=0", "B"}}},
        {"asking the only state to exit that makes it over lets the change through in the same frame",
         delay,
         {{"push A", "", ""},
          {"same", "A.Enter A.Top(A)", "A"},
          {"overonask A", "", "A"},
          {"replace B", "", "A"},
          {"same", "A.Ask(B) A.Exit B.Enter B.Top(B)", "B"}}},
        {"a refusing CanMoveTo holds a replace until it accepts",
         delay,
         {{"push A", "", ""},
          {"same", "A.Enter A.Top(A)", "A"},
          {"refuse A", "", "A"},
          {"replace B", "", "A"},
          {"next", "A.Ask(B) A.Can(B)=0", "A"},
          {"next", "A.Ask(B) A.Can(B)=0", "A"},
          {"accept A", "", "A"},
          {"next", "A.Ask(B) A.Can(B)=1 B.Enter A.FrontToBack B.Top(B) A.Top(B)", "B A"}}},
        {"a push never asks CanMoveTo, even of a state that would refuse",
         delay,
         {{"push A", "", ""},
          {"same", "A.Enter A.Top(A)", "A"},
          {"refuse A", "", "A"},
          {"push B", "", "A"},
          {"next", "B.Enter A.FrontToBack B.Top(B) A.Top(B)", "B A"}}},
        {"a clear asks every stacked state and needs every acceptance",
         delay,
         {{"push A", "", ""},
          {"same", "A.Enter A.Top(A)", "A"},
          {"push B", "", "A"},
          {"next", "B.Enter A.FrontToBack B.Top(B) A.Top(B)", "B A"},
          {"refuse A", "", "B A"},
          {"clear C", "", "B A"},
          {"next", "B.Ask(C) A.Ask(C) B.Can(C)=1 A.Can(C)=0", "B A"},
          {"accept A", "", "B A"},
          {"next", "B.Ask(C) A.Ask(C) B.Can(C)=1 A.Can(C)=1 C.Enter B.FrontToBack C.Top(C) B.Top(C) A.Top(C)", "C B A"},
          {"over A", "", "C B A"},
          {"over B", "", "C B A"},
          {"next", "B.Exit A.Exit C.Can(-)=0", "C"}}},
        {"two changes queued in one frame go through in two processings, in queue order",
         delay,
         {{"push A", "", ""},
          {"same", "A.Enter A.Top(A)", "A"},
          {"push B", "", "A"},
          {"push C", "", "A"},
          {"next", "B.Enter A.FrontToBack B.Top(B) A.Top(B)", "B A"},
          {"next", "C.Enter B.FrontToBack C.Top(C) B.Top(C) A.Top(C)", "C B A"}}},
        {"a change queued with Queue Clear drops the changes still waiting",
         delay,
         {{"push A", "", ""},
          {"same", "A.Enter A.Top(A)", "A"},
          {"push B", "", "A"},
          {"dropall C", "", "A"},
          {"next", "C.Enter A.FrontToBack C.Top(C) A.Top(C)", "C A"},
          {"next", "C.Can(-)=0 A.Can(-)=0", "C A"}}},
        {"pushOnTop false appends at the bottom without a top change",
         delay,
         {{"push A", "", ""}, {"same", "A.Enter A.Top(A)", "A"}, {"bottom B", "", "A"}, {"next", "B.Enter", "A B"}}},
        {"a state pushed again after the stack emptied gets no top change (the top is remembered)",
         delay,
         {{"push A", "", ""},
          {"same", "A.Enter A.Top(A)", "A"},
          {"over A", "", "A"},
          {"next", "A.Exit", ""},
          {"push A", "", ""},
          {"same", "A.Enter", "A"}}},
        {"immediate: every change is processed inside the call that queues it",
         immediate,
         {{"push A", "A.Enter A.Top(A)", "A"},
          {"push B", "B.Enter A.FrontToBack B.Top(B) A.Top(B)", "B A"},
          {"replace C", "B.Ask(C) B.Can(C)=1 A.Can(C)=1 C.Enter B.FrontToBack C.Top(C) B.Top(C) A.Top(C)", "C B A"},
          {"over B", "", "C B A"},
          {"next", "B.Exit C.Can(-)=0 A.Can(-)=0", "C A"}}},
        {"immediate: a refused replace waits for a later processing",
         immediate,
         {{"push A", "A.Enter A.Top(A)", "A"},
          {"refuse A", "", "A"},
          {"replace B", "A.Ask(B) A.Can(B)=0", "A"},
          {"accept A", "", "A"},
          {"next", "A.Ask(B) A.Can(B)=1 B.Enter A.FrontToBack B.Top(B) A.Top(B)", "B A"}}},
        {"immediate: a clear whose only state ends on the ask goes through at once",
         immediate,
         {{"push A", "A.Enter A.Top(A)", "A"},
          {"overonask A", "", "A"},
          {"clear B", "A.Ask(B) A.Exit B.Enter B.Top(B)", "B"}}},
    };
    for (const Scenario& scenario : scenarios)
    {
        SCOPED_TRACE(scenario.name);
        // The old machine is emptied before it is replaced, so its states exit while it still
        // exists. Those exits are journalled, which is why the journal is cleared only after the
        // setup.
        m_Fsm->ClearStates(false);
        m_Fsm = Engine::New<FSM>(Engine::Value("App"));
        for (auto& [id, state] : m_States)
        {
            // New recorders are made as well, because switches such as refuse and overOnAsk would
            // carry over from the previous scenario. The loop binds by reference so that the map,
            // and with it S(), sees the new objects.
            state = Engine::New<Recorder>(Engine::Value(id));
            m_Fsm->RegisterState(state);
        }
        m_Fsm->SetStateChangeMode(scenario.mode);
        Journal().clear();
        for (const Step& step : scenario.steps)
        {
            SCOPED_TRACE(step.command);
            Run(step.command);
            // The journal has to be taken after each step, even when nothing is expected, or the
            // calls of one step would be counted in the next.
            EXPECT_EQ(TakeJournal(), step.calls);
            EXPECT_EQ(StackText(), step.stack);
        }
        // The message after << is evaluated only when the expectation fails, so element 0 is read
        // only when there is an error. The log is not cleared between scenarios, so an error in
        // one also fails those after it.
        EXPECT_TRUE(m_Log.Errors().empty()) << m_Log.Errors()[0];
    }
}

// Fixes where notifications fall around a change. On a push, the states already stacked hear
// WillEnter before the newcomer's Enter; HasEntered then goes to the newcomer and to them, and the
// static callback follows. The first push therefore has no WillEnter at all.
TEST_F(FSMTest, NotificationsAndStaticCallbacksRunInOrderAroundAPushAndAnExit)
{
    // Notifications are off by default, which keeps them out of the journals expected by the other
    // tests.
    for (auto& [id, state] : m_States)
        state->recordNotifications = true;
    FSM::OnEnterState() += [](const FSM::StatePtr& s) { Journal().push_back("OnEnterState(" + IdOf(s) + ")"); };
    FSM::OnExitState() += [](const FSM::StatePtr& s) { Journal().push_back("OnExitState(" + IdOf(s) + ")"); };
    FSM::OnTopStateChanged() += [](const FSM::StatePtr& former, const FSM::StatePtr& top)
    { Journal().push_back("OnTopStateChanged(" + IdOf(former) + "," + IdOf(top) + ")"); };
    Run("push A");
    Run("same");
    EXPECT_EQ(TakeJournal(), "A.Enter A.HasEntered(A) OnEnterState(A) A.Top(A) OnTopStateChanged(-,A)");
    Run("push B");
    Run("next");
    EXPECT_EQ(TakeJournal(), "A.WillEnter(B) B.Enter B.HasEntered(B) A.HasEntered(B) OnEnterState(B) A.FrontToBack "
                             "B.Top(B) A.Top(B) OnTopStateChanged(A,B)");
    Run("over B");
    Run("next");
    // The leaving state gets neither WillExit nor HasExited; only the one that stays does. The
    // static top callback comes last, after A has been told that it is the top again.
    EXPECT_EQ(TakeJournal(), "A.WillExit(B) B.Exit A.HasExited(B) OnExitState(B) A.Can(-)=0 A.BackToFront A.Top(A) "
                             "OnTopStateChanged(B,A)");
}

// A throwing Enter doesn't escape FrameUpdate: it is logged, passed to ExceptionThown and marks
// the state dead.
TEST_F(FSMTest, AStateWhoseEnterThrowsIsLoggedDeadAndLeavesInTheSameProcessing)
{
    int thrown = 0;
    FSM::ExceptionThown() += [&thrown](const std::exception& e)
    {
        EXPECT_STREQ(e.what(), "enter failed");
        ++thrown;
    };
    Run("push A");
    Run("same");
    TakeJournal();
    S("B").throwOnEnter = true;
    Run("push B");
    Run("next");
    // B still goes through the whole push, including the top change, and is then taken off in the
    // same pass, so A is sent to the background and brought back within one FrameUpdate.
    EXPECT_EQ(TakeJournal(), "B.Enter A.FrontToBack B.Top(B) A.Top(B) B.Exit A.BackToFront A.Top(A)");
    EXPECT_EQ(StackText(), "A");
    EXPECT_TRUE(m_Log.Contains("B has crashed on Enter()\nenter failed\n"));
    EXPECT_EQ(thrown, 1);
    // The dead mark outlasts the departure, so it can be read here; entering again without a throw
    // is what removes it.
    EXPECT_TRUE(S("B").IsDead());
    EXPECT_FALSE(S("B").Active());

    // The machine goes on, and the state can come back.
    S("B").throwOnEnter = false;
    Run("push B");
    Run("next");
    EXPECT_EQ(StackText(), "B A");
    EXPECT_FALSE(S("B").IsDead());
}

// A throwing Exit is caught and logged too, and the bookkeeping after it must still run. If B
// stayed marked as active, the second push would be refused as already stacked.
TEST_F(FSMTest, AStateWhoseExitThrowsStillLeavesTheStackCleanlyAndCanBePushedAgain)
{
    Run("push A");
    Run("same");
    Run("push B");
    Run("next");
    S("B").throwOnExit = true;
    Run("over B");
    Run("next");
    EXPECT_TRUE(m_Log.Contains("B has crashed on Exit()\nexit failed\n"));
    EXPECT_EQ(StackText(), "A");
    EXPECT_TRUE(S("B").IsDead());
    EXPECT_FALSE(S("B").Active());
    // An index of -1 means the state is not stacked; the top of the stack is 0.
    EXPECT_EQ(S("B").StackIndex(), -1);
    EXPECT_FALSE(S("B").IsTopStateSelf());
    EXPECT_EQ(IdOf(m_Fsm->TopState()), "A");

    S("B").throwOnExit = false;
    m_Log.Clear();
    Run("push B");
    Run("next");
    EXPECT_FALSE(m_Log.Contains("is already active in stack"));
    EXPECT_EQ(StackText(), "B A");
    EXPECT_FALSE(S("B").IsDead());
}

// Unlike Enter and Exit, an exception from the ask to exit passes through FrameUpdate to the
// caller. The machine must drop its "processing" mark on that way out, or later requests would be
// treated as made from inside a pass.
TEST_F(FSMTest, TheProcessingGuardIsReleasedWhenAStateOperationThrows)
{
    Run("push A");
    Run("same");
    S("A").throwOnAsk = true;
    Run("replace B");
    // Written out instead of Run("next") so that the expected throw is tied to FrameUpdate alone.
    RunFrames(1);
    EXPECT_THROW(m_Fsm->FrameUpdate(), Engine::InvalidOperationException);
    S("A").throwOnAsk = false;
    m_Log.Clear();
    Run("next");
    // B was not queued again: the replace survived the failed pass and goes through once the ask
    // succeeds.
    EXPECT_EQ(StackText(), "B A");
    EXPECT_FALSE(m_Log.Contains("forbidden time"));
}

// The exception comes from A's WillExit, which precedes B's Exit, so B must be left stacked and
// active, not half removed.
TEST_F(FSMTest, AStateWhoseDepartureIsInterruptedByANotificationStaysStackedAndLeavesLater)
{
    Run("push A");
    Run("same");
    Run("push B");
    Run("next");
    S("A").throwOnWillExit = true;
    Run("over B");
    RunFrames(1);
    EXPECT_THROW(m_Fsm->FrameUpdate(), Engine::InvalidOperationException);
    EXPECT_EQ(StackText(), "B A");
    EXPECT_TRUE(S("B").Active());
    S("A").throwOnWillExit = false;
    TakeJournal();
    // No second EndState is needed, since B is still over from before. Its Exit is journalled here
    // for the first time, so the failed pass didn't run it.
    Run("next");
    EXPECT_EQ(TakeJournal(), "B.Exit A.Can(-)=0 A.BackToFront A.Top(A)");
    EXPECT_EQ(StackText(), "A");
    EXPECT_FALSE(S("B").Active());
}

// While the stack is being cleared, a request from a state's Exit is logged and discarded, even in
// Immediate mode. Otherwise clearing could end with a new state on the stack.
TEST_F(FSMTest, AChangeRequestedFromAnExitWhileTheStackIsClearedIsDropped)
{
    m_Fsm->SetStateChangeMode(FSM::EMode::Immediate);
    Run("push A");
    S("A").onExit = [this] { m_Fsm->SetState(Engine::Value("B"), FSM::EStack::Push); };
    m_Fsm->ClearStates(false);
    EXPECT_TRUE(m_Log.Contains("forbidden time"));
    EXPECT_TRUE(m_Fsm->IsOver());
    EXPECT_FALSE(S("B").Active());
}

TEST_F(FSMTest, AChangeDroppedByAStateWhileItIsProcessedIsNotApplied)
{
    Run("push A");
    Run("same");
    // Queue Clear removes the replace to B while the machine is still working on that very change.
    // After the hook returns, the machine must not go on with B.
    S("A").onVote = [this] { m_Fsm->SetState(Engine::Value("C"), FSM::EQueue::Clear, FSM::EStack::Push); };
    Run("replace B");
    Run("next");
    // Neither change has been applied: B was dropped, and C was queued in this frame over an
    // occupied stack, so it waits for the next one.
    EXPECT_EQ(StackText(), "A");
    // Unhooked so that a later vote can't queue C once more.
    S("A").onVote = nullptr;
    Run("next");
    EXPECT_EQ(StackText(), "C A");
    EXPECT_TRUE(m_Log.Errors().empty());
}

// A request made from Enter must not start a second pass inside the running one. It stays queued,
// and only Immediate mode reports it, since that mode would otherwise have processed it inside the
// call.
TEST_F(FSMTest, AChangeRequestedWhileProcessingWaitsForTheNextProcessing)
{
    m_Fsm->SetStateChangeMode(FSM::EMode::Immediate);
    S("A").onEnter = [this] { m_Fsm->SetState(Engine::Value("B"), FSM::EStack::Push); };
    Run("push A");
    EXPECT_TRUE(m_Log.Contains("You're trying to change the state at a forbidden time (AskForExit(), IsOver() or "
                               "Exit() for instance). The new state should be processed on next Update.  | A"));
    // A is in but B is not, although the call returned in Immediate mode; the FrameUpdate of the
    // next step picks B up.
    EXPECT_EQ(StackText(), "A");
    EXPECT_TRUE(m_Fsm->IsNextState(Engine::Value("B")));
    Run("next");
    EXPECT_EQ(StackText(), "B A");

    // In the frame-delayed mode the same request waits silently.
    m_Fsm->SetStateChangeMode(FSM::EMode::OneFrameDelay);
    // Cleared because the forbidden-time line from the first half would fail the check for a
    // silent log.
    m_Log.Clear();
    S("C").onEnter = [this] { m_Fsm->SetState(Engine::Value("D"), FSM::EStack::Push); };
    Run("push C");
    Run("next");
    EXPECT_EQ(StackText(), "C B A");
    EXPECT_TRUE(m_Log.Errors().empty());
    Run("next");
    EXPECT_EQ(StackText(), "D C B A");
}

// Each refused call must log its own line and change nothing; the counts at the end are checked
// once for the whole table.
TEST_F(FSMTest, RefusedRegistrationsAndChangesAreErrorLinesThatLeaveTheMachineUnchanged)
{
    auto other = Engine::New<FSM>(Engine::Value("Other"));
    auto unnamed = Engine::New<Recorder>();
    auto twin = Engine::New<Recorder>(Engine::Value("A"));
    auto foreign = Engine::New<Recorder>(Engine::Value("F"));
    // Registered with the other machine first, so offering it to m_Fsm tests the ownership check;
    // its reference "F" is free there and can't be the cause of the refusal.
    other->RegisterState(foreign);
    struct Case
    {
        const char* name;
        std::function<void()> act;
        const char* line;
    };
    const Case cases[] = {
        {"no state", [&] { m_Fsm->RegisterState(nullptr); }, "Error - State is null, this is prohibited! - "},
        {"no reference", [&] { m_Fsm->RegisterState(unnamed); },
         "State reference is null, this is prohibited! - FSMTests.Recorder"},
        {"reference taken", [&] { m_Fsm->RegisterState(twin); },
         "State is already referenced, this is prohibited! - FSMTests.Recorder"},
        {"same state again", [&] { m_Fsm->RegisterState(m_States["A"]); },
         "State is already referenced, this is prohibited! - FSMTests.Recorder"},
        {"state of another machine", [&] { m_Fsm->RegisterState(foreign); },
         "State is referenced on several FSM, this is prohibited! - FSMTests.Recorder"},
        {"unknown state", [&] { m_Fsm->SetState(Engine::Value("Z")); },
         "AdvancedFSM.SetState() failed - unknown state: Z"},
        {"no reference to set", [&] { m_Fsm->SetState(Engine::Value()); },
         "AdvancedFSM.SetState() failed - unknown state: "},
        {"running query without reference", [&] { m_Fsm->IsStateRunning(Engine::Value()); },
         "FSMState.IsStateRunning() failed - reference is null"},
        {"next query without reference", [&] { m_Fsm->IsNextState(Engine::Value()); },
         "FSMState.IsNextState() failed - reference is null"},
        {"removal mode not implemented",
         [&] { m_Fsm->RemoveState(Engine::Value("A"), static_cast<FSM::ERemoving>(7)); }, "7 is not implemented yet"},
        {"force end without reference", [&] { m_Fsm->ForceEndTopStateAndSetState(Engine::Value()); },
         "FSM.ForceEndTopStateAndSetState() failed - Given reference is null"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this, a line left by an earlier case could satisfy the check, as "reference
        // taken" and "same state again" expect the same text.
        m_Log.Clear();
        c.act();
        EXPECT_TRUE(m_Log.Contains(c.line)) << (m_Log.Texts().empty() ? "" : m_Log.Texts()[0]);
    }
    // Still A to D. The lookup below must return the original A and not its twin, and the foreign
    // state must keep its first machine.
    EXPECT_EQ(m_Fsm->States().Count(), 4);
    EXPECT_EQ(m_Fsm->GetState(Engine::Value("A")), m_States["A"]);
    EXPECT_EQ(foreign->Fsm(), other);
    EXPECT_EQ(m_Fsm->NextStatesCount(), 0);
}

// Queuing a state that is already stacked is accepted; the refusal comes when the change is
// processed. The change is used up by then, so it isn't tried again in later frames.
TEST_F(FSMTest, ASecondPushOfAnActiveStateIsRefusedAndTheChangeIsLost)
{
    // The stack dump that goes with the error is written only while this log type is on.
    QBLog::EnableLogType("FSMDump", true);
    Run("push A");
    Run("same");
    Run("push A");
    Run("next");
    EXPECT_TRUE(m_Log.Contains("AdvancedFSM.PushStateToStack failed (App) - A is already active in stack(0)!"));
    EXPECT_TRUE(m_Log.Contains("A at 0 - in Stack\nFSM: App - Name: App \n"));
    EXPECT_EQ(StackText(), "A");
    EXPECT_EQ(m_Fsm->NextStatesCount(), 0);
}

TEST_F(FSMTest, EnumerationReferencesWithEqualNumbersAreDifferentStates)
{
    auto game = Engine::New<Recorder>(Engine::Value(EAppState::Game));
    auto play = Engine::New<Recorder>(Engine::Value(EGameState::Play));
    m_Fsm->RegisterState(game);
    m_Fsm->RegisterState(play);
    EXPECT_EQ(m_Fsm->GetState(Engine::Value(EAppState::Game)), game);
    EXPECT_EQ(m_Fsm->GetState(Engine::Value(EGameState::Play)), play);
    // A plain integer 0 matches neither state, so the type of a reference counts as well as its
    // number.
    EXPECT_FALSE(m_Fsm->IsStateRegistered(Engine::Value(0)));
    EXPECT_EQ(game->Name(), "FSMTests.Recorder - FSMTests.EAppState.Game");

    m_Fsm->SetState(Engine::Value(EGameState::Play));
    // No new frame is needed, because the stack is empty and the first change may go through at
    // once.
    m_Fsm->FrameUpdate();
    EXPECT_TRUE(m_Fsm->IsStateRunning(Engine::Value(EGameState::Play)));
    EXPECT_FALSE(m_Fsm->IsStateRunning(Engine::Value(EAppState::Game)));
}

TEST_F(FSMTest, TheShortSetStateFormsTakeTheMissingOptionsFromTheDefaultChange)
{
    using Q = FSM::EQueue;
    using St = FSM::EStack;
    using X = FSM::EExit;
    // The defaults differ from the explicit options in the cases, so each result shows where a
    // value came from. SetState(a, Q::Clear) must give Clear from the call, Replace and Unregister
    // from the defaults, and pushOnTop true, its value when left out.
    m_Fsm->SetDefaultOption(Q::Push);
    m_Fsm->SetDefaultOption(St::Replace);
    m_Fsm->SetDefaultOption(X::Unregister);
    const Engine::Value a("A");
    struct Case
    {
        std::function<void()> call;
        Q queue;
        St stack;
        X exit;
        bool pushOnTop;
    };
    const Case cases[] = {
        {[&] { m_Fsm->SetState(a, Q::Clear, St::Push, X::DoNothing, false); }, Q::Clear, St::Push, X::DoNothing, false},
        {[&] { m_Fsm->SetState(a, Q::Clear, St::Push, X::DoNothing); }, Q::Clear, St::Push, X::DoNothing, true},
        {[&] { m_Fsm->SetState(a, Q::Clear, St::Push); }, Q::Clear, St::Push, X::Unregister, true},
        {[&] { m_Fsm->SetState(a, Q::Clear, St::Push, false); }, Q::Clear, St::Push, X::Unregister, false},
        {[&] { m_Fsm->SetState(a, Q::Clear); }, Q::Clear, St::Replace, X::Unregister, true},
        {[&] { m_Fsm->SetState(a, Q::Clear, false); }, Q::Clear, St::Replace, X::Unregister, false},
        {[&] { m_Fsm->SetState(a, St::Push); }, Q::Push, St::Push, X::Unregister, true},
        {[&] { m_Fsm->SetState(a, St::Push, false); }, Q::Push, St::Push, X::Unregister, false},
        {[&] { m_Fsm->SetState(a, X::DoNothing); }, Q::Push, St::Replace, X::DoNothing, true},
        {[&] { m_Fsm->SetState(a, X::DoNothing, false); }, Q::Push, St::Replace, X::DoNothing, false},
        {[&] { m_Fsm->SetState(a); }, Q::Push, St::Replace, X::Unregister, true},
        {[&] { m_Fsm->SetState(a, false); }, Q::Push, St::Replace, X::Unregister, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        cases[i].call();
        // Nothing is processed in this test, so the change just made is still the last one
        // waiting, whether it was appended or, with Queue Clear, replaced what was there.
        const FSM::CState& queued = *m_Fsm->NextStates().back();
        EXPECT_EQ(queued.Queue(), cases[i].queue);
        EXPECT_EQ(queued.Stack(), cases[i].stack);
        EXPECT_EQ(queued.Exit(), cases[i].exit);
        EXPECT_EQ(queued.PushOnTop(), cases[i].pushOnTop);
        // The entry carries the frame it was queued in.
        EXPECT_EQ(queued.FrameCount(), Engine::Time::FrameCount());
    }

    // A preset overwrites single options set before it: Exit was Unregister and becomes DoNothing.
    m_Fsm->SetDefaultLogical(FSM::ELogical::Pool);
    EXPECT_EQ(m_Fsm->DefaultChange().Stack(), St::Push);
    EXPECT_EQ(m_Fsm->DefaultChange().Exit(), X::DoNothing);
    m_Fsm->SetDefaultLogical(FSM::ELogical::Sequential);
    EXPECT_EQ(m_Fsm->DefaultChange().Stack(), St::Replace);
    // A value outside the enumeration leaves the defaults as they were, so Stack is still the
    // Replace set by Sequential.
    m_Fsm->SetDefaultLogical(static_cast<FSM::ELogical>(9));
    EXPECT_EQ(m_Fsm->DefaultChange().Stack(), St::Replace);
    m_Fsm->SetDefaultLogical(FSM::ELogical::Simple);
    EXPECT_EQ(m_Fsm->DefaultChange().Stack(), St::Clear);
}

TEST_F(FSMTest, RemoveStateDropsTheFirstTheLastOrEveryWaitingChangeToAReference)
{
    struct Case
    {
        FSM::ERemoving behaviour;
        const char* left;
    };
    const Case cases[] = {
        {FSM::ERemoving::First, "B A B"},
        {FSM::ERemoving::Last, "A B B"},
        {FSM::ERemoving::All, "B B"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Engine::EnumName(c.behaviour));
        // The queue is A B A B. First takes out entry 0 and leaves "B A B", Last takes out entry 2
        // and leaves "A B B", and All leaves "B B".
        for (const char* id : {"A", "B", "A", "B"})
            m_Fsm->SetState(Engine::Value(id), FSM::EStack::Push);
        // Holding the entry shows what removal does to it: a removed entry loses its state. With
        // Last this one stays queued and keeps it.
        const FSM::EntryPtr firstA = m_Fsm->NextStates()[0];
        m_Fsm->RemoveState(Engine::Value("A"), c.behaviour);
        std::string left;
        for (int i = 0; i < m_Fsm->NextStatesCount(); ++i)
            left += (left.empty() ? "" : " ") + IdOf(m_Fsm->GetNextState(i));
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(firstA->State() == nullptr, c.behaviour != FSM::ERemoving::Last);
        // Empties the queue for the next case. Two changes to B are left each time, so the form
        // without a behaviour has to remove all matches.
        m_Fsm->RemoveState(Engine::Value("A"));
        m_Fsm->RemoveState(Engine::Value("B"));
        EXPECT_TRUE(m_Fsm->IsOver());
    }
}

TEST_F(FSMTest, ClearStatesExitsEveryStackedStateSilentlyAndShutdownEmptiesTheTable)
{
    Run("push A");
    Run("same");
    Run("push B");
    Run("next");
    m_Fsm->SetState(Engine::Value("C"), FSM::EQueue::Push, FSM::EStack::Push, FSM::EExit::Unregister);
    Run("next");
    // D is still waiting when the stack is cleared. It must be dropped without entering, so it is
    // missing from the journal below.
    Run("push D");
    TakeJournal();
    m_Fsm->ClearStates(false);
    // C leaves with Exit Unregister, so it is shut down and unregistered; no notification of any kind.
    EXPECT_EQ(TakeJournal(), "C.Exit C.Shutdown B.Exit A.Exit");
    EXPECT_TRUE(m_Fsm->IsOver());
    EXPECT_FALSE(m_Fsm->IsStateRegistered(Engine::Value("C")));
    EXPECT_EQ(m_Fsm->States().Count(), 3);
    EXPECT_FALSE(S("A").Active());

    Run("push A");
    Run("same");
    // A gets its Top call here because C was the last top; in the scenario where A itself was the
    // last top, the call is left out.
    EXPECT_EQ(TakeJournal(), "A.Enter A.Top(A)");

    m_Fsm->Shutdown();
    // Shutdown first exits what is stacked, then shuts down the states still in the table. C is
    // absent because it was already unregistered.
    EXPECT_EQ(TakeJournal(), "A.Exit A.Shutdown B.Shutdown D.Shutdown");
    EXPECT_EQ(m_Fsm->States().Count(), 0);
    // The recorder lives on through m_States, but its link to the machine is cut.
    EXPECT_EQ(S("A").Fsm(), nullptr);
}

// A volatile state is put on the stack without a table entry and is detached from the machine when
// it leaves.
TEST_F(FSMTest, VolatileStatesAreNeverHeldBackAndLeaveUnregisteredWithoutTouchingTheTable)
{
    Run("push A");
    Run("same");
    // Same reference as a registered state: its table entry must survive the volatile state's departure.
    auto popup = Engine::New<Recorder>(Engine::Value("A"));
    m_Fsm->SetVolatileState(popup);
    EXPECT_EQ(popup->Fsm(), m_Fsm);
    EXPECT_EQ(popup->Name(), "FSMTests.Recorder - System.String.A");
    // The same frame is enough although A occupies the stack; an ordinary push would have to wait
    // for the next one.
    Run("same");
    // Compared by pointer, since popup and the registered state share the id "A".
    EXPECT_EQ(m_Fsm->TopState(), popup);
    popup->EndState();
    Run("next");
    EXPECT_EQ(StackText(), "A");
    EXPECT_EQ(popup->Fsm(), nullptr);
    EXPECT_EQ(m_Fsm->GetState(Engine::Value("A")), m_States["A"]);
    EXPECT_EQ(m_Fsm->States().Count(), 4);

    m_Log.Clear();
    m_Fsm->SetVolatileState(nullptr);
    EXPECT_TRUE(m_Log.Contains("AdvancedFSM.SetState(newState) is invalid"));
}

TEST_F(FSMTest, ForceEndTopStateEndsTheTopAndQueuesTheChange)
{
    Run("push A");
    Run("same");
    // The call only marks A as over and queues B with the default options. A's Exit appears in the
    // next pass, after one last ask, and leaves the stack empty for B.
    m_Fsm->ForceEndTopStateAndSetState(Engine::Value("B"));
    TakeJournal();
    Run("next");
    EXPECT_EQ(TakeJournal(), "A.Ask(B) A.Exit B.Enter B.Top(B)");
    EXPECT_EQ(StackText(), "B");
}

TEST_F(FSMTest, LogStackAndTheStateTableDumpUnderFSMDump)
{
    Run("push A");
    Run("same");
    Run("push B");
    Run("next");
    Run("push C");
    m_Log.Clear();
    m_Fsm->LogStack();
    EXPECT_TRUE(m_Log.Lines().empty()) << "FSMDump is off";
    QBLog::EnableLogType("FSMDump", true);
    m_Fsm->LogStack();
    // Positions count from 0 separately for the stack and for the waiting changes, so both B and C
    // are "at 0".
    EXPECT_TRUE(
        m_Log.Contains("FSMDump - B at 0 - in Stack\nA at 1 - in Stack\nC at 0 - in Next\nFSM: App - Name: App \n"));
    m_Fsm->LogStateTable();
    EXPECT_TRUE(m_Log.Contains("4 states\nA:\t\tFSMTests.Recorder\nB:\t\tFSMTests.Recorder\n"));
}

TEST_F(FSMTest, ProfilingWrapsStateOperationsWhenSwitchedOn)
{
    class ProfiledFSM : public FSM
    {
    public:
        using FSM::FSM;
        // The overridden hooks store the sample names, with "end" for each close, so the list
        // shows both the order and that samples don't nest.
        std::vector<std::string> samples;
        void BeginProfilerSample(const std::string& sample) override { samples.push_back(sample); }
        void EndProfilerSample() override { samples.push_back("end"); }
    };
    auto fsm = Engine::New<ProfiledFSM>(Engine::Value("P"));
    fsm->SetProfileStatesAtUpdates(true);
    fsm->RegisterState(Engine::New<Recorder>(Engine::Value("A")));
    fsm->SetState(Engine::Value("A"));
    fsm->FrameUpdate();
    // Samples are named after the state's type, not its reference. The state's own FrameUpdate
    // runs in the same pass that enters it.
    const std::vector<std::string> expected = {"FSMTests.Recorder.Initialize",  "end", "FSMTests.Recorder.Enter", "end",
                                               "FSMTests.Recorder.FrameUpdate", "end"};
    EXPECT_EQ(fsm->samples, expected);
}

} // namespace FSMTests
