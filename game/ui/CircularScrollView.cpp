/*
 * Turns one angle, _offsetAngle, into the positions of a row of items on a circle. A drag,
 * coasting and a jump each change that angle and then run ClampOffset, RepositionChildren and
 * NotifySelectionChanged in this order, since the selection is read from the placed items. A snap
 * is a tween on the same angle that clamps and notifies only on completion. Update decides between
 * coasting, starting a snap and resting, from the dragging, snapping and snapped flags.
 */
#include "game/ui/CircularScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenFactory.h"
#include "engine/ui/PointerEventReceiver.h"

namespace Scripts::UI {

namespace {

// The signed angle from `from` to `to` the short way round, in (-180, 180].
float DeltaAngle(float from, float to) {
    // fmod keeps the sign of its first argument, so d lies within (-360, 360) and one correction
    // is enough: from 170 to -170 gives -340, then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180)
        d -= 360;
    else if (d <= -180)
        d += 360;
    return d;
}

}  // namespace

engine::RectTransform* CircularScrollView::Panel() const {
    if (engine::RectTransform* p = panel.Get())
        return p;
    return gameObject().GetComponent<engine::RectTransform>();
}

float CircularScrollView::ItemAngle(int i) const {
    // With the default fields and a zero offset, item 2 stands at -135 + 60 = -75.
    return _offsetAngle + minAngle + itemSpacingAngle * static_cast<float>(i);
}

double CircularScrollView::Now() const {
    return ignoreTimeScale ? engine::Time::UnscaledTime() : engine::Time::TimeSinceStart();
}

float CircularScrollView::DeltaTime() const {
    return ignoreTimeScale ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
}

void CircularScrollView::Awake() {
    SetUp();
}

void CircularScrollView::OnEnable() {
    SetUp();
    Refresh();
    SnapToNearest();
}

void CircularScrollView::SetUp() {
    // Awake and OnEnable both come here. The flag is set only once a panel is found, so a later
    // enable tries again, and a second call adds no second set of subscriptions.
    if (_isInitialized)
        return;
    engine::RectTransform* p = Panel();
    if (!p)
        return;
    _isInitialized = true;
    const engine::Vec2 size = p->Size();
    // Items are anchored to the panel's bottom-left corner, so the circle's centre, the pivot, has
    // to be given as a distance from that corner: a 200 by 100 panel with pivot (0.5, 0.5) gives
    // (100, 50).
    _pivotOffset = {size.x * p->Pivot().x, size.y * p->Pivot().y};
    CollectChildren();
    auto* receiver = p->gameObject().GetComponent<engine::PointerEventReceiver>();
    if (!receiver)
        receiver = &p->gameObject().AddComponent<engine::PointerEventReceiver>();
    // The panel may be another object than this one, so the handlers hold a Ref and look the view
    // up on each event instead of keeping a bare pointer.
    engine::Ref<CircularScrollView> self = this;
    _dragSubscriptions.Add(
        receiver->OnBeginDragAsObservable().Subscribe([self](const engine::PointerEventData& e) {
            if (CircularScrollView* view = self.Get())
                view->OnBeginDrag(e);
        }));
    _dragSubscriptions.Add(
        receiver->OnDragAsObservable().Subscribe([self](const engine::PointerEventData& e) {
            if (CircularScrollView* view = self.Get())
                view->OnDrag(e);
        }));
    _dragSubscriptions.Add(
        receiver->OnEndDragAsObservable().Subscribe([self](const engine::PointerEventData&) {
            // The speed of the last OnDrag is left in place; Update coasts with it or, if it is
            // too slow, snaps.
            if (CircularScrollView* view = self.Get())
                view->_isDragging = false;
        }));
    RepositionChildren();
    NotifySelectionChanged();
}

void CircularScrollView::OnDestroy() {
    _dragSubscriptions.Dispose();
    _snapTween.Kill();
    _selectionSubject.OnCompleted();
}

void CircularScrollView::CollectChildren() {
    _children.clear();
    engine::RectTransform* p = Panel();
    if (!p)
        return;
    for (engine::Transform* child : p->transform().Children()) {
        auto* rect = child->gameObject().GetComponent<engine::RectTransform>();
        if (!rect)
            continue;
        rect->SetAnchors({0, 0}, {0, 0});
        // Both callers run RepositionChildren afterwards, which hides the items outside the arc
        // again.
        child->gameObject().SetActive(true);
        _children.emplace_back(rect);
    }
}

// Walks the children with the same filter as CollectChildren; without it, a child that has no
// RectTransform would count as a change in each frame. Comparing place by place also notices a new
// order, and the count at the end notices items removed from the tail.
bool CircularScrollView::ChildrenChanged() const {
    const engine::RectTransform* p = Panel();
    if (!p)
        return false;
    std::size_t i = 0;
    for (engine::Transform* child : p->transform().Children()) {
        auto* rect = child->gameObject().GetComponent<engine::RectTransform>();
        if (!rect)
            continue;
        if (i >= _children.size() || _children[i].Get() != rect)
            return true;
        ++i;
    }
    return i != _children.size();
}

void CircularScrollView::Refresh() {
    CollectChildren();
    ClampOffset();
    RepositionChildren();
    NotifySelectionChanged();
}

void CircularScrollView::RepositionChildren() {
    for (std::size_t i = 0; i < _children.size(); ++i) {
        engine::RectTransform* item = _children[i].Get();
        if (!item)
            continue;
        const float a = ItemAngle(static_cast<int>(i));
        // Both ends count as inside: with the defaults and a zero offset, items 0 to 3 at -135,
        // -105, -75 and -45 are shown, and item 4 at -15 is hidden.
        const bool shown = a >= minAngle && a <= maxAngle;
        item->gameObject().SetActive(shown);
        if (!shown)
            continue;
        const float rad = a * engine::kDeg2Rad;
        item->SetAnchoredPosition(
            {std::cos(rad) * radius + _pivotOffset.x, std::sin(rad) * radius + _pivotOffset.y});
    }
}

// The allowed range is n spacings wide. With the defaults and 7 items, upper is 60 and lower is
// 120 - 180 - 90 = -150. At 60 item 0 stands at -75 and at -150 item 6 stands at -105, each half a
// spacing past the middle at -90, from where a snap draws it back. With fewer than two items the
// offset is left as it is.
void CircularScrollView::ClampOffset() {
    const float n = static_cast<float>(_children.size());
    if (n < 2)
        return;
    const float v = static_cast<float>(maxVisibleCount);
    const float s = itemSpacingAngle;
    const float upper = s * (v - 1) / 2;
    const float lower = s * (v - 1) - s * (n - 1) - s * (v + 1) / 2;
    _offsetAngle = std::max(lower, std::min(upper, _offsetAngle));
}

// Measures the positions last set by RepositionChildren, so a changed offset counts only after
// that has run. Hidden items are skipped because they keep the position from when they were last
// shown. On a tie the earlier item wins; with no item shown the result is null.
engine::RectTransform* CircularScrollView::Selected() const {
    engine::RectTransform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    const float middle = MiddleAngle();
    for (const auto& ref : _children) {
        engine::RectTransform* item = ref.Get();
        if (!item || !item->gameObject().ActiveSelf())
            continue;
        const engine::Vec2 d = item->AnchoredPosition() - _pivotOffset;
        const float angle = std::atan2(d.y, d.x) * engine::kRad2Deg;
        const float distance = std::abs(DeltaAngle(angle, middle));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = item;
        }
    }
    return best;
}

