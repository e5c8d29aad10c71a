/*
 * Switches UI transitions between states and plays the animation that belongs to the current one.
 * Show, Hide, Press and Click set the state, start the helper and pass the call on to the
 * children, while LateUpdate looks up the state's animation and advances the helper until it
 * stops. Enabled roots wait in one list shared by all transitions. A direct Show or Hide takes its
 * element off that list, so an explicit call made before the next LateUpdate wins over the enable
 * setting.
 */
#include "game/ui/UITransition.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace Scripts::UI {

namespace {

// m_DoOnNextUpdate: root transitions enabled since the last frame.
std::vector<engine::Ref<UITransition>>& DoOnNextUpdate() {
    static std::vector<engine::Ref<UITransition>> pending;
    return pending;
}

}  // namespace

// Reads the preset's own list directly, so a preset set inside a preset is not followed.
const std::vector<UIAnimationData>& UITransitionData::animationDatas() const {
    return m_Preset ? m_Preset->data.m_AnimationDatas : m_AnimationDatas;
}

// Entries whose transition has been destroyed are skipped here but stay in the list until it is
// next pruned or drained.
std::size_t UITransition::PendingEnableCount() {
    std::size_t live = 0;
    for (const auto& t : DoOnNextUpdate())
        live += t ? 1 : 0;
    return live;
}

void UITransition::Awake() {
    if (!m_Selectable)
        m_Selectable = gameObject().GetComponent<engine::Selectable>();
    Relatable::Awake();
}

void UITransition::OnEnable() {
    // Queued rather than applied at once; the search keeps an element from being listed twice.
    if (!parent() && m_StateOnEnable != StateOnEnable::None) {
        auto& pending = DoOnNextUpdate();
        if (std::find(pending.begin(), pending.end(), engine::Ref<UITransition>(this)) ==
            pending.end())
            pending.emplace_back(this);
    }
}

void UITransition::OnDisable() {
    DropFromPending();
}

void UITransition::DropFromPending() {
    auto& pending = DoOnNextUpdate();
    std::erase_if(pending,
                  [this](const engine::Ref<UITransition>& t) { return !t || t.Get() == this; });
}

// Holds a Ref instead of this, so a callback that outlives the transition does nothing.
UITransition::Callback UITransition::IdleCallback() {
    engine::Ref<UITransition> self = this;
    return [self] {
        if (UITransition* t = self.Get())
            t->Idle();
    };
}

// An early return drops the callback without running it. A new transition starts in Idle, not
// Hide, so a plain Show does nothing on it while Replay and Skip act. Once past the check, Play is
// handed to the helper as Replay, so the animation starts over.
void UITransition::Show(PlayMode mode, float delay, Callback callback) {
    if (mode == PlayMode::Play && _state != State::Hide)
        return;
    helper.Stop(false);
    helper.Play(PlayDirection::Reverse, mode == PlayMode::Skip ? PlayMode::Skip : PlayMode::Replay,
                IdleCallback(), m_ShowStateOption.m_AdditionalDelay + delay);
    _state = State::Show;
    helper.AddOnFinished(std::move(callback));
    _isPlaying = true;
    DropFromPending();
    // k counts just the children that take a delay, and is raised before use: with a step of 0.1
    // the first waits 0.1 and the second 0.2, and an ignoring child between them uses up no step.
    int k = 0;
    for (UITransition* child : SortedChildren(m_ShowStateOption.m_SortChildrenBy)) {
        if (child->m_ShowStateOption.m_IgnoreParent || mode == PlayMode::Skip ||
            m_ShowStateOption.m_SortChildrenBy == SortChildrenBy::None)
            child->Show(mode, 0, {});
        else
            child->Show(mode, static_cast<float>(++k) * m_ShowStateOption.m_ChildDelaySequencial,
                        {});
    }
}

// The state becomes Hide at once, so isShow is false while the element is still fading. No idle
// callback is passed, which is what keeps it hidden at the end. The caller's callback hangs on
// this element's own helper and does not wait for children with longer delays.
void UITransition::Hide(PlayMode mode, float delay, Callback callback) {
    if (mode == PlayMode::Play && _state == State::Hide)
        return;
    helper.Stop(false);
    helper.Play(PlayDirection::Forward, mode == PlayMode::Skip ? PlayMode::Skip : PlayMode::Replay,
                {}, m_HideStateOption.m_AdditionalDelay + delay);
    _state = State::Hide;
    helper.AddOnFinished(std::move(callback));
    _isPlaying = true;
    DropFromPending();
    int k = 0;
    for (UITransition* child : SortedChildren(m_HideStateOption.m_SortChildrenBy)) {
        if (child->m_HideStateOption.m_IgnoreParent || mode == PlayMode::Skip ||
            m_HideStateOption.m_SortChildrenBy == SortChildrenBy::None)
            child->Hide(mode, 0, {});
        else
            child->Hide(mode, static_cast<float>(++k) * m_HideStateOption.m_ChildDelaySequencial,
                        {});
    }
}

// Not passed to the children: each returns to Idle through its own callback.
void UITransition::Idle() {
    _state = State::Idle;
    helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0);
    _isPlaying = true;
}

