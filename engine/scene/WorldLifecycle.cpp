// Waking and sleeping components, the cached activity of objects, and the frame phases.

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldState.h"

namespace engine {

using detail::State;

bool World::InDyingTree(const GameObject& object) {
    // Remembers the last object asked about and its parent: waking a tree asks about each
    // node, and a node's answer is its parent's plus its own.
    auto& s = State();
    auto own = [](const GameObject& o) {
        return !o.IsAlive() || o.scene_->tearingDown_ || o.IsDying();
    };
    if (s.dyingAskedAt != s.treeVersion) {
        s.dyingAskedAt = s.treeVersion;
        s.dyingAskedFor = s.dyingParentAskedFor = nullptr;
    }
    if (s.dyingAskedFor == &object)
        return s.dyingAnswer;
    const Transform* parentTransform = object.transform_.Parent();
    const GameObject* parent = parentTransform ? &parentTransform->gameObject() : nullptr;
    bool parentDying = false;
    if (parent && parent == s.dyingParentAskedFor) {
        parentDying = s.dyingParentAnswer;
    } else if (parent) {
        for (const Transform* t = parentTransform; t && !parentDying; t = t->Parent())
            parentDying = own(t->gameObject());
        s.dyingParentAskedFor = parent;
        s.dyingParentAnswer = parentDying;
    }
    s.dyingAskedFor = &object;
    s.dyingAnswer = parentDying || own(object);
    return s.dyingAnswer;
}

void World::UpdateRunnable(Component& c) {
    auto& s = State();
    if (s.components[c.registryIndex_] != &c)
        return;
    const std::uint8_t phases = c.started_ && c.onEnableCalled_ && c.IsAlive() ? c.phaseHooks_ : 0;
    if (phases != s.phases[c.registryIndex_])
        SetRunnablePhases(c, phases);
}

void World::SetRunnablePhases(Component& c, std::uint8_t phases) {
    auto& s = State();
    std::uint8_t& current = s.phases[c.registryIndex_];
    const std::uint8_t was = current;
    current = phases;
    if (was == phases)
        return;
    for (std::uint8_t phase = 1; phase <= detail::kApplicationPauseHook; phase <<= 1) {
        detail::PhaseList& list = s.phaseLists[detail::PhaseSlot(phase)];
        const bool listed = (c.listedPhases_ & phase) != 0;
        if ((phases & phase) && !listed)
            Enlist(list, phase, c);
        else if (!(phases & phase) && (was & phase) && listed)
            ++list.stale;
    }
}

// Inserts at the component's place in creation order; a walk under way keeps its place.
void World::Enlist(detail::PhaseList& list, std::uint8_t phase, Component& c) {
    auto& entries = list.entries;
    const auto at = std::lower_bound(entries.begin(), entries.end(), c.registryIndex_,
                                     [](const Component* listed, std::uint32_t index) {
                                         return listed->registryIndex_ < index;
                                     });
    const auto position = static_cast<std::size_t>(at - entries.begin());
    entries.insert(at, &c);
    c.listedPhases_ |= phase;
    if (list.cursor != detail::PhaseList::kNotWalking && position <= list.cursor)
        ++list.cursor;
}

void World::PurgePhaseList(detail::PhaseList& list, std::uint8_t phase) {
    if (list.stale == 0 || list.cursor != detail::PhaseList::kNotWalking)
        return;
    auto& s = State();
    std::erase_if(list.entries, [&s, phase](Component* c) {
        const bool runs =
            s.components[c->registryIndex_] == c && (s.phases[c->registryIndex_] & phase) != 0;
        if (!runs)
            c->listedPhases_ &= static_cast<std::uint8_t>(~phase);
        return !runs;
    });
    list.stale = 0;
}

void World::PurgePhaseLists() {
    auto& s = State();
    for (std::uint8_t phase = 1; phase <= detail::kApplicationPauseHook; phase <<= 1)
        PurgePhaseList(s.phaseLists[detail::PhaseSlot(phase)], phase);
}

// Awake once, then OnEnable, for a component whose object is active. Nothing for one
// that is dying or belongs to a dying tree: it will never get an Update either.
void World::Wake(Component& c) {
    // Awoken and either enabled already or switched off: nothing to do, whatever its tree.
    if (c.awoken_ && (c.onEnableCalled_ || !c.enabled_))
        return;
    auto& s = State();
    const GameObject& owner = *c.owner_;
    auto mayRun = [&c, &owner] {
        return c.IsAlive() && !c.IsDying() && owner.activeInHierarchy_ && !InDyingTree(owner);
    };
    if (!mayRun())
        return;
    if (s.suspendDepth > 0) {
        s.awaitingAwake.emplace_back(&c);
        return;
    }
    detail::HookScope hooks;
    // Only its Awake can change what was just asked: without one, the answer stands.
    bool awokeNow = false;
    if (!c.awoken_) {
        c.awoken_ = true;
        awokeNow = true;
        c.Awake();
    }
    if (c.enabled_ && !c.onEnableCalled_ && (!awokeNow || mayRun())) {
        c.onEnableCalled_ = true;
        if (!c.started_ && !c.startListed_) {
            c.startListed_ = true;
            s.pendingStart.emplace_back(&c);
        }
        UpdateRunnable(c);
        c.OnEnable();
    }
}

void World::Sleep(Component& c) {
    if (!c.onEnableCalled_)
        return;
    c.onEnableCalled_ = false;
    UpdateRunnable(c);
    detail::HookScope hooks;
    c.OnDisable();
}

void World::OnComponentAdded(Component& c) {
    auto& s = State();
    c.owned_ = true;
    c.registryIndex_ = static_cast<std::uint32_t>(s.components.size());
    s.components.push_back(&c);
    s.phases.push_back(0);
    ++s.structureVersion;
    if (!c.owner_->IsAlive()) {
        KillComponent(c);
        return;
    }
    Wake(c);
}

void World::OnComponentEnabledChanged(Component& c) {
    if (c.enabled_)
        Wake(c);
    else
        Sleep(c);
}

// Sets the cached flag of root and of the descendants whose flag follows it, and lists
// those that changed, parents first.
void World::CollectActivityChanges(GameObject& root, std::vector<GameObject*>& changed) {
    const Transform* parent = root.transform_.Parent();
    const bool active = root.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (active == root.activeInHierarchy_)
        return;
    root.activeInHierarchy_ = active;
    changed.push_back(&root);
    for (Transform* child : root.transform_.Children())
        CollectActivityChanges(child->gameObject(), changed);
}

void World::OnActivityChanged(GameObject& object) {
    auto& s = State();
    detail::Scratch changed(s.objectLists);
    CollectActivityChanges(object, *changed);
    if (changed->empty())
        return;
    // Every flag is right before the first hook runs; each hook then sees the current
    // state, whatever an earlier hook changed.
    detail::HookScope hooks;
    for (GameObject* node : *changed) {
        for (std::size_t i = 0; i < node->components_.size(); ++i) {
            Component& c = *node->components_[i];
            if (node->activeInHierarchy_)
                Wake(c);
            else
                Sleep(c);
        }
    }
}

void World::SuspendAwakening() {
    State().suspendDepth++;
}

void World::ResumeAwakening() {
    auto& s = State();
    if (s.suspendDepth == 0 || --s.suspendDepth > 0)
        return;
    std::vector<Ref<Component>> waiting;
    waiting.swap(s.awaitingAwake);
    {
        detail::HookScope hooks;
        for (const Ref<Component>& ref : waiting)
            if (Component* c = ref.Get())
                Wake(*c);
    }
    waiting.clear();
    if (s.awaitingAwake.empty())
        s.awaitingAwake.swap(waiting);
}

// --- frame phases ---

void World::RunStarts() {
    auto& s = State();
    if (s.pendingStart.empty())
        return;
    detail::HookScope hooks;
    // Components enabled by these Starts wait for the next frame.
    const std::size_t count = s.pendingStart.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = s.pendingStart[i].Get();
        if (!c)
            continue;
        // Listed again when it is switched on after this, before or after its Start.
        c->startListed_ = false;
        if (c->started_ || !c->onEnableCalled_)
            continue;
        c->started_ = true;
        UpdateRunnable(*c);
        c->Start();
    }
    s.pendingStart.erase(s.pendingStart.begin(),
                         s.pendingStart.begin() + static_cast<std::ptrdiff_t>(count));
}

