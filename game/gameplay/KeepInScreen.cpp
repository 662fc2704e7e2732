/*
 * Clamps an icon's viewport position to a free rectangle in each late frame and puts the icon back
 * when its own place falls inside again. ComputeBounds derives the rectangle from the screen, the
 * safe area, the bar's constraints and the banner; it runs at the first frame, on resolution and
 * banner events, and once more after a short countdown. OnLateFrame then works from the stored
 * bounds, and m_Constrained tells it whether the icon is held.
 */
#include "game/gameplay/KeepInScreen.h"

#include "engine/base/Mathf.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Screen.h"
#include "framework/input/Uninput.h"
#include "game/app/Main.h"
#include "game/app/QBAds.h"
#include "game/data/CameraTBL.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/GameplayBar.h"

#include <algorithm>

namespace VUDaza
{

void KeepInScreen::OnCreate()
{
    QBBehaviour::OnCreate();
    m_StartWorldPos = GetNode().Position();
    m_Animator = GetComponent<Engine::Animator>();
}

void KeepInScreen::OnFirstFrame()
{
    QBBehaviour::OnFirstFrame();
    ComputeBounds();
    m_Subscribed = true;
    QBTools::Uninput::OnScreenResolutionChanged().Add(
        Engine::Delegate<void()>::Bind(this, &KeepInScreen::OnScreenResolutionChanged));
    QBAds::OnShowBanner().Add(Engine::Delegate<void(bool)>::Bind(this, &KeepInScreen::OnShowBanner));
}

void KeepInScreen::OnTeardown()
{
    QBBehaviour::OnTeardown();
    // Teardown can come before the first frame, when no listener was added yet.
    if (!m_Subscribed) return;
    m_Subscribed = false;
    QBTools::Uninput::OnScreenResolutionChanged().Remove(
        Engine::Delegate<void()>::Bind(this, &KeepInScreen::OnScreenResolutionChanged));
    QBAds::OnShowBanner().Remove(Engine::Delegate<void(bool)>::Bind(this, &KeepInScreen::OnShowBanner));
}

void KeepInScreen::OnScreenResolutionChanged()
{
    ComputeBounds();
    // The bounds are computed at once and again on the tenth late frame from here; a further
    // change restarts the count.
    m_RefreshBounds = c_RefreshDelay;
}

void KeepInScreen::OnShowBanner(bool shown)
{
    (void)shown;
    // The argument is not needed, as ComputeBounds asks QBAds for the banner's state itself.
    ComputeBounds();
}

void KeepInScreen::ComputeBounds()
{
    // At least 1, so the divisions below hold even when the screen reports a zero size.
    const float width = static_cast<float>(std::max(1, Engine::Screen::Width()));
    const float height = static_cast<float>(std::max(1, Engine::Screen::Height()));
    const Engine::Rect safe = Engine::Screen::SafeArea();
    const float safeXMin = safe.x / width;
    const float safeYMin = safe.y / height;
    const float safeXMax = (safe.x + safe.width) / width;
    const float safeYMax = (safe.y + safe.height) / height;
    const Engine::Rect& f = GameplayBar::s_Constraints();
    // Turns the vertical margin into a fraction of the width, so both margins cover the same
    // pixels at a size ratio of 1: on 1920 x 1080, 0.025 x 1080 / 1920 is about 0.014, which is 27
    // pixels either way.
    const float mx = Main::ScreenSizeRatio() * m_MarginY * height / width;
    m_MinBound = Engine::Vector2(std::max(safeXMin, f.x) + mx, std::max(safeYMin, f.y) + m_MarginY);
    m_MaxBound =
        Engine::Vector2(std::min(safeXMax, f.x + f.width) - mx, std::min(safeYMax, f.y + f.height) - m_MarginY);
    if (QBAds::IsShowingBanner()) m_MaxBound.y -= width > height ? m_LandscapeBannerMarginY : m_PortraitBannerMarginY;
}

void KeepInScreen::OnLateFrame()
{
    QBBehaviour::OnLateFrame();
    // The refresh happens on the step from 1 to 0; at 0 the first test fails and the counter
    // rests.
    if (m_RefreshBounds > 0 && m_RefreshBounds-- == 1) ComputeBounds();
    const Engine::Ptr<Engine::Camera> camera = CameraController::Camera();
    if (!camera) return;
    Engine::Node& node = GetNode();
    // A held icon is tested by its own place, not by where it is shown. The clamped position lies
    // within the bounds, so testing that would release the icon straight away.
    const Engine::Vector3 tested = m_Constrained ? m_StartWorldPos : node.Position();
    const Engine::Vector3 v = camera->WorldToViewportPoint(tested);
    const bool outside = v.x < m_MinBound.x || v.x > m_MaxBound.x || v.y < m_MinBound.y || v.y > m_MaxBound.y;
    if (outside)
    {
        if (!m_Constrained)
        {
            m_Constrained = true;
            // Taken at the moment of holding, since the icon may have moved since its creation;
            // the release returns it to this place.
            m_StartWorldPos = node.Position();
            if (m_Animator) m_Animator->SetEnabled(false);
        }
        const Engine::Vector3 clamped(Engine::Mathf::Clamp(v.x, m_MinBound.x, m_MaxBound.x),
                                      Engine::Mathf::Clamp(v.y, m_MinBound.y, m_MaxBound.y), v.z);
        Engine::Vector3 world = camera->ViewportToWorldPoint(clamped);
        // Only x and y follow the screen edge; the icon keeps its own depth.
        world.z = m_StartWorldPos.z;
        node.SetPosition(world);
    }
    else if (m_Constrained)
    {
        node.SetPosition(m_StartWorldPos);
        m_Constrained = false;
        if (m_Animator) m_Animator->SetEnabled(true);
    }
}

bool KeepInScreen::StartCameraMove(bool constraintOnly)
{
    if (constraintOnly && !m_Constrained) return false;
    // Without the camera sheet the flight uses a zoom of 0.
    const Engine::Ptr<CameraTBL> camera = CameraTBL::Instance();
    CameraController::MoveTo(m_StartWorldPos, camera ? camera->MoveToMapZoomMu : 0.0f, nullptr, -1.0f, false, nullptr);
    return true;
}

} // namespace VUDaza
