#pragma once
// Engine::RectMask: clips the drawing and the pointer hits of the graphics at and below its object to its
// rectangle (seen from the canvas: the box around the rectangle's corners in canvas space). Masks below masks clip
// to the overlap.

#include "engine/scene/Behaviour.h"

namespace Engine
{

class RectMask : public Behaviour
{
public:
    RectMask() = default;
};

} // namespace Engine
