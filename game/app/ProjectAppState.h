#pragma once
// ProjectAppState: the base of all the game's states; GenericAppState with nothing added.

#include "game/app/GenericAppState.h"

namespace VUDaza
{

class ProjectAppState : public GenericAppState
{
public:
    using GenericAppState::GenericAppState;
};

} // namespace VUDaza
