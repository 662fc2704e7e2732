#pragma once
// CameraBound: a marker placed at a corner of a map. The map camera keeps its view inside the box around the markers
// (and the origin); the marker does nothing else and disables itself when created, so it is found by type only.

#include "engine/scene/Behaviour.h"

namespace VUDaza
{

class CameraBound : public Engine::Behaviour
{
public:
    void OnCreate() override { SetEnabled(false); }
};

} // namespace VUDaza
