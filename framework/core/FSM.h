#pragma once
// FSM: the framework's stack-based, hierarchical state machine.
//
// States (FSMState) are registered under a reference value (any Value: an enumeration member, a text...; members of
// two enumerations never match, even with equal numbers). Nobody switches state directly: a caller queues a change
// with SetState and the machine applies queued changes itself, at most one per processing:
//  - Immediate: the change is processed inside the SetState call;
//  - OneFrameDelay: changes wait for FrameUpdate, and a change is never applied in the frame in which it was queued,
//    except on an empty stack, where the first change goes through at once.
// The running states form a stack whose entry 0 is the top. A Push goes through without asking anybody. A Replace
// asks the top state to exit, a Clear asks every stacked state; both wait until every stacked state accepts
// (CanMoveTo), then put the new state on top. A displaced state stays stacked, in the background, until it declares
// itself over (IsOver) or dead; it leaves at the next processing, with Exit.
//
// A state may own machines of its own (FSMState::PushSubFsm); only the chain of top states stands in front.
// Machines and states must be made with Engine::New: states and sub machines link back to their owner weakly.
//
// Main thread only. The processing guard is a re-entrancy guard: a change requested while the machine processes
// (from AskForExit, CanMoveTo, IsOver, Enter, Exit or a notification) is queued and applied by a later processing.

