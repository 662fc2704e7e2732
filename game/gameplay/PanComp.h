#pragma once
// PanComp: recognises a one-finger drag on the input manager's touch table. A drag begins when a single valid touch
// lies in the input zone, steps (Pan) in every frame while that touch stays the only one, and ends (EndPanning) when
// it lifts or a second finger comes. A touch that began over an on-screen control is invalid, so a press on the
// heads-up bar never drags the map; a drag that started on the map keeps going over the bar.
//
// The input manager's frame step must have run earlier in the same frame.

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "game/gameplay/InputComp.h"

namespace VUDaza
{

class PanComp : public InputComp
{
public:
    // A drag is under way.
    bool Panning() const { return m_Panning; }

    // The drag steps of one frame (see the class comment).
    void FrameUpdate() override;

    // A drag begins at this relative position (z 0). Base: nothing.
    virtual void StartPanning(const Engine::Vector3& position) { (void)position; }
    // One drag step between two relative positions. Base: nothing.
    virtual void Pan(const Engine::Vector2& from, const Engine::Vector2& to)
    {
        (void)from;
        (void)to;
    }
    // The drag ended. Base: nothing.
    virtual void EndPanning() {}

protected:
    // Becoming active itself also forgets the drag, so a drag cut by a deactivation never resumes with a jump.
    void OnSetQBActive(QBTools::QBObject& affectedObject) override;

    // The arrow keys held this frame as a pan of `speed`: left or right sets x to speed or -speed, down or up sets y to
    // speed or -speed; an axis without a held key keeps its value.
    static void KeyboardPan(float speed, Engine::Vector2& pan);

private:
    bool m_Panning = false;
    // Relative position of the last drag step.
    Engine::Vector2 m_TouchOri;
};

} // namespace VUDaza
