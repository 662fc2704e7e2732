#pragma once
// Engine::EventSystem: turns the frame's touches and mouse into pointer events on the UI (see PointerHandlers.h).
//
// The first enabled event system (on an active object) is the current one, and only it dispatches: once per frame,
// right after the player read the input and before the first-frame pass, it updates the canvases (layout and draw
// list) and sends each pointer's events. Touches are followed when there are any, the mouse buttons otherwise (the
// left one as the pointer that clicks and drags; wheel turns scroll what lies under the mouse). Hits follow the
// draw order (see CanvasDrawList::Raycast). A touch that is cancelled releases its press without a click.
//
// Pointer ids: a touch's finger id; -1, -2 and -3 for the left, right and middle mouse button.

#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace Engine
{

void RegisterUiTypes();

class EventSystem : public Behaviour
{
public:
    static constexpr int c_LeftMouse = -1;
    static constexpr int c_RightMouse = -2;
    static constexpr int c_MiddleMouse = -3;

    EventSystem() = default;
    ~EventSystem() override;

    // The current event system; null when there is none. Valid while it stays enabled.
    static EventSystem* Current();

    // Pixels a press must move before a drag begins.
    int PixelDragThreshold() const { return m_PixelDragThreshold; }
    void SetPixelDragThreshold(int pixels) { m_PixelDragThreshold = pixels < 0 ? 0 : pixels; }

    // The selected object (the last control pressed); selecting another deselects it.
    const Ptr<SceneObject>& CurrentSelectedGameObject() const { return m_Selected; }
    void SetSelectedGameObject(const Ptr<SceneObject>& object);

    // Whether a UI graphic that takes hits lies under the pointer now: the mouse (no argument, or a mouse pointer
    // id), or the touch with that finger id (false when no such touch is down). Tested at the pointer's position of
    // this frame against the canvases as they are at the call.
    bool IsPointerOverUi() const;
    bool IsPointerOverUi(int pointerId) const;
    // The graphics under a screen point, topmost first, into `out` (cleared first).
    void RaycastAll(const Vector2& screenPosition, std::vector<UiRaycastHit>& out) const;

    // One frame of pointer events (what the frame hook runs); public for tools.
    void Process();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterUiTypes();
    struct Pointer
    {
        bool live = false;
        bool seen = false; // still reported this frame
        PointerEventData data;
    };
    Pointer& PointerFor(int id);
    void ProcessPress(Pointer& pointer, bool pressed, bool released, bool cancelled);
    void ProcessDrag(Pointer& pointer);
    void ProcessTouches();
    void ProcessMouse();
    void Raycast(PointerEventData& data);

    int m_PixelDragThreshold = 10;
    Ptr<SceneObject> m_Selected;
    std::vector<Pointer> m_Pointers;
    mutable std::vector<UiRaycastHit> m_Hits;
};

} // namespace Engine
