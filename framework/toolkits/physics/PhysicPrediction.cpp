/*
 * Predicts flights by repeating one ballistic step, and finds launch velocities by flying
 * candidate throws. Predictions with an end condition share RunUntil, whose recorder argument
 * decides whether positions are kept, while those with a step count fill a vector of known size.
 * The velocity searches hand VelocitySearch a function that flies one candidate from the origin
 * and returns where it ended. Nothing is stored between calls; gravity and the fixed step are read
 * anew for each prediction. The bounce functions are separate: one measures two ratios from a
 * bounce and the other applies them.
 */
#include "framework/toolkits/physics/PhysicPrediction.h"

#include "engine/base/Number.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "framework/core/QBLog.h"
#include "framework/toolkits/physics/BallisticStep.h"
#include "framework/toolkits/physics/VelocitySearch.h"

#include <cmath>
#include <string>

namespace QBTools
{

using Engine::Vector3;

namespace
{

// Runs the condition-driven loop at the fixed step; `record` receives each new position. Returns the last position.
template <class Record>
Vector3 RunUntil(PhysicPrediction::ConditionCheck condition, Vector3 position, Vector3 velocity, float* time,
                 Record&& record)
{
    // Calling an empty condition would go through a null function pointer, so it is refused first.
    // The caller gets its start position back, with nothing recorded and the time unchanged.
    if (!condition)
    {
        QBLog::Log("Error", "PhysicPrediction.PredictPhysic() failed - no end condition");
        return position;
    }
    const float step = Engine::Time::FixedDeltaTime();
    const BallisticStep ballistic(Engine::Physics::Gravity(), step);
    for (int i = 0;; ++i)
    {
        // The elapsed time is worked out from the index rather than summed, so rounding errors do
        // not build up over a long flight. The test comes before the step: a condition that holds
        // at the start ends the flight without moving the body.
        if (condition(position, velocity, static_cast<float>(i) * step)) return position;
        // Tested after the condition, so the position reached by the last allowed step is still
        // checked before the error is logged. At most c_MaxSteps positions are recorded.
        if (i == PhysicPrediction::c_MaxSteps)
        {
            QBLog::Log("Error", "PhysicPrediction.PredictPhysic() failed - the end condition did not hold within " +
                                    std::to_string(PhysicPrediction::c_MaxSteps) + " steps");
            return position;
        }
        ballistic.Advance(position, velocity);
        // Adds to the caller's value and does not reset it, so a value left from an earlier flight
        // would be included.
        if (time) *time += step;
        record(position);
    }
}

// The number of steps asked, kept within [0, c_MaxSteps] (an "Error" line when it was above).
int CheckedStepCount(int64_t count)
{
    // The count is 64-bit so that it can be compared before it is narrowed to int; a time-based
    // request can exceed the int range by one.
    if (count <= 0) return 0;
    if (count <= PhysicPrediction::c_MaxSteps) return static_cast<int>(count);
    QBLog::Log("Error", "PhysicPrediction.PredictPhysic() failed - more than " +
                            std::to_string(PhysicPrediction::c_MaxSteps) +
                            " steps asked - count: " + std::to_string(count) + " - clamped");
    return PhysicPrediction::c_MaxSteps;
}

// Gathers the settings shared by the static searches. Too many tries are cut down with a warning,
// and the search still runs.
VelocitySearch StaticSearch(int tries, const Vector3& origin, const Vector3& direction, const Vector3& target,
                            float tolerance, bool bendSlope)
{
    if (tries > PhysicPrediction::c_MaxSearchTries)
    {
        QBLog::Log("Warning", "PhysicPrediction.PredictVelocityNeeded() - tries above " +
                                  std::to_string(PhysicPrediction::c_MaxSearchTries) +
                                  " are clamped - tries: " + std::to_string(tries));
        tries = PhysicPrediction::c_MaxSearchTries;
    }
    VelocitySearch search;
    search.origin = origin;
    search.direction = direction;
    search.target = target;
    search.tolerance = tolerance;
    // A negative count turns refinement off. Zero leaves it on, and the extra one below then
    // allows a single refinement; 200 tries allow 201.
    search.refine = tries >= 0;
    search.maxRefinements = int64_t{tries} + 1;
    search.bendSlope = bendSlope;
    return search;
}

} // namespace

// The parameter list matches ConditionCheck::Function, so the address of this function can be
// passed directly as an end condition.
bool PhysicPrediction::YUnderZero(const Vector3& position, const Vector3& velocity, float elapsed)
{
    (void)velocity;
    (void)elapsed;
    return position.y <= 0.0f;
}

std::vector<Vector3> PhysicPrediction::PredictPhysic(const Vector3& position, const Vector3& velocity, int frameCount)
{
    const int count = CheckedStepCount(frameCount);
    // The size is settled before the loop, so the vector is allocated once and each entry is
    // overwritten in flight order.
    std::vector<Vector3> positions(static_cast<size_t>(count));
    const BallisticStep ballistic(Engine::Physics::Gravity(), Engine::Time::FixedDeltaTime());
    Vector3 p = position;
    Vector3 v = velocity;
    for (Vector3& entry : positions)
    {
        ballistic.Advance(p, v);
        entry = p;
    }
    return positions;
}

std::vector<Vector3> PhysicPrediction::PredictPhysic(ConditionCheck condition, const Vector3& position,
                                                     const Vector3& velocity)
{
    std::vector<Vector3> positions;
    // The length of a conditional flight is not known in advance; 128 only spares early
    // reallocations, and the vector grows past it when needed.
    positions.reserve(128);
    RunUntil(condition, position, velocity, nullptr, [&](const Vector3& p) { positions.push_back(p); });
    return positions;
}

std::vector<Vector3> PhysicPrediction::PredictPhysic(const Vector3& position, const Vector3& velocity, float time)
{
    const int steps = Nint(time / Engine::Time::FixedDeltaTime());
    // A time of 1 with a step of 0.25 gives 4 + 1 = 5 positions. The sum is made in 64 bits
    // because Nint may return the largest int. The int result selects the step-count overload, not
    // this one again.
    return PredictPhysic(position, velocity, CheckedStepCount(int64_t{steps} + 1));
}

Vector3 PhysicPrediction::PredictPhysicForVelocityPrediction(ConditionCheck condition, const Vector3& position,
                                                             const Vector3& velocity)
{
    return RunUntil(condition, position, velocity, nullptr, [](const Vector3&) {});
}

Vector3 PhysicPrediction::PredictPhysicForVelocityPrediction(ConditionCheck condition, const Vector3& position,
                                                             const Vector3& velocity, float& time)
{
    return RunUntil(condition, position, velocity, &time, [](const Vector3&) {});
}

Vector3 PhysicPrediction::PredictPhysicForVelocityPrediction(ConditionCheck condition, const Vector3& position,
                                                             const Vector3& velocity, std::vector<Vector3>& trajectory)
{
    // Cleared on entry because a velocity search passes the same vector for one candidate after
    // another; without this the flights would be joined together.
    trajectory.clear();
    return RunUntil(condition, position, velocity, nullptr, [&](const Vector3& p) { trajectory.push_back(p); });
}

Vector3 PhysicPrediction::PredictVelocityNeeded(ConditionCheck condition, int tries, const Vector3& origin,
                                                const Vector3& direction, const Vector3& target, float tolerance)
{
    VelocitySearch search = StaticSearch(tries, origin, direction, target, tolerance, false);
    // The lambda holds references to the condition and origin, which stay valid because the search
    // object is local and finishes within this call.
    return search.Run([&](const Vector3& v) { return PredictPhysicForVelocityPrediction(condition, origin, v); });
}

Vector3 PhysicPrediction::PredictVelocityNeeded(ConditionCheck condition, int tries, const Vector3& origin,
                                                const Vector3& direction, const Vector3& target, float tolerance,
                                                float& time)
{
    VelocitySearch search = StaticSearch(tries, origin, direction, target, tolerance, false);
    return search.Run(
        [&](const Vector3& v)
        {
            // RunUntil only adds to the time, so it must restart for each candidate. The caller is
            // left with the duration of the last flight, not the sum of all those tried.
            time = 0.0f;
            return PredictPhysicForVelocityPrediction(condition, origin, v, time);
        });
}

Vector3 PhysicPrediction::PredictVelocityNeeded(ConditionCheck condition, int tries, const Vector3& origin,
                                                const Vector3& direction, const Vector3& target, float tolerance,
                                                std::vector<Vector3>& trajectory)
{
    VelocitySearch search = StaticSearch(tries, origin, direction, target, tolerance, false);
    // Each candidate replaces the trajectory, so the one left at the end belongs to the last
    // flight flown.
    return search.Run([&](const Vector3& v)
                      { return PredictPhysicForVelocityPrediction(condition, origin, v, trajectory); });
}

Vector3 PhysicPrediction::PredictVelocityAndSlopeNeeded(ConditionCheck condition, int tries, const Vector3& origin,
                                                        const Vector3& direction, const Vector3& target,
                                                        float tolerance)
{
    // Bending the slope is the only setting that differs from PredictVelocityNeeded; flights and
    // end condition work the same way.
    VelocitySearch search = StaticSearch(tries, origin, direction, target, tolerance, true);
    return search.Run([&](const Vector3& v) { return PredictPhysicForVelocityPrediction(condition, origin, v); });
}

void PhysicPrediction::ComputeFrictionAndReflectionCoef(const Vector3& inVelocity, const Vector3& outVelocity,
                                                        const Vector3& surfaceNormal, float& frictionCoef,
                                                        float& reflectionCoef)
{
    // Splits each velocity into a part along the normal and a remainder along the surface, which
    // is right only for a unit normal. With normal (0, 1, 0), a velocity of (3, -4, 0) in and
    // (1.5, 2, 0) out gives friction 1.5 / 3 = 0.5 and reflection 2 / 4 = 0.5.
    const Vector3 normalIn = surfaceNormal * Vector3::Dot(inVelocity, surfaceNormal);
    const Vector3 normalOut = surfaceNormal * Vector3::Dot(outVelocity, surfaceNormal);
    const float tangentIn = (inVelocity - normalIn).Magnitude();
    const float normalInLength = normalIn.Magnitude();
    frictionCoef = tangentIn > 0.0f ? (outVelocity - normalOut).Magnitude() / tangentIn : 0.0f;
    reflectionCoef = normalInLength > 0.0f ? normalOut.Magnitude() / normalInLength : 0.0f;
}

Vector3 PhysicPrediction::PredictBounceVelocity(const Vector3& inVelocity, const Vector3& surfaceNormal,
                                                float frictionCoef, float reflectionCoef)
{
    const Vector3 normalPart = surfaceNormal * Vector3::Dot(inVelocity, surfaceNormal);
    // Subtracting the normal part turns it back from the surface. With both ratios 0.5 and normal
    // (0, 1, 0), (3, -4, 0) becomes (1.5, 0, 0) - (0, -2, 0) = (1.5, 2, 0), which undoes the
    // example of the function above.
    return (inVelocity - normalPart) * frictionCoef - normalPart * reflectionCoef;
}

} // namespace QBTools
