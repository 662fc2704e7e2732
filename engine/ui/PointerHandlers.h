#pragma once
// The pointer events a component can take, as interfaces to derive from beside Behaviour. The event system sends an
// event to the topmost object under the pointer that has a handler for it, looking up from the object hit through
// its parents; every enabled component of that object with the handler gets it. An exception a handler throws is
// logged and the dispatch goes on.
//
//   down   the pointer went down over the object
//   up     the pointer that went down over the object went up (anywhere), or a drag took the press over
//   click  up over the object that took the down, before any drag began
//   initialize potential drag, begin drag, drag, end drag   a press over the object (or a child) moved past the
//          drag threshold; drag follows every move, end drag comes with the release
//   scroll the wheel turned over the object

namespace Engine
{

struct PointerEventData;

class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IInitializePotentialDragHandler
{
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IScrollHandler
{
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

} // namespace Engine
