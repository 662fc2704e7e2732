// Uninput's touch table: the raw table indexed by finger id (or mouse button), filled from the platform each frame;
// the previous frame's raw table, from which began positions, the moved flag and invalidation carry over; and the
// final table, the live raw records compacted in slot order, which every reader sees.

#include "framework/input/Uninput.h"

#include "engine/base/Exception.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "framework/data/localization/UIWrapper.h"

#include <cmath>
#include <string>

namespace QBTools
{

namespace
{

bool& RemoteTestDevice()
{
    static bool use = false;
    return use;
}

Engine::Vector2 ScreenSize()
{
    return Engine::Vector2(static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height()));
}

// Does no range check: a negative slot would turn into a huge index, so ids from outside must be
// tested first.
size_t Slot(int slot)
{
    return static_cast<size_t>(slot);
}

// Invalid counts as not down, so in EnsureMobileTouches an invalidated touch that the platform
// drops vanishes without a last Leave frame.
bool IsDown(Uninput::EPhase phase)
{
    return phase == Uninput::EPhase::Began || phase == Uninput::EPhase::Stationary || phase == Uninput::EPhase::Moved;
}

// The failure is described as a caught exception would be, without throwing one.
void LogSkippedTouch(int fingerId)
{
    const Engine::IndexOutOfRangeException failure("Finger id " + std::to_string(fingerId) +
                                                   " is outside the touch table (0 to 19)");
    QBLog::LogRed("Error", "Exception catched : " + failure.ToString() + " : " + failure.Message() +
                               " stack trace : " + failure.StackTrace());
}

} // namespace

// ---- start-up ----

void Uninput::StartTouch()
{
    m_EmpyTouch = STouch{};
    m_TouchTableA.fill(m_EmpyTouch);
    m_TouchTableB.fill(m_EmpyTouch);
    m_FinalTouches.fill(m_EmpyTouch);
    InitFingerTolerance();
}

void Uninput::InitFingerTolerance()
{
    using Engine::RuntimePlatform;
    switch (Engine::Application::Platform())
    {
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::OSXPlayer:
    case RuntimePlatform::WindowsPlayer:
    case RuntimePlatform::WindowsEditor:
    // Our desktop is Linux: with 1 pixel, a click that wavers by one pixel would be no tap.
    case RuntimePlatform::LinuxPlayer:
    case RuntimePlatform::LinuxEditor:
        m_ContinuousFingerTolerance = m_BeganFingerTolerance = 5;
        break;
    case RuntimePlatform::IPhonePlayer:
    case RuntimePlatform::Android:
        // The tolerance in pixels grows with the density, so a finger may waver by about the same
        // physical distance on a coarse and a fine screen: twice the dpi gives twice the pixels.
        m_ContinuousFingerTolerance = m_BeganFingerTolerance =
            m_ScreenDpi / c_ScreenDpiLowReference * c_FingerToleranceBase;
        break;
    default:
        break;
    }
}

// ---- the touch update ----

void Uninput::UpdateTouch()
{
    m_PreviousRoll = m_Roll;
    // The "Mouse ScrollWheel" axis, read without its lookup by name.
    m_Roll = Engine::Input::MouseScrollDelta().y * Engine::Input::ScrollWheelScale();
    // The order matters: the tables are swapped, the raw one is filled, its live records are
    // compacted, and then the UI test can mark touches, because it works on indexes into the final
    // table.
    PrepareTouches();
    ComputePlatformTouches();
    ComputeFinalTouches();
    if (m_DetectMouseOverUI) InvalidateTouchesOverUi();
}

void Uninput::PrepareTouches()
{
    // Exchanging the pointers makes last frame's table the previous one without copying. The table
    // that becomes current still holds records from two frames ago, which the loop empties.
    std::swap(m_Touches, m_PreviousTouches);
    // A slot in phase None holds the empty record already: only live ones are overwritten.
    for (STouch& slot : *m_Touches)
        if (slot.Phase != EPhase::None) slot = m_EmpyTouch;
}

bool Uninput::IsMobilePlatform()
{
    const Engine::RuntimePlatform platform = Engine::Application::Platform();
    return platform == Engine::RuntimePlatform::Android || platform == Engine::RuntimePlatform::IPhonePlayer ||
           RemoteTestDevice();
}