template <class Hook>
void World::RunPhase(std::uint8_t phase, Hook hook) {
    auto& s = State();
    detail::PhaseList& list = s.phaseLists[detail::PhaseSlot(phase)];
    if (!DEEPDROP_ASSERT(list.cursor == detail::PhaseList::kNotWalking,
                         "a frame phase was run from inside itself"))
        return;
    PurgePhaseList(list, phase);
    detail::HookScope hooks;
    // Components made during the phase are not visited: they have not started.
    const std::size_t count = s.components.size();
    struct Walk {
        detail::PhaseList& list;
        ~Walk() { list.cursor = detail::PhaseList::kNotWalking; }
    } walk{list};
    // Entries inserted meanwhile move the cursor along with the entry it stands on.
    for (list.cursor = 0; list.cursor < list.entries.size(); ++list.cursor) {
        Component& c = *list.entries[list.cursor];
        const std::uint32_t index = c.registryIndex_;
        if (index < count && (s.phases[index] & phase) && s.components[index] == &c)
            hook(c);
    }
}

void World::RunFixedUpdates() {
    RunPhase(detail::kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
}
void World::RunUpdates() {
    RunPhase(detail::kUpdateHook, [](Component& c) { c.Update(); });
}
void World::RunLateUpdates() {
    RunPhase(detail::kLateUpdateHook, [](Component& c) { c.LateUpdate(); });
}
void World::RunApplicationPause(bool paused) {
    RunPhase(detail::kApplicationPauseHook,
             [paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendCollisionEnter(Component& receiver, const Collision& collision) {
    detail::HookScope hooks;
    receiver.OnCollisionEnter(collision);
}
void World::SendCollisionExit(Component& receiver, const Collision& collision) {
    detail::HookScope hooks;
    receiver.OnCollisionExit(collision);
}
void World::SendTriggerEnter(Component& receiver, Component& otherCollider) {
    detail::HookScope hooks;
    receiver.OnTriggerEnter(otherCollider);
}
void World::SendTriggerExit(Component& receiver, Component& otherCollider) {
    detail::HookScope hooks;
    receiver.OnTriggerExit(otherCollider);
}

}  // namespace engine
