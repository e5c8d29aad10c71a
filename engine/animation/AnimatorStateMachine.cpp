/*
 * Moves one animator through its shared graph. Advance moves the clocks first, then either carries
 * on the running cross-fade or asks FindDueTransition for one transition, which Start turns into
 * an instant switch or a new fade. Exit times are judged on the step from lastNormalized_ to the
 * new normalised time, so current_ changes state only through Enter, which sets the clock and that
 * mark together.
 */
#include "engine/animation/AnimatorStateMachine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {
// Below zero because an exit time on a loop is met when a floor rises: for exit time 0,
// floor(-1e-6) is -1 and floor(0.1) is 0.
constexpr float kJustEntered = -1e-6f;
// A state's clock stops here: far past any clip, and finite, however fast it runs.
constexpr double kMaxStateSeconds = 1e9;

// `time` moved on by `step`, kept finite: an infinite or NaN step (a speed of 3e38 times
// another) leaves the clock at its limit or where it was.
float MovedOn(float time, float step) {
    const double moved = static_cast<double>(time) + static_cast<double>(step);
    // Tested before the clamp, which would hand a NaN back because its comparisons with one are
    // all false.
    if (std::isnan(moved))
        return time;
    return static_cast<float>(std::clamp(moved, -kMaxStateSeconds, kMaxStateSeconds));
}
}  // namespace

AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorGraph> graph)
    : graph_(std::move(graph)) {
    Reset();
}

void AnimatorStateMachine::Reset() {
    // Rebuilt in the order of the graph's list, since conditions and callers address values by
    // that index.
    values_.clear();
    for (const AnimatorParameter& parameter : graph_->Parameters())
        values_.push_back(parameter.defaultValue);
    inTransition_ = false;
    Enter(graph_->DefaultState(), 0);
}

void AnimatorStateMachine::Enter(int state, float seconds) {
    current_ = {state, seconds};
    // A state entered part-way has its earlier exit points behind it: entered at 0.5, a looping
    // state with exit time 0.25 waits until 1.25.
    lastNormalized_ = seconds > 0 ? NormalizedTime(current_) : kJustEntered;
}

void AnimatorStateMachine::Play(int state, float normalizedTime) {
    inTransition_ = false;
    const float length = graph_->States()[static_cast<std::size_t>(state)].clip->Length();
    // An infinite or NaN time starts the state at 0, and a product too large for a float is held
    // at the clock's limit by MovedOn.
    Enter(state, MovedOn(0, std::isfinite(normalizedTime) ? normalizedTime * length : 0));
}

float AnimatorStateMachine::Speed(int state) const {
    return graph_->States()[static_cast<std::size_t>(state)].speed;
}

float AnimatorStateMachine::NormalizedTime(const Playback& playback) const {
    const auto& state = graph_->States()[static_cast<std::size_t>(playback.state)];
    const float length = state.clip->Length();
    // A clip without length stays at 0, so an exit time of 1 is never reached there.
    return length > 0 ? playback.seconds / length : 0;
}

float AnimatorStateMachine::TransitionWeight() const {
    if (!inTransition_)
        return 0;
    return transitionDuration_ > 0 ? Clamp01(transitionElapsed_ / transitionDuration_) : 1;
}

void AnimatorStateMachine::Advance(float seconds) {
    if (std::isnan(seconds))
        return;
    if (inTransition_) {
        // Each clock runs at its own state's speed but the fade runs in plain seconds: a 0.25 s
        // fade into a state of speed 2 ends with that state at 0.5 s.
        current_.seconds = MovedOn(current_.seconds, seconds * Speed(current_.state));
        next_.seconds = MovedOn(next_.seconds, seconds * Speed(next_.state));
        transitionElapsed_ = MovedOn(transitionElapsed_, seconds);
        if (transitionElapsed_ >= transitionDuration_) {
            inTransition_ = false;
            // The incoming clock is carried over so the clip does not jump back to its start when
            // the fade ends.
            Enter(next_.state, next_.seconds);
        }
        return;
    }
    current_.seconds = MovedOn(current_.seconds, seconds * Speed(current_.state));
    const float before = lastNormalized_;
    const float after = NormalizedTime(current_);
    // Stored before Start runs: an instant switch sets this mark for the new state, and a later
    // store would overwrite it with the old state's time.
    lastNormalized_ = after;
    if (const auto* transition = FindDueTransition(before, after))
        Start(*transition);
}

const AnimatorGraph::Transition* AnimatorStateMachine::FindDueTransition(float before,
                                                                         float after) const {
    // Any-state transitions come first, then the state's own, each in list order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& transition : graph_->Transitions()) {
            const bool anyState = transition.from < 0;
            if (anyState != (pass == 0))
                continue;
            if (!anyState && transition.from != current_.state)
                continue;
            // Without this test, an any-state transition whose bool stays set would restart its
            // own target on every advance.
            if (anyState && transition.to == current_.state && !transition.canTransitionToSelf)
                continue;
            if (ConditionsHold(transition) && ExitTimeReached(transition, before, after))
                return &transition;
        }
    }
    return nullptr;
}

bool AnimatorStateMachine::ConditionsHold(const AnimatorGraph::Transition& transition) const {
    // An empty list holds, which leaves the exit time alone to decide. Greater and Less are
    // strict, so a value equal to the threshold meets neither.
    for (const auto& condition : transition.conditions) {
        const float value = Value(condition.parameter);
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If:
                holds = value != 0;
                break;
            case AnimatorConditionMode::IfNot:
                holds = value == 0;
                break;
            case AnimatorConditionMode::Greater:
                holds = value > condition.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = value < condition.threshold;
                break;
        }
        if (!holds)
            return false;
    }
    return true;
}

bool AnimatorStateMachine::ExitTimeReached(const AnimatorGraph::Transition& transition,
                                           float before, float after) const {
    if (!transition.hasExitTime)
        return true;
    // With exit time 0.25 on a loop, going from 1.2 to 1.3 lifts the floor from 0 to 1 and is met;
    // 1.3 to 1.4 stays at 1 and is not.
    const float exit = transition.exitTime;
    const bool loops = graph_->States()[static_cast<std::size_t>(current_.state)].clip->loop;
    // Below one play on a looping state: met each time a loop passes that point.
    if (loops && exit < 1)
        return std::floor(after - exit) > std::floor(before - exit);
    // Otherwise met from that point on (a state that has ended keeps its end pose).
    return after >= exit;
}

void AnimatorStateMachine::Start(const AnimatorGraph::Transition& transition) {
    // Clears just the triggers this transition names; others stay set and can fire a later one.
    for (const auto& condition : transition.conditions)
        if (graph_->Parameters()[static_cast<std::size_t>(condition.parameter)].type ==
            AnimatorParameterType::Trigger)
            SetValue(condition.parameter, 0);
    if (transition.duration <= 0) {
        Enter(transition.to, 0);
        return;
    }
    inTransition_ = true;
    // The old state stays in current_ and keeps playing until Advance ends the fade.
    next_ = {transition.to, 0};
    transitionElapsed_ = 0;
    transitionDuration_ = transition.duration;
}

}  // namespace engine
