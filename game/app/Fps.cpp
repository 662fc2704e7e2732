/*
 * Counts frames and scaled time in OnFrame and writes the average to the label at each interval.
 * Without a label OnFrame does nothing, the switch included.
 */
#include "game/app/Fps.h"

#include "engine/base/Number.h"
#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RichTextLabel.h"
#include "framework/util/EngineExtensions.h"

namespace VUDaza
{

namespace
{
// More fingers than this switch the display.
constexpr int c_SwitchFingerCount = 5;
} // namespace

void Fps::OnCreate()
{
    QBBehaviour::OnCreate();
    m_TextMesh = GetComponent<Engine::RichTextLabel>();
    if (!QBTools::EngineExtensions::IsValid(m_TextMesh, "Fps.TextMesh")) return;
    m_TextMesh->SetText("");
}

void Fps::OnFrame()
{
    QBBehaviour::OnFrame();
    if (!m_TextMesh) return;
    const int fingers = Engine::Input::TouchCount();
    // Only the step from five or fewer to more counts, so fingers held down switch once and not in
    // every frame.
    if ((m_LastFingerCount <= c_SwitchFingerCount && fingers > c_SwitchFingerCount) ||
        Engine::Input::GetKeyDown(Engine::KeyCode::F1))
    {
        m_Active = !m_Active;
        m_TextMesh->SetText("");
    }
    m_LastFingerCount = fingers;
    if (m_Active) UpdateFramerate();
}

void Fps::UpdateFramerate()
{
    ++m_FrameCount;
    m_Time += Engine::Time::DeltaTime();
    if (m_Time < m_Timer) return;
    // 30 frames in 0.5 s give "60 Fps".
    m_TextMesh->SetText(Engine::Number::Format(static_cast<float>(m_FrameCount) / m_Timer, "0") + " Fps");
    m_FrameCount = 0;
    // Keeps the overshoot for the next interval: 0.51 s leaves 0.01 s.
    m_Time -= m_Timer;
}

} // namespace VUDaza