void Uninput::ComputePlatformTouches()
{
    if (IsMobilePlatform())
    {
        FillMobileTouches();
        EnsureMobileTouches();
    }
    else
        FillPCTouches();
}

void Uninput::FillMobileTouches()
{
    if (!Engine::Input::SplashScreenFinished()) return;
    const Engine::Vector2 screen = ScreenSize();
    const int count = Engine::Input::TouchCount();
    for (int i = 0; i < count; ++i)
    {
        const Engine::Touch touch = Engine::Input::GetTouch(i);
        const int s = touch.fingerId;
        // The finger id is the slot, not the loop index: a lone touch with id 3 goes to slot 3,
        // where its record of the last frame is found too. An id outside the table is skipped and
        // the rest are still read.
        if (s < 0 || s >= c_MaxTouchCount)
        {
            LogSkippedTouch(s);
            continue;
        }
        STouch& raw = (*m_Touches)[Slot(s)];
        const STouch& previous = (*m_PreviousTouches)[Slot(s)];
        raw.FingerID = s;
        raw.Position = touch.position;
        raw.RelativePosition = touch.position / screen;
        raw.DeltaTime = touch.deltaTime;
        raw.DeltaPosition = touch.deltaPosition;
        raw.RelativeDeltaPosition = touch.deltaPosition / screen;
        raw.TapCount = touch.tapCount;
        raw.BeganPosition = previous.BeganPosition;
        raw.RelativeBeganPosition = previous.RelativeBeganPosition;

        const bool ended = touch.phase == Engine::TouchPhase::Ended || touch.phase == Engine::TouchPhase::Canceled;
        switch (touch.phase)
        {
        case Engine::TouchPhase::Began:
            raw.Phase = EPhase::Began;
            raw.BeganPosition = raw.Position;
            raw.RelativeBeganPosition = raw.RelativePosition;
            break;
        case Engine::TouchPhase::Moved:
            // The platform's own Moved is tested again against the tolerances, so a small step can
            // come out as Stationary.
            ComputeTouchMove(raw, previous, false);
            break;
        case Engine::TouchPhase::Stationary:
            raw.Phase = EPhase::Stationary;
            raw.Moved = previous.Moved;
            break;
        case Engine::TouchPhase::Ended:
        case Engine::TouchPhase::Canceled:
            raw.Phase = EPhase::Leave;
            raw.Moved = previous.Moved;
            break;
        }
        // Comes after the switch so that the mark overrides the phase set there. An invalidated
        // touch stays Invalid while held and ends as InvalidLeave; that phase is not carried on,
        // so the next touch with this id starts valid.
        if (previous.Phase == EPhase::Invalid) raw.Phase = ended ? EPhase::InvalidLeave : EPhase::Invalid;
    }
}

void Uninput::EnsureMobileTouches()
{
    for (int s = 0; s < c_MaxTouchCount; ++s)
    {
        STouch& raw = (*m_Touches)[Slot(s)];
        const STouch& previous = (*m_PreviousTouches)[Slot(s)];
        if (previous.FingerID == -1)
        {
            // A touch first seen after its Began frame begins now. NOTE: kept as it is: its began positions stay
            // the empty record's zero, so it usually counts as moved at once and is rarely a tap.
            if (raw.Phase != EPhase::None && raw.Phase != EPhase::Began) raw.Phase = EPhase::Began;
        }
        else if (raw.FingerID == -1 && IsDown(previous.Phase))
        {
            // The platform dropped the touch without an end: one last frame in Leave.
            raw = previous;
            // Set after the copy, which brought the old phase along. Leave is not a down phase, so
            // if the touch stays away the next frame leaves the slot empty: Moved, then Leave,
            // then None.
            raw.Phase = EPhase::Leave;
        }
    }
}

