#pragma once
// Engine::ArrayList lives with Value (they refer to each other).
#include "engine/base/Value.h"
