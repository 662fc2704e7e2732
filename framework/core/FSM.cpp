/*
 * Runs a stack of states, front entry on top, fed by a queue of requested changes. SetState
 * resolves a reference to a registered state and queues an entry; one processing applies at most
 * the front entry: it asks states to exit where the change calls for it, removes those that are
 * over, then pushes the new one. A guard value marks a processing in progress, and another one
 * started inside it is refused, which leaves its change queued. States must be registered before
 * they are requested by reference; volatile ones need no registration. The update passes reach
 * every active state on the stack, not just the top.
 */
#include "framework/core/FSM.h"

#include "engine/base/Exception.h"
#include "engine/base/Number.h"
#include "engine/runtime/Time.h"
#include "framework/core/FSMState.h"
#include "framework/core/QBLog.h"
#include "framework/util/EngineExtensions.h"

#include <algorithm>

namespace QBTools
{

namespace
{

// One set serves all machines in the process, so a subscriber hears about the states of every FSM
// and must tell them apart itself.
struct FSMCallbacks
{
    FSM::OnEnterStateDlg onEnterState;
    FSM::OnExitStateDlg onExitState;
    FSM::OnTopStateChangedDlg onTopStateChanged;
    FSM::ExceptionThrownDlg exceptionThrown;
};

FSMCallbacks& Callbacks()
{
    // Built on the first call, so a subscription made during the static initialisation of another
    // source file already finds it.
    static FSMCallbacks callbacks;
    return callbacks;
}

// Gives an empty pointer both for a missing entry and for a value that holds something other than
// a state, so one test covers both.
FSM::StatePtr StateOf(const Engine::Value* stored)
{
    if (stored && stored->Is<FSM::StatePtr>()) return stored->As<FSM::StatePtr>();
    return nullptr;
}

} // namespace

// Holds the processing guard for one processing and gives the earlier value back on every way out, exceptions
// included, so that one failing state operation can never freeze the machine.
class FSM::ProcessingGuard
{
public:
    // The initialiser list saves the old value before the body overwrites it, which lets guards
    // nest: a ClearStates called from within a processing gives back the outer lock and does not
    // open the machine early.
    ProcessingGuard(FSM& fsm, Engine::Value value) : m_Fsm(fsm), m_Previous(std::move(fsm.m_ProceedingStateChanges))
    {
        m_Fsm.m_ProceedingStateChanges = std::move(value);
    }
    ~ProcessingGuard() { m_Fsm.m_ProceedingStateChanges = std::move(m_Previous); }
    ProcessingGuard(const ProcessingGuard&) = delete;
    ProcessingGuard& operator=(const ProcessingGuard&) = delete;

private:
    FSM& m_Fsm;
    Engine::Value m_Previous;
};

// Wraps one state operation in the profiling hooks while profiling is on; costs a flag test otherwise.
class FSM::ProfileSample
{
public:
    // The flag is read once, here. Switching profiling on or off during the operation therefore
    // cannot leave a begun sample without its end, or end one that was never begun.
    ProfileSample(FSM& fsm, const FSMState& state, const char* operation)
        : m_Fsm(fsm.m_ProfileStatesAtUpdates ? &fsm : nullptr)
    {
        if (m_Fsm) m_Fsm->BeginProfilerSample(state.GetFullTypeName() + "." + operation);
    }
    ~ProfileSample()
    {
        if (m_Fsm) m_Fsm->EndProfilerSample();
    }
    ProfileSample(const ProfileSample&) = delete;
    ProfileSample& operator=(const ProfileSample&) = delete;

private:
    FSM* m_Fsm;
};

FSM::FSM(const Engine::Value& reference, std::string name) : m_Name(std::move(name)), m_Reference(reference)
{
    EngineExtensions::IsValid(reference, "FSM must have a non null reference identifier");
}

FSM::FSM(const Engine::Value& reference) : FSM(reference, reference.ToString()) {}

FSM::OnEnterStateDlg& FSM::OnEnterState()
{
    return Callbacks().onEnterState;
}
FSM::OnExitStateDlg& FSM::OnExitState()
{
    return Callbacks().onExitState;
}
FSM::OnTopStateChangedDlg& FSM::OnTopStateChanged()
{
    return Callbacks().onTopStateChanged;
}
FSM::ExceptionThrownDlg& FSM::ExceptionThown()
{
    return Callbacks().exceptionThrown;
}

void FSM::ResetStaticsForTests()
{
    // Assigning a fresh set drops the subscribers of all machines at once.
    Callbacks() = FSMCallbacks();
}

// ---- Registration ---------------------------------------------------------------------------------------------

void FSM::RegisterState(const StatePtr& state)
{
    if (!state)
    {
        QBLog::Log("Error", "State is null, this is prohibited! - ");
        return;
    }
    const Engine::Value reference = state->Reference();
    if (reference.IsNone())
    {
        QBLog::Log("Error", "State reference is null, this is prohibited! - " + state->ToString());
        return;
    }
    if (m_States.ContainsKey(reference))
    {
        QBLog::Log("Error", "State is already referenced, this is prohibited! - " + state->ToString());
        return;
    }
    // A link to this same machine is accepted; only a link to a different one is refused.
    const FSM* linked = state->m_Fsm.Get();
    if (linked && linked != this)
    {
        QBLog::Log("Error", "State is referenced on several FSM, this is prohibited! - " + state->ToString());
        return;
    }
    // Linked before Initialize, so that the state can already reach its machine from there.
    state->m_Fsm = Engine::Ptr<FSM>::FromThis(this);
    {
        ProfileSample sample(*this, *state, "Initialize");
        state->Initialize();
    }
    // Stored only after Initialize has returned: if it throws, the reference stays free, and until
    // then GetState and SetState do not find the state.
    m_States.Set(reference, Engine::Value(state));
}

FSM::StatePtr FSM::GetState(const Engine::Value& reference) const
{
    if (reference.IsNone()) return nullptr;
    return StateOf(m_States.Find(reference));
}

bool FSM::IsStateRegistered(const Engine::Value& reference) const
{
    return !reference.IsNone() && m_States.ContainsKey(reference);
}

void FSM::UnregisterState(CState& entry)
{
    const StatePtr state = entry.State();
    if (!state) return;
    // The link is cut first, so the state's Shutdown runs without its m_Fsm.
    state->m_Fsm.Reset();
    {
        ProfileSample sample(*this, *state, "Shutdown");
        state->Shutdown();
    }
    // Only this very state's entry: a volatile state may share the reference of a registered one.
    const Engine::Value& reference = state->Reference();
    if (!reference.IsNone() && StateOf(m_States.Find(reference)) == state) m_States.Remove(reference);
}

// ---- Queueing -------------------------------------------------------------------------------------------------

void FSM::SetState(const Engine::Value& reference, EQueue queue, EStack stack, EExit exit, bool pushOnTop)
{
    QueueChange(reference, queue, stack, exit, pushOnTop);
}
void FSM::SetState(const Engine::Value& reference, EQueue queue, EStack stack, EExit exit)
{
    QueueChange(reference, queue, stack, exit, true);
}
// The shorter overloads take whatever the caller leaves out from m_DefaultChange, except
// pushOnTop, which is true unless given.
void FSM::SetState(const Engine::Value& reference, EQueue queue, EStack stack)
{
    QueueChange(reference, queue, stack, m_DefaultChange.Exit(), true);
}
void FSM::SetState(const Engine::Value& reference, EQueue queue, EStack stack, bool pushOnTop)
{
    QueueChange(reference, queue, stack, m_DefaultChange.Exit(), pushOnTop);
}
void FSM::SetState(const Engine::Value& reference, EQueue queue)
{
    QueueChange(reference, queue, m_DefaultChange.Stack(), m_DefaultChange.Exit(), true);
}
void FSM::SetState(const Engine::Value& reference, EQueue queue, bool pushOnTop)
{
    QueueChange(reference, queue, m_DefaultChange.Stack(), m_DefaultChange.Exit(), pushOnTop);
}
void FSM::SetState(const Engine::Value& reference, EStack stack)
{
    QueueChange(reference, m_DefaultChange.Queue(), stack, m_DefaultChange.Exit(), true);
}
void FSM::SetState(const Engine::Value& reference, EStack stack, bool pushOnTop)
{
    QueueChange(reference, m_DefaultChange.Queue(), stack, m_DefaultChange.Exit(), pushOnTop);
}
void FSM::SetState(const Engine::Value& reference, EExit exit)
{
    QueueChange(reference, m_DefaultChange.Queue(), m_DefaultChange.Stack(), exit, true);
}
void FSM::SetState(const Engine::Value& reference, EExit exit, bool pushOnTop)
{
    QueueChange(reference, m_DefaultChange.Queue(), m_DefaultChange.Stack(), exit, pushOnTop);
}
void FSM::SetState(const Engine::Value& reference)
{
    QueueChange(reference, m_DefaultChange.Queue(), m_DefaultChange.Stack(), m_DefaultChange.Exit(), true);
}
void FSM::SetState(const Engine::Value& reference, bool pushOnTop)
{
    QueueChange(reference, m_DefaultChange.Queue(), m_DefaultChange.Stack(), m_DefaultChange.Exit(), pushOnTop);
}

// Resolves the reference at the time of the request, so the entry carries the state itself and the
// processing does no second lookup. The current frame number is stored with it for the
// OneFrameDelay test in MoveToNextState. An unknown reference is logged and queues nothing.
void FSM::QueueChange(const Engine::Value& reference, EQueue queue, EStack stack, EExit exit, bool pushOnTop)
{
    QBLog::Log(FSMState::c_Tag, "Set State " + reference.ToString());
    const Engine::Value* stored = reference.IsNone() ? nullptr : m_States.Find(reference);
    if (!stored)
    {
        QBLog::LogRed("Error", "AdvancedFSM.SetState() failed - unknown state: " + reference.ToString());
        return;
    }
    StatePtr state = StateOf(stored);
    if (!state)
    {
        EngineExtensions::IsValid(state, "AdvancedFSM.SetState(" + reference.ToString() + ")");
        LogStateTable();
        return;
    }
    AddNextState(Engine::New<CState>(std::move(state), queue, stack, exit, pushOnTop, Engine::Time::FrameCount()));
}

// Queues a state that need not be in m_States. It is linked and initialised here, as RegisterState
// would do, and its Unregister exit makes ExitState shut it down once it leaves the stack. The -1
// takes the place of the frame number, so OneFrameDelay does not hold the change back in the frame
// that requested it.
void FSM::SetVolatileState(const StatePtr& newState, EQueue queue, EStack stack, bool pushOnTop)
{
    if (!EngineExtensions::IsValid(newState, "AdvancedFSM.SetState(newState)")) return;
    auto entry = Engine::New<CState>(newState, queue, stack, EExit::Unregister, pushOnTop, -1);
    newState->m_Fsm = Engine::Ptr<FSM>::FromThis(this);
    {
        ProfileSample sample(*this, *newState, "Initialize");
        newState->Initialize();
    }
    AddNextState(entry);
}

// Queue Clear empties the waiting changes before the new one is added, so the new one is kept. In
// Immediate mode the processing starts at once, but it takes the front of the queue, which is this
// entry only if nothing was waiting before it. If a processing is already running, the attempt is
// refused with an error and the entry waits.
void FSM::AddNextState(const EntryPtr& next)
{
    if (next->Queue() == EQueue::Clear) ClearNextStates();
    m_NextStates.push_back(next);
    QBLog::LB(c_Tag, "AddNextState - next: ", next->State()->Reference(),
              "next.Queue: ", Engine::EnumName(next->Queue()), "next.Stack: ", Engine::EnumName(next->Stack()),
              "m_NextStates.count: ", NextStatesCount());
    if (m_StateChangeMode == EMode::Immediate) ProceedStateChanges_Internal(true, true, false);
}

void FSM::ClearNextStates()
{
    // Emptying each entry matters because a running processing may still hold one: MoveToNextState
    // sees the missing state and gives the change up.
    for (const EntryPtr& entry : m_NextStates)
        entry->SetState(nullptr);
    m_NextStates.clear();
}

void FSM::ForceEndTopStateAndSetState(const Engine::Value& reference)
{
    if (reference.IsNone())
    {
        QBLog::LogRed("Error", "FSM.ForceEndTopStateAndSetState() failed - Given reference is null");
        return;
    }
    // Set before SetState, because in Immediate mode SetState processes the queue before it
    // returns, and the top must already count as over by then.
    if (const StatePtr top = TopState()) top->m_IsOver = true;
    SetState(reference);
}

// Drops waiting changes only; states already on the stack are not touched. With A, B, A queued,
// First leaves B, A, Last leaves A, B, and All leaves B.
void FSM::RemoveState(const Engine::Value& reference, ERemoving behaviour)
{
    const auto matches = [&](size_t i)
    {
        const StatePtr& state = m_NextStates[i]->State();
        return state && state->Reference() == reference;
    };
    const auto drop = [&](size_t i)
    {
        m_NextStates[i]->SetState(nullptr);
        m_NextStates.erase(m_NextStates.begin() + static_cast<std::ptrdiff_t>(i));
    };
    switch (behaviour)
    {
    case ERemoving::First:
        for (size_t i = 0; i < m_NextStates.size(); ++i)
            if (matches(i))
            {
                drop(i);
                return;
            }
        return;
    case ERemoving::Last:
        for (size_t i = m_NextStates.size(); i-- > 0;)
            if (matches(i))
            {
                drop(i);
                return;
            }
        return;
    case ERemoving::All:
        // Runs backwards so that an erase shifts only entries that were already checked. Going
        // forwards, the second of two neighbouring matches would slip into the freed place and be
        // skipped.
        for (size_t i = m_NextStates.size(); i-- > 0;)
            if (matches(i)) drop(i);
        return;
    }
    QBLog::LBError("Error", Engine::EnumName(behaviour) + " is not implemented yet");
}

// Sets the defaults used by the shorter SetState overloads. The three choices differ only in the
// stack mode: Simple clears, Pool pushes, Sequential replaces. Any other value returns early and
// leaves all defaults as they were.
void FSM::SetDefaultLogical(ELogical logical)
{
    switch (logical)
    {
    case ELogical::Simple:
        m_DefaultChange.SetStack(EStack::Clear);
        break;
    case ELogical::Pool:
        m_DefaultChange.SetStack(EStack::Push);
        break;
    case ELogical::Sequential:
        m_DefaultChange.SetStack(EStack::Replace);
        break;
    default:
        return;
    }
    m_DefaultChange.SetQueue(EQueue::Push);
    m_DefaultChange.SetExit(EExit::DoNothing);
}

// ---- Processing -----------------------------------------------------------------------------------------------

void FSM::ProceedStateChanges(bool considerAskForExit, bool considerCanMoveTo)
{
    // Passing true for forceImmediate lets an explicit call apply a change queued in this same
    // frame, which OneFrameDelay would otherwise hold until a later one.
    ProceedStateChanges_Internal(considerAskForExit, considerCanMoveTo, true);
}

// Applies at most one queued change. The order matters: states are asked to exit first, so that
// those which are then over are removed before the new state is pushed, and the indices are
// renewed last, even if nothing moved. A call made while the guard is closed changes nothing.
void FSM::ProceedStateChanges_Internal(bool considerAskForExit, bool considerCanMoveTo, bool forceImmediate)
{
    if (!m_ProceedingStateChanges.IsNone())
    {
        QBLog::LBError("Error",
                       "You're trying to change the state at a forbidden time (AskForExit(), IsOver() or Exit() for "
                       "instance). The new state should be processed on next Update. ",
                       m_ProceedingStateChanges);
        return;
    }
    // The front entry is only looked at here, not taken off: it stays queued if a state refuses
    // the move. The guard then holds the reference of the incoming state, or of the top if none is
    // coming, for use in the error message above.
    const EntryPtr next = m_NextStates.empty() ? nullptr : m_NextStates.front();
    Engine::Value lock;
    if (next && next->State())
        lock = next->State()->Reference();
    else if (const StatePtr top = TopState())
        lock = top->Reference();
    // A state without a reference must still close the guard.
    if (lock.IsNone()) lock = true;

    ProcessingGuard guard(*this, std::move(lock));
    if (considerAskForExit) ManageAskForExit(next);
    RemoveDeadStates();
    MoveToNextState(next, considerCanMoveTo, forceImmediate);
    ResetStateIndices();
}

// Only asks; the removal is left to RemoveDeadStates. Replace asks the top alone, Clear asks every
// state on the stack, and Push asks none, so the states below a pushed one stay.
void FSM::ManageAskForExit(const EntryPtr& next)
{
    if (!next || !next->State()) return;
    const StatePtr nextState = next->State();
    switch (next->Stack())
    {
    case EStack::Replace:
        if (const StatePtr top = TopState()) top->AskForExit(nextState);
        break;
    case EStack::Clear:
        for (size_t i = 0; i < m_StateStack.size(); ++i)
            if (const StatePtr state = m_StateStack[i]->State()) state->AskForExit(nextState);
        break;
    case EStack::Push:
        break;
    }
}

bool FSM::AllAcceptMove(const StatePtr& nextState)
{
    // Every state is asked, even after a refusal.
    bool all = true;
    // The call stands to the left of && on purpose: with the operands swapped, the first refusal
    // would keep the remaining states from being asked.
    for (size_t i = 0; i < m_StateStack.size(); ++i)
        if (const StatePtr state = m_StateStack[i]->State()) all = state->CanMoveTo(nextState) && all;
    return all;
}

// Decides whether the front change may go now. An empty stack accepts at once, whatever the mode.
// Otherwise OneFrameDelay holds a change during the frame that queued it: one queued in frame 120
// waits in 120 and can go in 121. A Push needs nobody's consent, while Replace and Clear need that
// of every state still on the stack. A refused change stays at the front and is tried again at the
// next processing.
void FSM::MoveToNextState(const EntryPtr& next, bool considerCanMoveTo, bool forceImmediate)
{
    bool goes;
    if (m_StateStack.empty())
        goes = true;
    else if (!next)
    {
        // There is nothing to move to, so the answers are ignored; the states are still asked,
        // with an empty next state.
        if (considerCanMoveTo) AllAcceptMove(nullptr);
        goes = false;
    }
    else if (m_StateChangeMode == EMode::OneFrameDelay && !forceImmediate &&
             next->FrameCount() == Engine::Time::FrameCount())
        goes = false;
    else if (next->Stack() == EStack::Push || !considerCanMoveTo)
        goes = true;
    else
        goes = AllAcceptMove(next->State());
    if (!goes || !next) return;

    // A state operation may have dropped the change meanwhile (Queue Clear, RemoveState): nothing left to apply.
    const auto queued = std::find(m_NextStates.begin(), m_NextStates.end(), next);
    if (queued == m_NextStates.end() || !next->State()) return;
    // Taken off the queue before the push, so a push that is refused or fails is not repeated at
    // the next processing.
    m_NextStates.erase(queued);
    if (std::find(m_StateStack.begin(), m_StateStack.end(), next) != m_StateStack.end())
    {
        QBLog::LBError("Error", "The State Stack already contains the next state: ", next->State()->Name());
        return;
    }
    PushStateToStack(next);
    ResetStateIndices();
    // Runs again so that a state which died or ended during its own Enter leaves within this
    // processing and does not wait for the next.
    RemoveDeadStates();
}

void FSM::PushStateToStack(const EntryPtr& entry)
{
    const StatePtr state = entry->State();
    // One state object can stand on the stack only once, since the active flag and the index live
    // in the state itself. The change is dropped, with its entry emptied.
    if (state->m_Active)
    {
        QBLog::LBError("Error", "AdvancedFSM.PushStateToStack failed (" + m_Reference.ToString() + ") - " +
                                    state->Reference().ToString() + " is already active in stack(" +
                                    Engine::Number::ToString(static_cast<int32_t>(state->m_StackIndex)) + ")!");
        LogStack();
        entry->SetState(nullptr);
        return;
    }
    RemoveDeadStates();
    for (size_t i = 0; i < m_StateStack.size(); ++i)
        if (const StatePtr other = m_StateStack[i]->State()) other->OnStateWillEnter(state);
    // The front of the vector is the top. With A, B on the stack, C goes to C, A, B when pushed on
    // top and to A, B, C otherwise.
    if (entry->PushOnTop() && !m_StateStack.empty())
        m_StateStack.insert(m_StateStack.begin(), entry);
    else
        m_StateStack.push_back(entry);

    state->PrepareEnter();
    try
    {
        ProfileSample sample(*this, *state, "Enter");
        state->Enter();
    }
    catch (const std::exception& e)
    {
        // The failed state stays on the stack for now: the notifications below still go out for
        // it, and the removal at the end of MoveToNextState then takes it off through the normal
        // exit, so its Exit runs even though Enter did not finish.
        state->m_IsDead = true;
        QBLog::LBError("Error", state->Reference().ToString() + " has crashed on Enter()\n" +
                                    Engine::ExceptionMessage(e) + "\n" + Engine::ExceptionStackTrace(e));
        Callbacks().exceptionThrown.Invoke(e);
    }
    catch (...)
    {
        // Not ours to report, but the state still leaves at the next removal.
        state->m_IsDead = true;
        throw;
    }
    for (size_t i = 0; i < m_StateStack.size(); ++i)
        if (const StatePtr other = m_StateStack[i]->State()) other->OnStateHasEntered(state);
    Callbacks().onEnterState.Invoke(state);
}

// Ends one state without touching m_StateStack; the callers take the entry off themselves.
void FSM::ExitState(CState& entry, bool forceShutdown)
{
    const StatePtr state = entry.State();
    if (!state) return;
    // The state leaves the stack cleanly whatever Exit does, so that it can be pushed again and is never taken for
    // the top.
    try
    {
        ProfileSample sample(*this, *state, "Exit");
        state->Exit();
        state->LeaveStack();
    }
    catch (const std::exception& e)
    {
        state->LeaveStack();
        state->m_IsDead = true;
        QBLog::LBError("Error", state->Reference().ToString() + " has crashed on Exit()\n" +
                                    Engine::ExceptionMessage(e) + "\n" + Engine::ExceptionStackTrace(e));
        Callbacks().exceptionThrown.Invoke(e);
    }
    catch (...)
    {
        state->LeaveStack();
        state->m_IsDead = true;
        throw;
    }
    // Also reached after a reported crash in Exit, so a volatile state is still shut down; an
    // exception of another kind has left the method before this point.
    if (entry.Exit() == EExit::Unregister || forceShutdown) UnregisterState(entry);
}

// Works in two steps: it first collects and erases all finished entries, then exits them one by
// one. The remaining states are thus notified while none of the leaving ones is on the stack, and
// the leaving ones hear nothing of each other.
void FSM::RemoveDeadStates()
{
    if (m_StateStack.empty()) return;
    m_DeadStates.clear();
    m_DeadIndices.clear();
    for (size_t i = 0; i < m_StateStack.size(); ++i)
    {
        const EntryPtr entry = m_StateStack[i];
        const StatePtr& state = entry->State();
        if (!state || state->m_IsDead || state->IsOver())
        {
            m_DeadStates.push_back(entry);
            m_DeadIndices.push_back(i);
        }
    }
    if (m_DeadStates.empty()) return;
    std::erase_if(m_StateStack, [this](const EntryPtr& entry)
                  { return std::find(m_DeadStates.begin(), m_DeadStates.end(), entry) != m_DeadStates.end(); });

    size_t done = 0;
    bool exited = false;
    try
    {
        for (; done < m_DeadStates.size(); ++done)
        {
            // Copies, not references: a handler may change the lists, and both the entry and its
            // state must outlive the notifications.
            const EntryPtr entry = m_DeadStates[done];
            const StatePtr leaving = entry->State();
            exited = false;
            if (!leaving) continue;
            for (size_t i = 0; i < m_StateStack.size(); ++i)
                if (const StatePtr other = m_StateStack[i]->State()) other->OnStateWillExit(leaving);
            // Set before the call, so that an exception out of ExitState counts the state as
            // exited and the handler below does not put it back for a second Exit.
            exited = true;
            ExitState(*entry, false);
            for (size_t i = 0; i < m_StateStack.size(); ++i)
                if (const StatePtr other = m_StateStack[i]->State()) other->OnStateHasExited(leaving);
            Callbacks().onExitState.Invoke(leaving);
            entry->SetState(nullptr);
        }
    }
    catch (...)
    {
        // A notification threw: the entries not yet exited go back to their places, so that the next processing
        // takes them off again instead of losing them with their Active flag set.
        if (exited && done < m_DeadStates.size()) m_DeadStates[done]->SetState(nullptr);
        // Example: on the stack A, B, C, D both A and C are over, at places 0 and 2, and the
        // notice before A's exit throws. B, D remain; A goes back to 0, giving A, B, D, then C to
        // 2, giving A, B, C, D. Ascending order makes the recorded places fit again.
        for (size_t k = exited ? done + 1 : done; k < m_DeadStates.size() && k < m_DeadIndices.size(); ++k)
        {
            const size_t at = std::min(m_DeadIndices[k], m_StateStack.size());
            m_StateStack.insert(m_StateStack.begin() + static_cast<std::ptrdiff_t>(at), m_DeadStates[k]);
        }
        m_DeadStates.clear();
        throw;
    }
    m_DeadStates.clear();
}

// Numbers the states from 0 at the top and announces a new top only when it differs from the last
// one. An emptied stack announces nothing and keeps m_TopState, so the next top is reported with
// that state as the former one.
void FSM::ResetStateIndices()
{
    for (size_t i = 0; i < m_StateStack.size(); ++i)
        if (const StatePtr state = m_StateStack[i]->State()) state->SetStackIndex(static_cast<int>(i));
    if (m_StateStack.empty()) return;
    const StatePtr top = m_StateStack.front()->State();
    if (top == m_TopState) return;
    const StatePtr former = m_TopState;
    // Stored before anyone is told, so that listeners already find the new top. The parent state
    // hears first, then the states of this stack, then the shared event.
    m_TopState = top;
    if (const StatePtr parent = Parent()) parent->OnSubStateChanged(top);
    for (size_t i = 0; i < m_StateStack.size(); ++i)
        if (const StatePtr state = m_StateStack[i]->State()) state->OnTopStateChanged(top);
    Callbacks().onTopStateChanged.Invoke(former, top);
}

// ---- Passes and ending ----------------------------------------------------------------------------------------

bool FSM::IsInFront() const
{
    // A machine without a parent state is always in front; a nested one only while its parent is
    // the top all the way up.
    const StatePtr parent = Parent();
    return !parent || parent->IsTopStateInHierarchy();
}

// State changes come before the updates, so a state entered now gets its first FrameUpdate in the
// same frame if it is active. A machine in the background skips the processing unless both
// background flags are set, but its active states are updated either way.
void FSM::FrameUpdate()
{
    QBObject::FrameUpdate();
    if (IsInFront() || (m_ExecuteBackgroundUpdates && m_ProcessBackgroundStateChanges))
        ProceedStateChanges_Internal(true, true, false);
    // The guard is open during updates, so in Immediate mode a SetState from a state can alter the
    // stack within this loop. The index and the size test read anew each turn stay valid where an
    // iterator might not, and the local pointer keeps the running state alive.
    for (size_t i = 0; i < m_StateStack.size(); ++i)
    {
        const StatePtr state = m_StateStack[i]->State();
        if (state && state->QBActive())
        {
            ProfileSample sample(*this, *state, "FrameUpdate");
            state->FrameUpdate();
        }
    }
}

void FSM::FixedStepUpdate()
{
    QBObject::FixedStepUpdate();
    for (size_t i = 0; i < m_StateStack.size(); ++i)
    {
        const StatePtr state = m_StateStack[i]->State();
        if (state && state->QBActive())
        {
            ProfileSample sample(*this, *state, "FixedStepUpdate");
            state->FixedStepUpdate();
        }
    }
}

void FSM::LateFrameUpdate()
{
    QBObject::LateFrameUpdate();
    for (size_t i = 0; i < m_StateStack.size(); ++i)
    {
        const StatePtr state = m_StateStack[i]->State();
        if (state && state->QBActive())
        {
            ProfileSample sample(*this, *state, "LateFrameUpdate");
            state->LateFrameUpdate();
        }
    }
}

void FSM::DebugGui()
{
    QBObject::DebugGui();
    // Unlike the update passes, the two debug passes do not ask whether a state is active.
    for (size_t i = 0; i < m_StateStack.size(); ++i)
        if (const StatePtr state = m_StateStack[i]->State()) state->DebugGui();
}

void FSM::DebugDraw()
{
    QBObject::DebugDraw();
    for (size_t i = 0; i < m_StateStack.size(); ++i)
        if (const StatePtr state = m_StateStack[i]->State()) state->DebugDraw();
}

void FSM::Shutdown()
{
    QBObject::Shutdown();
    // Must come before the parent link is dropped if an Exit or Shutdown is to reach the parent
    // state.
    ClearStates(true);
    m_Parent.Reset();
}

// Exits every state on the stack from the top down, without the will-exit and has-exited
// notifications that RemoveDeadStates sends. Without shutdown the registered states stay available
// for a later SetState; with it they are shut down and forgotten too.
void FSM::ClearStates(bool shutdown)
{
    // Held like a processing, so that a change requested from an Exit waits instead of pushing into the stack being
    // cleared (it is then dropped with the queue).
    ProcessingGuard guard(*this, m_ProceedingStateChanges.IsNone() ? Engine::Value(true) : m_ProceedingStateChanges);
    for (size_t i = 0; i < m_StateStack.size(); ++i)
    {
        const EntryPtr entry = m_StateStack[i];
        ExitState(*entry, false);
        entry->SetState(nullptr);
    }
    for (auto* list : {&m_StateStack, &m_NextStates, &m_DeadStates})
    {
        for (const EntryPtr& entry : *list)
            entry->SetState(nullptr);
        list->clear();
    }
    m_DeadIndices.clear();
    if (!shutdown) return;
    // States whose entry had the Unregister exit were shut down and taken out of m_States by
    // ExitState above, so they are not shut down a second time here.
    for (const Engine::Value& stored : m_States.Values())
        if (const StatePtr state = StateOf(&stored))
        {
            ProfileSample sample(*this, *state, "Shutdown");
            state->Shutdown();
        }
    m_States.Clear();
}

// ---- Front and background -------------------------------------------------------------------------------------

void FSM::FrontToBackInternal()
{
    // Only the top is passed the change: when the whole machine moves to the back or the front,
    // the states below the top were behind it already.
    if (const StatePtr top = TopState()) top->FrontToBackInternal();
}

void FSM::BackToFrontInternal()
{
    if (const StatePtr top = TopState()) top->BackToFrontInternal();
}

void FSM::FrontToBackPostFadeIn()
{
    // Index 1 is the state directly behind the top, the one that a newly pushed top has just
    // covered; BackToFrontPreFadeOut picks the same one.
    if (const StatePtr second = GetStackState(1)) second->FrontToBackPostFadeInInternal();
}

void FSM::BackToFrontPreFadeOut()
{
    if (const StatePtr second = GetStackState(1)) second->BackToFrontPreFadeOutInternal();
}

} // namespace QBTools
