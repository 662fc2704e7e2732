/*
 * Starts the fade to black on entry and marks the state over from the fade's end callback, whose
 * weak reference lets a state destroyed meanwhile be skipped.
 */
#include "game/app/UnloadingState.h"

#include "game/app/BlackFader.h"
#include "game/app/Const.h"

namespace VUDaza
{

UnloadingState::UnloadingState() : GameState(Engine::Value(Const::EGameState::Unloading)) {}

void UnloadingState::Enter()
{
    GenericAppState::Enter();
    m_LogError = true;
    const Engine::WeakPtr<UnloadingState> self = Engine::Ptr<UnloadingState>::FromThis(this);
    BlackFader::FadeIn(
        [self]
        {
            if (const Engine::Ptr<UnloadingState> state = self.Lock()) state->OnPlayFadeEnded();
        },
        c_FadeSeconds);
}

} // namespace VUDaza
