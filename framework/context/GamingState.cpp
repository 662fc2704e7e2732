/*
 * Ends the play when its watched game state stops: ReceiveData starts the watch, FrameUpdate polls
 * it and raises m_IsOver, and Exit drops it so that the next Enter starts unwatched.
 */
#include "framework/context/GamingState.h"

namespace QBTools
{

void GamingState::Enter()
{
    ContextBaseState::Enter();
    m_IsOver = false;
}

void GamingState::Exit()
{
    ContextBaseState::Exit();
    m_GameState.Reset();
    m_WatchingGameState = false;
}

void GamingState::FrameUpdate()
{
    ContextBaseState::FrameUpdate();
    // An expired weak pointer looks the same as one never set. Without this flag the play would be
    // over on its first frame, before a game state was handed in.
    if (!m_WatchingGameState) return;
    // A state shut down has lost its machine.
    const Engine::Ptr<FSMState> state = m_GameState.Lock();
    if (!state || !state->Active() || !state->Fsm()) m_IsOver = true;
}

void GamingState::ReceiveData(const Engine::Value& reference, const std::vector<Engine::Value>& vals)
{
    ContextBaseState::ReceiveData(reference, vals);
    if (reference != Engine::Value(EContextData::GameState) || vals.empty()) return;
    Engine::Ptr<FSMState> state;
    if (!vals[0].TryGet(state)) return;
    m_GameState = state;
    m_WatchingGameState = true;
}

bool GamingState::OnNetMessage(const Engine::Ptr<MessageBase>& msg, const Engine::Ptr<UserContext>& from)
{
    if (!msg.As<GameMessage>()) return false;
    return ContextBaseState::OnNetMessage(msg, from);
}

} // namespace QBTools
