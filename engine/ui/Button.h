#pragma once
// A push button: a click (down and up over it, without dragging something else) while
// it is interactable publishes on its click stream. The stream never ends on its own;
// bind subscriptions to a lifetime or token.
//
//   co_await FirstValue(nextButton.OnClickAsObservable(), token);

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Selectable, public PointerClickHandler {
  public:
    Observable<Unit> OnClickAsObservable() const { return onClick_.AsObservable(); }

    void OnPointerClick(const PointerEventData& event) override;

  private:
    Subject<Unit> onClick_;
};

}  // namespace engine
