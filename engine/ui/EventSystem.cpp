/*
 * Polls the input and turns it into handler calls on scene objects. Enabled systems sit in a
 * shared list, and one frame hook runs the first active one. Process updates the canvases and then
 * follows either the touches or the mouse. A pointer that is pressed or being followed gets its
 * position and delta refreshed, is raycast, and then goes through press, release and drag in that
 * order, with its state kept in its event data between frames. Targets are found by walking from
 * the hit object up through its parents.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/FrameHooks.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

#include <algorithm>

namespace Engine
{

namespace
{
constexpr float c_DoubleClickTime = 0.3f;

struct Registry
{
    // Raw links: an event system leaves the list when disabled, and at the latest in its destructor.
    std::vector<EventSystem*> enabled;
    // -1 while no hook is installed.
    int hook = -1;
};

Registry& Systems()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static auto* registry = new Registry();
    return *registry;
}

// Does nothing for a system that is not listed, so it can be called whether or not the system was
// enabled.
void Forget(EventSystem* system)
{
    auto& list = Systems().enabled;
    list.erase(std::remove(list.begin(), list.end(), system), list.end());
}

SceneObject* ParentOf(const SceneObject& object)
{
    const Node* parent = object.GetNode().Parent();
    return parent ? parent->Owner() : nullptr;
}

// Calls `call` on every enabled component of `object` with the handler; true when one had it.
template <class Handler, class F>
bool Execute(const Ptr<SceneObject>& object, F call)
{
    if (!object) return false;
    bool handled = false;
    // Index loop over a list that a handler may change; each component is kept alive through its call.
    for (size_t i = 0; i < object->Components().size(); ++i)
    {
        const Ptr<Component> component = object->Components()[i];
        auto* handler = dynamic_cast<Handler*>(component.Get());
        const auto* behaviour = dynamic_cast<const Behaviour*>(component.Get());
        // A component that is not a Behaviour has no enabled state to test, so it takes the call
        // unless it is destroyed.
        if (!handler || component.Get()->IsDestroyed() || (behaviour && !behaviour->IsActiveAndEnabled())) continue;
        handled = true;
        try
        {
            call(*handler);
        }
        catch (const std::exception& e)
        {
            // Logging here keeps one failing handler from stopping the remaining components and
            // the rest of the frame's events.
            Console::LogException(e, component);
        }
        if (!object) break; // the handler destroyed the object
    }
    return handled;
}

// The object at or above `start` with an enabled handler; null when none.
template <class Handler>
Ptr<SceneObject> HandlerAbove(const Ptr<SceneObject>& start)
{
    // The walk ends at the top of the hierarchy or at a destroyed object. Its test for a usable
    // handler matches the one in Execute, so both must change together.
    for (SceneObject* o = start.Get(); o && !o->IsDestroyed(); o = ParentOf(*o))
        for (const auto& c : o->Components())
        {
            const auto* behaviour = dynamic_cast<const Behaviour*>(c.Get());
            if (dynamic_cast<Handler*>(c.Get()) && !c.Get()->IsDestroyed() &&
                (!behaviour || behaviour->IsActiveAndEnabled()))
                return Ptr<SceneObject>::FromThis(o);
        }
    return nullptr;
}

// Sends the event to the first object at or above `start` that takes it; that object, or null.
template <class Handler, class F>
Ptr<SceneObject> ExecuteAbove(const Ptr<SceneObject>& start, F call)
{
    // The event goes no higher than this object, whatever its handler does. The returned reference
    // tests false if the handler destroyed the object.
    const Ptr<SceneObject> target = HandlerAbove<Handler>(start);
    Execute<Handler>(target, call);
    return target;
}
} // namespace

EventSystem::~EventSystem()
{
    Forget(this);
}

EventSystem* EventSystem::Current()
{
    // OnEnable appends, so a system that is disabled and enabled again goes behind the others.
    for (EventSystem* system : Systems().enabled)
        if (system->IsActiveAndEnabled()) return system;
    return nullptr;
}

void EventSystem::OnEnable()
{
    Registry& r = Systems();
    // Removing first keeps the system from being listed twice.
    Forget(this);
    r.enabled.push_back(this);
    if (r.hook < 0)
        r.hook = FrameHooks::Add(FramePhase::AfterInput,
                                 []
                                 {
                                     // The current system is looked up at each run, so the hook is
                                     // not tied to the system that installed it.
                                     if (EventSystem* current = Current()) current->Process();
                                 });
}

void EventSystem::OnDisable()
{
    Registry& r = Systems();
    Forget(this);
    // Presses in progress end without a click.
    for (Pointer& p : m_Pointers)
        if (p.live)
        {
            // Sends the pointer-up and, if a drag is under way, its end, so that controls are not
            // left pressed.
            ProcessPress(p, false, true, true);
            p.live = false;
        }
    if (r.enabled.empty() && r.hook >= 0)
    {
        FrameHooks::Remove(r.hook);
        r.hook = -1;
    }
}

void EventSystem::SetSelectedGameObject(const Ptr<SceneObject>& object)
{
    if (m_Selected == object) return;
    const Ptr<SceneObject> previous = m_Selected;
    // Stored before OnDeselect is sent, so a handler that changes the selection again is not
    // overwritten afterwards.
    m_Selected = object;
    if (previous) Execute<Selectable>(previous, [](Selectable& s) { s.OnDeselect(); });
}

void EventSystem::RaycastAll(const Vector2& screenPosition, std::vector<UiRaycastHit>& out) const
{
    CanvasDrawList::Raycast(screenPosition, out);
}

bool EventSystem::IsPointerOverUi() const
{
    return IsPointerOverUi(c_LeftMouse);
}

bool EventSystem::IsPointerOverUi(int pointerId) const
{
    Vector2 position;
    if (pointerId < 0)
    {
        const Vector3 mouse = Input::MousePosition();
        position = Vector2(mouse.x, mouse.y);
    }
    else
    {
        bool found = false;
        for (int i = 0; i < Input::TouchCount() && !found; ++i)
        {
            const Touch touch = Input::GetTouch(i);
            if (touch.fingerId == pointerId)
            {
                position = touch.position;
                found = true;
            }
        }
        if (!found) return false;
    }
    Canvas::ForceUpdateCanvases();
    // m_Hits is scratch storage that Raycast fills too. Raycast copies the topmost hit into the
    // event data before handlers run, so a handler may call this method.
    RaycastAll(position, m_Hits);
    return !m_Hits.empty();
}

EventSystem::Pointer& EventSystem::PointerFor(int id)
{
    for (Pointer& p : m_Pointers)
        if (p.data.pointerId == id) return p;
    // Growing the vector can move its entries, so a Pointer reference must not be kept across a
    // call that may add one.
    Pointer& p = m_Pointers.emplace_back();
    p.data.pointerId = id;
    return p;
}

void EventSystem::Raycast(PointerEventData& data)
{
    RaycastAll(data.position, m_Hits);
    // A miss stores an empty hit, so the target of an earlier frame does not linger.
    data.pointerCurrentRaycast = m_Hits.empty() ? UiRaycastHit() : m_Hits.front();
}

void EventSystem::ProcessPress(Pointer& pointer, bool pressed, bool released, bool cancelled)
{
    PointerEventData& data = pointer.data;
    const Ptr<SceneObject> over = data.pointerCurrentRaycast.object;
    if (pressed)
    {
        data.eligibleForClick = true;
        data.delta = Vector2(0, 0);
        data.dragging = false;
        // Reset before the press handlers run. If one of them clears it, the first movement begins
        // the drag, whatever the distance.
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // A press on anything but the selected control deselects it.
        if (m_Selected && HandlerAbove<Selectable>(over) != m_Selected) SetSelectedGameObject(nullptr);
        Ptr<SceneObject> press =
            ExecuteAbove<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        // Without a pointer-down handler the press goes to the nearest click handler, so an object
        // that handles only clicks can still be clicked.
        if (!press) press = HandlerAbove<IPointerClickHandler>(over);
        const float now = Time::UnscaledTime();
        if (press && press == data.pointerPress && now - data.clickTime < c_DoubleClickTime)
            ++data.clickCount;
        else
            data.clickCount = 1;
        data.clickTime = now;
        data.pointerPress = press;
        data.rawPointerPress = over;
        data.pressEventCamera = data.pointerCurrentRaycast.camera;
        // Chosen at the press and kept until the release, so a drag stays with its object when the
        // pointer leaves it.
        data.pointerDrag = HandlerAbove<IDragHandler>(over);
        Execute<IInitializePotentialDragHandler>(data.pointerDrag, [&](IInitializePotentialDragHandler& h)
                                                 { h.OnInitializePotentialDrag(data); });
        // Set even when the press hit nothing, so the pointer is followed until its release.
        pointer.live = true;
    }
    if (released)
    {
        // The release goes to the object that took the press, not to the one now under the
        // pointer.
        Execute<IPointerUpHandler>(data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // A click needs the release to resolve to the object that took the press. If a button's
        // label has no handlers, a press on the label and a release on the button's edge both
        // resolve to the button.
        const Ptr<SceneObject> clickTarget = HandlerAbove<IPointerClickHandler>(over);
        if (!cancelled && data.eligibleForClick && data.pointerPress && data.pointerPress == clickTarget)
            Execute<IPointerClickHandler>(data.pointerPress, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        if (data.dragging) Execute<IEndDragHandler>(data.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        // Cleared after the handlers above, which can still read the press and drag targets from
        // the event data.
        data.eligibleForClick = false;
        data.dragging = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        data.pointerDrag = nullptr;
        pointer.live = false;
    }
}

void EventSystem::ProcessDrag(Pointer& pointer)
{
    PointerEventData& data = pointer.data;
    // A pointer held still in the middle of a drag sends no OnDrag.
    if (!data.pointerDrag || (data.delta.x == 0 && data.delta.y == 0)) return;
    if (!data.dragging)
    {
        const float threshold = static_cast<float>(m_PixelDragThreshold);
        // Measured from the press position, so slow movement adds up over frames. With a threshold
        // of 10, a move of (6, 8) gives 36 + 64 = 100, which is not below 100, so the drag begins.
        if (data.useDragThreshold && (data.position - data.pressPosition).SqrMagnitude() < threshold * threshold)
            return;
        Execute<IBeginDragHandler>(data.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // The drag takes the press over: the pressed control is released and will not click.
    if (data.pointerPress != data.pointerDrag)
    {
        // On later frames the press target is already null and this call does nothing. An object
        // that takes both the press and the drag skips this block and can still be clicked on
        // release.
        Execute<IPointerUpHandler>(data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    Execute<IDragHandler>(data.pointerDrag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::ProcessTouches()
{
    for (Pointer& p : m_Pointers)
        p.seen = false;
    for (int i = 0; i < Input::TouchCount(); ++i)
    {
        const Touch touch = Input::GetTouch(i);
        Pointer& pointer = PointerFor(touch.fingerId);
        pointer.seen = true;
        const bool pressed = touch.phase == TouchPhase::Began;
        const bool cancelled = touch.phase == TouchPhase::Canceled;
        const bool released = touch.phase == TouchPhase::Ended || cancelled;
        if (!pressed && !pointer.live) continue; // its press was before this system dispatched
        pointer.data.button = 0;
        // At a press the stored position is left over from the pointer's previous use, so a
        // difference from it would mean nothing.
        pointer.data.delta = pressed ? Vector2(0, 0) : touch.position - pointer.data.position;
        pointer.data.position = touch.position;
        Raycast(pointer.data);
        ProcessPress(pointer, pressed, released, cancelled);
        // On a release ProcessPress has already ended the drag and cleared its target.
        if (!released) ProcessDrag(pointer);
    }
    // A touch the platform lost ends without a click.
    for (Pointer& p : m_Pointers)
        if (p.live && !p.seen && p.data.pointerId >= 0) ProcessPress(p, false, true, true);
}

void EventSystem::ProcessMouse()
{
    const Vector3 mouse = Input::MousePosition();
    const Vector2 position(mouse.x, mouse.y);
    for (int button = 0; button < Input::c_MouseButtonCount; ++button)
    {
        // Button 1 gives -1 - 1 = -2, which is c_RightMouse.
        Pointer& pointer = PointerFor(c_LeftMouse - button);
        const bool pressed = Input::GetMouseButtonDown(button);
        const bool released = pointer.live && Input::GetMouseButtonUp(button);
        // An idle button costs no raycast, and moving the mouse without a press sends no events.
        if (!pressed && !pointer.live) continue;
        pointer.data.button = button;
        pointer.data.delta = pressed ? Vector2(0, 0) : position - pointer.data.position;
        pointer.data.position = position;
        Raycast(pointer.data);
        ProcessPress(pointer, pressed, released, false);
        if (!released && Input::GetMouseButton(button)) ProcessDrag(pointer);
    }
    const Vector2 scroll = Input::MouseScrollDelta();
    if (scroll.x != 0 || scroll.y != 0)
    {
        // The wheel borrows the left button's pointer, so scrollDelta is zeroed afterwards to keep
        // it out of that pointer's later events.
        Pointer& pointer = PointerFor(c_LeftMouse);
        pointer.data.position = position;
        pointer.data.scrollDelta = scroll;
        Raycast(pointer.data);
        ExecuteAbove<IScrollHandler>(pointer.data.pointerCurrentRaycast.object,
                                     [&](IScrollHandler& h) { h.OnScroll(pointer.data); });
        pointer.data.scrollDelta = Vector2(0, 0);
    }
}

void EventSystem::Process()
{
    // Keeps this system alive until the end of the call, as a handler may drop the last other
    // reference to it.
    const Ptr<Object> keep = Ptr<Object>::FromThis(this);
    Canvas::ForceUpdateCanvases();
    bool touching = Input::TouchCount() > 0;
    // A live touch that is no longer reported still selects the touch path, so that ProcessTouches
    // can end its press; the mouse path would leave it open.
    for (const Pointer& p : m_Pointers)
        touching = touching || (p.live && p.data.pointerId >= 0);
    if (touching)
        ProcessTouches();
    else
        ProcessMouse();
}

} // namespace Engine
