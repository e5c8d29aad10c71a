/*
 * Scrolls by writing the content's anchored position, from the drag handlers while a finger moves
 * it and from Coast in LateUpdate otherwise. Both paths work on bounds from Measure, ask
 * OffsetToStayInside for the correction and write through SetContentPosition. The velocity links
 * them: LateUpdate estimates it from the content's movement during a drag, and Coast spends it
 * afterwards. LateUpdate has a fixed order: lay out the grid, measure, move, record the position,
 * publish.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

float& Along(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Along(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Min(const Rect& r, int axis) {
    return axis == 0 ? r.x : r.y;
}
float Max(const Rect& r, int axis) {
    return axis == 0 ? r.XMax() : r.YMax();
}
float Length(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}

// How far a content pulled `overStretch` past the edge seems to go: less and less.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0)
        return 0;
    // Levels off towards the view size: 100 past the edge of a view of 200 gives 1 - 1 / 1.275 =
    // 0.216, so the content shows about 43 past it.
    const float pulled = 1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1);
    return pulled * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target (velocity carried between frames).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below valid when the elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or passed the target from either side: it then lands exactly
    // there with no velocity left.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (viewport_)
        return viewport_.Get();
    return GetComponent<RectTransform>();
}

// Maps the content through the canvas's space into the viewport's. None when either element is
// missing or the viewport's map cannot be inverted, so callers must check.
std::optional<ScrollRect::Bounds> ScrollRect::Measure() const {
    const RectTransform* content = Content();
    const RectTransform* viewport = Viewport();
    if (!content || !viewport)
        return std::nullopt;
    const UiFrame view = viewport->Frame();
    const UiFrame inner = content->Frame();
    const auto canvasToView = view.toCanvas.Inverse();
    if (!canvasToView)
        return std::nullopt;
    Bounds bounds{view.localRect, (*canvasToView * inner.toCanvas).Bounds(inner.localRect)};
    // A content smaller than the view counts as view-sized, on the side of its pivot.
    for (int axis = 0; axis < 2; ++axis) {
        // In a view from 0 to 400, a content from 300 to 400 with pivot 1 has excess 300 and
        // centre 350 - 150 = 200, so it counts as 0 to 400. Without this OffsetToStayInside would
        // see a gap below it and pull a short top-aligned list to the bottom.
        const float excess = Length(bounds.view, axis) - Length(bounds.content, axis);
        if (excess <= 0)
            continue;
        const float pivot = Along(content->Pivot(), axis);
        const float center = (Min(bounds.content, axis) + Max(bounds.content, axis)) * 0.5f -
                             excess * (pivot - 0.5f);
        const float length = Length(bounds.view, axis);
        if (axis == 0)
            bounds.content.x = center - length * 0.5f, bounds.content.width = length;
        else
            bounds.content.y = center - length * 0.5f, bounds.content.height = length;
    }
    return bounds;
}

Vec2 ScrollRect::NormalizedPosition() const {
    const auto bounds = Measure();
    if (!bounds)
        return {};
    Vec2 position;
    for (int axis = 0; axis < 2; ++axis) {
        // With the view at 0 to 400 and the content at -600 to 400, hidden is 600 and shown is
        // 600, which reads as 1: the top edge is in view.
        const float hidden = Length(bounds->content, axis) - Length(bounds->view, axis);
        const float shown = Min(bounds->view, axis) - Min(bounds->content, axis);
        if (hidden <= 0 || Approximately(hidden, 0))
            Along(position, axis) = shown > 0 ? 1.0f : 0.0f;
        else
            Along(position, axis) = shown / hidden;
    }
    return position;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    SetNormalizedAlong(0, position.x);
    SetNormalizedAlong(1, position.y);
}

void ScrollRect::SetNormalizedAlong(int axis, float position) {
    RectTransform* content = Content();
    const auto bounds = Measure();
    if (!content || !bounds)
        return;
    const float hidden = Length(bounds->content, axis) - Length(bounds->view, axis);
    // The inverse of NormalizedPosition; the position is not clamped. With 600 hidden and the
    // view's low edge at 0, position 0.5 wants the content's low edge at -300, so from -600 the
    // content moves up by 300.
    const float contentMin = Min(bounds->view, axis) - position * hidden;
    Vec2 anchored = content->AnchoredPosition();
    const float target = Along(anchored, axis) + contentMin - Min(bounds->content, axis);
    if (std::fabs(target - Along(anchored, axis)) <= 0.01f)
        return;
    Along(anchored, axis) = target;
    content->SetAnchoredPosition(anchored);
    // Otherwise coasting would carry the content away from the place just set.
    Along(velocity_, axis) = 0;
}

Vec2 ScrollRect::OffsetToStayInside(const Bounds& bounds, Vec2 delta) const {
    Vec2 offset;
    if (movementType_ == ScrollMovementType::Unrestricted)
        return offset;
    const bool enabled[2] = {horizontal_, vertical_};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis])
            continue;
        // A negative low gap means the content's low edge has come inside the view: at 30 in a
        // view starting at 0 the offset is -30. The high edge mirrors this, and the small
        // tolerances keep rounding errors from counting as a gap.
        const float lowGap =
            Min(bounds.view, axis) - (Min(bounds.content, axis) + Along(delta, axis));
        const float highGap =
            Max(bounds.view, axis) - (Max(bounds.content, axis) + Along(delta, axis));
        if (lowGap < -0.001f)
            Along(offset, axis) = lowGap;
        else if (highGap > 0.001f)
            Along(offset, axis) = highGap;
    }
    return offset;
}

// The content must exist; the callers check it. An axis that is switched off keeps its current
// value.
void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* content = Content();
    const Vec2 current = content->AnchoredPosition();
    if (!horizontal_)
        position.x = current.x;
    if (!vertical_)
        position.y = current.y;
    if (!(position == current))
        content->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
    // Touching the area stops the coasting, even if no drag follows.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    const RectTransform* viewport = Viewport();
    const RectTransform* content = Content();
    if (!viewport || !content)
        return;
    const auto local = viewport->ScreenToLocalPoint(event.position);
    if (!local)
        return;
    // Kept in the viewport's space, which stays put while the content moves under the finger.
    pointerStartLocal_ = *local;
    contentStartPosition_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    const RectTransform* viewport = Viewport();
    RectTransform* content = Content();
    if (!dragging_ || !viewport || !content)
        return;
    const auto local = viewport->ScreenToLocalPoint(event.position);
    const auto bounds = Measure();
    if (!local || !bounds)
        return;
    // Counted from the start of the drag, not from the last event, so errors do not add up. The
    // correction takes the move from the current position because the bounds were measured there.
    Vec2 position = contentStartPosition_ + (*local - pointerStartLocal_);
    const Vec2 offset = OffsetToStayInside(*bounds, position - content->AnchoredPosition());
    position += offset;
    // The offset has brought the content back to the edge; subtracting the smaller rubber distance
    // lets it stick out by that much. An offset of -100 in a view of 200 leaves it about 43 past
    // the edge.
    if (movementType_ == ScrollMovementType::Elastic)
        for (int axis = 0; axis < 2; ++axis)
            if (Along(offset, axis) != 0)
                Along(position, axis) -=
                    RubberDelta(Along(offset, axis), Length(bounds->view, axis));
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    // The velocity is kept, so that LateUpdate can coast on it.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* content = Content();
    if (!content)
        return;
    // The layout may resize the content, so it has to run before the bounds are measured.
    if (GridLayoutGroup* grid = content->GetComponent<GridLayoutGroup>())
        grid->ApplyLayout();
    const auto bounds = Measure();
    if (!bounds)
        return;
    const float dt = Time::UnscaledDeltaTime();
    const Vec2 offset = OffsetToStayInside(*bounds, {});
    if (!dragging_ && (!(offset == Vec2{}) || !(velocity_ == Vec2{})))
        Coast(*bounds, dt);
    if (dragging_ && inertia_ && dt > 0) {
        const Vec2 measured = (content->AnchoredPosition() - previousPosition_) / dt;
        // Blends in a share of the new speed, a fifth at a dt of 0.02, so one uneven frame does
        // not decide the throw.
        velocity_ = Vec2::Lerp(velocity_, measured, dt * 10);
    }
    // Recorded outside drags too, so the first frame of a drag measures one frame's movement.
    previousPosition_ = content->AnchoredPosition();
    PublishIfMoved();
}

void ScrollRect::Coast(const Bounds& bounds, float dt) {
    RectTransform* content = Content();
    const Vec2 offset = OffsetToStayInside(bounds, {});
    const Vec2 start = content->AnchoredPosition();
    Vec2 position = start;
    const bool enabled[2] = {horizontal_, vertical_};
    for (int axis = 0; axis < 2; ++axis) {
        float& speed = Along(velocity_, axis);
        if (!enabled[axis]) {
            speed = 0;
        } else if (movementType_ == ScrollMovementType::Elastic && Along(offset, axis) != 0) {
            // The spring starts with the speed left from coasting, so a fast content runs past the
            // edge before it swings back.
            Along(position, axis) =
                SmoothDamp(Along(start, axis), Along(start, axis) + Along(offset, axis), speed,
                           elasticity_, dt);
            if (std::fabs(speed) < 1)
                speed = 0;
        } else if (inertia_) {
            // The power makes the slowdown independent of frame rate: at 0.135, a speed of 100 is
            // about 37 after half a second and 13.5 after a whole one, in however many steps.
            speed *= std::pow(decelerationRate_, dt);
            if (std::fabs(speed) < 1)
                speed = 0;
            Along(position, axis) += speed * dt;
        } else {
            speed = 0;
        }
    }
    // The bounds were measured at the start position, so the whole step is passed as the shift.
    if (movementType_ == ScrollMovementType::Clamped)
        position += OffsetToStayInside(bounds, position - start);
    SetContentPosition(position);
}

void ScrollRect::PublishIfMoved() {
    const auto bounds = Measure();
    if (!bounds)
        return;
    // Measured afresh after the move. Nothing is stored before the first call, so that one
    // publishes.
    if (published_ && published_->view == bounds->view && published_->content == bounds->content)
        return;
    published_ = bounds;
    onValueChanged_.OnNext(NormalizedPosition());
}

}  // namespace engine
