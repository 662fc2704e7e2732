#pragma once
// Engine::PointerEventData: one pointer (a finger, or a mouse button) as the event system follows it from press to
// release; handlers get it with every pointer event. Handlers may read and keep copies of the values; the object
// itself is the event system's and changes with the next event.

#include "engine/base/Vector2.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasDrawList.h"

namespace Engine
{

class Camera;

struct PointerEventData
{
    // The touch's finger id; -1, -2, -3 for the left, right and middle mouse button.
    int pointerId = 0;
    // 0 left (every touch), 1 right, 2 middle.
    int button = 0;
    // Pixels from the bottom-left corner of the screen: now, since the previous event, and where the press began.
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    // Wheel notches of a scroll event (y positive away from the user).
    Vector2 scrollDelta;
    // The topmost graphic under the pointer now, and at the press.
    UiRaycastHit pointerCurrentRaycast;
    UiRaycastHit pointerPressRaycast;
    // The object that took the press (its pointer-down or click handler), the topmost object pressed, and the
    // object that takes the drag; null when none.
    Ptr<SceneObject> pointerPress;
    Ptr<SceneObject> rawPointerPress;
    Ptr<SceneObject> pointerDrag;
    // The camera the press was seen through (null on an overlay canvas).
    Ptr<Camera> pressEventCamera;
    // A release on the pressed object clicks it (cleared once a drag begins).
    bool eligibleForClick = false;
    bool dragging = false;
    // The drag begins once the pointer left the press position by the event system's threshold.
    bool useDragThreshold = true;
    // Seconds of unscaled time at the last click, and clicks in quick succession.
    float clickTime = 0;
    int clickCount = 0;
};

} // namespace Engine
