/*
 * Connects the curves of a controller to the scene objects they drive and writes sampled poses to
 * them. Bind resolves the curves' paths once into targets (objects) and channels (one property of
 * one target, with its value at that moment). Apply then works on arrays of floats indexed by
 * channel: it samples the current state, blends in the next one during a transition and writes the
 * result target by target. Bind has to run before Apply has any effect, and the graph must outlive
 * the binding, which keeps a pointer to its first clip.
 */
#include "engine/animation/AnimatorBindings.h"

#include <algorithm>

#include "engine/animation/AlphaTarget.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

float& Axis(Vec3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Which of the three axes of a vector property, or -1.
int AxisOf(AnimatedProperty property, AnimatedProperty x) {
    // Relies on the x, y and z enumerators of a property standing next to each other in that
    // order: y minus x is 1, while a property of another group falls outside 0 to 2.
    const int offset = static_cast<int>(property) - static_cast<int>(x);
    return offset >= 0 && offset < 3 ? offset : -1;
}

// Walks down one name per step. An empty path is the root itself, and a name not found ends the
// walk with null. For "Panel/Icon" start goes 0, 6, 11: with no slash left, end is clamped to the
// size, 10, and the loop stops.
Transform* FindPath(Transform& root, const std::string& path) {
    Transform* at = &root;
    std::size_t start = 0;
    while (at && start < path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        at = at->Find(path.substr(start, end - start));
        start = end + 1;
    }
    return at;
}

AlphaTarget* FindAlphaTarget(GameObject& object, Component*& owner) {
    for (const auto& component : object.Components())
        if (auto* target = dynamic_cast<AlphaTarget*>(component.get());
            target && component->IsAlive()) {
            owner = component.get();
            return target;
        }
    return nullptr;
}

}  // namespace

void AnimatorBindings::Bind(const AnimatorGraph& graph, GameObject& root,
                            const std::string& owner) {
    targets_.clear();
    targetPaths_.clear();
    channels_.clear();
    clipChannels_.clear();
    std::vector<std::string> missing;
    for (const AnimationClip& clip : graph.Clips()) {
        auto& channels = clipChannels_.emplace_back();
        for (const AnimationCurve& curve : clip.curves) {
            int target = TargetFor(root, curve.path, owner);
            if (target < 0 &&
                std::find(missing.begin(), missing.end(), curve.path) == missing.end()) {
                missing.push_back(curve.path);
                Log::Warning("Animator on '" + owner + "': clip '" + clip.name + "' animates '" +
                             curve.path +
                             "', which is not below the animator; its curves are skipped");
            }
            // Skipped curves get an entry as well, so that entry i of a clip stays matched to its
            // curve i.
            channels.push_back(target < 0 ? -1 : ChannelFor(target, curve.property, owner));
        }
    }
    values_.assign(channels_.size(), 0);
    nextValues_.assign(channels_.size(), 0);
    firstClip_ = graph.Clips().empty() ? nullptr : graph.Clips().data();
    bound_ = true;
}

int AnimatorBindings::TargetFor(GameObject& root, const std::string& path, const std::string&) {
    for (std::size_t i = 0; i < targetPaths_.size(); ++i)
        if (targetPaths_[i] == path)
            return static_cast<int>(i);
    Transform* found = FindPath(root.transform(), path);
    if (!found)
        return -1;
    Target target;
    target.object = &found->gameObject();
    // Kept from binding time, so that Write starts from these angles and not from those it wrote
    // last.
    target.defaultEuler = found->LocalEulerAngles();
    targets_.push_back(target);
    targetPaths_.push_back(path);
    return static_cast<int>(targets_.size()) - 1;
}