// The button number serves as both finger id and slot. The mouse position is stored before the
// loop because UpdatePCTouch reads it from the member.
void Uninput::FillPCTouches()
{
    const Engine::Vector3 mouse = Engine::Input::MousePosition();
    m_MousePosition = Engine::Vector2(mouse.x, mouse.y);
    const Engine::Vector2 screen = ScreenSize();
    for (int b = 0; b < c_MaxMouseButton; ++b)
    {
        STouch& raw = (*m_Touches)[Slot(b)];
        const STouch& previous = (*m_PreviousTouches)[Slot(b)];
        // A new press is tested first, so it begins a valid touch even in a slot that was Invalid
        // in the last frame.
        if (Engine::Input::GetMouseButtonDown(b))
        {
            raw.FingerID = b;
            raw.Phase = EPhase::Began;
            raw.Position = raw.BeganPosition = m_MousePosition;
            raw.RelativePosition = raw.RelativeBeganPosition = m_MousePosition / screen;
        }
        else if (previous.Phase == EPhase::Invalid)
        {
            // Starting from the old record means that on release the position is the last one
            // stored while held. If the button is still down, UpdatePCTouch refreshes the
            // positions and leaves the phase alone.
            raw = previous;
            raw.Phase = EPhase::Invalid;
            if (Engine::Input::GetMouseButtonUp(b))
                raw.Phase = EPhase::InvalidLeave;
            else if (Engine::Input::GetMouseButton(b))
                UpdatePCTouch(b, true);
            else
                raw = m_EmpyTouch; // up without a release seen: the touch is simply gone
        }
        else if (Engine::Input::GetMouseButtonUp(b))
        {
            raw.FingerID = b;
            raw.Phase = EPhase::Leave;
            raw.Position = m_MousePosition;
            raw.DeltaPosition = m_MousePosition - previous.Position;
            raw.RelativePosition = m_MousePosition / screen;
            raw.RelativeDeltaPosition = raw.RelativePosition - previous.RelativePosition;
            raw.DeltaTime = Engine::Time::DeltaTime();
            // Carried over without a tolerance test: a jump in the release frame alone does not
            // set the moved flag.
            raw.Moved = previous.Moved;
            raw.BeganPosition = previous.BeganPosition;
            raw.RelativeBeganPosition = previous.RelativeBeganPosition;
        }
        else if (Engine::Input::GetMouseButton(b))
            UpdatePCTouch(b, false);
    }
}

// Fills the step, the position and the began position before it calls ComputeTouchMove, which
// reads all three from the raw record.
void Uninput::UpdatePCTouch(int button, bool keepPhase)
{
    STouch& raw = (*m_Touches)[Slot(button)];
    const STouch& previous = (*m_PreviousTouches)[Slot(button)];
    const Engine::Vector2 screen = ScreenSize();
    raw.FingerID = button;
    raw.DeltaPosition = m_MousePosition - previous.Position;
    raw.Position = m_MousePosition;
    raw.RelativePosition = m_MousePosition / screen;
    raw.RelativeDeltaPosition = raw.RelativePosition - previous.RelativePosition;
    raw.DeltaTime = Engine::Time::DeltaTime();
    raw.BeganPosition = previous.BeganPosition;
    raw.RelativeBeganPosition = previous.RelativeBeganPosition;
    ComputeTouchMove(raw, previous, keepPhase);
}

// With both tolerances at 5 and a press at (100, 100), a pointer at (104, 104) is Stationary,
// since neither axis reaches 5, and at (105, 104) it is Moved. A next frame at (107, 104) is a
// step of 2 and Stationary again, but the moved flag stays set.
void Uninput::ComputeTouchMove(STouch& raw, const STouch& previous, bool keepPhase) const
{
    raw.Moved = previous.Moved;
    // Per axis, inclusive: once moved, this frame's step against the continuous tolerance; before, the distance
    // from the began position against the began tolerance.
    const bool moves = raw.Moved ? std::fabs(raw.DeltaPosition.x) >= m_ContinuousFingerTolerance ||
                                       std::fabs(raw.DeltaPosition.y) >= m_ContinuousFingerTolerance
                                 : std::fabs(raw.Position.x - raw.BeganPosition.x) >= m_BeganFingerTolerance ||
                                       std::fabs(raw.Position.y - raw.BeganPosition.y) >= m_BeganFingerTolerance;
    // With keepPhase the moved flag is still updated while the Invalid phase of a marked touch
    // survives.
    if (!keepPhase) raw.Phase = moves ? EPhase::Moved : EPhase::Stationary;
    raw.Moved = raw.Moved || moves;
}

// ---- compaction and the count events ----

