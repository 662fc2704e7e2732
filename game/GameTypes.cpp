#include "game/GameTypes.h"

namespace VUDaza
{

void RegisterGameTypes() {}

} // namespace VUDaza
