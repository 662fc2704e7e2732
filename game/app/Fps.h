#pragma once
// Fps: shows the frame rate in the label on its object, as "<n> Fps" every m_Timer seconds of scaled time. A touch
// of six fingers or more (from five or fewer) or the key F1 switches it on or off.

#include "framework/core/QBBehaviour.h"

namespace Engine
{
class RichTextLabel;
}

namespace VUDaza
{

class Fps : public QBTools::QBBehaviour
{
public:
    bool m_Active = true;
    // The label on the same object (taken at creation).
    Engine::Ptr<Engine::RichTextLabel> m_TextMesh;
    // Scaled seconds counted toward the next display.
    float m_Time = 0.0f;
    // Seconds between two displays.
    float m_Timer = 0.5f;
    // Frames counted toward the next display.
    int m_FrameCount = 0;
    // The platform's touch count of the last frame.
    int m_LastFingerCount = 0;

    void OnCreate() override;
    void OnFrame() override;
    // Counts this frame; shows the rate once m_Timer seconds have passed.
    void UpdateFramerate();
};

} // namespace VUDaza
