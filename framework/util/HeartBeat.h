#pragma once
// HeartBeat: a double-beat pulse built on a QBTimer child. Each cycle lasts cycleTime + pauseBetweenCycles seconds:
// the pulse beats twice (two equal peaks of 1) during the first cycleTime x (1 - pausePercent) seconds and rests at 0
// for the rest. It beats until stopped, or for Loop() + 1 cycles when a loop count was set before starting.
//
//   m_Pulse = AddQBComponent<HeartBeat>();
//   m_Pulse->SetValue.Add(Engine::Delegate<void(float)>::Bind(this, &Button::SetGlow));
//   m_Pulse->StartHeartBeat();

#include "engine/base/Event.h"
#include "framework/core/QBObject.h"
#include "framework/util/QBTimer.h"

namespace QBTools
{

class HeartBeat : public QBObject
{
public:
    using SetValueDlg = Engine::Delegate<void(float)>;
    using OnEndDlg = Engine::Delegate<void()>;

    // The pulse value, 0 to 1, in every step of a beating pulse.
    Engine::Event<float> SetValue;
    // Called when the pulse ends (unless stopped with callOnEnd false).
    Engine::Event<> OnEnd;

    // Starts beating. False when the pulse has no timer or already beats, and for values that cannot make a cycle:
    // a cycle time that is not above 0, a cycle with its pause not above 0 (it would end and restart inside this
    // call without end), a value that is not finite, or a timer child that is already running.
    bool StartHeartBeat(float cycleTime = 1.0f, float pausePercent = 0.5f, float pauseBetweenCycles = 0.0f,
                        EDeltaTime deltaTime = EDeltaTime::Scaled);
    // Nothing when not beating. `immediate`: ends now (the timer stopped without its end handlers); otherwise the
    // pulse ends when the current cycle does. OnEnd then runs when `callOnEnd`.
    void StopBeat(bool immediate = false, bool callOnEnd = true);

    bool IsBeating() const { return QBActive(); }
    // Cycles still to run after the current one; -1 for endless. Used up by beating, never restored.
    int Loop() const { return m_RemainingLoop; }
    void SetLoop(int loop) { m_RemainingLoop = loop; }
    // The timer child; null after Shutdown.
    const Engine::Ptr<QBTimer>& Timer() const { return m_Timer; }

    // The pulse curve over one cycle, x from 0 to 1: 0 at both ends, peaks of 1 near 0.298 and 0.702.
    static float PulseCurve(float x);

    // Clears the active flag and adds the timer child.
    void Initialize() override;
    // Shuts the children down, then drops the timer link.
    void Shutdown() override;

private:
    void OnTimerValue(float t);
    void OnTimerEnd();
    void EndBeat();

    Engine::Ptr<QBTimer> m_Timer;
    int m_RemainingLoop = -1;
    bool m_AskedForStop = false;
    bool m_CallOnEnd = true;
    float m_CycleTime = 1.0f;
    float m_PauseBetweenCycles = 1.0f;
    float m_PausePercent = 0.5f;
    EDeltaTime m_DeltaTime = EDeltaTime::Scaled;
};

} // namespace QBTools
