#pragma once
// RandomInteractiveFX: the hint of a map, a component of the scene manager. Now and then (an interval drawn from the
// settings row's RandomInteractiveFXTime) it plays the finder sparkle on one interactive, drawn among the user tap
// targets on screen that hold no found objective and no group reward.

#include "framework/core/QBObject.h"
#include "framework/util/QBTimer.h"
#include "game/gameplay/InteractiveObject.h"

#include <vector>

namespace VUDaza
{

class RandomInteractiveFX : public QBTools::QBObject
{
public:
    // The timer, then its first interval.
    void Initialize() override;
    // The candidates are forgotten.
    void Shutdown() override;

    // An interval drawn from RandomInteractiveFXTime; 0 or less switches the hint off for the scene.
    void StartTimer();
    // The hint plays on this map (level design), or in developer mode when the settings row allows it.
    static bool ShowParticles();
    // The sparkle on one candidate (when the hint shows), then the next interval.
    void OnTimerEnd();
    // The candidates: the interactives of every live, active, enabled user target on screen (with the settings row's
    // margin), except targets holding a found base objective or a group reward.
    void RefeshRandomableInteractive();

    const std::vector<Engine::Ptr<InteractiveObject>>& RandomableInteractive() const { return m_RandomableInteractive; }
    const Engine::Ptr<QBTools::QBTimer>& Timer() const { return m_Timer; }

private:
    Engine::Ptr<QBTools::QBTimer> m_Timer;
    std::vector<Engine::Ptr<InteractiveObject>> m_RandomableInteractive;
};

} // namespace VUDaza
