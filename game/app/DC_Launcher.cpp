#include "game/app/DC_Launcher.h"

namespace VUDaza
{

bool DC_Launcher::Airport()
{
    return Inst()->m_Airport;
}

} // namespace VUDaza
