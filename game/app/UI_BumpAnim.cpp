/*
 * Supplies a bump's alpha and scale curves at the first frame, after the base's own first-frame
 * work, and leaves curves that already hold keys as they are, logging them on request.
 */
#include "game/app/UI_BumpAnim.h"

#include "engine/base/Number.h"
#include "engine/runtime/Console.h"

namespace VUDaza
{

void UI_BumpAnim::OnFirstFrame()
{
    UI_BaseAnimator::OnFirstFrame();
    // The scale peaks at 1.1 here; a curve made earlier with another strength stays.
    CreateDefaultCurves(0.1f);
}

void UI_BumpAnim::CreateDefaultCurves(float magic)
{
    // A curve without keys counts as absent. The constant 1 leaves the start alpha unchanged, as
    // the curve is a multiplier.
    if (!m_Alpha || m_Alpha->Length() == 0)
        m_Alpha = Engine::KeyframeCurve{Engine::Keyframe(0, 1, 0, 0, 0, 0), Engine::Keyframe(1, 1, 0, 0, 0, 0)};
    else if (m_LogCurves)
        LogKeys(*m_Alpha, "alpha - kf.time: ");
    // The keys mirror each other around 0.5 and are flat at the peak; a magic of 0.2 gives 1, 1.2,
    // 1.
    if (!m_Scale || m_Scale->Length() == 0)
        m_Scale = Engine::KeyframeCurve{Engine::Keyframe(0, 1, 0.12f, 0.12f, 0, 0.33f),
                                        Engine::Keyframe(0.5f, 1 + magic, 0, 0, 0.33f, 0.33f),
                                        Engine::Keyframe(1, 1, -0.12f, -0.12f, 0.33f, 0)};
    else if (m_LogCurves)
        LogKeys(*m_Scale, "scale : kf.time: ");
}

void UI_BumpAnim::LogKeys(const Engine::KeyframeCurve& curve, const char* prefix)
{
    using Engine::Number::ToString;
    for (const Engine::Keyframe& kf : curve.Keys())
        Engine::Console::Log(prefix + ToString(kf.time) + " - kf.value: " + ToString(kf.value) + " - kf.inTangent: " +
                             ToString(kf.inTangent) + " - kf.outTangent: " + ToString(kf.outTangent) +
                             " - kf.inWeight: " + ToString(kf.inWeight) + " - kf.outWeight: " + ToString(kf.outWeight) +
                             " - kf.weightedMode: " + Engine::EnumName(kf.weightedMode));
}

} // namespace VUDaza
