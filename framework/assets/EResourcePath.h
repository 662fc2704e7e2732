#pragma once
// EResourcePath: the game's resource folder ids, registered with AssetManager::AddFolder at the root's first frame.

#include "engine/base/Enum.h"

namespace QBTools
{

QB_ENUM(EResourcePath, int, UI = 0, Piece = 1)

} // namespace QBTools
