#pragma once
// A surface that passes every pointer event it takes on as a stream: a full-screen touch
// surface (with a transparent UiImage to be hit), or any element that wants raw events.
// While it is disabled it takes nothing (the touch still stops at its graphic).
//
//   receiver.OnPointerDownAsObservable().Subscribe([this](auto&) { TouchEnter(); });

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class PointerEventReceiver final : public Component,
                                   public PointerDownHandler,
                                   public PointerUpHandler,
                                   public PointerClickHandler,
                                   public BeginDragHandler,
                                   public DragHandler,
                                   public EndDragHandler {
  public:
    Observable<PointerEventData> OnPointerDownAsObservable() const { return down_; }
    Observable<PointerEventData> OnPointerUpAsObservable() const { return up_; }
    Observable<PointerEventData> OnPointerClickAsObservable() const { return click_; }
    Observable<PointerEventData> OnBeginDragAsObservable() const { return beginDrag_; }
    Observable<PointerEventData> OnDragAsObservable() const { return drag_; }
    Observable<PointerEventData> OnEndDragAsObservable() const { return endDrag_; }

    void OnPointerDown(const PointerEventData& event) override { down_.OnNext(event); }
    void OnPointerUp(const PointerEventData& event) override { up_.OnNext(event); }
    void OnPointerClick(const PointerEventData& event) override { click_.OnNext(event); }
    void OnBeginDrag(const PointerEventData& event) override { beginDrag_.OnNext(event); }
    void OnDrag(const PointerEventData& event) override { drag_.OnNext(event); }
    void OnEndDrag(const PointerEventData& event) override { endDrag_.OnNext(event); }

  private:
    Subject<PointerEventData> down_, up_, click_, beginDrag_, drag_, endDrag_;
};

}  // namespace engine
