#pragma once
// Engine::VerticalLayoutGroup: lays its children out from the top down (see LinearLayoutGroup).

#include "engine/ui/LinearLayoutGroup.h"

namespace Engine
{

class VerticalLayoutGroup : public LinearLayoutGroup
{
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

} // namespace Engine
