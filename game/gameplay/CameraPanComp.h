#pragma once
// CameraPanComp: the map camera's pan signal. A drag step becomes a pan vector in which one screen height is 50 (and
// one screen width 50 x aspect), so that with the camera's scale (orthographic size / 25) the map follows the finger
// exactly. The arrow keys pan at the camera sheet's KeyboardPanSpeed. A released drag glides at its recent mean speed.
// Every frame in which the squared pan exceeds 0.01, OnPan is raised with it and the pan then decays towards zero by
// clamp01(5 x frame time).
//
// The camera controller adds one to its component container and listens to OnPan.

#include "engine/base/Event.h"
#include "game/gameplay/PanComp.h"

#include <vector>

namespace VUDaza
{

class CameraPanComp : public PanComp
{
public:
    static constexpr float c_PanSpeed = 50.0f;
    static constexpr float c_SmoothFactor = 5.0f;
    // Drag steps kept for the release speed.
    static constexpr size_t c_MaxRecentAccumulators = 5;
    // Squared pan at or below which nothing is raised.
    static constexpr float c_MinSqrPan = 0.01f;

    CameraPanComp();

    // The pan of a frame, in the units above. Emptied at shutdown.
    Engine::Event<Engine::Vector2> OnPan;

    // The pan in force (decaying after a release).
    const Engine::Vector2& Accumulator() const { return m_Accumulator; }
    // The drag steps kept, oldest first (transient).
    const std::vector<Engine::Vector2>& RecentAccumulators() const { return m_RecentAccumulators; }

    void Initialize() override;
    void Shutdown() override;
    // The drag steps, the arrow keys, then OnPan and the decay.
    void FrameUpdate() override;
    void ResetAccumulator() override;
    void Pan(const Engine::Vector2& from, const Engine::Vector2& to) override;
    // The release speed: the mean of the kept steps but the newest, when more than one is kept.
    void EndPanning() override;

private:
    std::vector<Engine::Vector2> m_RecentAccumulators;
    Engine::Vector2 m_Accumulator;
};

} // namespace VUDaza
