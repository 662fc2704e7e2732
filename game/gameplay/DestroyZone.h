#pragma once
// DestroyZone: a trigger that removes the ambient clones entering it: the topmost ancestor of the entering collider
// that is still on the layer Spawned goes.

#include "framework/core/QBBehaviour.h"

namespace VUDaza
{

class DestroyZone : public QBTools::QBBehaviour
{
public:
    // Its colliders (found, made on its renderer, or a default box with an error line) become triggers; the object
    // and its children go to the layer DestroyZone.
    void OnCreate() override;
    void OnTriggerEnter(const Engine::Ptr<Engine::Collider>& other) override;
};

} // namespace VUDaza
