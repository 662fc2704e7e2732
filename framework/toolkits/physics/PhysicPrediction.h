#pragma once
// PhysicPrediction: the flight of a body under the physics gravity, predicted step by step at the fixed physics step,
// and the search of the launch speed that brings a body from an origin to a target.
//
// Step rule: position += velocity x dt + g x dt^2 / 2, then velocity += g x dt. The first recorded position is the
// one after the first step. A condition is asked before each step with the current position, velocity and the
// elapsed time (i x the fixed step before step i); the prediction stops when it holds, or after c_MaxSteps steps
// with an "Error" line, so a condition that never holds (YUnderZero with no gravity) cannot hang.
//
//   auto path = PhysicPrediction::PredictPhysic(&PhysicPrediction::YUnderZero, start, launch);

#include "engine/base/Number.h"
#include "engine/base/Vector3.h"

#include <type_traits>
#include <vector>

namespace QBTools
{

class PhysicPrediction
{
public:
    // The end condition of a prediction: a reference to a callable (position, velocity, elapsed seconds) -> bool.
    // It refers to the callable without owning or copying it and allocates nothing: make it in the call that uses
    // it, and never keep it beyond that call.
    class ConditionCheck
    {
    public:
        using Function = bool (*)(const Engine::Vector3&, const Engine::Vector3&, float);

        ConditionCheck() = default;
        ConditionCheck(Function function) : m_Function(function) {}
        template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, ConditionCheck> &&
                 std::is_invocable_r_v<bool, const F&, const Engine::Vector3&, const Engine::Vector3&, float>)
            ConditionCheck(const F& callable)
            : m_Callable(&callable), m_Thunk([](const void* c, const Engine::Vector3& p, const Engine::Vector3& v,
                                                float t) -> bool { return (*static_cast<const F*>(c))(p, v, t); })
        {
        }

        bool operator()(const Engine::Vector3& position, const Engine::Vector3& velocity, float elapsed) const
        {
            return m_Thunk ? m_Thunk(m_Callable, position, velocity, elapsed) : m_Function(position, velocity, elapsed);
        }
        explicit operator bool() const { return m_Thunk || m_Function; }

    private:
        Function m_Function = nullptr;
        const void* m_Callable = nullptr;
        bool (*m_Thunk)(const void*, const Engine::Vector3&, const Engine::Vector3&, float) = nullptr;
    };

    // Most steps of one prediction, and most positions of one trajectory.
    static constexpr int c_MaxSteps = 100000;
    // Most refinements asked of a velocity search (more are clamped with a warning).
    static constexpr int c_MaxSearchTries = 200;

    // The nearest integer, halves to the even neighbour (0.5 gives 0, 1.5 gives 2); NaN gives 0 and values beyond
    // the 32-bit range clamp to it. Inline: end conditions call it at every step.
    static int Nint(float value)
    {
        // From 2^23 on every float is a whole number; NaN fails the test too.
        if (!(value > -8388608.0f && value < 8388608.0f)) return Engine::Number::ToInt32(value);
        int low = static_cast<int>(value);
        if (static_cast<float>(low) > value) --low;
        const float fraction = value - static_cast<float>(low);
        return fraction > 0.5f || (fraction == 0.5f && (low & 1) != 0) ? low + 1 : low;
    }

    // position.y <= 0.
    static bool YUnderZero(const Engine::Vector3& position, const Engine::Vector3& velocity, float elapsed);

    // The positions after each of `frameCount` steps (none for 0 or less; at most c_MaxSteps).
    static std::vector<Engine::Vector3> PredictPhysic(const Engine::Vector3& position, const Engine::Vector3& velocity,
                                                      int frameCount);
    // The positions until the condition holds (none when it holds at the start).
    static std::vector<Engine::Vector3> PredictPhysic(ConditionCheck condition, const Engine::Vector3& position,
                                                      const Engine::Vector3& velocity);
    // nint(time / step) + 1 positions.
    static std::vector<Engine::Vector3> PredictPhysic(const Engine::Vector3& position, const Engine::Vector3& velocity,
                                                      float time);

    // The position at which the condition holds (the start position when it holds at once).
    static Engine::Vector3 PredictPhysicForVelocityPrediction(ConditionCheck condition, const Engine::Vector3& position,
                                                              const Engine::Vector3& velocity);
    // The same, adding the step time to `time` at each step (set it to 0 first).
    static Engine::Vector3 PredictPhysicForVelocityPrediction(ConditionCheck condition, const Engine::Vector3& position,
                                                              const Engine::Vector3& velocity, float& time);
    // The same, `trajectory` receiving the positions after each step (its old content is dropped).
    static Engine::Vector3 PredictPhysicForVelocityPrediction(ConditionCheck condition, const Engine::Vector3& position,
                                                              const Engine::Vector3& velocity,
                                                              std::vector<Engine::Vector3>& trajectory);

    // A launch velocity along the unit `direction` that brings a body from `origin` within `tolerance` of `target`
    // when the condition ends its flight: a random first speed, then up to tries + 1 refinements (none for a
    // negative count; see VelocitySearch). The out forms give the time and the trajectory of the last prediction.
    static Engine::Vector3 PredictVelocityNeeded(ConditionCheck condition, int tries, const Engine::Vector3& origin,
                                                 const Engine::Vector3& direction, const Engine::Vector3& target,
                                                 float tolerance);
    static Engine::Vector3 PredictVelocityNeeded(ConditionCheck condition, int tries, const Engine::Vector3& origin,
                                                 const Engine::Vector3& direction, const Engine::Vector3& target,
                                                 float tolerance, float& time);
    static Engine::Vector3 PredictVelocityNeeded(ConditionCheck condition, int tries, const Engine::Vector3& origin,
                                                 const Engine::Vector3& direction, const Engine::Vector3& target,
                                                 float tolerance, std::vector<Engine::Vector3>& trajectory);
    // The same search, also bending the direction's vertical part toward the target (not renormalised).
    static Engine::Vector3 PredictVelocityAndSlopeNeeded(ConditionCheck condition, int tries,
                                                         const Engine::Vector3& origin,
                                                         const Engine::Vector3& direction,
                                                         const Engine::Vector3& target, float tolerance);

    // The ratios of the tangential and normal parts (against the unit `surfaceNormal`) of the velocity after a bounce
    // to those before it; a ratio whose part before is zero gives 0.
    static void ComputeFrictionAndReflectionCoef(const Engine::Vector3& inVelocity, const Engine::Vector3& outVelocity,
                                                 const Engine::Vector3& surfaceNormal, float& frictionCoef,
                                                 float& reflectionCoef);
    // The velocity after a bounce: the tangential part scaled by the friction ratio, the normal part reversed and
    // scaled by the reflection ratio.
    static Engine::Vector3 PredictBounceVelocity(const Engine::Vector3& inVelocity,
                                                 const Engine::Vector3& surfaceNormal, float frictionCoef,
                                                 float reflectionCoef);
};

} // namespace QBTools