#include "engine/base/Event.h"
#include "engine/base/Hashtable.h"
#include "engine/base/Ptr.h"
#include "engine/base/Value.h"
#include "framework/core/QBObject.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace QBTools
{

class FSMState;

class FSM : public QBObject
{
public:
    QB_NESTED_ENUM(EQueue, int, Clear = 0, Push = 1)
    QB_NESTED_ENUM(EStack, int, Clear = 0, Replace = 1, Push = 2)
    QB_NESTED_ENUM(EExit, int, DoNothing = 0, Unregister = 1)
    QB_NESTED_ENUM(EMode, int, Immediate = 0, OneFrameDelay = 1)
    QB_NESTED_ENUM(ERemoving, int, First = 0, Last = 1, All = 2)
    QB_NESTED_ENUM(ELogical, int, Simple = 0, Pool = 1, Sequential = 2)

    // One queued or stacked change. Every SetState makes a fresh entry, which moves from the queue to the stack and
    // on to the dead list; a dropped entry loses its state link.
    class CState : public QBObject
    {
    public:
        CState() = default;
        CState(Engine::Ptr<FSMState> state, EQueue queue, EStack stack, EExit exit, bool pushOnTop, int frameCount)
            : m_State(std::move(state)), m_Queue(queue), m_Stack(stack), m_Exit(exit), m_PushOnTop(pushOnTop),
              m_FrameCount(frameCount)
        {
        }

        const Engine::Ptr<FSMState>& State() const { return m_State; }
        void SetState(Engine::Ptr<FSMState> state) { m_State = std::move(state); }
        EQueue Queue() const { return m_Queue; }
        void SetQueue(EQueue queue) { m_Queue = queue; }
        EStack Stack() const { return m_Stack; }
        void SetStack(EStack stack) { m_Stack = stack; }
        EExit Exit() const { return m_Exit; }
        void SetExit(EExit exit) { m_Exit = exit; }
        bool PushOnTop() const { return m_PushOnTop; }
        void SetPushOnTop(bool pushOnTop) { m_PushOnTop = pushOnTop; }
        // The frame number at which the change was queued; -1 is never held back by the frame rule.
        int FrameCount() const { return m_FrameCount; }
        void SetFrameCount(int frameCount) { m_FrameCount = frameCount; }

    private:
        Engine::Ptr<FSMState> m_State;
        EQueue m_Queue = EQueue::Push;
        EStack m_Stack = EStack::Clear;
        EExit m_Exit = EExit::DoNothing;
        bool m_PushOnTop = true;
        int m_FrameCount = -1;
    };

    using StatePtr = Engine::Ptr<FSMState>;
    using EntryPtr = Engine::Ptr<CState>;
    // Static callbacks shared by every machine: lists of handlers run in the order they were added; assigning a
    // handler replaces the whole list. Unset at start; nothing in the game sets them.
    using OnEnterStateDlg = Engine::Event<const StatePtr&>;
    using OnExitStateDlg = Engine::Event<const StatePtr&>;
    using OnTopStateChangedDlg = Engine::Event<const StatePtr&, const StatePtr&>;
    using ExceptionThrownDlg = Engine::Event<const std::exception&>;

    static constexpr const char* c_Tag = "FSM";
    static constexpr const char* c_TagDump = "FSMDump";

    // A missing reference is reported ("FSM must have a non null reference identifier"); the machine is still built.
    FSM(const Engine::Value& reference, std::string name);
    // The reference's text is the name.
    explicit FSM(const Engine::Value& reference);

    // Raised after a state entered a stack.
    static OnEnterStateDlg& OnEnterState();
    // Raised after a state left a stack because it was over or dead.
    static OnExitStateDlg& OnExitState();
    // Raised with (former top, new top) when a machine's top state changed.
    static OnTopStateChangedDlg& OnTopStateChanged();
    // Raised when a state throws in Enter or Exit.
    static ExceptionThrownDlg& ExceptionThown();
    // Tests only: clears the four static callbacks.
    static void ResetStaticsForTests();

    // Registration. Links the state to this machine, runs its Initialize and adds it under its reference; refusals
    // (no state, no reference, reference taken, state of another machine) are "Error" lines.
    void RegisterState(const StatePtr& state);
    // The registered state, or none.
    StatePtr GetState(const Engine::Value& reference) const;
    bool IsStateRegistered(const Engine::Value& reference) const;
    // The table of registered states (reference -> state), in registration order.
    const Engine::Hashtable& States() const { return m_States; }

    // Queues a change to a registered state. The shorter forms take the missing options from the default change;
    // pushOnTop is true whenever it is not given.
    void SetState(const Engine::Value& reference, EQueue queue, EStack stack, EExit exit, bool pushOnTop);
    void SetState(const Engine::Value& reference, EQueue queue, EStack stack, EExit exit);
    void SetState(const Engine::Value& reference, EQueue queue, EStack stack);
    void SetState(const Engine::Value& reference, EQueue queue, EStack stack, bool pushOnTop);
    void SetState(const Engine::Value& reference, EQueue queue);
    void SetState(const Engine::Value& reference, EQueue queue, bool pushOnTop);
    void SetState(const Engine::Value& reference, EStack stack);
    void SetState(const Engine::Value& reference, EStack stack, bool pushOnTop);
    void SetState(const Engine::Value& reference, EExit exit);
    void SetState(const Engine::Value& reference, EExit exit, bool pushOnTop);
    void SetState(const Engine::Value& reference);
    void SetState(const Engine::Value& reference, bool pushOnTop);
    // Queues a state that is not registered: it is linked and initialised now, never held back by the frame rule, and
    // unregistered and shut down when it leaves the stack.
    void SetVolatileState(const StatePtr& newState, EQueue queue = EQueue::Push, EStack stack = EStack::Push,
                          bool pushOnTop = true);
    // Marks the top state over, then SetState(reference) with the default options.
    void ForceEndTopStateAndSetState(const Engine::Value& reference);
    // Drops waiting changes to that reference (the queue only).
    void RemoveState(const Engine::Value& reference, ERemoving behaviour = ERemoving::All);
    // One processing at once, ignoring the frame rule.
    void ProceedStateChanges(bool considerAskForExit, bool considerCanMoveTo);

    // The default change of the short SetState forms (its PushOnTop is never read).
    const CState& DefaultChange() const { return m_DefaultChange; }
    void SetDefaultOption(EQueue queue) { m_DefaultChange.SetQueue(queue); }
    void SetDefaultOption(EStack stack) { m_DefaultChange.SetStack(stack); }
    void SetDefaultOption(EExit exit) { m_DefaultChange.SetExit(exit); }
    // Simple: Queue Push, Stack Clear; Pool: Queue Push, Stack Push; Sequential: Queue Push, Stack Replace (all Exit
    // DoNothing); any other value changes nothing.
    void SetDefaultLogical(ELogical logical);
    EMode StateChangeMode() const { return m_StateChangeMode; }
    void SetStateChangeMode(EMode mode) { m_StateChangeMode = mode; }

    // Queries. The lists are transient: they change with every processing.
    StatePtr TopState() const;
    Engine::Value TopStateReference() const;
    // The state at that stack index, or none.
    StatePtr GetStackState(int depth = 0) const;
    const std::vector<EntryPtr>& StateStack() const { return m_StateStack; }
    int StateStackCount() const { return static_cast<int>(m_StateStack.size()); }
    // The waiting change at that queue index, or none.
    StatePtr GetNextState(int depth = 0) const;
    const std::vector<EntryPtr>& NextStates() const { return m_NextStates; }
    int NextStatesCount() const { return static_cast<int>(m_NextStates.size()); }
    // A new list of the stacked states, top first.
    std::vector<StatePtr> GetStates() const;
    bool IsStateRunning(const Engine::Value& reference) const;
    bool IsNextState(const Engine::Value& reference) const;
    // Both the stack and the queue are empty.
    bool IsOver() const { return m_StateStack.empty() && m_NextStates.empty(); }
    // No parent state, or a parent state at index 0 of a machine that stands in front.
    bool IsInFront() const;

    const Engine::Value& Reference() const { return m_Reference; }
    void SetReference(const Engine::Value& reference) { m_Reference = reference; }
    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    // The state that owns this machine as a sub state machine; none for a root machine.
    StatePtr Parent() const { return m_Parent.Lock(); }
    void SetParent(const StatePtr& parent) { m_Parent = parent; }
    // A sub machine whose owner is in the background still gets its frame passes.
    bool ExecuteBackgroundUpdates() const { return m_ExecuteBackgroundUpdates; }
    void SetExecuteBackgroundUpdates(bool on) { m_ExecuteBackgroundUpdates = on; }
    // A background machine that gets its frame pass may still apply changes.
    bool ProcessBackgroundStateChanges() const { return m_ProcessBackgroundStateChanges; }
    void SetProcessBackgroundStateChanges(bool on) { m_ProcessBackgroundStateChanges = on; }
    // Wraps state operations in BeginProfilerSample / EndProfilerSample.
    bool ProfileStatesAtUpdates() const { return m_ProfileStatesAtUpdates; }
    void SetProfileStatesAtUpdates(bool on) { m_ProfileStatesAtUpdates = on; }

    // Passes. FrameUpdate: the children, one processing (in front, or in the background when both background flags
    // are set), then FrameUpdate of every stacked state whose QBActive flag is set, top first. The fixed and late
    // passes never process changes.
    void FrameUpdate() override;
    void FixedStepUpdate() override;
    void LateFrameUpdate() override;
    void DebugGui() override;
    void DebugDraw() override;
    // The children, ClearStates(true), then the parent link is cleared.
    void Shutdown() override;
    // Exits every stacked state (top first) without notifications or callbacks and empties the stack, the queue and
    // the dead list; with `shutdown`, every registered state is shut down and the table emptied.
    void ClearStates(bool shutdown);

    // Dumps under "FSMDump". LogStack does nothing while that type is disabled.
    void LogStack() const;
    void LogStateTable() const;
    // The tree below this machine, one tab-indented line per machine and state reference.
    std::string FormatSubStatesList(int indentLevel) const;

    // Front and background notifications passed down to the top state (FrontToBack / BackToFront) or to the state
    // at index 1 (the post-fade and pre-fade forms, when two states are stacked).
    void FrontToBackInternal();
    void BackToFrontInternal();
    void FrontToBackPostFadeIn();
    void BackToFrontPreFadeOut();

    // Profiling hooks; both empty here.
    virtual void BeginProfilerSample(const std::string& sample) { (void)sample; }
    virtual void EndProfilerSample() {}

private:
    class ProcessingGuard;
    class ProfileSample;

    StatePtr StateAt(const std::vector<EntryPtr>& list, int depth) const;
    void AddNextState(const EntryPtr& next);
    void ClearNextStates();
    void ProceedStateChanges_Internal(bool considerAskForExit, bool considerCanMoveTo, bool forceImmediate);
    void ManageAskForExit(const EntryPtr& next);
    void MoveToNextState(const EntryPtr& next, bool considerCanMoveTo, bool forceImmediate);
    bool AllAcceptMove(const StatePtr& nextState);
    void RemoveDeadStates();
    void ExitState(CState& entry, bool forceShutdown);
    void PushStateToStack(const EntryPtr& entry);
    void ResetStateIndices();
    void UnregisterState(CState& entry);
    void QueueChange(const Engine::Value& reference, EQueue queue, EStack stack, EExit exit, bool pushOnTop);

    std::string m_Name;
    Engine::Value m_Reference;
    // The top state as last noticed; kept when the stack empties.
    StatePtr m_TopState;
    CState m_DefaultChange;
    EMode m_StateChangeMode = EMode::OneFrameDelay;
    Engine::Hashtable m_States;
    std::vector<EntryPtr> m_StateStack;
    // Work list of one removal pass; empty between passes.
    std::vector<EntryPtr> m_DeadStates;
    std::vector<size_t> m_DeadIndices;
    std::vector<EntryPtr> m_NextStates;
    bool m_ExecuteBackgroundUpdates = false;
    bool m_ProcessBackgroundStateChanges = true;
    bool m_ProfileStatesAtUpdates = false;
    Engine::WeakPtr<FSMState> m_Parent;
    // The processing guard: None while idle, else the reference being processed.
    Engine::Value m_ProceedingStateChanges;
};

} // namespace QBTools
