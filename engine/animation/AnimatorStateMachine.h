#pragma once
// The running state of one animator, without any scene: its parameter values, the
// state it plays and for how long, and the cross-fade to the next state while a
// transition runs. Advance moves time on and takes the transitions that are due (see
// AnimatorController.h for the rules).

#include <memory>
#include <vector>

#include "engine/animation/AnimatorController.h"

namespace engine {

class AnimatorStateMachine {
  public:
    explicit AnimatorStateMachine(std::shared_ptr<const AnimatorGraph> graph);

    const AnimatorGraph& Graph() const { return *graph_; }

    // --- parameters (by index into the graph's list) ---
    float Value(int parameter) const { return values_[static_cast<std::size_t>(parameter)]; }
    void SetValue(int parameter, float value) {
        values_[static_cast<std::size_t>(parameter)] = value;
    }

    // Back to the default state at its start, every parameter at its default.
    void Reset();
    // Jumps to a state at a normalised time, ending any transition.
    void Play(int state, float normalizedTime);
    void Advance(float seconds);

    // --- where it is ---
    struct Playback {
        int state = 0;
        float seconds = 0;  // since the state was entered (scaled by its speed)
    };
    const Playback& Current() const { return current_; }
    bool InTransition() const { return inTransition_; }
    const Playback& Next() const { return next_; }
    // How far the cross-fade is, 0 to 1.
    float TransitionWeight() const;
    // Plays of the state's clip so far (1.5: one and a half).
    float NormalizedTime(const Playback& playback) const;

  private:
    const AnimatorGraph::Transition* FindDueTransition(float before, float after) const;
    bool ConditionsHold(const AnimatorGraph::Transition& transition) const;
    bool ExitTimeReached(const AnimatorGraph::Transition& transition, float before,
                         float after) const;
    void Start(const AnimatorGraph::Transition& transition);
    void Enter(int state, float seconds);
    float Speed(int state) const;

    std::shared_ptr<const AnimatorGraph> graph_;
    std::vector<float> values_;
    Playback current_;
    Playback next_;
    bool inTransition_ = false;
    float transitionElapsed_ = 0;
    float transitionDuration_ = 0;
    // The normalised time at the end of the last advance (just below 0 on entering, so
    // that an exit time of 0 is met by the first advance).
    float lastNormalized_ = 0;
};

}  // namespace engine
