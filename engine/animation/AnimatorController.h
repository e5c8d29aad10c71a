#pragma once
// The data of an animator: its parameters, its states (each playing one clip) and the
// transitions between them. Filled from a JSON asset (AnimatorAssets.h) or in code.
//
// A transition leaves its state (or any state, from "*") when all its conditions hold
// and, if it has an exit time, when the state's normalised time (plays of its clip:
// 1 = one whole play) reaches the exit time; an exit time below 1 on a looping state is
// met again on every loop. A transition needs a condition or an exit time. Its duration
// (seconds) cross-fades the two states; 0 switches at once. Triggers are consumed by the
// transition they fire. Any-state transitions are tried first, then the state's own, in
// their order; one transition at most starts per update, and none while one runs.
//
// AnimatorGraph is the checked, indexed form that animators run; it is immutable and
// shared by every animator of the same controller.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;  // Greater and Less
};

struct AnimatorState {
    std::string name;
    std::string clip;  // a clip of the controller by name; empty plays nothing
    float speed = 1;
};

inline constexpr std::string_view kAnyState = "*";

struct AnimatorTransition {
    std::string from;  // a state, or kAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    // Any-state transitions only: may it restart the state it leads to?
    bool canTransitionToSelf = false;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimationClip> clips;
};

class AnimatorGraph {
  public:
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime;
        float duration;
        bool canTransitionToSelf;
    };
    struct State {
        std::string name;
        const AnimationClip* clip;  // the empty clip when none was found
        float speed;
    };

    // Checks and indexes the controller. Throws std::invalid_argument naming the fault
    // (an unknown state or parameter, a duplicate name, a condition that does not fit its
    // parameter, a transition with neither condition nor exit time). A state whose clip
    // is not in the controller logs one warning naming both and plays nothing.
    static std::shared_ptr<const AnimatorGraph> Build(AnimatorController controller);

    const std::string& Name() const { return controller_.name; }
    const std::vector<AnimatorParameter>& Parameters() const { return controller_.parameters; }
    const std::vector<State>& States() const { return states_; }
    const std::vector<Transition>& Transitions() const { return transitions_; }
    const std::vector<AnimationClip>& Clips() const { return controller_.clips; }
    int DefaultState() const { return defaultState_; }
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int FindParameter(int nameHash) const;

  private:
    AnimatorGraph() = default;
    void IndexStates();
    void IndexTransitions();

    AnimatorController controller_;
    AnimationClip emptyClip_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<int> parameterHashes_;
    int defaultState_ = 0;
};

// The id of a parameter or state name, for code that resolves names once.
int AnimatorHash(std::string_view name);

}  // namespace engine
