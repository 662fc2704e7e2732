/*
 * Picks one random speed for the animator on the first frame, working on local copies of the
 * bounds, and switches itself off whatever the outcome.
 */
#include "framework/toolkits/animation/AnimatorDesynchronizer.h"

#include "engine/base/Number.h"
#include "engine/render/Animator.h"
#include "engine/runtime/Random.h"
#include "framework/core/QBLog.h"
#include "framework/util/EngineExtensions.h"

#include <cmath>
#include <string>
#include <utility>

namespace QBTools
{

namespace
{

// Formats both bounds for the two log lines, so that they report the values in the same form.
std::string Bounds(float minSpeed, float maxSpeed)
{
    return "m_MinSpeed: " + Engine::Number::ToString(minSpeed) + " - m_MaxSpeed: " + Engine::Number::ToString(maxSpeed);
}

} // namespace

void AnimatorDesynchronizer::OnFirstFrame()
{
    const Engine::Ptr<Engine::Animator> animator = GetComponent<Engine::Animator>();
    if (EngineExtensions::IsValid(animator, "AnimatorDesynchronizer.Animator"))
    {
        float minSpeed = m_MinSpeed;
        float maxSpeed = m_MaxSpeed;
        // Checked before the order test, because any comparison with NaN is false and would let it
        // through to Range.
        if (!std::isfinite(minSpeed) || !std::isfinite(maxSpeed))
        {
            QBLog::Log("Error", "AnimatorDesynchronizer.OnFirstFrame() failed - the speeds must be finite - " +
                                    Bounds(minSpeed, maxSpeed) + " - the speed is kept");
        }
        else
        {
            if (minSpeed > maxSpeed)
            {
                QBLog::Log("Error", "AnimatorDesynchronizer.OnFirstFrame() - m_MinSpeed above m_MaxSpeed - " +
                                        Bounds(minSpeed, maxSpeed) + " - the bounds are swapped");
                // Only the locals are swapped: 1.3 and 0.5 give a range of 0.5 to 1.3, while the
                // members keep their configured values.
                std::swap(minSpeed, maxSpeed);
            }
            animator->SetSpeed(Engine::Random::Range(minSpeed, maxSpeed));
        }
    }
    SetEnabled(false);
}

} // namespace QBTools
