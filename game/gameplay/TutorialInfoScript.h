#pragma once
// TutorialInfoScript: the information button of the tutorial map. The button is hidden at creation; on the tutorial
// map it shows after TutorialInfoDisplayTime seconds and pulses TutorialInfoHeartBeatTime seconds later (and again
// that long after each press); a press raises OnTutorialInfoButton, which reopens the tutorial strip and closes the
// clue panel. On other maps the button only stays hidden. Times come from the settings sheet; 0 or less turns the
// button (or its pulse) off.

#include "engine/base/Event.h"
#include "engine/base/Vector3.h"
#include "framework/core/QBBehaviour.h"
#include "framework/util/QBTimer.h"

namespace Engine
{
class Button;
}

namespace VUDaza
{

class UI_HeartBeat;

class TutorialInfoScript : public QBTools::QBBehaviour
{
public:
    // The button was pressed. Subscribers add themselves when they start and remove themselves when they go.
    static Engine::Event<>& OnTutorialInfoButton();

    // The button, set at authoring time.
    Engine::Ptr<Engine::Button> m_TutorialInfo;
    // Made at creation on the tutorial map when the button is to be shown; none otherwise.
    Engine::Ptr<QBTools::QBTimer> m_TutorialInfoTimer;
    Engine::Ptr<UI_HeartBeat> m_TutorialInfoHeartBeat;

    void OnCreate() override;
    void OnFrame() override;
    void OnTeardown() override;

    // The display delay ended: the button shows, and the pulse delay starts.
    void OnTutorialInfoTimerEndFirstPass();
    // The pulse delay ended: the button pulses.
    void OnTutorialInfoTimerEndSecondPass();
    // The button's click: raises OnTutorialInfoButton, stops the pulse and starts its delay again.
    void OnTutorialInfoUIButton();

    static void ResetForTests();

private:
    void StartPulseDelay();

    // The object's scale as authored; the screen ratio multiplies it every frame.
    Engine::Vector3 m_AuthoredScale = Engine::Vector3(1, 1, 1);
    bool m_ClickAdded = false;
};

} // namespace VUDaza
