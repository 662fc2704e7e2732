/*
 * Registers the first shell and stops time by swapping the global time scale for 0. m_TimeScale is
 * both the saved scale and the hidden flag: any value from 0 up means hidden.
 */
#include "game/app/QBService_Facebook.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Lifetime.h"

namespace VUDaza
{

Engine::Ptr<QBService_Facebook>& QBService_Facebook::Instance()
{
    static Engine::Ptr<QBService_Facebook> instance;
    return instance;
}

void QBService_Facebook::OnCreate()
{
    if (Instance())
    {
        Engine::Destroy(GetSceneObject());
        return;
    }
    Instance() = Engine::Ptr<QBService_Facebook>::FromThis(this);
}

void QBService_Facebook::OnTeardown()
{
    if (Instance().Get() == this) Instance() = nullptr;
}

void QBService_Facebook::OnHideGame(bool isGameShown)
{
    if (!isGameShown)
    {
        if (m_TimeScale >= 0) return;
        m_TimeScale = Engine::Time::TimeScale();
        Engine::Time::SetTimeScale(0);
        return;
    }
    // Nothing was saved, so a show without a hide leaves the current time scale alone.
    if (m_TimeScale < 0) return;
    Engine::Time::SetTimeScale(m_TimeScale);
    m_TimeScale = -1;
}

void QBService_Facebook::ResetForTests()
{
    Instance() = nullptr;
}

} // namespace VUDaza
