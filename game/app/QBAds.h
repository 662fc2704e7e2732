#pragma once
// QBAds: the advertising facade. The game ships with no ad provider, so it shows no advertisement and every
// request that needs one fails.

#include "framework/core/QBObject.h"

namespace VUDaza
{

class QBAds : public QBTools::QBObject
{
public:
    // At least one ad provider is registered with the facade: never, in this game.
    static bool HasImplementation();
};

} // namespace VUDaza
