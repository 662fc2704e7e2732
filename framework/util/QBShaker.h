#pragma once
// QBShaker: a random positional shake driven by two QBTimer children. During a shake the offset moves in short legs
// (0.016 to 0.02 s each) between random points at `amplitude` from the origin; when the shake's time is up, one last
// 0.15 s leg brings it back to zero and OnShakeEnd runs once. The user adds Offset() to a position every frame.
//
// Right after Initialize the shaker runs one second of zero offset and a stop leg.

#include "engine/base/Event.h"
#include "engine/base/Vector3.h"
#include "framework/core/QBObject.h"
#include "framework/util/QBTimer.h"

namespace QBTools
{

class QBShaker : public QBObject
{
public:
    // Runs once when a shake has come back to zero; the handlers are dropped before they run, so a handler may
    // start the next shake and subscribe again.
    Engine::Event<> OnShakeEnd;

    // Starts a shake of `time` seconds and `amplitude` units, whatever the current state.
    void Shake(float time = 0.3f, float amplitude = 0.2f);

    // The current shake offset.
    const Engine::Vector3& Offset() const { return m_Offset; }
    float Amplitude() const { return m_Amplitude; }

    void Initialize() override;

private:
    void OnShakeValue(float v);
    void OnOverallEnd();
    void ChooseNextDestination();

    Engine::Ptr<QBTimer> m_OverallTimer;
    Engine::Ptr<QBTimer> m_ShakeTimer;
    Engine::Vector3 m_LastPosition;
    Engine::Vector3 m_Destination;
    bool m_Stop = false;
    bool m_Ended = false;
    float m_Amplitude = 0.2f;
    Engine::Vector3 m_Offset;
};

} // namespace QBTools
