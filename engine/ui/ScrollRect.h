#pragma once
// A scroll area: the finger drags its content about inside its viewport, the content
// coasts on after the finger lets go (inertia) and is kept inside the viewport (clamped)
// or pulled back to it (elastic).
//
// The content must be a direct child of the viewport, neither turned nor scaled; the
// viewport is this object's own element unless set (give it a RectMask to cut what lies
// outside). A GridLayoutGroup on the content with FitContentSize makes a scroll grid.
//
// The normalised position runs from 0 to 1 along each axis: 0 shows the content's left
// or bottom edge, 1 its right or top edge; a content no larger than the viewport reads
// as 0 (or 1 when it is pushed past the viewport's low edge). Movement uses unscaled
// time, so scrolling works while the game is paused. OnValueChanged publishes the
// normalised position once per frame, in LateUpdate, when the content or the viewport
// moved or changed size (and in the first LateUpdate, to say where it starts).

#include <optional>

#include "engine/core/Geometry.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class ScrollMovementType { Unrestricted, Elastic, Clamped };

class ScrollRect final : public Component,
                         public InitializePotentialDragHandler,
                         public BeginDragHandler,
                         public DragHandler,
                         public EndDragHandler {
  public:
    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    ScrollMovementType MovementType() const { return movementType_; }
    void SetMovementType(ScrollMovementType type) { movementType_ = type; }
    // Seconds the elastic pull takes to bring the content back, roughly.
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    // The part of the velocity left after one second of coasting.
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = rate; }

    // Content units per second.
    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float position) { SetNormalizedAlong(0, position); }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float position) { SetNormalizedAlong(1, position); }

    Observable<Vec2> OnValueChangedAsObservable() const { return onValueChanged_; }

    void OnInitializePotentialDrag(const PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    // Both in the viewport's own space.
    struct Bounds {
        Rect view;
        Rect content;
    };
    std::optional<Bounds> Measure() const;
    void SetNormalizedAlong(int axis, float position);
    // The move that would bring the content, shifted by delta, back inside the view.
    Vec2 OffsetToStayInside(const Bounds& bounds, Vec2 delta) const;
    void SetContentPosition(Vec2 position);
    void Coast(const Bounds& bounds, float deltaTime);
    void PublishIfMoved();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    ScrollMovementType movementType_ = ScrollMovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;

    Vec2 velocity_{};
    bool dragging_ = false;
    Vec2 pointerStartLocal_{};
    Vec2 contentStartPosition_{};
    Vec2 previousPosition_{};
    std::optional<Bounds> published_;
    Subject<Vec2> onValueChanged_;
};

}  // namespace engine
