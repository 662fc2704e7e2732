// FSM queries and dumps: read-only views of the stack, the queue and the state table.

#include "framework/core/FSM.h"

#include "engine/base/Number.h"
#include "framework/core/FSMState.h"
#include "framework/core/QBLog.h"
#include "framework/util/EngineExtensions.h"

namespace QBTools
{

namespace
{
// An entry can be without a state, since a dropped one loses its link; the empty text keeps its
// line in the dump.
std::string ReferenceText(const FSM::StatePtr& state)
{
    return state ? state->Reference().ToString() : std::string();
}
} // namespace

// ---- Queries --------------------------------------------------------------------------------------------------

FSM::StatePtr FSM::StateAt(const std::vector<EntryPtr>& list, int depth) const
{
    // With two entries, depths 0 and 1 pass while -1 and 2 give none, so callers may ask an empty
    // list or past its end without checking the count first.
    if (depth < 0 || static_cast<size_t>(depth) >= list.size()) return nullptr;
    return list[static_cast<size_t>(depth)]->State();
}

FSM::StatePtr FSM::TopState() const
{
    // Reads the live stack, not m_TopState, which still holds the last top state after the stack
    // empties.
    return StateAt(m_StateStack, 0);
}

Engine::Value FSM::TopStateReference() const
{
    const StatePtr top = TopState();
    return top ? top->Reference() : Engine::Value();
}

FSM::StatePtr FSM::GetStackState(int depth) const
{
    return StateAt(m_StateStack, depth);
}

FSM::StatePtr FSM::GetNextState(int depth) const
{
    return StateAt(m_NextStates, depth);
}

std::vector<FSM::StatePtr> FSM::GetStates() const
{
    std::vector<StatePtr> states;
    states.reserve(m_StateStack.size());
    // The new list holds its own pointers, so a caller can keep walking it while a processing
    // changes the stack. An entry without a state gives a null element, which keeps the indices
    // equal to the stack's.
    for (const EntryPtr& entry : m_StateStack)
        states.push_back(entry->State());
    return states;
}

bool FSM::IsStateRunning(const Engine::Value& reference) const
{
    if (reference.IsNone())
    {
        QBLog::LBError("Error", "FSMState.IsStateRunning() failed - reference is null");
        return false;
    }
    // The whole stack counts, so a displaced state still waiting in the background to be over is
    // running too.
    for (const EntryPtr& entry : m_StateStack)
        if (entry->State() && entry->State()->Reference() == reference) return true;
    return false;
}

bool FSM::IsNextState(const Engine::Value& reference) const
{
    if (reference.IsNone())
    {
        QBLog::LBError("Error", "FSMState.IsNextState() failed - reference is null");
        return false;
    }
    for (const EntryPtr& entry : m_NextStates)
        if (entry->State() && entry->State()->Reference() == reference) return true;
    return false;
}

// ---- Dumps ----------------------------------------------------------------------------------------------------

void FSM::LogStack() const
{
    if (!QBLog::IsLogTypeEnabled(c_TagDump)) return;
    std::string text;
    const auto list = [&text](const std::vector<EntryPtr>& entries, const char* where)
    {
        for (size_t i = 0; i < entries.size(); ++i)
            text += ReferenceText(entries[i]->State()) + " at " + Engine::Number::ToString(static_cast<int32_t>(i)) +
                    " - in " + where + "\n";
    };
    list(m_StateStack, "Stack");
    list(m_NextStates, "Next");
    // Adds lines only when the dump is made during a removal pass.
    list(m_DeadStates, "Dead");
    text += "FSM: " + m_Reference.ToString() + " - Name: " + m_Name + " \n";
    QBLog::LB(c_TagDump, text);
}

void FSM::LogStateTable() const
{
    std::string text = Engine::Number::ToString(static_cast<int32_t>(m_States.Count())) + " states\n";
    for (const auto& [reference, state] : m_States)
        text += reference.ToString() + ":\t\t" + state.ToString() + "\n";
    QBLog::LB(c_TagDump, text);
}

std::string FSM::FormatSubStatesList(int indentLevel) const
{
    std::string text;
    // The machine sits one level below the argument and its states two: from 0, the machine is at
    // 1, its states at 2, and their sub machines at 4, because each state passes on its own level
    // plus 1. Without a reference the machine's line is left out, but its states keep their
    // indent.
    if (!m_Reference.IsNone()) text += EngineExtensions::IndentLine(m_Reference.ToString(), indentLevel + 1);
    for (const EntryPtr& entry : m_StateStack)
        if (const StatePtr& state = entry->State()) text += state->FormatSubStatesList(indentLevel + 2);
    return text;
}

} // namespace QBTools
