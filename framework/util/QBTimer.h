#pragma once
// QBTimer: a normalised countdown component. Its remaining time runs from 1 down to 0 over `Time` seconds of scaled or
// unscaled frame time; the value handed to `SetValue` is that remaining time shaped by the style and, by default,
// inverted so that it grows from 0 to 1. `OnEnd` runs when the countdown passes below 0.
//
// A timer advances only in its parent's frame pass and is running exactly while its QBActive flag is set: clearing
// the flag of a running timer pauses it where it is, setting it again resumes it. A new timer starts idle.
//
//   m_Fade = AddQBComponent<QBTimer>();
//   m_Fade->SetValue.Add(Engine::Delegate<void(float)>::Bind(this, &Fader::SetAlpha));
//   m_Fade->StartTimer(0.5f, ETimerStyle::SmoothStep);

#include "engine/base/Enum.h"
#include "engine/base/Event.h"
#include "framework/core/QBObject.h"

namespace QBTools
{

// The shape of a timer's value.
QB_ENUM(ETimerStyle, int, Linear = 0, Square = 1, SquareRoot = 2, SmoothStep = 3)
// Which frame time drives a countdown: the engine's (following the time scale) or the real one.
QB_ENUM(EDeltaTime, int, Scaled = 0, Unscaled = 1)

class QBTimer : public QBObject
{
public:
    using SetValueDlg = Engine::Delegate<void(float)>;
    using OnEndDlg = Engine::Delegate<void()>;

    // The shortest countdown, in seconds.
    static constexpr float c_MinTime = 0.016f;

    // Called with the value at the start and in every step; handlers run in the order they were added.
    Engine::Event<float> SetValue;
    // Called when the countdown ends, when it is stopped with callOnEnd, and on Reset/Shutdown of a running timer
    // (see CallOnEndAtReset, CallOnEndAtShutdown). A handler may start the timer again.
    Engine::Event<> OnEnd;

    // Starts a countdown of `time` seconds (at least c_MinTime) and applies the start value at once (0 when
    // growing). A time of 0 or less applies the end value and ends at once, OnEnd included, inside this call.
    // Refused with an "Error" line (false, the running countdown goes on) while running; refused too when an
    // immediate end would start again from inside its own OnEnd, which would never return.
    bool StartTimer(float time = 1.0f, ETimerStyle style = ETimerStyle::Linear, bool growValue = true,
                    EDeltaTime deltaTime = EDeltaTime::Scaled);
    // Ends a running countdown (no value applied), then runs OnEnd when `callOnEnd`. An idle timer logs an "Error"
    // line and nothing changes.
    void StopTimer(bool callOnEnd = true);

    bool IsRunning() const { return QBActive(); }
    // Seconds of the current countdown; set values below c_MinTime (or NaN) become c_MinTime.
    float Time() const { return m_Time; }
    void SetTime(float time);
    // When above 0, the longest frame time one step may use; 0 or less means no cap.
    float MaxDeltaTime() const { return m_MaxDeltaTime; }
    void SetMaxDeltaTime(float maxDeltaTime) { m_MaxDeltaTime = maxDeltaTime; }
    bool CallOnEndAtReset() const { return m_CallOnEndAtReset; }
    void SetCallOnEndAtReset(bool call) { m_CallOnEndAtReset = call; }
    bool CallOnEndAtShutdown() const { return m_CallOnEndAtShutdown; }
    void SetCallOnEndAtShutdown(bool call) { m_CallOnEndAtShutdown = call; }
    ETimerStyle Style() const { return m_Style; }
    bool GrowValue() const { return m_GrowValue; }
    EDeltaTime DeltaTimeSource() const { return m_DeltaTime; }

    // Clears the active flag: every timer starts idle.
    void Initialize() override;
    // Stops a running timer, with OnEnd when CallOnEndAtShutdown, then empties both handler lists.
    void Shutdown() override;
    // Stops a running timer, with OnEnd when CallOnEndAtReset. A paused timer is left as it is.
    void Reset() override;
    void FrameUpdate() override;

    // The value a countdown reports at normalised remaining time `t` (clamped to [0, 1]).
    static float ShapeValue(float t, ETimerStyle style, bool growValue);

private:
    void ApplyValue();

    float m_T = -1.0f;
    ETimerStyle m_Style = ETimerStyle::Linear;
    bool m_GrowValue = true;
    EDeltaTime m_DeltaTime = EDeltaTime::Scaled;
    float m_MaxDeltaTime = -1.0f;
    bool m_CallOnEndAtReset = true;
    bool m_CallOnEndAtShutdown = true;
    float m_Time = 1.0f;
    // Set while an immediate end (a time of 0 or less) runs its OnEnd handlers.
    bool m_InImmediateEnd = false;
};

} // namespace QBTools
