#pragma once
// Engine::HorizontalLayoutGroup: lays its children out from the left to the right (see LinearLayoutGroup).

#include "engine/ui/LinearLayoutGroup.h"

namespace Engine
{

class HorizontalLayoutGroup : public LinearLayoutGroup
{
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

} // namespace Engine
