#pragma once
// EGameEnd: how a map visit ended, raised by GameManager::OnGameEnd.

#include "engine/base/Enum.h"

namespace VUDaza::Const
{

QB_ENUM(EGameEnd, int, Win = 0, Lose = 1, Count = 2)

} // namespace VUDaza::Const
