#pragma once
// PhysicPredictionComponent: a fixed-length trajectory refreshed every fixed physics step from the object's position
// and a wanted launch velocity, a search of the launch velocity toward a target, and debug lines along the
// trajectory.
//
// The trajectory array is made once, at creation, with a length set by the default end condition (DefinedFrame:
// m_DefinedFrame; DefinedTime: nint(m_DefinedTime / step) + 1; FromTimeToTime: that minus nint(m_StartDefinedTime /
// step); the others: m_MaxFrameCount), at most c_MaxTrajectoryLength. Every prediction fills the whole array: the
// positions after each step while the condition does not hold, then the last position repeated. The refresh
// allocates nothing.
//
// Predictions step by the frame time of the calling moment (the fixed step inside the fixed-step hook); the elapsed
// time given to a condition before step i is i x the fixed step.

#include "engine/base/Color.h"
#include "engine/base/Delegate.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector3.h"
#include "framework/core/QBBehaviour.h"
#include "framework/toolkits/physics/PhysicPrediction.h"

#include <vector>

namespace QBTools
{

void RegisterToolkitsTypes();

class PhysicPredictionComponent : public QBBehaviour
{
public:
    QB_NESTED_ENUM(EDefaultEndCondition, int, Custom = 0, DefinedFrame = 1, DefinedTime = 2, FromTimeToTime = 3,
                   YUnderZero = 4, YUnderOriginY = 5, XAfterTargetPosX = 6, ZAfterTargetPosZ = 7)
    // The end condition of the velocity search (position, velocity, elapsed seconds) -> bool.
    using ConditionCheck = Engine::Delegate<bool(const Engine::Vector3&, const Engine::Vector3&, float)>;

    // Most refinements of the velocity search.
    static constexpr int c_MaxTries = 200;
    static constexpr int c_MaxTrajectoryLength = PhysicPrediction::c_MaxSteps;

    void OnCreate() override;
    void OnFixedStep() override;
    // The container's debug drawing, then DebugDraw.
    void OnDebugDraw() override;

    // Records while the condition does not hold and the array is not full.
    void PredictPhysic(PhysicPrediction::ConditionCheck condition, const Engine::Vector3& position,
                       const Engine::Vector3& velocity);
    // The same after nint(delay / step) unrecorded steps (the elapsed time counts from the first recorded step).
    void PredictPhysic(PhysicPrediction::ConditionCheck condition, const Engine::Vector3& position,
                       const Engine::Vector3& velocity, float delay);
    // min(frameCount, length) steps.
    void PredictPhysic(const Engine::Vector3& position, const Engine::Vector3& velocity, int frameCount);
    // min(nint(time / step), length) steps.
    void PredictPhysic(const Engine::Vector3& position, const Engine::Vector3& velocity, float time);
    // Records at most min(m_MaxFrameCount, length) steps while the condition does not hold, fills that many entries
    // and returns the last position.
    Engine::Vector3 PredictPhysicForVelocityPrediction(PhysicPrediction::ConditionCheck condition,
                                                       const Engine::Vector3& position,
                                                       const Engine::Vector3& velocity);
    // Searches the launch velocity along the unit `direction` from `origin` toward TargetPosition, ending each flight
    // with ConditionToCheck (refused with an "Error" line when none is set); up to min(TryCount, c_MaxTries)
    // refinements, none for a count of 0 or less. ComputedVelocity and WantedVelocity take the result.
    void PredictVelocityNeeded(const Engine::Vector3& origin, const Engine::Vector3& direction);
    // The same along the direction from `origin` to the target, its vertical part bent toward the target.
    void PredictVelocityAndSlopeNeeded(const Engine::Vector3& origin);

    // The default end conditions.
    bool YUnderZero(const Engine::Vector3& position, const Engine::Vector3& velocity, float elapsed) const;
    bool YUnderOriginY(const Engine::Vector3& position, const Engine::Vector3& velocity, float elapsed) const;
    bool DefinedFrameExceeded(const Engine::Vector3& position, const Engine::Vector3& velocity, float elapsed) const;
    bool DefinedTimedElapsed(const Engine::Vector3& position, const Engine::Vector3& velocity, float elapsed) const;
    // The x (z) coordinate has reached the target's, coming from the initial position's side.
    bool XAfterTargetPosX(const Engine::Vector3& position, const Engine::Vector3& velocity, float elapsed) const;
    bool ZAfterTargetPosZ(const Engine::Vector3& position, const Engine::Vector3& velocity, float elapsed) const;

    // While DrawDebug is set: a line in Color between each pair of consecutive trajectory positions
    // (Engine::DebugDraw), the drawing colour going back to white afterwards.
    void DebugDraw();

    const Engine::Vector3& ComputedVelocity() const { return m_ComputedVelocity; }
    // The trajectory (empty before creation or when its length is refused). Valid until the next prediction.
    const std::vector<Engine::Vector3>& TrajectoryPos() const { return m_TrajectoryPos; }
    void SetTargetPosition(const Engine::Vector3& target) { m_TargetPos = target; }
    void SetTryCount(int tries) { m_Tries = tries; }
    void SetTolerance(float tolerance) { m_Tolerance = tolerance; }
    void SetMaxFrameCount(int count) { m_MaxFrameCount = count; }
    void SetPredict(bool predict) { m_Predict = predict; }
    void SetDrawDebug(bool draw) { m_DrawDebug = draw; }
    void SetDefinedFrame(int frame) { m_DefinedFrame = frame; }
    void SetDefinedTime(float time) { m_DefinedTime = time; }
    void SetStartDefinedTime(float time) { m_StartDefinedTime = time; }
    void SetWantedVelocity(const Engine::Vector3& velocity) { m_WantedVelocity = velocity; }
    void SetDefaultEndCondition(EDefaultEndCondition condition) { m_DefaultCondition = condition; }
    void SetColor(const Engine::Color& color) { m_Color = color; }
    void SetConditionToCheck(ConditionCheck condition) { m_ConditionCheck = std::move(condition); }

private:
    friend void RegisterToolkitsTypes();

    template <class Condition>
    Engine::Vector3 Fill(const Condition& condition, Engine::Vector3 position, Engine::Vector3 velocity,
                         size_t recordLimit, size_t fillLimit, int64_t delaySteps);
    void SearchVelocity(const Engine::Vector3& origin, const Engine::Vector3& direction, bool bendSlope);

    Engine::Vector3 m_InitialPosition;
    Engine::Vector3 m_ComputedVelocity;
    Engine::Vector3 m_TargetPos;
    std::vector<Engine::Vector3> m_TrajectoryPos;
    int m_Tries = 25;
    float m_Tolerance = 0.075f;
    int m_MaxFrameCount = 300;
    bool m_Predict = false;
    bool m_DrawDebug = false;
    int m_DefinedFrame = 200;
    float m_DefinedTime = 10.0f;
    float m_StartDefinedTime = 20.0f;
    Engine::Vector3 m_WantedVelocity;
    EDefaultEndCondition m_DefaultCondition = EDefaultEndCondition::DefinedFrame;
    Engine::Color m_Color = Engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    ConditionCheck m_ConditionCheck;
};

} // namespace QBTools
