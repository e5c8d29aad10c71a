/*
 * Checks a controller described by names and turns it into the indexed form that an animator
 * plays. Build is the way in: it checks names and clips, takes over the controller, then resolves
 * states and transitions to pointers and indices. A broken rule throws std::invalid_argument and
 * no graph comes out; a state whose clip is missing is let through with a warning.
 */
#include "engine/animation/AnimatorController.h"

#include <cstdint>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {

[[noreturn]] void Fail(const AnimatorController& controller, const std::string& what) {
    throw std::invalid_argument("Animator controller '" + controller.name + "': " + what);
}

// Lookups by name return a single match, so a second item of the same name could not be told from
// the first. Positions in the message count from 0.
template <class T>
void RequireUniqueNames(const AnimatorController& controller, const std::vector<T>& items,
                        const char* kind) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name.empty())
            Fail(controller, std::string(kind) + " " + std::to_string(i) + " has no name");
        for (std::size_t j = 0; j < i; ++j)
            if (items[j].name == items[i].name)
                Fail(controller,
                     std::string("two ") + kind + "s are named '" + items[i].name + "'");
    }
}

// Equal times pass, so a curve may hold two keys at one moment. A curve with fewer than two keys
// has nothing to compare.
void CheckClip(const AnimatorController& controller, AnimationClip& clip) {
    for (AnimationCurve& curve : clip.curves) {
        for (std::size_t k = 1; k < curve.keys.size(); ++k)
            if (curve.keys[k].time < curve.keys[k - 1].time)
                Fail(controller, "clip '" + clip.name + "': the keys of '" + curve.path + "' " +
                                     std::string(AnimatedPropertyName(curve.property)) +
                                     " are not in time order");
        // An active flag has no in-between.
        if (curve.property == AnimatedProperty::Active)
            curve.interpolation = CurveInterpolation::Step;
    }
}

bool ConditionFits(AnimatorParameterType type, AnimatorConditionMode mode) {
    switch (type) {
        case AnimatorParameterType::Float:
            return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
        case AnimatorParameterType::Bool:
            return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
        case AnimatorParameterType::Trigger:
            return mode == AnimatorConditionMode::If;
    }
    return false;
}

}  // namespace

int AnimatorHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        // The cast gives a byte above 127 the same hash whether char is signed or not. The
        // unsigned multiplication wraps modulo 2 to the power 32, and the returned id may be
        // negative.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

std::shared_ptr<const AnimatorGraph> AnimatorGraph::Build(AnimatorController controller) {
    if (controller.states.empty())
        Fail(controller, "it has no state");
    RequireUniqueNames(controller, controller.states, "state");
    RequireUniqueNames(controller, controller.parameters, "parameter");
    RequireUniqueNames(controller, controller.clips, "clip");
    for (AnimationClip& clip : controller.clips)
        CheckClip(controller, clip);

    std::shared_ptr<AnimatorGraph> graph(new AnimatorGraph());
    // Has to come before the indexing: states_ points at clips inside this controller_, so its
    // clip list must not change afterwards.
    graph->controller_ = std::move(controller);
    graph->emptyClip_.name = "";
    // Kept in the order of the parameters, so that a position found by hash is also the
    // parameter's index.
    for (const AnimatorParameter& parameter : graph->controller_.parameters)
        graph->parameterHashes_.push_back(AnimatorHash(parameter.name));
    // States first: transitions are resolved by FindState, which searches the list filled here.
    graph->IndexStates();
    graph->IndexTransitions();
    return graph;
}

void AnimatorGraph::IndexStates() {
    for (const AnimatorState& state : controller_.states) {
        // The empty clip stands in for a clip that is not named or not found, so a state's clip
        // pointer is never null.
        const AnimationClip* clip = &emptyClip_;
        if (!state.clip.empty()) {
            for (const AnimationClip& c : controller_.clips)
                if (c.name == state.clip)
                    clip = &c;
            if (clip == &emptyClip_)
                Log::Warning("Animator controller '" + controller_.name + "': state '" +
                             state.name + "' plays clip '" + state.clip +
                             "', which it does not have; the state plays nothing");
        }
        states_.push_back({state.name, clip, state.speed});
    }
    // Without a named default the first state is used; Build has already made sure that there is
    // one.
    defaultState_ = 0;
    if (!controller_.defaultState.empty()) {
        defaultState_ = FindState(controller_.defaultState);
        if (defaultState_ < 0)
            Fail(controller_,
                 "the default state '" + controller_.defaultState + "' does not exist");
    }
}

void AnimatorGraph::IndexTransitions() {
    for (const AnimatorTransition& t : controller_.transitions) {
        const std::string label = "the transition '" + t.from + "' -> '" + t.to + "'";
        const int from = t.from == kAnyState ? -1 : FindState(t.from);
        const int to = FindState(t.to);
        // In from, -1 means both any state and not found, so the name is looked at again to tell
        // them apart. A transition cannot lead to any state, so for to it is an error.
        if ((from < 0 && t.from != kAnyState) || to < 0)
            Fail(controller_, label + " names a state that does not exist");
        // Otherwise nothing would say when the transition is due.
        if (t.conditions.empty() && !t.hasExitTime)
            Fail(controller_, label + " has neither a condition nor an exit time");
        if (t.duration < 0 || t.exitTime < 0)
            Fail(controller_, label + " has a negative duration or exit time");
        Transition indexed{
            from, to, {}, t.hasExitTime, t.exitTime, t.duration, t.canTransitionToSelf};
        for (const AnimatorCondition& c : t.conditions) {
            const int parameter = FindParameter(c.parameter);
            if (parameter < 0)
                Fail(controller_,
                     label + " tests the parameter '" + c.parameter + "', which does not exist");
            // For example, "greater" on a bool or "ifNot" on a trigger is refused. The index is
            // known to be valid by now.
            if (!ConditionFits(controller_.parameters[parameter].type, c.mode))
                Fail(controller_,
                     label + " tests '" + c.parameter + "' in a way its type does not allow");
            indexed.conditions.push_back({parameter, c.mode, c.threshold});
        }
        transitions_.push_back(std::move(indexed));
    }
}

int AnimatorGraph::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int AnimatorGraph::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < controller_.parameters.size(); ++i)
        if (controller_.parameters[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// An id that matches no parameter gives -1, as an unknown name does.
int AnimatorGraph::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameterHashes_.size(); ++i)
        if (parameterHashes_[i] == nameHash)
            return static_cast<int>(i);
    return -1;
}

}  // namespace engine
