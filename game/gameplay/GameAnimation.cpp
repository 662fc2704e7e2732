/*
 * Creation wires one timer to the two virtual hooks, and each StartAnimation runs that timer once.
 */
#include "game/gameplay/GameAnimation.h"

namespace VUDaza
{

void GameAnimation::OnCreate()
{
    QBBehaviour::OnCreate();
    m_AnimationTimer = ComponentContainer()->AddQBComponent<QBTools::QBTimer>();
    m_AnimationTimer->SetValue.Add(
        Engine::Delegate<void(float)>(this, [this](float value) { SetAnimationValue(value); }));
    m_AnimationTimer->OnEnd.Add(Engine::Delegate<void()>::Bind(this, &GameAnimation::OnAnimationEndInternal));
    // Hiding comes before the optional start, and StartAnimation does not show the object again.
    if (m_DeactivateAtCreation) GetSceneObject()->SetActive(false);
    if (m_AnimateAtStart) StartAnimation();
}

bool GameAnimation::StartAnimation()
{
    // Before OnCreate there is no timer, so the call returns false.
    if (!m_AnimationTimer || m_AnimationTimer->IsRunning()) return false;
    m_AnimationTimer->StartTimer(m_AnimationTime, QBTools::ETimerStyle::Linear, true, QBTools::EDeltaTime::Scaled);
    return true;
}

void GameAnimation::OnAnimationEndInternal()
{
    // The subclass hook runs before the object is hidden and the listeners after it, so a listener
    // may show the object again.
    OnAnimationEnd();
    // An object being destroyed tests false: hiding it does nothing.
    if (m_DeactivateAtAnimEnd)
        if (const auto object = GetSceneObject()) object->SetActive(false);
    OnEnd.Invoke();
}

} // namespace VUDaza
