/*
 * Gives state-machine tests a state whose hooks leave a trace, so the order of calls across
 * several states and machines can be compared as one string. Public flags and callbacks make
 * chosen hooks refuse, throw or run test code. Taking the journal also empties it, which lets a
 * test check one step at a time. The journal outlives each test, so leftovers must be cleared
 * before the next one.
 */
#pragma once
// A state that writes what its machine does to it, as "<reference>.<call>", into one shared journal.

#include "engine/base/Exception.h"
#include "framework/core/FSMState.h"

#include <functional>
#include <string>
#include <vector>

namespace FSMTests
{

// A static inside an inline function is one object for the whole program, so every source file
// including this header shares the same journal.
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

// The journal joined with blanks, then emptied.
inline std::string TakeJournal()
{
    std::string text;
    // The blank goes before each line but the first: "A.Enter" and "A.Front" become "A.Enter
    // A.Front". An empty journal gives an empty string.
    for (const auto& line : Journal())
        text += (text.empty() ? "" : " ") + line;
    Journal().clear();
    return text;
}

// A null state becomes "-", so a refused vote without a successor reads "A.Can(-)=0".
inline std::string IdOf(const Engine::Ptr<QBTools::FSMState>& state)
{
    return state ? state->Reference().ToString() : "-";
}

class Recorder : public QBTools::FSMState
{
public:
    Recorder() = default;
    explicit Recorder(const Engine::Value& reference) : FSMState(reference) {}

    bool refuse = false;    // CanMoveTo answers false
    bool overOnAsk = false; // AskForExit ends the state
    // Throwing hooks write their line first, so the failed call still shows; for OnStateWillExit
    // that also needs recordNotifications.
    bool throwOnEnter = false;
    bool throwOnExit = false;
    bool throwOnAsk = false;
    bool throwOnWillExit = false;
    bool recordUpdates = false; // FrontUpdate / BackgroundUpdate
    bool recordNotifications = false;
    std::function<void()> onEnter;
    std::function<void()> onExit;
    std::function<void()> onVote; // runs inside CanMoveTo
    // One sample per entry, taken before the base Enter runs.
    std::vector<float> timesAtEnter;

    void Enter() override
    {
        Note("Enter");
        timesAtEnter.push_back(StateTime());
        FSMState::Enter();
        // The base Enter has already run when this throws, and onEnter is then skipped. Exit keeps
        // the same order.
        if (throwOnEnter) throw Engine::InvalidOperationException("enter failed");
        if (onEnter) onEnter();
    }
    void Exit() override
    {
        Note("Exit");
        FSMState::Exit();
        if (throwOnExit) throw Engine::InvalidOperationException("exit failed");
        if (onExit) onExit();
    }
    void AskForExit(const Engine::Ptr<FSMState>& next) override
    {
        Note("Ask(" + IdOf(next) + ")");
        // Unlike in Enter and Exit, the throw comes before the base call, so the base never
        // receives the request.
        if (throwOnAsk) throw Engine::InvalidOperationException("ask failed");
        FSMState::AskForExit(next);
        if (overOnAsk) EndState();
    }
    bool CanMoveTo(const Engine::Ptr<FSMState>& next) override
    {
        // With refuse set, the base vote is not consulted at all.
        const bool ok = !refuse && FSMState::CanMoveTo(next);
        Note("Can(" + IdOf(next) + ")=" + (ok ? "1" : "0"));
        // The answer is already computed and noted, so the callback cannot change this vote.
        if (onVote) onVote();
        return ok;
    }
    void FrontToBack() override { Note("FrontToBack"); }
    void BackToFront() override { Note("BackToFront"); }
    void OnTopStateChanged(const Engine::Ptr<FSMState>& top) override { Note("Top(" + IdOf(top) + ")"); }
    void OnSubStateChanged(const Engine::Ptr<FSMState>& top) override
    {
        // Noted before the base call, so anything the base passes on appears later in the journal.
        // OnTopStateChanged does not call the base.
        Note("Sub(" + IdOf(top) + ")");
        FSMState::OnSubStateChanged(top);
    }
    void FrontUpdate() override
    {
        if (recordUpdates) Note("Front");
    }
    void BackgroundUpdate() override
    {
        if (recordUpdates) Note("Back");
    }
    void OnStateWillEnter(const Engine::Ptr<FSMState>& s) override { Notify("WillEnter", s); }
    void OnStateHasEntered(const Engine::Ptr<FSMState>& s) override { Notify("HasEntered", s); }
    void OnStateWillExit(const Engine::Ptr<FSMState>& s) override
    {
        Notify("WillExit", s);
        if (throwOnWillExit) throw Engine::InvalidOperationException("notification failed");
    }
    void OnStateHasExited(const Engine::Ptr<FSMState>& s) override { Notify("HasExited", s); }
    void Shutdown() override
    {
        // The base call comes second, so an owner's line precedes those of the sub state machines
        // it shuts down.
        Note("Shutdown");
        FSMState::Shutdown();
    }

private:
    void Note(const std::string& call) { Journal().push_back(Reference().ToString() + "." + call); }
    void Notify(const char* call, const Engine::Ptr<FSMState>& s)
    {
        if (recordNotifications) Note(std::string(call) + "(" + IdOf(s) + ")");
    }
};

} // namespace FSMTests
