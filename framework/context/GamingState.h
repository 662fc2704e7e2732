#pragma once
// GamingState: the context state of the play; it accepts the GameMessage family and ends once the game state it
// watches is no longer active. The game state is handed over with ReceiveData(EContextData::GameState, {state}) and
// watched weakly: a state that is gone or shut down counts as not active.

#include "framework/context/ContextBaseState.h"
#include "framework/context/GameMessage.h"

namespace QBTools
{

class GamingState : public ContextBaseState
{
public:
    using ContextBaseState::ContextBaseState;

    void Enter() override;
    // The base exit; the watched game state is forgotten.
    void Exit() override;
    // The base pass; the over flag is set when a watched game state is no longer active.
    void FrameUpdate() override;
    // With the reference EContextData::GameState, watches vals[0] when it is an FSMState; any other reference or
    // value changes nothing.
    void ReceiveData(const Engine::Value& reference, const std::vector<Engine::Value>& vals) override;
    // A GameMessage (or a class derived from it) is routed; anything else is refused.
    bool OnNetMessage(const Engine::Ptr<MessageBase>& msg, const Engine::Ptr<UserContext>& from) override;

    // The watched game state; none when none is watched or it is gone.
    Engine::Ptr<FSMState> GameState() const { return m_GameState.Lock(); }
    bool WatchesGameState() const { return m_WatchingGameState; }

protected:
    Engine::WeakPtr<FSMState> m_GameState;
    bool m_WatchingGameState = false;
};

} // namespace QBTools
