/*
 * Plays an animator graph on a game object. Setting a controller creates a state machine for the
 * graph; parameter writes and Play change that machine, and Advance moves it on and writes the
 * resulting pose through the bindings. Writing a pose can run hooks that call back into the
 * animator, so a flag held during the write makes a nested Advance do nothing and a nested
 * controller change wait. Misuse, such as an unknown name or a wrong type, is logged once per
 * controller and otherwise ignored.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/animation/AnimatorAssets.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorGraph> graph) {
    if (applying_) {
        // Asked from a hook that the pose's writes ran (an object switched on or off):
        // the bindings being written must outlive the walk, so the change waits for it.
        pendingGraph_ = std::move(graph);
        return;
    }
    // The machine and the bindings belong to the old graph, so both are dropped; the next Advance
    // binds again. Clearing the warnings lets the new controller report its own problems. A null
    // graph leaves the animator without a machine.
    graph_ = std::move(graph);
    machine_.reset();
    if (graph_)
        machine_.emplace(graph_);
    bindings_ = AnimatorBindings{};
    warned_.clear();
}

void Animator::SetController(std::string_view assetName) {
    try {
        SetController(AnimatorAssets::Load(assetName));
    } catch (const std::exception& e) {
        Log::Error("Animator on '" + Name() + "': " + e.what());
        // A failed load removes the previous controller too, instead of letting it play on. The
        // typed null pointer selects the overload that takes a graph.
        SetController(std::shared_ptr<const AnimatorGraph>{});
    }
}

void Animator::SetController(AnimatorController controller) {
    try {
        SetController(AnimatorGraph::Build(std::move(controller)));
    } catch (const std::invalid_argument& e) {
        Log::Error("Animator on '" + Name() + "': " + e.what());
        SetController(std::shared_ptr<const AnimatorGraph>{});
    }
}

// Repeats are recognised by the key, not the message, so a call made every frame logs one line
// until the controller changes.
void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end())
        return;
    warned_.push_back(key);
    Log::Warning("Animator on '" + Name() + "': " + message);
}

std::string Animator::Label(const Parameter& parameter) const {
    return parameter.name.empty() ? "with id " + std::to_string(parameter.id)
                                  : "'" + std::string(parameter.name) + "'";
}

Animator::Parameter Animator::Resolve(std::string_view name) const {
    // An index of -1 marks a parameter that was not found; Fits later refuses it, so callers need
    // no check of their own.
    return Warned({graph_ ? graph_->FindParameter(name) : -1, name, AnimatorHash(name)});
}

Animator::Parameter Animator::Resolve(int id) const {
    return Warned({graph_ ? graph_->FindParameter(id) : -1, {}, id});
}

// Says once why a parameter cannot be used: no controller, or none of that name or id.
Animator::Parameter Animator::Warned(Parameter parameter) const {
    if (!graph_)
        WarnOnce("no controller", "it has no controller, so its parameters are ignored");
    else if (parameter.index < 0)
        WarnOnce("parameter " + Label(parameter),
                 "its controller '" + graph_->Name() + "' has no parameter " + Label(parameter));
    return parameter;
}

// The gate before each read or write of a value. A missing parameter or controller fails silently
// here because Warned reports it when the parameter is resolved; only a type mismatch is reported
// from here.
bool Animator::Fits(const Parameter& parameter, AnimatorParameterType type) const {
    if (parameter.index < 0 || !machine_)
        return false;
    const auto actual = graph_->Parameters()[static_cast<std::size_t>(parameter.index)].type;
    if (actual == type)
        return true;
    WarnOnce("type " + Label(parameter), "its parameter " + Label(parameter) + " is a " +
                                             TypeName(actual) + ", not a " + TypeName(type));
    return false;
}

// The machine holds each kind of parameter as a float: a raised trigger is 1 and a lowered one 0,
// as with bools.
void Animator::RaiseTrigger(const Parameter& parameter) {
    if (Fits(parameter, AnimatorParameterType::Trigger))
        machine_->SetValue(parameter.index, 1);
}

void Animator::LowerTrigger(const Parameter& parameter) {
    if (Fits(parameter, AnimatorParameterType::Trigger))
        machine_->SetValue(parameter.index, 0);
}

void Animator::WriteBool(const Parameter& parameter, bool value) {
    if (Fits(parameter, AnimatorParameterType::Bool))
        machine_->SetValue(parameter.index, value ? 1.0f : 0.0f);
}

void Animator::WriteFloat(const Parameter& parameter, float value) {
    if (Fits(parameter, AnimatorParameterType::Float))
        machine_->SetValue(parameter.index, value);
}

// An unusable parameter reads as 0, which a caller cannot tell from a stored 0.
float Animator::Read(const Parameter& parameter, AnimatorParameterType type) const {
    return Fits(parameter, type) ? machine_->Value(parameter.index) : 0.0f;
}

AnimatorStateInfo Animator::InfoOf(const AnimatorStateMachine::Playback& playback) const {
    const auto& state = graph_->States()[static_cast<std::size_t>(playback.state)];
    return {state.name, machine_->NormalizedTime(playback), state.clip->Length(), state.clip->loop};
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    return machine_ ? InfoOf(machine_->Current()) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextStateInfo() const {
    if (!machine_)
        return {};
    // Outside a transition there is no next state, so the current one is reported.
    return InfoOf(machine_->InTransition() ? machine_->Next() : machine_->Current());
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!machine_) {
        WarnOnce("no controller", "it has no controller, so it cannot play a state");
        return;
    }
    const int state = graph_->FindState(stateName);
    if (state < 0) {
        WarnOnce("state " + std::string(stateName), "its controller '" + graph_->Name() +
                                                        "' has no state '" +
                                                        std::string(stateName) + "'");
        return;
    }
    if (!std::isfinite(normalizedTime)) {
        WarnOnce("time", "a normalised time of " + std::to_string(normalizedTime) +
                             " is refused; the state plays from its start");
        // Only the time is replaced; the requested state still plays.
        normalizedTime = 0;
    }
    machine_->Play(state, normalizedTime);
}

// Zero and negative speeds are accepted; only NaN and infinity are refused, since they would spoil
// the time handed to the machine.
void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed)) {
        WarnOnce("speed", "a speed of " + std::to_string(speed) + " is refused; it stays " +
                              std::to_string(speed_));
        return;
    }
    speed_ = speed;
}

void Animator::Advance(float seconds) {
    // A hook run by the pose's writes that advances again: the pose is being written.
    if (!machine_ || applying_)
        return;
    // Binding waits for the first Advance after a controller change, so children added between
    // SetController and that call can still be found.
    if (!bindings_.IsBound())
        bindings_.Bind(*graph_, gameObject(), Name());
    // The speed scales the step: 0.02 seconds at speed 2 moves the machine by 0.04.
    machine_->Advance(seconds * speed_);
    // Held only while the pose is written. It must be down again before the waiting controller is
    // set below, or SetController would put it off once more.
    applying_ = true;
    bindings_.Apply(*machine_);
    applying_ = false;
    // Tests whether a change is waiting, not whether its graph is null: a hook may have asked for
    // no controller at all. If several changes came, the last one wins.
    if (pendingGraph_) {
        std::shared_ptr<const AnimatorGraph> next = std::move(*pendingGraph_);
        // Moving the pointer out leaves the optional engaged, so without this reset the next
        // Advance would set a null controller.
        pendingGraph_.reset();
        SetController(std::move(next));
    }
}

void Animator::LateUpdate() {
    Advance(updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime()
                                                            : Time::DeltaTime());
}

void Animator::OnDisable() {
    // Only the machine starts over; the graph and bindings stay, so enabling the animator again
    // needs no new binding.
    if (machine_ && !keepStateOnDisable_)
        machine_->Reset();
}

}  // namespace engine
