#pragma once
// A menu of items on an arc: the panel's direct children are laid out on a circle of
// `radius` around the panel's pivot, `itemSpacingAngle` apart; those outside
// [minAngle, maxAngle] are hidden. A horizontal drag spins the arc, a flick coasts and
// slows by decelerationRate per 1/60 s, and below velocityThreshold the item nearest the
// arc's middle snaps into place over snapDuration. OnSelectionChanged publishes the item
// nearest the middle after every layout change (not only when it changes).
//
// Angles are degrees from the x axis, counter-clockwise; the defaults show the lower
// quarter of the circle (-135 to -45), its middle at the bottom. The offset is clamped so
// that the first and the last item can reach the middle and no further (with two or more
// items).
//
// The drag is heard on the panel (through a PointerEventReceiver it adds there, so the
// panel needs a graphic the pointer hits); only horizontal movement counts, measured in
// the panel's units. Its time is game time unless ignoreTimeScale is set: a picker over a
// paused game sets it, or it would not move (the game's time stands still then).
//
// The language picker of the options panel is one; any menu can be. Reusable: make the
// panel, add items as children (any UI elements), set the fields, and subscribe to
// OnSelectionChanged. Items added or removed later are picked up in the next frame.
//
// Main thread only.

#include <vector>

#include "engine/core/Math.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace Scripts::UI {

class CircularScrollView : public engine::Component {
  public:
    float radius = 100;
    float itemSpacingAngle = 30;
    float minAngle = -135;
    float maxAngle = -45;
    int maxVisibleCount = 5;
    float decelerationRate = 0.9f;
    float velocityThreshold = 10;
    float snapDuration = 0.2f;
    bool ignoreTimeScale = false;
    // The container whose direct children are the items; its own rectangle when not set.
    engine::Ref<engine::RectTransform> panel;

    engine::Observable<engine::RectTransform*> OnSelectionChanged() const {
        return _selectionSubject.AsObservable();
    }
    engine::RectTransform* Panel() const;

    // --- state, for owners and tests ---
    float OffsetAngle() const { return _offsetAngle; }
    float AngularVelocity() const { return _angularVelocity; }
    bool IsDragging() const { return _isDragging; }
    bool IsSnapping() const { return _isSnapping; }
    bool HasSnapped() const { return _hasSnapped; }
    const std::vector<engine::Ref<engine::RectTransform>>& Items() const { return _children; }
    // The item nearest the middle now, or none.
    engine::RectTransform* Selected() const;
    // The middle of the arc.
    float MiddleAngle() const { return (minAngle + maxAngle) / 2; }
    // Where item i stands now.
    float ItemAngle(int i) const;

    // Brings item i to the middle at once (a picker opening on the current choice).
    void JumpTo(int index);

    // --- the steps, public for the drag handling and tests ---
    void RepositionChildren();
    void ClampOffset();
    void NotifySelectionChanged();
    void SnapToNearest();

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void SetUp();
    void CollectChildren();
    void Refresh();
    bool ChildrenChanged() const;
    float DeltaTime() const;
    double Now() const;
    void OnBeginDrag(const engine::PointerEventData& event);
    void OnDrag(const engine::PointerEventData& event);
    std::optional<float> PointerX(engine::Vec2 screen) const;

    std::vector<engine::Ref<engine::RectTransform>> _children;
    float _offsetAngle = 0;
    float _angularVelocity = 0;
    bool _isDragging = false;
    bool _isSnapping = false;
    bool _hasSnapped = false;
    bool _isInitialized = false;
    engine::Vec2 _pivotOffset{};
    engine::Subject<engine::RectTransform*> _selectionSubject;

    engine::CompositeDisposable _dragSubscriptions;
    engine::Tween _snapTween;
    float _lastPointerX = 0;
    double _lastDragTime = 0;
};

}  // namespace Scripts::UI
