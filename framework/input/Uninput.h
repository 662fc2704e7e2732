#pragma once
// Uninput: the input manager, a manager singleton of the creator table that the application root drives every frame.
// Its frame pass reports changes of the number of live touches through OnTouchCountChanged; the touch table that
// counts them comes with the touch input.

#include "engine/base/Event.h"
#include "framework/core/QBManager.h"

namespace QBTools
{

class Uninput : public QBManager<Uninput>
{
public:
    using TouchCountChanger = Engine::Delegate<void(int from, int to)>;

    // Raised in the frame pass, once, when the number of live touches differs from the previous frame's, with the
    // previous and the new count. Listeners add and remove themselves.
    static Engine::Event<int, int>& OnTouchCountChanged();

    // The creator registered in the singleton table (see SingletonConstructor::StandardCreateInstance).
    static Engine::Ptr<QBObject> CreateInstance();

    // Child components first, then the touch-count report.
    void FrameUpdate() override;

    // Live touches after this frame's compaction of the touch table.
    int TouchCount() const { return m_TouchCount; }

    static void ResetForTests();

protected:
    // Raises OnTouchCountChanged when `liveTouches` differs from the count last reported.
    void ReportTouchCount(int liveTouches);

    int m_TouchCount = 0;

private:
    int m_ReportedTouchCount = 0;
};

} // namespace QBTools
