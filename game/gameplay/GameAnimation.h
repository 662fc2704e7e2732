#pragma once
// GameAnimation: a generic timed animation for scene objects: StartAnimation runs a timer of AnimationTime seconds
// whose value (0 to 1) goes to SetAnimationValue; at its end OnAnimationEnd runs, the object may hide itself, and
// OnEnd is raised. Subclasses give the value its meaning.

#include "engine/base/Event.h"
#include "framework/core/QBBehaviour.h"
#include "framework/util/QBTimer.h"

namespace VUDaza
{

class GameAnimation : public QBTools::QBBehaviour
{
public:
    float AnimationTime() const { return m_AnimationTime; }
    void SetAnimationTime(float seconds) { m_AnimationTime = seconds; }
    // Raised at the end of every animation (also when the timer shuts down with its object).
    Engine::Event<> OnEnd;

    // Starts the timer when idle (true); false while it runs.
    bool StartAnimation();
    const Engine::Ptr<QBTools::QBTimer>& AnimationTimer() const { return m_AnimationTimer; }

    // The timer; hides the object when DeactivateAtCreation; starts when AnimateAtStart.
    void OnCreate() override;

    // Seconds.
    float m_AnimationTime = 1.0f;
    bool m_DeactivateAtCreation = true;
    bool m_AnimateAtStart = false;
    bool m_DeactivateAtAnimEnd = true;

protected:
    // The animation's value, 0 to 1. Base: nothing.
    virtual void SetAnimationValue(float value) { (void)value; }
    // The end of an animation. Base: nothing.
    virtual void OnAnimationEnd() {}

private:
    void OnAnimationEndInternal();

    Engine::Ptr<QBTools::QBTimer> m_AnimationTimer;
};

} // namespace VUDaza