// Curves of different clips that drive the same property of the same target share one channel,
// which is what lets a cross-fade mix them value by value.
int AnimatorBindings::ChannelFor(int targetIndex, AnimatedProperty property,
                                 const std::string& owner) {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].target == targetIndex && channels_[i].property == property)
            return static_cast<int>(i);
    Target& target = targets_[static_cast<std::size_t>(targetIndex)];
    GameObject& object = *target.object;
    const Transform& t = object.transform();
    // The index that the push_back at the end will fill. The alpha branch that finds no target
    // returns before it records this index, so no slot points at a channel that does not exist.
    const int channel = static_cast<int>(channels_.size());
    float value = 0;
    if (int axis = AxisOf(property, AnimatedProperty::PositionX); axis >= 0) {
        target.position[axis] = channel;
        Vec3 p = t.LocalPosition();
        value = Axis(p, axis);
    } else if (axis = AxisOf(property, AnimatedProperty::ScaleX); axis >= 0) {
        target.scale[axis] = channel;
        Vec3 s = t.LocalScale();
        value = Axis(s, axis);
    } else if (axis = AxisOf(property, AnimatedProperty::RotationX); axis >= 0) {
        target.rotation[axis] = channel;
        value = Axis(target.defaultEuler, axis);
    } else if (property == AnimatedProperty::Alpha) {
        Component* alphaOwner = nullptr;
        target.alphaTarget = FindAlphaTarget(object, alphaOwner);
        if (!target.alphaTarget) {
            Log::Warning("Animator on '" + owner + "': '" + object.Name() +
                         "' has nothing with an opacity to animate; its alpha curves are skipped");
            return -1;
        }
        target.alphaOwner = alphaOwner;
        target.alpha = channel;
        value = target.alphaTarget->Alpha();
    } else {
        target.active = channel;
        value = object.ActiveSelf() ? 1.0f : 0.0f;
    }
    channels_.push_back({targetIndex, property, value});
    return channel;
}

void AnimatorBindings::Sample(const AnimatorStateMachine& machine,
                              const AnimatorStateMachine::Playback& playback,
                              std::vector<float>& values) const {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        values[i] = channels_[i].defaultValue;
    const auto& state = machine.Graph().States()[static_cast<std::size_t>(playback.state)];
    const AnimationClip& clip = *state.clip;
    const std::ptrdiff_t clipIndex = firstClip_ ? &clip - firstClip_ : -1;
    if (clipIndex < 0 || clipIndex >= static_cast<std::ptrdiff_t>(clipChannels_.size()))
        return;  // the empty clip
    const float time = clip.LocalTime(playback.seconds);
    const auto& channels = clipChannels_[static_cast<std::size_t>(clipIndex)];
    // If two curves of the clip share a channel, the later one wins.
    for (std::size_t i = 0; i < clip.curves.size(); ++i)
        if (channels[i] >= 0)
            values[static_cast<std::size_t>(channels[i])] = clip.curves[i].Evaluate(time);
}

void AnimatorBindings::Apply(const AnimatorStateMachine& machine) {
    if (!bound_)
        return;
    Sample(machine, machine.Current(), values_);
    if (machine.InTransition()) {
        Sample(machine, machine.Next(), nextValues_);
        // With 2 in the current state and 6 in the next, a weight of 0.25 gives 3. An active flag
        // is not mixed but switches over at 0.5. A property that just one of the two states
        // animates fades to or from its default, since Sample filled that in for the other.
        const float w = machine.TransitionWeight();
        for (std::size_t i = 0; i < channels_.size(); ++i)
            values_[i] = channels_[i].property == AnimatedProperty::Active
                             ? (w >= 0.5f ? nextValues_[i] : values_[i])
                             : LerpUnclamped(values_[i], nextValues_[i], w);
    }
    for (Target& target : targets_)
        Write(target);
    // Active flags last: switching an object off runs its components' OnDisable.
    for (Target& target : targets_)
        if (target.active >= 0)
            if (GameObject* object = target.object.Get())
                object->SetActive(values_[static_cast<std::size_t>(target.active)] >= 0.5f);
}

void AnimatorBindings::Write(Target& target) {
    GameObject* object = target.object.Get();
    if (!object)
        return;
    Transform& t = object->transform();
    // Replaces the driven axes and leaves the others as passed in. Position and scale pass the
    // live values, so other code can move y while a curve drives x; rotation passes the angles
    // from binding time.
    auto overlay = [this](Vec3 v, const int(&slots)[3]) {
        for (int axis = 0; axis < 3; ++axis)
            if (slots[axis] >= 0)
                Axis(v, axis) = values_[static_cast<std::size_t>(slots[axis])];
        return v;
    };
    auto driven = [](const int(&slots)[3]) {
        return slots[0] >= 0 || slots[1] >= 0 || slots[2] >= 0;
    };
    if (driven(target.position))
        t.SetLocalPosition(overlay(t.LocalPosition(), target.position));
    if (driven(target.scale))
        t.SetLocalScale(overlay(t.LocalScale(), target.scale));
    if (driven(target.rotation))
        t.SetLocalEulerAngles(overlay(target.defaultEuler, target.rotation));
    // alphaTarget is a raw pointer; alphaOwner refers to the same component and tells whether it
    // still exists, so it is tested first.
    if (target.alpha >= 0 && target.alphaOwner)
        target.alphaTarget->SetAlpha(values_[static_cast<std::size_t>(target.alpha)]);
}

}  // namespace engine
