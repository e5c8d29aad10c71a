#pragma once
// The World's data, shared by the files that implement it (World*.cpp). Nothing else
// includes this.

#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine::detail {

// Reusable lists for walks that may nest (a hook destroying something inside a
// teardown): each walk takes its own, and gives it back cleared but with its capacity.
template <class T>
class ScratchPool {
  public:
    std::vector<T>& Take() {
        if (free_.empty())
            return *owned_.emplace_back(std::make_unique<std::vector<T>>());
        std::vector<T>* list = free_.back();
        free_.pop_back();
        return *list;
    }
    void Give(std::vector<T>& list) {
        list.clear();
        free_.push_back(&list);
    }

  private:
    std::vector<std::unique_ptr<std::vector<T>>> owned_;
    std::vector<std::vector<T>*> free_;
};

template <class T>
class Scratch {
  public:
    explicit Scratch(ScratchPool<T>& pool) : pool_(pool), list_(pool.Take()) {}
    ~Scratch() { pool_.Give(list_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

  private:
    ScratchPool<T>& pool_;
    std::vector<T>& list_;
};

// The components that run one frame phase: those whose class overrides the hook, while
// they are started, enabled and alive, in creation order. A phase walks only this, so
// components that override nothing, or sleep, cost it nothing. A component that stops
// running stays listed (its `phases` bit clear, skipped by the walk) until the list is
// purged outside a walk, which happens before any component's memory goes. One that
// starts running is inserted at its place at once, even during a walk: the walk then
// reaches it if it comes later in creation order, as a scan of every component would.
struct PhaseList {
    static constexpr std::size_t kNotWalking = std::numeric_limits<std::size_t>::max();
    std::vector<Component*> entries;
    // The entry being called while the phase walks this list.
    std::size_t cursor = kNotWalking;
    // Entries that no longer run this phase (or may not), awaiting the purge.
    std::size_t stale = 0;
};

// The list of each phase hook bit: FixedUpdate, Update, LateUpdate, OnApplicationPause.
inline constexpr std::size_t kPhaseCount = 4;
constexpr std::size_t PhaseSlot(std::uint8_t phase) {
    return phase == kFixedUpdateHook  ? 0
           : phase == kUpdateHook     ? 1
           : phase == kLateUpdateHook ? 2
                                      : 3;
}

struct WorldState {
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled", -1);
    std::unique_ptr<Scene> survivors = std::make_unique<Scene>("SceneLoadSurvivors", -1);

    // Every component in creation order, as two parallel lists. `phases` holds the
    // phase hooks a component overrides while it is started and enabled, none
    // otherwise: a phase scans it and reads a component only to call it. Entries of
    // destroyed components are null until compacted at a safe point.
    std::vector<Component*> components;
    std::vector<std::uint8_t> phases;
    std::uint32_t emptyEntries = 0;
    std::array<PhaseList, kPhaseCount> phaseLists;

    // Counts creations and re-parentings, so that a teardown knows whether its own
    // callbacks added to the tree it is killing.
    std::uint64_t structureVersion = 0;
    // Counts what can change whether an object sits in a dying tree (deaths, scenes torn
    // down, re-parentings), so that waking a tree asks that once per object.
    std::uint64_t treeVersion = 0;
    std::uint64_t dyingAskedAt = 0;
    const GameObject* dyingAskedFor = nullptr;
    bool dyingAnswer = false;
    const GameObject* dyingParentAskedFor = nullptr;
    bool dyingParentAnswer = false;

    // Enabled since the last RunStarts and not started yet.
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<Object>> pendingDestroy;
    std::vector<Ref<Component>> awaitingAwake;
    int suspendDepth = 0;
    // Component hooks or destroy callbacks are running (possibly nested).
    int hookDepth = 0;
    // Inside Engine::Tick.
    int frameDepth = 0;

    // Dead but not yet freed: memory goes only at a safe point (see World.h).
    std::vector<std::unique_ptr<GameObject>> graveyard;
    std::vector<GameObject*> holdersOfDeadComponents;
    std::vector<std::unique_ptr<Scene>> retiredScenes;

    ScratchPool<GameObject*> objectLists;
    ScratchPool<Component*> componentLists;
};

// Never destroyed: nothing is freed behind the World's back at exit either. Inline: every
// hook and lifecycle step asks for it.
WorldState& MakeState();
inline WorldState* g_state = nullptr;
inline WorldState& State() {
    return g_state ? *g_state : MakeState();
}

// Counts a stretch of component hooks or destroy callbacks, however it is left.
class HookScope {
  public:
    HookScope() { ++State().hookDepth; }
    ~HookScope() { --State().hookDepth; }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;
};

}  // namespace engine::detail