void CircularScrollView::NotifySelectionChanged() {
    if (engine::RectTransform* selected = Selected())
        _selectionSubject.OnNext(selected);
}

void CircularScrollView::SnapToNearest() {
    _angularVelocity = 0;
    _isSnapping = true;
    _hasSnapped = false;
    if (_children.empty()) {
        _isSnapping = false;
        return;
    }
    // Works from ItemAngle, not from the placed positions, so that the result is the exact turn
    // the offset needs.
    const float middle = MiddleAngle();
    int nearest = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < _children.size(); ++i) {
        const engine::RectTransform* item = _children[i].Get();
        if (!item || !item->gameObject().ActiveSelf())
            continue;
        const float distance = std::abs(DeltaAngle(ItemAngle(static_cast<int>(i)), middle));
        if (distance < bestDistance) {
            bestDistance = distance;
            nearest = static_cast<int>(i);
        }
    }
    // With all items out of sight, the first one is brought back.
    if (nearest < 0)
        nearest = 0;
    // For example, with the defaults and an offset of 10, item 1 stands at -95, 5 short of the
    // middle, so the target is 15.
    const float target = _offsetAngle + DeltaAngle(ItemAngle(nearest), middle);
    // Two tweens running at once would both write _offsetAngle.
    _snapTween.Kill();
    engine::Ref<CircularScrollView> self = this;
    _snapTween = engine::To<float>([self] { return self ? self->_offsetAngle : 0.0f; },
                                   [self](float angle) {
                                       if (CircularScrollView* view = self.Get()) {
                                           view->_offsetAngle = angle;
                                           view->RepositionChildren();
                                       }
                                   },
                                   target, snapDuration)
                     .SetUpdate(ignoreTimeScale)
                     .SetLink(*this)
                     .OnComplete([self] {
                         CircularScrollView* view = self.Get();
                         if (!view)
                             return;
                         // The flags change before the notification, so a listener that asks
                         // HasSnapped sees the arc at rest.
                         view->_isSnapping = false;
                         view->_hasSnapped = true;
                         view->ClampOffset();
                         view->RepositionChildren();
                         view->NotifySelectionChanged();
                     });
}

