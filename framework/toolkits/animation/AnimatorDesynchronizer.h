#pragma once
// AnimatorDesynchronizer: gives its object's animator a random playback speed before the first frame, so that copies
// of one animated object do not move in step, then disables itself. A plain engine behaviour (no container).

#include "engine/scene/Behaviour.h"

namespace QBTools
{

void RegisterToolkitsTypes();

class AnimatorDesynchronizer : public Engine::Behaviour
{
public:
    // The animator's speed becomes a random float in [MinSpeed, MaxSpeed] (both included); a missing animator is
    // reported as "AnimatorDesynchronizer.Animator is invalid". Bounds given the wrong way round are swapped and
    // logged; a NaN or infinite bound is refused with an "Error" line and the speed is left alone. The behaviour is
    // disabled in every case.
    void OnFirstFrame() override;

    float MinSpeed() const { return m_MinSpeed; }
    void SetMinSpeed(float speed) { m_MinSpeed = speed; }
    float MaxSpeed() const { return m_MaxSpeed; }
    void SetMaxSpeed(float speed) { m_MaxSpeed = speed; }

private:
    friend void RegisterToolkitsTypes();

    // Playback speed multipliers (1: the clips' own speed).
    float m_MinSpeed = 0.5f;
    float m_MaxSpeed = 1.3f;
};

} // namespace QBTools
