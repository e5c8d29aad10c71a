#pragma once
// Plays an animator controller on its object and the objects below it.
//
//   auto& animator = panel.AddComponent<Animator>();
//   animator.SetController("GameStartPanel");      // animation/GameStartPanel.json
//   animator.SetTrigger("StartTrigger");
//   static const int kIsActive = AnimatorHash("IsActive");
//   animator.SetBool(kIsActive, true);
//
// Each LateUpdate advances it by the frame's scaled time (or the unscaled time, per
// animator) times its speed, takes the transitions that are due and writes the pose.
// The first evaluation binds the controller's curves to the objects then below the
// animator and takes their values as defaults (AnimatorBindings.h).
//
// Disabling the animator (or its object) returns it to its default state and its
// parameters to their defaults, unless KeepStateOnDisable is set; the pose written last
// stays until the next evaluation. Parameters may be set at any time.
//
// A state's clock stays finite whatever the speeds (it stops at a limit far past any
// clip), so a curve is always read within its keys. A controller set from a hook that
// the pose's writes run (an object switched on or off below the animator) takes effect
// once the pose is written.
//
// Faults never stop the game: a controller that cannot be loaded logs an error and the
// animator does nothing; an unknown parameter, a parameter of another type, or an
// unknown state logs one warning per name and animator and is ignored.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorBindings.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateMachine.h"
#include "engine/scene/Component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// What a state of an animator is doing.
struct AnimatorStateInfo {
    std::string_view name;
    float normalizedTime = 0;  // plays of its clip so far
    float length = 0;          // seconds of one play
    bool loop = false;
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator final : public Component {
  public:
    // --- controller ---
    void SetController(std::shared_ptr<const AnimatorGraph> graph);
    // Loads the named controller asset (AnimatorAssets.h).
    void SetController(std::string_view assetName);
    // Checks and uses a controller built in code.
    void SetController(AnimatorController controller);
    const AnimatorGraph* Controller() const { return graph_.get(); }

    // --- parameters, by name or by AnimatorHash(name) ---
    void SetTrigger(std::string_view name) { RaiseTrigger(Resolve(name)); }
    void SetTrigger(int id) { RaiseTrigger(Resolve(id)); }
    void ResetTrigger(std::string_view name) { LowerTrigger(Resolve(name)); }
    void ResetTrigger(int id) { LowerTrigger(Resolve(id)); }
    void SetBool(std::string_view name, bool value) { WriteBool(Resolve(name), value); }
    void SetBool(int id, bool value) { WriteBool(Resolve(id), value); }
    bool GetBool(std::string_view name) const {
        return Read(Resolve(name), AnimatorParameterType::Bool) != 0;
    }
    bool GetBool(int id) const { return Read(Resolve(id), AnimatorParameterType::Bool) != 0; }
    void SetFloat(std::string_view name, float value) { WriteFloat(Resolve(name), value); }
    void SetFloat(int id, float value) { WriteFloat(Resolve(id), value); }
    float GetFloat(std::string_view name) const {
        return Read(Resolve(name), AnimatorParameterType::Float);
    }
    float GetFloat(int id) const { return Read(Resolve(id), AnimatorParameterType::Float); }

    // --- states ---
    AnimatorStateInfo GetCurrentStateInfo() const;
    // The state being faded into; the current one's info when no transition runs.
    AnimatorStateInfo GetNextStateInfo() const;
    bool IsInTransition() const { return machine_ && machine_->InTransition(); }
    bool IsInState(std::string_view stateName) const {
        return GetCurrentStateInfo().IsName(stateName);
    }
    // Jumps to a state, at a normalised time, ending any transition. A NaN or infinite
    // time plays it from its start, with a warning.
    void Play(std::string_view stateName, float normalizedTime = 0);

    // --- time ---
    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    float Speed() const { return speed_; }
    // A NaN or infinite speed is refused with a warning; the speed stays.
    void SetSpeed(float speed);
    bool KeepStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }
    // Advances by `seconds` (times the speed) and writes the pose now, as LateUpdate does.
    void Advance(float seconds);

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    // A parameter by name or id, checked; what the call wants is checked where it is used.
    struct Parameter {
        int index = -1;
        std::string_view name;  // empty when asked by id
        int id = 0;
    };
    Parameter Resolve(std::string_view name) const;
    Parameter Resolve(int id) const;
    Parameter Warned(Parameter parameter) const;
    void RaiseTrigger(const Parameter& parameter);
    void LowerTrigger(const Parameter& parameter);
    void WriteBool(const Parameter& parameter, bool value);
    void WriteFloat(const Parameter& parameter, float value);
    float Read(const Parameter& parameter, AnimatorParameterType type) const;
    bool Fits(const Parameter& parameter, AnimatorParameterType type) const;
    std::string Label(const Parameter& parameter) const;
    AnimatorStateInfo InfoOf(const AnimatorStateMachine::Playback& playback) const;
    void WarnOnce(const std::string& key, const std::string& message) const;

    std::shared_ptr<const AnimatorGraph> graph_;
    std::optional<AnimatorStateMachine> machine_;
    AnimatorBindings bindings_;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    float speed_ = 1;
    bool keepStateOnDisable_ = false;
    bool applying_ = false;
    std::optional<std::shared_ptr<const AnimatorGraph>> pendingGraph_;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
