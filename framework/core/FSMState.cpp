/*
 * Keeps a state's running flags and time, passes updates and front or background notices down to
 * its sub machines, and holds the values that states share in one static table. In an update pass
 * the state's own update comes before those of its sub machines, and one front test, taken through
 * the chain of owners, decides both. The passes walk an ordered list while a table finds sub
 * machines by reference, so adding and removing must change the two together.
 */
#include "framework/core/FSMState.h"

#include "engine/runtime/Time.h"
#include "framework/core/QBLog.h"
#include "framework/util/EngineExtensions.h"

#include <algorithm>

namespace QBTools
{

namespace
{
// Built at first use and owned by no state: a value outlives the state that wrote it, until it is
// overwritten or the table is cleared.
Engine::Hashtable& Exchange()
{
    static Engine::Hashtable table;
    return table;
}

Engine::Value NameOf(const Engine::Ptr<FSMState>& state)
{
    return state ? Engine::Value(state->Name()) : Engine::Value();
}
} // namespace

FSMState::FSMState() = default;

FSMState::FSMState(const Engine::Value& reference) : m_Reference(reference)
{
    EngineExtensions::IsValid(reference, "FSMState must have a non null reference identifier");
}

// ---- Life -----------------------------------------------------------------------------------------------------

void FSMState::Initialize()
{
    QBObject::Initialize();
    EngineExtensions::IsValid(m_Reference, "FSMState.Reference");
    // Made from the reference held at this moment; a later SetReference leaves the name as it is
    // until Initialize runs again.
    m_Name = GetFullTypeName() + " - " + m_Reference.TypeName() + "." + m_Reference.ToString();
}

void FSMState::Shutdown()
{
    // The sub machines go first, while this state is still linked to its machine, so states
    // leaving them can still reach the machines above.
    ClearSubFsms(true);
    m_Fsm.Reset();
    QBObject::Shutdown();
    QBLog::LB(c_Tag, "Shutdown: ", m_Name);
}

void FSMState::Reset()
{
    QBObject::Reset();
    QBLog::LB(c_Tag, "Reset: ", m_Name);
}

void FSMState::PrepareEnter()
{
    m_IsDead = false;
    m_StateTime = 0;
    m_Active = true;
    // A new state starts with this flag true, and a state that ran before may still have it set.
    // Left so, it would be taken off the stack again at the next processing.
    m_IsOver = false;
}

void FSMState::LeaveStack()
{
    m_Active = false;
    m_NeedToExit = false;
    m_StackIndex = -1;
}

void FSMState::OnInternalEnter()
{
    // The flags come before Enter, so that Enter sees an active state at time 0 and an EndState
    // called inside it is not wiped.
    PrepareEnter();
    Enter();
}

void FSMState::OnInternalExit()
{
    // Exit runs while the state still has its Active flag and stack index, so an override can read
    // both.
    Exit();
    LeaveStack();
}

// ---- Operations the machine calls -----------------------------------------------------------------------------

void FSMState::Enter()
{
    QBLog::LB(c_Tag, "Enter: ", m_Name);
    // A subclass that overrides Enter must call this base before it uses its inputs.
    LoadDataFromExchangeTable();
}

void FSMState::Exit()
{
    QBLog::LB(c_Tag, "Exit: ", m_Name);
    UnloadDataFromExchangeTable();
}

void FSMState::AskForExit(const Engine::Ptr<FSMState>& nextState)
{
    QBLog::LB(c_Tag, "AskForExit: ", m_Name, "\nnextState: ", NameOf(nextState));
    // The flag alone removes nothing, as the base IsOver ignores it: a subclass has to watch
    // NeedToExit and call EndState when it is ready to go.
    m_NeedToExit = true;
}

void FSMState::FrontToBack()
{
    QBLog::LB(c_Tag, "FrontToBack: ", m_Name);
}
void FSMState::FrontToBackPostFadeIn()
{
    QBLog::LB(c_Tag, "FrontToBackPostFadeIn: ", m_Name);
}
void FSMState::BackToFront()
{
    QBLog::LB(c_Tag, "BackToFront: ", m_Name);
}
void FSMState::BackToFrontPreFadeOut()
{
    QBLog::LB(c_Tag, "BackToFrontPreFadeOut: ", m_Name);
}

void FSMState::OnTopStateChanged(const Engine::Ptr<FSMState>& topState)
{
    QBLog::LB(c_Tag, "OnTopStateChanged: ", m_Name, "\ntopState: ", NameOf(topState));
}

void FSMState::OnSubStateChanged(const Engine::Ptr<FSMState>& topState)
{
    // Climbs one level for each call and ends at a machine without a parent. An override that
    // doesn't call the base stops the climb there.
    if (const Engine::Ptr<FSM> fsm = Fsm())
        if (const Engine::Ptr<FSMState> owner = fsm->Parent()) owner->OnSubStateChanged(topState);
}

// ---- Passes ---------------------------------------------------------------------------------------------------

bool FSMState::IsTopStateInHierarchy() const
{
    // Also answers for a state off the stack, whose index is -1. A state at 0 can still fail
    // below: if the owner of its machine is at index 1, the whole branch is in the background.
    if (m_StackIndex != 0) return false;
    const Engine::Ptr<FSM> fsm = Fsm();
    return fsm && fsm->IsInFront();
}

void FSMState::FrameUpdate()
{
    QBObject::FrameUpdate();
    // Asked once, so the state and its sub machines get the same answer even when the update
    // itself changes a stack.
    const bool front = IsTopStateInHierarchy();
    // Added before the update and in the background too: with frames of 0.02 s, the first update
    // after an entry reads 0.02, not 0.
    m_StateTime += Engine::Time::DeltaTime();
    if (front)
        FrontUpdate();
    else
        BackgroundUpdate();
    // An index loop that reads the size at each turn, because an update may push or remove sub
    // machines and so invalidate iterators.
    for (size_t i = 0; i < m_SubFsmList.size(); ++i)
    {
        // This copy keeps the machine alive if its own update takes it off the list.
        const Engine::Ptr<FSM> fsm = m_SubFsmList[i];
        if (fsm && fsm->QBActive() && (front || fsm->ExecuteBackgroundUpdates())) fsm->FrameUpdate();
    }
}

void FSMState::FixedStepUpdate()
{
    QBObject::FixedStepUpdate();
    const bool front = IsTopStateInHierarchy();
    if (front)
        FrontFixedUpdate();
    else
        BackgroundFixedUpdate();
    for (size_t i = 0; i < m_SubFsmList.size(); ++i)
    {
        const Engine::Ptr<FSM> fsm = m_SubFsmList[i];
        if (fsm && fsm->QBActive() && (front || fsm->ExecuteBackgroundUpdates())) fsm->FixedStepUpdate();
    }
}

void FSMState::LateFrameUpdate()
{
    QBObject::LateFrameUpdate();
    // Asked again rather than kept from the frame pass, where a processed change may have moved
    // this state or an owner.
    const bool front = IsTopStateInHierarchy();
    if (front)
        FrontLateUpdate();
    else
        BackgroundLateUpdate();
    for (size_t i = 0; i < m_SubFsmList.size(); ++i)
    {
        const Engine::Ptr<FSM> fsm = m_SubFsmList[i];
        if (fsm && fsm->QBActive() && (front || fsm->ExecuteBackgroundUpdates())) fsm->LateFrameUpdate();
    }
}

void FSMState::DebugGui()
{
    QBObject::DebugGui();
    // Unlike the update passes, the debug passes test neither QBActive nor the front, so
    // background machines are reached too.
    for (size_t i = 0; i < m_SubFsmList.size(); ++i)
        if (const Engine::Ptr<FSM> fsm = m_SubFsmList[i]) fsm->DebugGui();
}

void FSMState::DebugDraw()
{
    QBObject::DebugDraw();
    for (size_t i = 0; i < m_SubFsmList.size(); ++i)
        if (const Engine::Ptr<FSM> fsm = m_SubFsmList[i]) fsm->DebugDraw();
}

// ---- Front and background -------------------------------------------------------------------------------------

void FSMState::SetStackIndex(int newIndex)
{
    if (newIndex == m_StackIndex) return;
    // A state pushed down from 0 to 1 gets FrontToBack, one returning from 1 to 0 gets
    // BackToFront, and a move from 1 to 2 is only stored.
    if (m_StackIndex != -1 && newIndex != -1)
    {
        if (m_StackIndex == 0)
            FrontToBackInternal();
        else if (newIndex == 0)
            BackToFrontInternal();
    }
    // Stored after the notices, so StackIndex still gives the old place inside them: 0 during
    // FrontToBack.
    m_StackIndex = newIndex;
}

void FSMState::FrontToBackInternal()
{
    FrontToBack();
    // The top states below keep index 0 in their own machines when this state loses the front, so
    // no index change would tell them; the notice has to be handed down.
    for (size_t i = 0; i < m_SubFsmList.size(); ++i)
        if (const Engine::Ptr<FSM> fsm = m_SubFsmList[i]) fsm->FrontToBackInternal();
}

void FSMState::BackToFrontInternal()
{
    BackToFront();
    for (size_t i = 0; i < m_SubFsmList.size(); ++i)
        if (const Engine::Ptr<FSM> fsm = m_SubFsmList[i]) fsm->BackToFrontInternal();
}

void FSMState::FrontToBackPostFadeInInternal()
{
    FrontToBackPostFadeIn();
    for (size_t i = 0; i < m_SubFsmList.size(); ++i)
        if (const Engine::Ptr<FSM> fsm = m_SubFsmList[i]) fsm->FrontToBackPostFadeIn();
}

void FSMState::BackToFrontPreFadeOutInternal()
{
    BackToFrontPreFadeOut();
    for (size_t i = 0; i < m_SubFsmList.size(); ++i)
        if (const Engine::Ptr<FSM> fsm = m_SubFsmList[i]) fsm->BackToFrontPreFadeOut();
}

// ---- Sub state machines ---------------------------------------------------------------------------------------

void FSMState::PushSubFsm(const Engine::Ptr<FSM>& fsm, bool initialize)
{
    if (!EngineExtensions::IsValid(fsm, "AdvancedFSMState.PushSubFsm() - fsm")) return;
    const Engine::Value reference = fsm->Reference();
    if (!EngineExtensions::IsValid(reference, "AdvancedFSMState.PushSubFsm() - fsm.Reference")) return;
    // Refused before anything is linked, so the machine already under that reference keeps its place.
    if (m_SubFsm.ContainsKey(reference))
    {
        QBLog::LBError("Error", "AdvancedFSMState.PushSubFsm() failed - " + reference.ToString() +
                                    " is already a sub state machine of " + m_Name);
        return;
    }
    // Filed under the reference the machine has now, which RemoveSubFsm needs even if SetReference
    // changes it later.
    m_SubFsm.Add(reference, Engine::Value(fsm));
    // The parent link must precede Initialize, so that states set up there can find their owner.
    // The machine joins the pass list last and gets no pass from this state before it is
    // initialised.
    fsm->SetParent(Engine::Ptr<FSMState>::FromThis(this));
    if (initialize) fsm->Initialize();
    m_SubFsmList.push_back(fsm);
}

Engine::Ptr<FSM> FSMState::RemoveSubFsm(const Engine::Value& identifier, bool shutdown)
{
    if (!EngineExtensions::IsValid(identifier, "FSMState.RemoveSubFsm.identifier")) return nullptr;
    const Engine::Value* stored = m_SubFsm.Find(identifier);
    if (!stored) return nullptr;
    // A pointer of its own keeps the machine alive through the shutdown and both removals, so it
    // can still be returned.
    Engine::Ptr<FSM> fsm;
    stored->TryGet(fsm);
    if (!fsm)
    {
        EngineExtensions::IsValid(fsm, "FSMState.RemoveSubFsm: " + identifier.ToString());
        return nullptr;
    }
    if (shutdown) fsm->Shutdown();
    m_SubFsm.Remove(identifier);
    // A miss is accepted, since the shutdown may already have changed the list.
    const auto listed = std::find(m_SubFsmList.begin(), m_SubFsmList.end(), fsm);
    if (listed != m_SubFsmList.end()) m_SubFsmList.erase(listed);
    return fsm;
}

void FSMState::ClearSubFsms(bool shutdown)
{
    if (shutdown)
    {
        // A copy: a machine's shutdown may reach back into this list.
        const std::vector<Engine::Ptr<FSM>> machines = m_SubFsmList;
        for (const Engine::Ptr<FSM>& fsm : machines)
            if (fsm) fsm->Shutdown();
    }
    // Without shutdown the machines are merely let go: their states are not exited and their
    // parent links are not cleared here.
    m_SubFsm.Clear();
    m_SubFsmList.clear();
    QBLog::LB(c_Tag, "ClearSubFsms: ", m_Name);
}

std::string FSMState::FormatSubStatesList(int indentLevel) const
{
    std::string text;
    if (!m_Reference.IsNone()) text += EngineExtensions::IndentLine(m_Reference.ToString(), indentLevel);
    for (const Engine::Ptr<FSM>& fsm : m_SubFsmList)
        if (fsm) text += fsm->FormatSubStatesList(indentLevel + 1);
    return text;
}

// ---- Exchange table -------------------------------------------------------------------------------------------

const Engine::Hashtable& FSMState::ExchangeTable()
{
    return Exchange();
}

void FSMState::WriteValue(const Engine::Value& key, Engine::Value value)
{
    if (!EngineExtensions::IsValid(key, "FSMState.WriteValue.key")) return;
    SystemExtensions::WriteValue(Exchange(), key, std::move(value));
}

Engine::Value FSMState::ReadValueSimple(const Engine::Value& key, const Engine::Value& defaultValue, bool addIfMissing)
{
    return SystemExtensions::ReadValueSimple(Exchange(), key, defaultValue, addIfMissing);
}

void FSMState::ClearExchangeTable()
{
    // Clears it for all machines at once, including values left for a state that has not entered
    // yet.
    Exchange().Clear();
}

} // namespace QBTools
