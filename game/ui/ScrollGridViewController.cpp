/*
 * Ties a scroll area's position to the cells of a grid. Awake finds the content and subscribes to
 * position changes; each change is measured, turned into a cell index and ticks if that index is
 * new. The end of a drag starts a tween on the same scroll position, and isSnapping keeps the
 * changes it causes from ticking. A new drag kills that tween, so the finger and the snap do not
 * pull against each other.
 */
#include "game/ui/ScrollGridViewController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenFactory.h"
#include "game/audio/AudioManager.h"

namespace Scripts::UI {

namespace {

constexpr float kTickLimit = 0.025f;
constexpr float kMinScrollable = 0.0001f;

// Halves go to the even neighbour.
int RoundHalfEven(float value) {
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

void ScrollGridViewController::Awake() {
    if (!scrollRect)
        scrollRect = gameObject().GetComponent<engine::ScrollRect>();
    engine::ScrollRect* scroll = scrollRect.Get();
    if (!scroll)
        return;
    contentRt = scroll->Content();
    scroll->SetInertia(false);
    // The subscription holds a handle rather than this, so a late notification finds nothing
    // instead of a destroyed controller.
    engine::Ref<ScrollGridViewController> self = this;
    _subscriptions.Add(scroll->OnValueChangedAsObservable().Subscribe([self](const engine::Vec2&) {
        if (ScrollGridViewController* controller = self.Get())
            controller->OnPositionChanged();
    }));
}

void ScrollGridViewController::OnDestroy() {
    _subscriptions.Dispose();
    _snap.Kill();
}

// Gives nothing when a part is missing or the grid has no cells, so callers that get an Axis can
// rely on at least one cell and on a scrollable length and pitch above 0, both of which they
// divide by or clamp with.
std::optional<ScrollGridViewController::Axis> ScrollGridViewController::Measure() const {
    const engine::ScrollRect* scroll = scrollRect.Get();
    const engine::GridLayoutGroup* grid = gridLayout.Get();
    const engine::RectTransform* content = contentRt.Get();
    const engine::RectTransform* viewport = scroll ? scroll->Viewport() : nullptr;
    if (!scroll || !grid || !content || !viewport)
        return std::nullopt;
    Axis axis;
    axis.cells = grid->CellCount();
    if (axis.cells <= 0)
        return std::nullopt;
    const bool vertical = scroll->Vertical();
    const int i = vertical ? 1 : 0;
    const auto along = [i](engine::Vec2 v) { return i == 1 ? v.y : v.x; };
    axis.scrollable = std::max(along(content->Size()) - along(viewport->Size()), kMinScrollable);
    axis.pitch = along(grid->CellSize()) + along(grid->Spacing());
    if (axis.pitch <= 0)
        axis.pitch = 1;
    const engine::Vec2 p = scroll->NormalizedPosition();
    axis.position = vertical ? 1 - p.y : p.x;
    return axis;
}

int ScrollGridViewController::PositionIndex() const {
    const auto axis = Measure();
    if (!axis)
        return -1;
    // With a content of 1000, a viewport of 400 and a pitch of 120, the scrollable length is 600;
    // position 0.5 gives 300 / 120 = 2.5, which rounds to cell 2.
    const int index = RoundHalfEven(axis->scrollable * axis->position / axis->pitch);
    return std::clamp(index, 0, axis->cells - 1);
}

void ScrollGridViewController::OnPositionChanged() {
    // currentIndex stands still during a snap, so the first change after it is compared with the
    // cell from before the snap.
    if (isSnapping)
        return;
    const int index = PositionIndex();
    // A negative index means nothing could be measured; the last known cell is kept.
    if (index < 0 || index == currentIndex)
        return;
    currentIndex = index;
    // Counted before the clip is checked, so TickCount also works on a silent grid.
    ++_ticks;
    if (!snapClip)
        return;
    if (auto* audio = Services::AudioManager::Instance())
        audio->Play(snapClip, kTickLimit, 1, engine::Random::Range(0.85f, 1.15f),
                    Services::HapticType::None);
}

void ScrollGridViewController::OnBeginDrag(const engine::PointerEventData&) {
    isSnapping = false;
    _snap.Kill();
    if (engine::ScrollRect* scroll = scrollRect.Get())
        scroll->StopMovement();
}

void ScrollGridViewController::OnEndDrag(const engine::PointerEventData&) {
    if (engine::ScrollRect* scroll = scrollRect.Get())
        scroll->StopMovement();
    SnapToNearest();
}

void ScrollGridViewController::SnapToNearest() {
    const auto axis = Measure();
    engine::ScrollRect* scroll = scrollRect.Get();
    if (!axis || !scroll)
        return;
    const int k = std::clamp(RoundHalfEven(axis->scrollable * axis->position / axis->pitch), 0,
                             axis->cells - 1);
    const bool vertical = scroll->Vertical();
    // The way back from cell to position: cell 2 at pitch 120 over a length of 600 is 0.4, which a
    // vertical area stores as 0.6 because its position counts from the bottom.
    const float along = axis->pitch * static_cast<float>(k) / axis->scrollable;
    const float target = vertical ? 1 - along : along;
    // The old snap has to go before the flag is raised: its OnKill lowers isSnapping, which would
    // otherwise let the new snap tick.
    _snap.Kill();
    isSnapping = true;
    engine::Ref<engine::ScrollRect> area = scroll;
    engine::Ref<ScrollGridViewController> self = this;
    _snap = engine::To<float>(
                [area, vertical] {
                    const engine::ScrollRect* s = area.Get();
                    return s ? (vertical ? s->VerticalNormalizedPosition()
                                         : s->HorizontalNormalizedPosition())
                             : 0.0f;
                },
                [area, vertical](float position) {
                    if (engine::ScrollRect* s = area.Get()) {
                        if (vertical)
                            s->SetVerticalNormalizedPosition(position);
                        else
                            s->SetHorizontalNormalizedPosition(position);
                    }
                },
                target, snapDuration)
                .SetEase(snapEase)
                .SetUpdate(true)
                .SetLink(*this)
                .OnKill([self] {
                    // Lowered on kill rather than on arrival, so a snap cut short by a drag also
                    // gives the ticking back.
                    if (ScrollGridViewController* controller = self.Get())
                        controller->isSnapping = false;
                });
}

}  // namespace Scripts::UI