void Uninput::ComputeFinalTouches()
{
    m_PreviousTouchCount = m_TouchCount;
    // The count doubles as the write index: live slots 1 and 4 land at 0 and 1 but keep their
    // finger ids. Records past the count are left over from earlier frames, so readers must stop
    // at m_TouchCount.
    m_TouchCount = 0;
    for (const STouch& raw : *m_Touches)
        if (raw.Phase != EPhase::None) m_FinalTouches[Slot(m_TouchCount++)] = raw;
    // A Leave record still counts: the count falls in the frame after a touch's last frame.
    if (m_TouchCount != m_PreviousTouchCount)
    {
        // Holds the count before the latest change, not that of the last frame: after going from 1
        // to 2 it stays 1 until the count changes again.
        m_LastTouchCount = m_PreviousTouchCount;
        OnTouchCountChanged().Invoke(m_PreviousTouchCount, m_TouchCount);
    }
    if (Engine::Application::IsEditor()) ReportEditorDigitKeys();
}

void Uninput::ReportEditorDigitKeys()
{
    // In the authoring editor the digit keys 2 to 9 stand in for a change to that many touches; one per frame.
    for (int n = 2; n <= 9; ++n)
        if (Engine::Input::GetKeyDown(static_cast<Engine::KeyCode>(static_cast<int>(Engine::KeyCode::Alpha0) + n)))
        {
            // Key 3 reports a change from 2 to 3. Only the event goes out; m_TouchCount and the
            // tables stay as they are, so a listener has to use the arguments.
            OnTouchCountChanged().Invoke(n - 1, n);
            return;
        }
}

// ---- over the controls ----

bool Uninput::InvalidateTouchesOverUi()
{
    using UI::UIWrapper;
    const UIWrapper::CurrentEventSystemIsNullDlg& eventSystemIsNull = UIWrapper::CurrentEventSystemIsNull();
    if (!eventSystemIsNull)
    {
        QBLog::LogRed("Error", "UIWrapper.CurrentEventSystemIsNull shouldn't be null");
        return false;
    }
    if (m_TouchCount == 0 || eventSystemIsNull()) return false;
    if (IsMobilePlatform())
    {
        const UIWrapper::IsPointerOverUiWithParamDlg& isOver = UIWrapper::IsPointerOverUiWithParam();
        if (!isOver)
        {
            QBLog::LogRed("Error", "IsPointerOverGameObjectWithParam shouldn't be null");
            return false;
        }
        for (int i = 0; i < m_TouchCount; ++i)
        {
            const STouch& touch = m_FinalTouches[Slot(i)];
            // Only a touch in its first frame is tested, so one that starts beside the controls
            // and slides over them stays valid. The search stops at the first hit, so one call
            // marks at most one touch.
            if (touch.Phase == EPhase::Began && isOver(touch.FingerID))
            {
                MarkTouch(i, "InvalidateTouch", true);
                return true;
            }
        }
        return false;
    }
    const UIWrapper::IsPointerOverUiDlg& isOver = UIWrapper::IsPointerOverUi();
    if (!isOver)
    {
        QBLog::LogRed("Error", "IsPointerOverGameObject shouldn't be null");
        return false;
    }
    // The mouse hook takes no id, since all buttons share one pointer.
    for (int i = 0; i < m_TouchCount; ++i)
        if (m_FinalTouches[Slot(i)].Phase == EPhase::Began && isOver())
        {
            MarkTouch(i, "InvalidateTouch", true);
            return true;
        }
    return false;
}

// ---- marking touches ----

int Uninput::RawSlotOfLiveTouch(int i, const char* operation) const
{
    const auto failed = [operation] { return std::string("Uninput.") + operation + "() failed - "; };
    if (i < 0 || i >= m_TouchCount)
    {
        QBLog::LogRed("Error", failed() + "index " + std::to_string(i) + " is not a live touch (" +
                                   std::to_string(m_TouchCount) + " live)");
        return -1;
    }
    const int slot = m_FinalTouches[Slot(i)].FingerID;
    // SetTouches can bring in records with any finger id, so the id is checked before it serves as
    // an index into the raw table.
    if (slot < 0 || slot >= c_MaxTouchCount)
    {
        QBLog::LogRed("Error", failed() + "touch " + std::to_string(i) + " has finger id " + std::to_string(slot) +
                                   ", outside 0 to 19");
        return -1;
    }
    return slot;
}

