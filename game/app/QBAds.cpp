#include "game/app/QBAds.h"

namespace VUDaza
{

bool QBAds::HasImplementation()
{
    return false;
}

} // namespace VUDaza
