/*
 * Subscribes to the input manager's resolution event on the first frame, logs old and new size at
 * each call, and unsubscribes at teardown.
 */
#include "app/ScreenReport.h"

#include "engine/runtime/Console.h"
#include "framework/input/Uninput.h"

#include <string>

namespace QuorvaneApp
{

void ScreenReport::OnFirstFrame()
{
    QBTools::Uninput::OnScreenResolutionChangedDetailed().Add(
        QBTools::Uninput::ResolutionChangerDetailed::Bind(this, &ScreenReport::OnResolutionChanged));
    m_Listening = true;
}

void ScreenReport::OnTeardown()
{
    // A teardown with no first frame before it has nothing to remove.
    if (!m_Listening) return;
    // The delegate given to Add is not kept, so both Bind calls must name the same object and
    // method.
    QBTools::Uninput::OnScreenResolutionChangedDetailed().Remove(
        QBTools::Uninput::ResolutionChangerDetailed::Bind(this, &ScreenReport::OnResolutionChanged));
    m_Listening = false;
}

void ScreenReport::OnResolutionChanged(int oldWidth, int oldHeight, int newWidth, int newHeight)
{
    Engine::Console::Log("Screen resolution changed from " + std::to_string(oldWidth) + "x" +
                         std::to_string(oldHeight) + " to " + std::to_string(newWidth) + "x" +
                         std::to_string(newHeight));
}

} // namespace QuorvaneApp
