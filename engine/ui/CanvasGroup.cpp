/*
 * Combines group settings in two ways that have to agree: one step at a time going down a tree, or
 * by climbing from one object towards its root.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace engine {

GroupState GroupState::Below(const CanvasGroup& group) const {
    GroupState start = group.IgnoreParentGroups() ? GroupState{} : *this;
    return {start.alpha * group.Alpha(), start.interactable && group.Interactable(),
            start.blocksRaycasts && group.BlocksRaycasts()};
}

GroupState GroupStateOf(const GameObject& object) {
    // Collected from the object upwards: a group that ignores its parents ends the climb.
    GroupState state;
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        if (!group || !group->Enabled())
            continue;
        // Own alpha 0.5 under a parent group's 0.5 gives 0.25.
        state.alpha *= group->Alpha();
        state.interactable = state.interactable && group->Interactable();
        state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
        // Tested after the group's own values are merged, so only those above it are dropped; a
        // disabled group never ends the climb.
        if (group->IgnoreParentGroups())
            break;
    }
    return state;
}

}  // namespace engine
