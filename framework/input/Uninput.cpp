#include "framework/input/Uninput.h"

namespace QBTools
{

Engine::Event<int, int>& Uninput::OnTouchCountChanged()
{
    static Engine::Event<int, int> event;
    return event;
}

Engine::Ptr<QBObject> Uninput::CreateInstance()
{
    return SingletonConstructor::StandardCreateInstance<Uninput>("Uninput", &Uninput::CreateInstance);
}

void Uninput::FrameUpdate()
{
    QBManager<Uninput>::FrameUpdate();
    ReportTouchCount(m_TouchCount);
}

void Uninput::ReportTouchCount(int liveTouches)
{
    if (liveTouches == m_ReportedTouchCount) return;
    const int from = m_ReportedTouchCount;
    m_ReportedTouchCount = liveTouches;
    OnTouchCountChanged().Invoke(from, liveTouches);
}

void Uninput::ResetForTests()
{
    OnTouchCountChanged().Clear();
}

} // namespace QBTools
