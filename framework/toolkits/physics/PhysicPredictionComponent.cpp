/*
 * Keeps a predicted trajectory in an array that OnCreate sizes, and draws it as a line. While
 * prediction is on, OnFixedStep refreshes it from the node's position and m_WantedVelocity under
 * the chosen end condition; with Custom, callers use the PredictPhysic overloads instead. These
 * paths meet in Fill, which limits the counts to the array before FillEntries writes into it. A
 * velocity search flies its candidates through the same array, then stores its result in
 * m_WantedVelocity, where the next refresh picks it up.
 */
#include "framework/toolkits/physics/PhysicPredictionComponent.h"

#include "engine/physics/Physics.h"
#include "engine/render/DebugDraw.h"
#include "engine/runtime/Time.h"
#include "framework/core/QBLog.h"
#include "framework/toolkits/physics/BallisticStep.h"
#include "framework/toolkits/physics/VelocitySearch.h"

#include <algorithm>
#include <string>

namespace QBTools
{

using Engine::Vector3;

namespace
{

// Used where a step count ends the flight: the loop then stops at its record limit alone.
constexpr auto c_Never = [](const Vector3&, const Vector3&, float) { return false; };

// Guards the predictions that take a caller's condition, since calling an empty one would go
// through a null function pointer.
bool HasCondition(const PhysicPrediction::ConditionCheck& condition)
{
    if (condition) return true;
    QBLog::Log("Error", "PhysicPredictionComponent.PredictPhysic() failed - no end condition");
    return false;
}

// nint(elapsed / step) >= frames.
bool FrameReached(float elapsed, float step, int frames)
{
    // Rounding absorbs the float error of the division: a quotient of 2.9999998 counts as frame 3,
    // where a plain comparison would be one step late.
    return PhysicPrediction::Nint(elapsed / step) >= frames;
}

// The first step i in [0, limit] at which `holds` (i x step) is true, limit when none is. Conditions of the elapsed
// time only become true as the time grows, so a binary search gives exactly the step at which a step-by-step test
// would have stopped.
template <class TimeCondition>
size_t FirstHolding(const TimeCondition& holds, float step, size_t limit)
{
    // Throughout the loop, steps below low are known to fail, and high is either a step that holds
    // or the limit. With a step of 0.02, a wanted time of 0.05 and a limit of 100, the range
    // closes on 3, the first step at or past 0.05.
    size_t low = 0;
    size_t high = limit;
    while (low < high)
    {
        // Halving the difference keeps the sum from overflowing, as low + high could.
        const size_t middle = low + (high - low) / 2;
        if (holds(static_cast<float>(middle) * step))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

} // namespace

void PhysicPredictionComponent::OnCreate()
{
    QBBehaviour::OnCreate();
    // The array length follows from the chosen condition and the settings at this moment.
    // OnFixedStep does not resize it, so raising a frame count or time later cannot lengthen the
    // trajectory.
    const float step = Engine::Time::FixedDeltaTime();
    int64_t length = 0;
    switch (m_DefaultCondition)
    {
    case EDefaultEndCondition::DefinedFrame:
        length = m_DefinedFrame;
        break;
    case EDefaultEndCondition::DefinedTime:
        // A time of 1 with a step of 0.25 gives 5 entries. Widening to 64 bits first keeps the
        // addition from overflowing when Nint returns the largest int.
        length = int64_t{PhysicPrediction::Nint(m_DefinedTime / step)} + 1;
        break;
    case EDefaultEndCondition::FromTimeToTime:
        // Leaves out the steps before the start time: from 0.5 to 2 with a step of 0.25 gives 8 +
        // 1 - 2 = 7 entries. A start time well past the end makes this negative, which is caught
        // below.
        length = int64_t{PhysicPrediction::Nint(m_DefinedTime / step)} + 1 -
                 PhysicPrediction::Nint(m_StartDefinedTime / step);
        break;
    case EDefaultEndCondition::Custom:
    case EDefaultEndCondition::YUnderZero:
    case EDefaultEndCondition::YUnderOriginY:
    case EDefaultEndCondition::XAfterTargetPosX:
    case EDefaultEndCondition::ZAfterTargetPosZ:
        length = m_MaxFrameCount;
        break;
    default:
        return;
    }
    // Must come before the conversion to size_t, where a negative length would turn into a huge
    // one.
    if (length < 0)
    {
        QBLog::Log("Error", "PhysicPredictionComponent.OnCreate() failed - negative trajectory length: " +
                                std::to_string(length) + " - the trajectory stays empty");
        length = 0;
    }
    else if (length > c_MaxTrajectoryLength)
    {
        QBLog::Log("Error", "PhysicPredictionComponent.OnCreate() failed - trajectory length above " +
                                std::to_string(c_MaxTrajectoryLength) + ": " + std::to_string(length) + " - clamped");
        length = c_MaxTrajectoryLength;
    }
    // Entries start as default vectors. Predictions write over them in place, so a refresh needs
    // no allocation for the trajectory.
    m_TrajectoryPos.assign(static_cast<size_t>(length), Vector3());
}

namespace
{

// The steps of one prediction into `entries`: `delaySteps` unrecorded steps, then the positions after each step while
// the condition does not hold, at most `record` of them, then the last position up to `fill` entries. It calls
// nothing but the condition, so that the body's position and velocity stay in registers through the loop.
template <class Condition>
[[gnu::noinline]] Vector3 FillEntries(const Condition& condition, const BallisticStep ballistic, const float step,
                                      Vector3 position, Vector3 velocity, Vector3* entries, const int record,
                                      const int fill, const int delaySteps)
{
    // Delay steps move the body but are neither recorded nor counted as elapsed time, so the
    // condition sees time 0 at the end of the delay.
    for (int i = 0; i < delaySteps; ++i)
        ballistic.Advance(position, velocity);
    int recorded = 0;
    // The limit is tested first, so the condition is not asked again once the last allowed entry
    // is written. A condition that holds at once records nothing.
    while (recorded < record && !condition(position, velocity, static_cast<float>(recorded) * step))
    {
        ballistic.Advance(position, velocity);
        entries[recorded++] = position;
    }
    // Repeating the last position overwrites what an earlier, longer flight left behind, and the
    // drawn line simply stops there. If nothing was recorded, the position after the delay fills
    // the range.
    for (int i = recorded; i < fill; ++i)
        entries[i] = position;
    return position;
}

} // namespace

// The record limit bounds the steps flown and the fill limit bounds the entries rewritten. With
// 100 entries, limits of 30 and 100 give 30 steps and 70 copies of the last position. Entries past
// the fill limit keep their old content.
template <class Condition>
Vector3 PhysicPredictionComponent::Fill(const Condition& condition, Vector3 position, Vector3 velocity,
                                        size_t recordLimit, size_t fillLimit, int64_t delaySteps)
{
    // Clamped while still 64-bit, which both bounds the unrecorded loop and makes the later
    // conversion to int lossless.
    if (delaySteps > PhysicPrediction::c_MaxSteps)
    {
        QBLog::Log("Error", "PhysicPredictionComponent.PredictPhysic() failed - a delay above " +
                                std::to_string(PhysicPrediction::c_MaxSteps) + " steps - clamped");
        delaySteps = PhysicPrediction::c_MaxSteps;
    }
    // The array holds at most c_MaxTrajectoryLength entries, so the counts fit an int (converted fast to float).
    const size_t fill = std::min(fillLimit, m_TrajectoryPos.size());
    // Recording can never pass the filled range, which itself never passes the array, so
    // FillEntries needs no bounds test of its own.
    const size_t record = std::min(recordLimit, fill);
    return FillEntries(condition, BallisticStep(Engine::Physics::Gravity(), Engine::Time::DeltaTime()),
                       Engine::Time::FixedDeltaTime(), position, velocity, m_TrajectoryPos.data(),
                       static_cast<int>(record), static_cast<int>(fill),
                       static_cast<int>(std::max<int64_t>(delaySteps, 0)));
}

void PhysicPredictionComponent::OnFixedStep()
{
    QBBehaviour::OnFixedStep();
    // With prediction off, the array keeps its last content, so a trajectory filled by a direct
    // call stays in place.
    if (!m_Predict) return;
    const Vector3 start = GetNode().Position();
    const Vector3 velocity = m_WantedVelocity;
    const size_t all = m_TrajectoryPos.size();
    const float step = Engine::Time::FixedDeltaTime();
    // Conditions of the elapsed time alone are worked out once for the refresh: the steps they allow.
    auto recordFor = [&](auto holds) { return static_cast<size_t>(FirstHolding(holds, step, all)); };
    switch (m_DefaultCondition)
    {
    case EDefaultEndCondition::DefinedFrame:
        // The frame count is turned into a record limit before the flight, so the loop does not
        // repeat the division and rounding at each step.
        Fill(c_Never, start, velocity,
             recordFor([step, frames = m_DefinedFrame](float t) { return FrameReached(t, step, frames); }), all, 0);
        break;
    case EDefaultEndCondition::DefinedTime:
        // With a time of 1 and a step of 0.25 the array has 5 entries: steps 0 to 3 pass the test,
        // so 4 positions are recorded and the fifth repeats the last.
        Fill(c_Never, start, velocity, recordFor([time = m_DefinedTime](float t) { return t >= time; }), all, 0);
        break;
    case EDefaultEndCondition::FromTimeToTime:
        // The steps up to the start time are flown as an unrecorded delay. From 0.5 to 2 with a
        // step of 0.25, 2 steps are skipped; the time test would first hold at step 8, so the 7
        // entries of the array set the limit.
        Fill(c_Never, start, velocity, recordFor([time = m_DefinedTime](float t) { return t >= time; }), all,
             PhysicPrediction::Nint(m_StartDefinedTime / step));
        break;
    case EDefaultEndCondition::YUnderZero:
        // A condition on the position depends on the flight itself and cannot be worked out
        // beforehand, so it is asked before each step, with the whole array as the limit.
        Fill([this](const Vector3& p, const Vector3& v, float t) { return YUnderZero(p, v, t); }, start, velocity, all,
             all, 0);
        break;
    case EDefaultEndCondition::YUnderOriginY:
        Fill([this](const Vector3& p, const Vector3& v, float t) { return YUnderOriginY(p, v, t); }, start, velocity,
             all, all, 0);
        break;
    case EDefaultEndCondition::XAfterTargetPosX:
        Fill([this](const Vector3& p, const Vector3& v, float t) { return XAfterTargetPosX(p, v, t); }, start, velocity,
             all, all, 0);
        break;
    case EDefaultEndCondition::ZAfterTargetPosZ:
        Fill([this](const Vector3& p, const Vector3& v, float t) { return ZAfterTargetPosZ(p, v, t); }, start, velocity,
             all, all, 0);
        break;
    default:
        break; // Custom: the caller predicts.
    }
}

void PhysicPredictionComponent::PredictPhysic(PhysicPrediction::ConditionCheck condition, const Vector3& position,
                                              const Vector3& velocity)
{
    if (!HasCondition(condition)) return;
    // The array length is the only other bound: a condition that never holds ends the flight when
    // the array is full, without an error line.
    Fill(condition, position, velocity, m_TrajectoryPos.size(), m_TrajectoryPos.size(), 0);
}

void PhysicPredictionComponent::PredictPhysic(PhysicPrediction::ConditionCheck condition, const Vector3& position,
                                              const Vector3& velocity, float delay)
{
    if (!HasCondition(condition)) return;
    // A negative delay counts as none. The condition's elapsed time starts after the delay, not at
    // the given position.
    Fill(condition, position, velocity, m_TrajectoryPos.size(), m_TrajectoryPos.size(),
         std::max(0, PhysicPrediction::Nint(delay / Engine::Time::FixedDeltaTime())));
}

void PhysicPredictionComponent::PredictPhysic(const Vector3& position, const Vector3& velocity, int frameCount)
{
    // A negative count becomes 0 before the conversion to size_t, which would otherwise make it
    // huge. With 0, the start position fills the whole array.
    Fill(c_Never, position, velocity, frameCount > 0 ? static_cast<size_t>(frameCount) : 0, m_TrajectoryPos.size(), 0);
}

void PhysicPredictionComponent::PredictPhysic(const Vector3& position, const Vector3& velocity, float time)
{
    // The int argument selects the overload above. No step is added here, unlike the static
    // PhysicPrediction version: a time of 1 with a step of 0.25 flies 4 steps, not 5.
    PredictPhysic(position, velocity, PhysicPrediction::Nint(time / Engine::Time::FixedDeltaTime()));
}

Vector3 PhysicPredictionComponent::PredictPhysicForVelocityPrediction(PhysicPrediction::ConditionCheck condition,
                                                                      const Vector3& position, const Vector3& velocity)
{
    if (!HasCondition(condition)) return position;
    // Fill lowers this limit further to the array length. If the condition has not held by then,
    // the position reached so far is returned as the end of the flight, so a search measures its
    // error from there.
    const size_t limit = m_MaxFrameCount > 0 ? static_cast<size_t>(m_MaxFrameCount) : 0;
    return Fill(condition, position, velocity, limit, limit, 0);
}

void PhysicPredictionComponent::SearchVelocity(const Vector3& origin, const Vector3& direction, bool bendSlope)
{
    if (!m_ConditionCheck)
    {
        QBLog::Log("Error", bendSlope ? "PhysicPredictionComponent.PredictVelocityAndSlopeNeeded() failed - "
                                        "m_ConditionCheck is null"
                                      : "PhysicPredictionComponent.PredictVelocityNeeded() failed - m_ConditionCheck "
                                        "is null");
        return;
    }
    VelocitySearch search;
    search.origin = origin;
    search.direction = direction;
    search.target = m_TargetPos;
    search.tolerance = m_Tolerance;
    // Zero tries means no refinement here, whereas the static search still makes one. Tries above
    // c_MaxTries are cut without a log line.
    search.refine = m_Tries > 0;
    search.maxRefinements = std::min(m_Tries, c_MaxTries);
    search.bendSlope = bendSlope;
    const ConditionCheck& condition = m_ConditionCheck;
    // Every candidate flight writes into m_TrajectoryPos, so after the search the array shows the
    // last candidate flown.
    const Vector3 result =
        search.Run([&](const Vector3& v) { return PredictPhysicForVelocityPrediction(condition, origin, v); });
    m_ComputedVelocity = result;
    // OnFixedStep reads this value, so with prediction on, the next refresh draws the flight found
    // by the search.
    m_WantedVelocity = result;
}

void PhysicPredictionComponent::OnDebugDraw()
{
    QBBehaviour::OnDebugDraw();
    DebugDraw();
}

void PhysicPredictionComponent::DebugDraw()
{
    if (!m_DrawDebug || m_TrajectoryPos.empty()) return;
    Engine::DebugDraw::SetColor(m_Color);
    // Each line joins an entry to the one before it, so a single entry draws nothing and the
    // repeated positions at the tail give lines of no length.
    for (size_t i = 1; i < m_TrajectoryPos.size(); ++i)
        Engine::DebugDraw::Line(m_TrajectoryPos[i - 1], m_TrajectoryPos[i]);
    // Puts the colour back to white so that m_Color does not carry over into later debug drawing.
    Engine::DebugDraw::SetColor(Engine::Color::White());
}

void PhysicPredictionComponent::PredictVelocityNeeded(const Vector3& origin, const Vector3& direction)
{
    SearchVelocity(origin, direction, false);
}

void PhysicPredictionComponent::PredictVelocityAndSlopeNeeded(const Vector3& origin)
{
    // The first direction points straight at the target, and the search may then bend its vertical
    // part.
    SearchVelocity(origin, (m_TargetPos - origin).Normalized(), true);
}

bool PhysicPredictionComponent::YUnderZero(const Vector3& position, const Vector3&, float) const
{
    return position.y <= 0.0f;
}

bool PhysicPredictionComponent::YUnderOriginY(const Vector3& position, const Vector3&, float) const
{
    return position.y <= m_InitialPosition.y;
}

bool PhysicPredictionComponent::DefinedFrameExceeded(const Vector3&, const Vector3&, float elapsed) const
{
    // Gives as a test of the elapsed time what OnFixedStep turns into a step limit: with a frame
    // count of 3 it first holds before step 3, after three steps.
    return FrameReached(elapsed, Engine::Time::FixedDeltaTime(), m_DefinedFrame);
}

bool PhysicPredictionComponent::DefinedTimedElapsed(const Vector3&, const Vector3&, float elapsed) const
{
    return elapsed >= m_DefinedTime;
}

bool PhysicPredictionComponent::XAfterTargetPosX(const Vector3& position, const Vector3&, float) const
{
    // The side on which the initial position lies decides the crossing direction. From x = 0 to a
    // target at 10 it holds once x >= 10; from 10 to a target at 0, once x <= 0. Equal values take
    // the second form.
    return m_InitialPosition.x < m_TargetPos.x ? position.x >= m_TargetPos.x : m_TargetPos.x >= position.x;
}

bool PhysicPredictionComponent::ZAfterTargetPosZ(const Vector3& position, const Vector3&, float) const
{
    // The same choice of side as for x, made on z alone, so movement along the other axes does not
    // affect it.
    return m_InitialPosition.z < m_TargetPos.z ? position.z >= m_TargetPos.z : m_TargetPos.z >= position.z;
}

} // namespace QBTools
