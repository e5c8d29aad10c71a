#pragma once
// The animator's hold on the scene: every property any clip of its controller drives,
// found once under the animator's object, with the value it had then (its default).
//
// Each evaluation starts from the defaults and lays the playing states' curves over
// them, so a property that the current state does not animate goes back to its default
// (a pooled object that comes back shows its resting pose). Rotation axes that no
// curve drives keep their default angles. A path or an opacity that is not found logs
// one warning per animator and its curves are skipped; targets destroyed later are
// skipped silently.

#include <string>
#include <vector>

#include "engine/animation/AnimatorStateMachine.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace engine {

class AlphaTarget;

class AnimatorBindings {
  public:
    // `owner` names the animator in warnings.
    void Bind(const AnimatorGraph& graph, GameObject& root, const std::string& owner);
    bool IsBound() const { return bound_; }
    // Writes the pose of the machine's current state (cross-faded into the next one).
    void Apply(const AnimatorStateMachine& machine);

  private:
    struct Target {
        Ref<GameObject> object;
        int position[3] = {-1, -1, -1};  // channel indices, -1: not driven
        int scale[3] = {-1, -1, -1};
        int rotation[3] = {-1, -1, -1};
        int alpha = -1;
        int active = -1;
        AlphaTarget* alphaTarget = nullptr;
        Ref<Component> alphaOwner;
        Vec3 defaultEuler{};
    };
    struct Channel {
        int target;
        AnimatedProperty property;
        float defaultValue;
    };

    int TargetFor(GameObject& root, const std::string& path, const std::string& owner);
    int ChannelFor(int target, AnimatedProperty property, const std::string& owner);
    void Sample(const AnimatorStateMachine& machine, const AnimatorStateMachine::Playback& playback,
                std::vector<float>& values) const;
    void Write(Target& target);

    bool bound_ = false;
    std::vector<Target> targets_;
    std::vector<std::string> targetPaths_;
    std::vector<Channel> channels_;
    // Per clip of the graph (by index), the channel of each of its curves (-1: skipped).
    std::vector<std::vector<int>> clipChannels_;
    const AnimationClip* firstClip_ = nullptr;
    std::vector<float> values_;
    std::vector<float> nextValues_;
};

}  // namespace engine