void CircularScrollView::JumpTo(int index) {
    if (index < 0 || index >= static_cast<int>(_children.size()))
        return;
    // A snap still running would go on pulling the offset towards its own target.
    _snapTween.Kill();
    _isSnapping = false;
    _angularVelocity = 0;
    // With the defaults and a zero offset, item 3 at -45 needs a turn of -45 to reach -90.
    _offsetAngle += DeltaAngle(ItemAngle(index), MiddleAngle());
    ClampOffset();
    RepositionChildren();
    NotifySelectionChanged();
    // Tells Update that the arc is at rest, so it does not start a snap of its own.
    _hasSnapped = true;
}

std::optional<float> CircularScrollView::PointerX(engine::Vec2 screen) const {
    const engine::RectTransform* p = Panel();
    if (!p)
        return std::nullopt;
    const auto local = p->ScreenToLocalPoint(screen);
    if (!local)
        return std::nullopt;
    return local->x;
}

void CircularScrollView::OnBeginDrag(const engine::PointerEventData& event) {
    // Taking hold of the arc ends a snap or a coast, so that only the pointer moves it from here
    // on.
    _snapTween.Kill();
    _isSnapping = false;
    _angularVelocity = 0;
    _isDragging = true;
    _lastPointerX = PointerX(event.position).value_or(_lastPointerX);
    _lastDragTime = Now();
}

void CircularScrollView::OnDrag(const engine::PointerEventData& event) {
    const auto x = PointerX(event.position);
    if (!x || radius == 0)
        return;
    const double now = Now();
    const double dt = now - _lastDragTime;
    // Events with the same time stamp give no speed. Returning before _lastPointerX is updated
    // keeps their movement, which the next event with a later time then includes.
    if (dt <= 0)
        return;
    // A length along the circle divided by the radius is an angle in radians: 10 units at radius
    // 100 are 0.1, about 5.7 degrees; over 0.02 s that makes a speed of about 286 degrees per
    // second.
    const float delta = (*x - _lastPointerX) / radius * engine::kRad2Deg;
    _offsetAngle += delta;
    _angularVelocity = static_cast<float>(delta / dt);
    ClampOffset();
    RepositionChildren();
    NotifySelectionChanged();
    _lastPointerX = *x;
    _lastDragTime = now;
}

void CircularScrollView::Update() {
    if (ChildrenChanged()) {
        Refresh();
        SnapToNearest();
    }
    if (_isDragging || _isSnapping) {
        // Cleared while the arc is held, so that a drag released too slowly to coast still ends in
        // a snap below.
        _hasSnapped = false;
        return;
    }
    if (std::abs(_angularVelocity) > velocityThreshold) {
        const float dt = DeltaTime();
        _offsetAngle += _angularVelocity * dt;
        // The exponent makes the slowing independent of the frame rate: at a rate of 0.9, one
        // frame of 1/30 s multiplies by 0.81, as two frames of 1/60 s do.
        _angularVelocity *= std::pow(decelerationRate, dt * 60);
        ClampOffset();
        RepositionChildren();
        NotifySelectionChanged();
        _hasSnapped = false;
    } else if (!_hasSnapped) {
        SnapToNearest();
    }
}

}  // namespace Scripts::UI
