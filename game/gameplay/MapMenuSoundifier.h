#pragma once
// MapMenuSoundifier: the voice-over of the map menu. After the sheet's StartTime it plays the voices of the sheet
// "MapMenuSoundifier" one after the other, with a pause drawn from TimeRange between two voices: the opening sequence
// FirstCharacterSounds first, then the characters and gestures shuffled; the list is shuffled again when it runs out,
// and every list opens with the same sequence. A StartTime of 0 or less keeps the map menu silent. The row is read
// anew at every use, so a sheet refresh takes effect at the next voice. It lives in the scene manager's container
// while the map menu is loaded.

#include "engine/base/Value.h"
#include "framework/core/QBObject.h"

#include <vector>

namespace QBTools
{
class QBTimer;
}

namespace VUDaza
{

class MapMenuSoundifier : public QBTools::QBObject
{
public:
    void Initialize() override;
    // Starts the timer for `time` seconds when time > 0; otherwise nothing is scheduled.
    void StartTimer(float time);
    // The opening sequence followed by a shuffle of the characters and gestures; the next voice is the first.
    void BuildSoundsList();
    // Plays the next voice and schedules the one after it.
    void OnTimerEnd();

    const std::vector<Engine::Value>& Sounds() const { return m_Sounds; }
    int SoundIdx() const { return m_SoundIdx; }
    const Engine::Ptr<QBTools::QBTimer>& Timer() const { return m_Timer; }

private:
    Engine::Ptr<QBTools::QBTimer> m_Timer;
    std::vector<Engine::Value> m_Sounds;
    int m_SoundIdx = 0;
};

} // namespace VUDaza
