#pragma once
// Authored show, hide, idle, press and click animations for a UI element, propagated
// through a tree of transitions that mirrors the scene hierarchy (Relatable.h): showing a
// panel shows its transition children, optionally one after another in a chosen order.
// Each transition drives its own element through a UIAnimationHelper.
//
//   Hide -> (Show) -> Show -> (finished) -> Idle; any -> (Hide) -> Hide;
//   pointer down -> Press -> (released without a click) -> Idle when the reverse ends;
//   click -> Click -> Idle.
//
// A Show runs the Show animation backwards and mirrored: it is authored like a hide (from
// rest to the movement) and arrives at rest, where the element falls into Idle, whose
// animation may loop. Hide ends at the hidden pose and stays there. A new state always
// interrupts the running animation; a state without an animation stops the player and
// leaves the element at its backup.
//
// Root transitions (no parent) apply m_StateOnEnable when they are enabled, in the next
// LateUpdate of any transition (the first to run serves them all); those with a parent are
// driven by it. Pointer input counts only when the element carries a UI control
// (m_Selectable): a click calls Click, a press Press(Forward), a release that is neither a
// click nor a drag Press(Reverse).
//
// Time: animations run on game time unless m_IgnoreTimeScale is set. A panel shown over a
// paused game (the options panel sets the time-scale rate to 0) sets it, or it would
// never move.
//
// Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "game/ui/Relatable.h"
#include "game/ui/UIAnimationHelper.h"

namespace Scripts::UI {

enum class StateOnEnable {
    None = 0,
    Hide = 1,
    HideAlways = 2,
    HideSkipped = 3,
    Show = 4,
    ShowAlways = 5,
    ShowSkipped = 6
};

enum class SortChildrenBy {
    None = 0,           // the children list's order, no sequential delay
    Hierarchy = 1,      // sibling index ascending
    HierarchyDesc = 2,  // sibling index descending
    PositionX = 3,      // world x ascending
    PositionXDesc = 4,
    PositionY = 5,  // world y ascending
    PositionYDesc = 6
};

struct StateOption {
    float m_AdditionalDelay = 0;  // added to the delay of this element's own animation
    bool m_IgnoreParent = false;  // shown or hidden by its parent, it starts at once
    SortChildrenBy m_SortChildrenBy = SortChildrenBy::None;
    float m_ChildDelaySequencial = 0;  // delay step between consecutive children
};

struct UITransitionPreset;

struct UITransitionData {
    std::shared_ptr<const UITransitionPreset> m_Preset;
    std::vector<UIAnimationData> m_AnimationDatas;

    // The preset's animations when a preset is set, else its own.
    const std::vector<UIAnimationData>& animationDatas() const;
};

// A shared settings asset holding one transition's animations.
struct UITransitionPreset {
    UITransitionData data;
};

class UITransition : public Relatable<UITransition>,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler,
                     public engine::PointerClickHandler,
                     public engine::EndDragHandler {
  public:
    using Callback = std::function<void()>;

    // --- scene settings ---
    UITransitionData m_TransitionData;
    StateOnEnable m_StateOnEnable = StateOnEnable::None;
    StateOption m_ShowStateOption;
    StateOption m_HideStateOption;
    bool m_IgnoreTimeScale = false;
    // The control on the same element; taken from the object when not set.
    engine::Ref<engine::Selectable> m_Selectable;

    UIAnimationHelper helper;

    // --- playing ---
    // Acts only when mode is not Play or the element is hidden.
    virtual void Show(PlayMode mode, float delay, Callback callback);
    void Show() { Show(PlayMode::Play, 0, {}); }
    // Acts only when mode is not Play or the element is not hidden.
    virtual void Hide(PlayMode mode, float delay, Callback callback);
    void Hide() { Hide(PlayMode::Play, 0, {}); }
    virtual void Idle();
    void Press(PlayDirection dir);
    void Click(Callback callback);

    State state() const { return _state; }
    bool isShow() const { return _state != State::Hide; }
    bool isPlaying() const { return _isPlaying; }

    // Root transitions enabled since the last frame's LateUpdate.
    static std::size_t PendingEnableCount();

    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;
    void OnPointerClick(const engine::PointerEventData& event) override;
    void OnEndDrag(const engine::PointerEventData& event) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    const UIAnimationData* AnimationFor(State state) const;
    std::vector<UITransition*> SortedChildren(SortChildrenBy order) const;
    void DropFromPending();
    void ApplyStateOnEnable();
    Callback IdleCallback();
    bool HasControl() const { return static_cast<bool>(m_Selectable); }

    State _state = State::Idle;
    bool _isPlaying = false;
};

}  // namespace Scripts::UI
