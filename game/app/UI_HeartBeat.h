#pragma once
// UI_HeartBeat: makes a GUI object pulse (a swell of its scale in cycles) after a delay, on the framework's HeartBeat.
// Waiting: the delay counts down in unscaled time, paused while the button on the same object (when there is one) is
// not active and enabled. Pulsing: one cycle per second plus m_PauseBetweenCycles. Disabling the component stops the
// pulse at once and gives the object its scale back; enabling it again restarts the delay (m_AutoRestart).

#include "engine/base/Delegate.h"
#include "engine/base/Vector3.h"
#include "framework/core/QBBehaviour.h"
#include "framework/util/HeartBeat.h"

namespace Engine
{
class Button;
}

namespace VUDaza
{

class UI_HeartBeat : public QBTools::QBBehaviour
{
public:
    using UpdateLocalScaleDlg = Engine::Delegate<void(float)>;

    // The button on the same object, or none (taken at creation).
    Engine::Ptr<Engine::Button> m_Button;
    // Seconds before the pulse starts.
    float m_TimeBeforeHeartBeat = 2.0f;
    // Scale swell at full pulse value (0.1: 10 %).
    float m_HeartBeatAmplitude = 0.1f;
    // Seconds of rest between two cycles.
    float m_PauseBetweenCycles = 0.3f;
    // Cycles of one pulse after the first; -1 for endless.
    int m_Loop = -1;
    // Restart the delay when the component is enabled again.
    bool m_AutoRestart = true;
    // The pulse, a component of this behaviour's container (made at creation).
    Engine::Ptr<QBTools::HeartBeat> m_HeartBeat;
    // The local scale at creation.
    Engine::Vector3 m_StartScale = Engine::Vector3(1, 1, 1);
    // Amplitude multiplier and the value it moves toward (BoostAmplitude).
    float m_CurrentBoostAmplitudeCoef = 1.0f;
    float m_WantedBoostAmplitudeCoef = 1.0f;
    // The running delay countdown, seconds; negative: none.
    float m_TimeBeforeHeartBeatInternal = -1.0f;

    // Receives the scale factor at every pulse step; may be empty.
    const UpdateLocalScaleDlg& OnUpdateLocalScale() const { return m_OnUpdateLocalScale; }
    void SetOnUpdateLocalScale(UpdateLocalScaleDlg dlg) { m_OnUpdateLocalScale = std::move(dlg); }
    // Whether the factor scales the object itself.
    bool ApplyScaleOnTransform() const { return m_ApplyScaleOnTransform; }
    void SetApplyScaleOnTransform(bool apply) { m_ApplyScaleOnTransform = apply; }

    void OnCreate() override;
    void OnFrame() override;
    void OnEnable() override;
    void OnDisable() override;

    // m_Loop, and the pulse's remaining cycles.
    void SetLoop(int loop);
    // The delay becomes `delay` seconds and starts counting again.
    void StartHeartBeat(float delay);
    // A running pulse ends after its current cycle.
    void StopHeartBeat();
    // The amplitude multiplier moves toward `coef`, closing 7 % of the gap at each pulse step.
    void BoostAmplitude(float coef) { m_WantedBoostAmplitudeCoef = coef; }
    // The pulse's value callback (v from 0 to 1).
    void SetHeartBeatValue(float v);

private:
    UpdateLocalScaleDlg m_OnUpdateLocalScale;
    bool m_ApplyScaleOnTransform = true;
};

} // namespace VUDaza
