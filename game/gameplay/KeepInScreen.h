#pragma once
// KeepInScreen: keeps a map icon inside the part of the screen that the heads-up bar and the safe area leave free
// while the camera moves. An icon that would leave the free part is held at its edge (constrained, its animator
// stopped) and goes back to its own place once that place is on screen again.

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "framework/core/QBBehaviour.h"

namespace Engine
{
class Animator;
}

namespace VUDaza
{

class KeepInScreen : public QBTools::QBBehaviour
{
public:
    // Late frames after creation or a resolution change before the bounds are computed again (the layout settles).
    static constexpr int c_RefreshDelay = 10;

    // Held at the edge of the free part.
    bool Constrained() const { return m_Constrained; }
    // The icon's own place in the world.
    const Engine::Vector3& StartWorldPos() const { return m_StartWorldPos; }
    // The free part in viewport fractions.
    const Engine::Vector2& MinBound() const { return m_MinBound; }
    const Engine::Vector2& MaxBound() const { return m_MaxBound; }

    void OnCreate() override;
    // The bounds, then the resolution and banner listeners.
    void OnFirstFrame() override;
    // The delayed bounds refresh, then the clamp or release against the camera's view.
    void OnLateFrame() override;
    void OnTeardown() override;

    // The free part from the safe area and GameplayBar::s_Constraints, less the margins (and a banner when shown).
    void ComputeBounds();
    // Flies the camera to the icon's own place, unless `constraintOnly` and the icon is free (false). True when a
    // flight was asked, whether or not it could start.
    bool StartCameraMove(bool constraintOnly);

    float m_MarginY = 0.025f;
    float m_PortraitBannerMarginY = 0.04f;
    float m_LandscapeBannerMarginY = 0.16f;

private:
    void OnScreenResolutionChanged();
    void OnShowBanner(bool shown);

    bool m_Constrained = false;
    Engine::Vector3 m_StartWorldPos;
    Engine::Ptr<Engine::Animator> m_Animator;
    Engine::Vector2 m_MinBound = Engine::Vector2(0, 0);
    Engine::Vector2 m_MaxBound = Engine::Vector2(1, 1);
    int m_RefreshBounds = c_RefreshDelay;
    bool m_Subscribed = false;
};

} // namespace VUDaza