void Uninput::MarkTouch(int i, const char* operation, bool invalidate)
{
    const int slot = RawSlotOfLiveTouch(i, operation);
    if (slot < 0) return;
    STouch& touch = m_FinalTouches[Slot(i)];
    EPhase phase = touch.Phase;
    // Cancelling cannot restore the phase from before the mark, which is not stored: Invalid
    // returns as Stationary even if the touch was Began or Moved, and InvalidLeave returns as
    // Leave.
    if (invalidate)
    {
        if (phase == EPhase::Invalid || phase == EPhase::InvalidLeave) return;
        phase = phase == EPhase::Leave ? EPhase::InvalidLeave : EPhase::Invalid;
    }
    else if (phase == EPhase::Invalid)
        phase = EPhase::Stationary;
    else if (phase == EPhase::InvalidLeave)
        phase = EPhase::Leave;
    else
        return;
    touch.Phase = phase;
    // The raw slot becomes next frame's previous record, which carries the mark on.
    (*m_Touches)[Slot(slot)].Phase = phase;
}

void Uninput::InvalidateTouch(int i)
{
    Instance()->MarkTouch(i, "InvalidateTouch", true);
}

void Uninput::CancelTouchInvalidation(int i)
{
    Instance()->MarkTouch(i, "CancelTouchInvalidation", false);
}

// Can be called again within a frame: a touch already marked is no longer in Began, so the next
// call goes on to another one that is.
bool Uninput::InvalidateTouch()
{
    return Instance()->InvalidateTouchesOverUi();
}

// ---- readers ----

int Uninput::TouchCount()
{
    return Instance()->m_TouchCount;
}

// The records stay as they are. The next ComputeFinalTouches takes this number as the previous
// count, so it sends a change event if the live touches differ from it.
void Uninput::SetTouchCount(int count)
{
    if (count < 0 || count > c_MaxTouchCount)
    {
        QBLog::LogRed("Error", "Uninput.SetTouchCount() failed - " + std::to_string(count) + " is outside 0 to 20");
        return;
    }
    Instance()->m_TouchCount = count;
}

// Refers to the whole fixed table: entries from TouchCount() on are not live, and the contents
// change with the next update.
const Uninput::TouchTable& Uninput::Touches()
{
    return Instance()->m_FinalTouches;
}

void Uninput::SetTouches(const TouchTable& touches)
{
    Instance()->m_FinalTouches = touches;
}

int Uninput::LastTouchCount()
{
    return Instance()->m_LastTouchCount;
}

// One marked touch makes the answer false for all of them; with no touch at all it is true.
bool Uninput::AreTouchesValid()
{
    const Engine::Ptr<Uninput> input = Instance();
    for (int i = 0; i < input->m_TouchCount; ++i)
    {
        const EPhase phase = input->m_FinalTouches[Slot(i)].Phase;
        if (phase == EPhase::Invalid || phase == EPhase::InvalidLeave) return false;
    }
    return true;
}

// Refreshed by FillPCTouches; the touch path of the update leaves it unchanged.
Engine::Vector2 Uninput::MousePosition()
{
    return Instance()->m_MousePosition;
}

float Uninput::Roll()
{
    return Instance()->m_Roll;
}

float Uninput::ContinuousFingerTolerance()
{
    return Instance()->m_ContinuousFingerTolerance;
}
// The gesture recogniser also reads this value to decide how close a repeated tap must land, so
// changing it affects double and triple taps too.
void Uninput::SetContinuousFingerTolerance(float pixels)
{
    Instance()->m_ContinuousFingerTolerance = pixels;
}
float Uninput::BeganFingerTolerance()
{
    return Instance()->m_BeganFingerTolerance;
}
void Uninput::SetBeganFingerTolerance(float pixels)
{
    Instance()->m_BeganFingerTolerance = pixels;
}
bool Uninput::DetectMouseOverUI()
{
    return Instance()->m_DetectMouseOverUI;
}
// With this off UpdateTouch skips the UI test, but InvalidateTouch() without an argument still
// runs it on request.
void Uninput::SetDetectMouseOverUI(bool detect)
{
    Instance()->m_DetectMouseOverUI = detect;
}
bool Uninput::UseRemoteTestDevice()
{
    return RemoteTestDevice();
}
void Uninput::SetUseRemoteTestDevice(bool use)
{
    RemoteTestDevice() = use;
}
float Uninput::DpiScale()
{
    return Instance()->m_DpiScale;
}

} // namespace QBTools
