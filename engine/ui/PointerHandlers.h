#pragma once
// The pointer events a component can take. A component takes an event by deriving from
// its handler; the event system calls every enabled component of that kind on the first
// object, from the hit one up through its parents, that has at least one.
//
//   down                the touch went down on the element
//   up                  the touch that went down here came up (anywhere)
//   click               ...and came up over the same element, without a drag elsewhere
//   initialize drag     the touch went down on something this element would drag
//   begin drag / drag / end drag
//                       the touch moved past the drag threshold, then each move, then up
//
// Handlers run inside the event system's step at the start of the frame; they may
// change the UI (hide panels, destroy elements) freely.

#include "engine/ui/PointerEventData.h"

namespace engine {

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

class InitializePotentialDragHandler {
  public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& event) = 0;
};

class BeginDragHandler {
  public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
};

class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};

class EndDragHandler {
  public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

}  // namespace engine
