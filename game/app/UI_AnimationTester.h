#pragma once
// UI_AnimationTester: an authoring aid. Setting m_TestBump bumps m_TestObject once (strength 1) at the next frame.

#include "framework/core/QBBehaviour.h"

namespace VUDaza
{

class UI_AnimationTester : public QBTools::QBBehaviour
{
public:
    Engine::Ptr<Engine::SceneObject> m_TestObject;
    // Cleared when the bump is asked for.
    bool m_TestBump = false;

    void OnFrame() override;
};

} // namespace VUDaza
