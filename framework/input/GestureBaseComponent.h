#pragma once
// GestureBaseComponent: a one-finger tracker over the input manager's touch table. A finger is taken when it begins
// inside the constraint zone (relative screen coordinates, from the bottom-left corner); the tracker follows it
// through its samples until it leaves. A second finger beginning in the zone is ignored, makes the tracker invalid,
// or replaces the tracked one, by the second-touch behaviour. An invalid tracker (after InvalidateTouch, or when its
// finger became Invalid) ignores every touch until a frame with no finger down.
//
// Subclasses interpret the samples through the four operations: OnEnterTouch (a finger is taken), OnUpdateTouch (the
// direction from the reference position to the finger; true when it counts as a move step, which then calls
// SetLastPosition), and OnLeaveTouch (the finger left, at its position relative to the zone).

#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "framework/input/Uninput.h"
#include "framework/input/UninputComponent.h"

#include <cstdint>

namespace QBTools
{

class GestureBaseComponent : public UninputComponent
{
public:
    // What a second finger beginning in the zone does: ignored, the tracker becomes invalid, or it replaces the
    // tracked finger.
    QB_NESTED_ENUM(ESecondTouchBehaviour, int, None = 0, Invalidate = 1, Override = 2)

    // The child components' frame pass, then the tracking step over this frame's touch table.
    void FrameUpdate() override;

    // The zone in which a finger must begin, (x min, y min, width, height) relative to the screen; the whole screen
    // unless set. A negative width or height spans the other way.
    const Engine::Rect& ConstraintZone() const { return m_ConstraintZone; }
    void SetConstraintZone(const Engine::Rect& zone) { m_ConstraintZone = zone; }
    // Also require the zone for every later sample (samples outside it are skipped).
    bool ConstraintTouchUpdate() const { return m_ConstraintTouchUpdate; }
    void SetConstraintTouchUpdate(bool constrain) { m_ConstraintTouchUpdate = constrain; }
    ESecondTouchBehaviour SecondTouchBehaviour() const { return m_SecondTouchBehaviour; }
    void SetSecondTouchBehaviour(ESecondTouchBehaviour behaviour) { m_SecondTouchBehaviour = behaviour; }
    // Where the last tracked finger left, relative to the zone (0 to 1 across it).
    const Engine::Vector2& LastGesturePos() const { return m_LastGesturePos; }

    // The relative position lies in the zone, bounds included.
    bool FitsConstraintZone(const Engine::Vector2& relativePosition) const;
    // (position - zone minimum) / zone size per axis; 0 on an axis of zero size.
    Engine::Vector2 GetConstraintRelativePos(const Engine::Vector2& relativePosition) const;
    // Makes the tracker invalid until no finger is down.
    void InvalidateTouch() { m_Valid = false; }

    // The tracker accepts touches; the tracked finger (-1 for none).
    bool IsValid() const { return m_Valid; }
    int32_t FingerId() const { return m_FingerId; }

protected:
    // A finger is taken (a copy of its record). Base: a finger already tracked leaves first (zero position); then the
    // tracker is valid, has neither moved nor stood still, and measures from the finger's position.
    virtual void OnEnterTouch(const Uninput::STouch& touch);
    // A sample of the tracked finger, `direction` from the reference position in pixels; true counts a move step.
    // Base: false.
    virtual bool OnUpdateTouch(const Engine::Vector2& direction);
    // After a move step. Base: the reference becomes the finger's position.
    virtual void SetLastPosition(const Uninput::STouch& touch, const Engine::Vector2& direction);
    // The tracked finger left at `position` (relative to the zone). Base: no finger tracked, the position kept.
    virtual void OnLeaveTouch(const Engine::Vector2& position);

    bool m_Valid = true;
    // A move step was reported since the finger entered / since the last stationary report.
    bool m_Moved = false;
    bool m_Stationary = false;
    // Pixels: where the next step is measured from.
    Engine::Vector2 m_LastPosition;
    Engine::Vector2 m_LastGesturePos;
    int32_t m_FingerId = -1;
    Engine::Rect m_ConstraintZone = Engine::Rect(0, 0, 1, 1);
    bool m_ConstraintTouchUpdate = false;
    ESecondTouchBehaviour m_SecondTouchBehaviour = ESecondTouchBehaviour::None;

private:
    void OnBegan(const Uninput::STouch& touch);
    void OnSample(const Uninput::STouch& touch);
};

} // namespace QBTools
