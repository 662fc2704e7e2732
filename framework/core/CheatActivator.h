#pragma once
// CheatActivator: the hidden developer mode. A process-wide switch (CheatEnabled) that screens and save accessors
// consult, switched on by a secret sequence of changes in the number of fingers on the screen, reported by
// Uninput::OnTouchCountChanged. A sequence of n touch counts c0..c(n-1) stands for the n - 1 changes c0 to c1,
// c1 to c2, ...; any other change restarts the match, with no time limit between changes.
//
// The manager singleton watches from boot; a screen may add a second matcher as one of its child components
// (AddQBComponent subscribes it, removing it unsubscribes it). Completing the sequence through any matcher switches
// the singleton's flag on; that matcher then stays off. A sequence of fewer than two counts never matches.

#include "engine/base/Event.h"
#include "framework/core/QBManager.h"
#include "framework/input/Uninput.h"

#include <vector>

// The flag's value at start (0 off, 1 on), a build setting.
#ifndef QUORVANE_CHEAT_ENABLED
#define QUORVANE_CHEAT_ENABLED 0
#endif

namespace QBTools
{

class CheatActivator : public QBManager<CheatActivator>
{
public:
    using OnCheatActivatedDlg = Engine::Delegate<void()>;
    using OnCheatDeactivatedDlg = Engine::Delegate<void()>;

    // Raised when the mode is switched on / off.
    static Engine::Event<>& OnCheatActivated();
    static Engine::Event<>& OnCheatDeactivated();

    // The creator registered in the singleton table (see SingletonConstructor::StandardCreateInstance).
    static Engine::Ptr<QBObject> CreateInstance();

    // Replaces the access sequence of every matcher; matcher positions are kept.
    static void ConfigureSequence(const std::vector<int>& sequence);
    static const std::vector<int>& CheatSequence();

    // On the singleton (made on first use): switch on (and mark HasCheated), or off (its matcher runs again).
    static void Activate();
    static void Deactivate();
    static bool CheatEnabled();
    // The mode was switched on at least once in this run.
    static bool HasCheated();

    // The manager's scene object, then the subscription to the touch-count event.
    void Initialize() override;
    // The subscription ends, then the manager's scene object goes.
    void Shutdown() override;

    // The matcher.
    void OnTouchCountChanged(int from, int to);

    // The matcher's position in the sequence; -1 while it is off.
    int SequenceIndex() const { return m_CheatSequenceIdx; }

    static void ResetForTests();

private:
    Uninput::TouchCountChanger Listener();

    int m_CheatEnabled = QUORVANE_CHEAT_ENABLED;
    int m_CheatSequenceIdx = 0;
    bool m_HasCheated = false;
};

} // namespace QBTools
