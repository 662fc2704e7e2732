#pragma once
// UI_BumpAnim: the "bump" form of UI_BaseAnimator: a short swell of the object's scale, alpha unchanged. Its default
// curves are made at its first frame unless they exist already.

#include "game/app/UI_BaseAnimator.h"

namespace VUDaza
{

class UI_BumpAnim : public UI_BaseAnimator
{
public:
    // Write the keys of existing curves to the console when CreateDefaultCurves keeps them.
    bool m_LogCurves = false;

    void OnFirstFrame() override;
    // An absent (or keyless) alpha curve becomes a constant 1; an absent scale curve swells from 1 to 1 + magic at
    // mid-time and back to 1, with the tangents of a soft start and end.
    void CreateDefaultCurves(float magic) override;

private:
    static void LogKeys(const Engine::KeyframeCurve& curve, const char* prefix);
};

} // namespace VUDaza
