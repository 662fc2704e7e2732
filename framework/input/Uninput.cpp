#include "framework/input/Uninput.h"

#include "engine/input/Input.h"
#include "engine/runtime/Application.h"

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
    // In the authoring editor the digit keys 2 to 9 stand in for a change to that many touches.
    if (Engine::Application::IsEditor())
        for (int n = 2; n <= 9; ++n)
            if (Engine::Input::GetKeyDown(static_cast<Engine::KeyCode>(static_cast<int>(Engine::KeyCode::Alpha0) + n)))
                OnTouchCountChanged().Invoke(n - 1, n);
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
