#pragma once
// Settings for a whole subtree of UI elements: an opacity that multiplies into every
// graphic below, whether the controls below may be used, and whether the elements
// below can be hit by the pointer at all. A group that ignores parent groups starts
// afresh; otherwise groups combine down the tree (alphas multiply, a false wins).
//
// A control below a group that is not interactable still takes the touch (so it does
// not fall through to what is behind it) but does not react; a group that does not
// block raycasts lets the touch through to whatever lies behind.

#include "engine/animation/AlphaTarget.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup final : public Component, public AlphaTarget {
  public:
    float Alpha() const override { return alpha_; }
    void SetAlpha(float alpha) override { alpha_ = alpha; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

  private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// What the groups above (and on) an object allow, combined.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // This state seen below `group` (an enabled group on a deeper object).
    GroupState Below(const CanvasGroup& group) const;
};

class GameObject;
// The combined state of every enabled group on the object and its ancestors.
GroupState GroupStateOf(const GameObject& object);

}  // namespace engine
