#pragma once
// Makes a scroll area over a grid of cells snap to whole cells and tick as it passes
// each one. Put it on the ScrollRect's object: it switches the area's own inertia off,
// and when a drag ends it eases the content to the cell row nearest the scroll position
// over snapDuration with snapEase. While not snapping every change of the position
// recomputes the cell index, and each new index plays snapClip (0.025 s repeat limit,
// volume 1, a random pitch from 0.85 to 1.15, no haptic).
//
// The index along the scroll axis: with scrollable length L (content less viewport, at
// least 0.0001) and pitch P (cell plus spacing), round(L × p / P) to the even neighbour,
// clamped to the cells, p being the normalised position (1 - it when vertical, so that 0
// is the top). A content no longer than its viewport maps every position to cell 0.
//
// The snap runs on real time, like the scroll area itself: the levels screen scrolls
// over a paused game.
//
// Main thread only.

#include "engine/audio/AudioClip.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Scripts::UI {

class ScrollGridViewController : public engine::Component,
                                 public engine::BeginDragHandler,
                                 public engine::EndDragHandler {
  public:
    engine::Ref<engine::ScrollRect> scrollRect;  // the one on this object when not set
    engine::Ref<engine::GridLayoutGroup> gridLayout;
    float snapDuration = 0.3f;
    engine::Ease snapEase = engine::Ease::OutExpo;
    engine::AudioClipPtr snapClip;

    // The next position update ticks again.
    void RefreshGrid() { currentIndex = -1; }

    int CurrentIndex() const { return currentIndex; }
    bool IsSnapping() const { return isSnapping; }
    // The cell index of the current position (what the next tick would say); -1 without
    // cells.
    int PositionIndex() const;
    // How many ticks were played (or would have been, without a clip).
    int TickCount() const { return _ticks; }

    // The snap a drag's end starts; public for scrollbars and tests.
    void SnapToNearest();

    void OnBeginDrag(const engine::PointerEventData& event) override;
    void OnEndDrag(const engine::PointerEventData& event) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    struct Axis {
        float scrollable = 0.0001f;  // L
        float pitch = 1;             // P
        float position = 0;          // p, 0 at the top for a vertical grid
        int cells = 0;
    };
    std::optional<Axis> Measure() const;
    void OnPositionChanged();

    engine::Ref<engine::RectTransform> contentRt;
    int currentIndex = -1;
    bool isSnapping = false;
    engine::Tween _snap;
    engine::CompositeDisposable _subscriptions;
    int _ticks = 0;
};

}  // namespace Scripts::UI