// A forward press has no idle callback, so the element holds its pressed pose until the release.
// The state is Press in both directions because the reverse plays the same animation.
void UITransition::Press(PlayDirection dir) {
    // The player keeps its progress: only the direction changes, and it resumes.
    helper.Play(dir, PlayMode::Play, dir == PlayDirection::Forward ? Callback{} : IdleCallback(),
                0);
    _state = State::Press;
    _isPlaying = true;
    for (UITransition* child : children())
        child->Press(dir);
}

// A second click during the animation does not restart it, but its callback is still added.
void UITransition::Click(Callback callback) {
    if (_state != State::Click) {
        _state = State::Click;
        helper.Play(PlayDirection::Forward, PlayMode::Replay, IdleCallback(), 0);
    }
    _state = State::Click;
    helper.AddOnFinished(std::move(callback));
    _isPlaying = true;
    for (UITransition* child : children())
        child->Click({});
}

// The first entry for a state wins; later duplicates are ignored.
const UIAnimationData* UITransition::AnimationFor(State state) const {
    for (const UIAnimationData& data : m_TransitionData.animationDatas())
        if (data.m_State == state)
            return &data;
    return nullptr;
}

// Sorts a copy, leaving the children list as it is. Descending swaps the compared keys instead of
// reversing the result, so children with equal keys keep their list order both ways.
std::vector<UITransition*> UITransition::SortedChildren(SortChildrenBy order) const {
    std::vector<UITransition*> list = children();
    auto byKey = [&list](auto key, bool descending) {
        std::stable_sort(list.begin(), list.end(), [&](UITransition* a, UITransition* b) {
            return descending ? key(*b) < key(*a) : key(*a) < key(*b);
        });
    };
    auto sibling = [](const UITransition& t) { return t.transform().SiblingIndex(); };
    auto x = [](const UITransition& t) { return t.transform().Position().x; };
    auto y = [](const UITransition& t) { return t.transform().Position().y; };
    switch (order) {
        case SortChildrenBy::None:
            break;
        case SortChildrenBy::Hierarchy:
            byKey(sibling, false);
            break;
        case SortChildrenBy::HierarchyDesc:
            byKey(sibling, true);
            break;
        case SortChildrenBy::PositionX:
            byKey(x, false);
            break;
        case SortChildrenBy::PositionXDesc:
            byKey(x, true);
            break;
        case SortChildrenBy::PositionY:
            byKey(y, false);
            break;
        case SortChildrenBy::PositionYDesc:
            byKey(y, true);
            break;
    }
    return list;
}

void UITransition::ApplyStateOnEnable() {
    switch (m_StateOnEnable) {
        case StateOnEnable::None:
            break;
        case StateOnEnable::Hide:
            Hide(PlayMode::Play, 0, {});
            break;
        case StateOnEnable::HideAlways:
            Hide(PlayMode::Replay, 0, {});
            break;
        case StateOnEnable::HideSkipped:
            Hide(PlayMode::Skip, 0, {});
            break;
        case StateOnEnable::Show:
            Show(PlayMode::Play, 0, {});
            break;
        case StateOnEnable::ShowAlways:
            Show(PlayMode::Replay, 0, {});
            break;
        case StateOnEnable::ShowSkipped:
            Show(PlayMode::Skip, 0, {});
            break;
    }
}

void UITransition::LateUpdate() {
    FollowHierarchy();
    auto& pending = DoOnNextUpdate();
    if (!pending.empty()) {
        // Moved out before the loop because Show and Hide erase from the shared list, which would
        // invalidate an iteration over it. Roots enabled during the loop wait for the next
        // LateUpdate.
        const std::vector<engine::Ref<UITransition>> due = std::move(pending);
        pending.clear();
        for (const auto& entry : due)
            if (UITransition* t = entry.Get())
                t->ApplyStateOnEnable();
    }
    if (!_isPlaying)
        return;
    if (const UIAnimationData* animation = AnimationFor(_state)) {
        helper.Update(gameObject(), animation->tweenDatas(), m_IgnoreTimeScale,
                      _state == State::Show, _state != State::Idle);
        _isPlaying = helper.isPlaying;
    } else {
        // Reached, for example, when a finished Show falls into Idle under a preset with no Idle
        // animation.
        helper.Stop(false);
        _isPlaying = false;
    }
}

void UITransition::OnPointerDown(const engine::PointerEventData&) {
    if (HasControl())
        Press(PlayDirection::Forward);
}

// A release that becomes a click is left to OnPointerClick and one that ends a drag to OnEndDrag.
// The state check keeps a release from disturbing a Show or Hide that has replaced the press.
void UITransition::OnPointerUp(const engine::PointerEventData& event) {
    if (HasControl() && !event.dragging && !event.eligibleForClick && _state == State::Press)
        Press(PlayDirection::Reverse);
}

void UITransition::OnPointerClick(const engine::PointerEventData&) {
    if (HasControl())
        Click({});
}

// Covers the release OnPointerUp skips while dragging; without it the element would stay pressed.
void UITransition::OnEndDrag(const engine::PointerEventData& event) {
    if (HasControl() && !event.eligibleForClick && _state == State::Press)
        Press(PlayDirection::Reverse);
}

}  // namespace Scripts::UI
