#pragma once
// QBTimeCounter: a plain accumulator of scaled frame time. A new counter is active, so it counts from 0 as soon as
// its parent passes frames (unless it was added inactive).

#include "engine/base/Event.h"
#include "framework/core/QBObject.h"

namespace QBTools
{

class QBTimeCounter : public QBObject
{
public:
    using TimeCounterDlg = Engine::Delegate<void(float)>;

    // The counted time after every step.
    Engine::Event<float> SetValue;
    // The counted time when StopCounter is called (also when the counter was not running).
    Engine::Event<float> OnEnd;

    // Activates the counter when it is not active, then sets the start time and the counted time to `startTime`.
    void StartCounter(float startTime = 0.0f);
    // Deactivates the counter when it is active, then hands the counted time to OnEnd.
    void StopCounter();

    float CurrentTime() const { return m_Time; }
    float StartTime() const { return m_StartTime; }

    void FrameUpdate() override;

private:
    float m_StartTime = 0.0f;
    float m_Time = 0.0f;
};

} // namespace QBTools
