#pragma once
// InteractiveHitComp: the map's tap detector, a component of the scene manager. In the late pass of each frame it
// recognises a tap (one live touch, lifted this frame, not moved), stops a stoppable camera flight (an unstoppable
// one drops the tap), casts a ray from the map camera through the touch against the layer Interactive, and hands
// the closest hit to the first tap target on the hit collider's object or its ancestors. One ray per tap, none in
// frames without one.

#include "framework/core/QBObject.h"

namespace VUDaza
{

class InteractiveHitComp : public QBTools::QBObject
{
public:
    // The children's late pass, then the tap test.
    void LateFrameUpdate() override;

    // The tap test of this frame's touch table; true when a target was hit.
    static bool DetectTap();
};

} // namespace VUDaza
