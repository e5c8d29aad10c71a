// Destroying objects and components, and tearing scenes down. Nothing here frees
// memory: killed objects go to the graveyard, which World.cpp empties at a safe point.

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldState.h"

namespace engine {

using detail::State;

namespace {

// A hook or a destroy callback that throws must not leave a half-destroyed tree.
template <class F>
void Guarded(const char* what, const Object& object, F&& run) {
    try {
        run();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of \"" + object.Name() + "\" threw: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " of \"" + object.Name() +
                   "\" threw something that is not a std::exception");
    }
}

bool InTree(const GameObject& node, const GameObject& root) {
    return node.transform().IsChildOf(root.transform());
}

}  // namespace

void World::Destroy(Object* object) {
    if (!object || !object->IsAlive() || object->IsDying() || object->IsDestroyScheduled())
        return;
    object->destroyScheduled_ = true;
    State().pendingDestroy.emplace_back(object);
}

void World::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive() || object->IsDying())
        return;
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyTreeNow(*go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(*c);
}

void World::ProcessDestroys() {
    auto& s = State();
    detail::HookScope hooks;
    std::vector<Ref<Object>> batch;
    // The hooks of one batch may destroy more: those form the next batch.
    while (!s.pendingDestroy.empty()) {
        batch.swap(s.pendingDestroy);
        for (const Ref<Object>& ref : batch)
            DestroyImmediate(ref.Get());
        batch.clear();
    }
    if (s.pendingDestroy.capacity() < batch.capacity())
        s.pendingDestroy.swap(batch);
}

// --- one component ---

void World::DestroyComponentNow(Component& c) {
    detail::HookScope hooks;
    c.dying_ = true;
    RunDueHooks(c);
    KillComponent(c);
}

// OnDisable if enabled, OnDestroy if awoken and not yet called.
void World::RunDueHooks(Component& c) {
    Guarded("OnDisable", c, [&c] { Sleep(c); });
    if (c.awoken_ && !c.onDestroyCalled_) {
        c.onDestroyCalled_ = true;
        c.dying_ = true;
        Guarded("OnDestroy", c, [&c] { c.OnDestroy(); });
    }
}

void World::KillComponent(Component& c) {
    auto& s = State();
    c.dying_ = true;
    c.onEnableCalled_ = false;
    Guarded("A destroy-token callback", c, [&c] { c.CancelDestroyToken(); });
    c.MarkDead();
    if (s.components[c.registryIndex_] == &c) {
        SetRunnablePhases(c, 0);
        s.components[c.registryIndex_] = nullptr;
        ++s.emptyEntries;
    }
    // On an object that lives on, the dead component is unlinked at the safe point;
    // on a dying one it goes with its object.
    GameObject& owner = *c.owner_;
    if (!owner.IsDying() && !owner.holdsDeadComponents_) {
        owner.holdsDeadComponents_ = true;
        s.holdersOfDeadComponents.push_back(&owner);
    }
}

// --- a tree ---

void World::DestroyTreeNow(GameObject& root) {
    auto& s = State();
    detail::HookScope hooks;
    root.dying_ = true;
    ++s.treeVersion;
    DisableTree(root);
    detail::Scratch destroyed(s.componentLists);
    RunOnDestroys(root, *destroyed);
    KillTree(root);
    // Moved out of the tree by a hook after their OnDestroy ran: they die all the same.
    for (Component* c : *destroyed)
        if (c->IsAlive())
            KillComponent(*c);
    root.transform_.DetachFromParent();
}

void World::DisableTree(GameObject& root) {
    detail::Scratch nodes(State().objectLists);
    CollectTree(root, *nodes);
    for (GameObject* node : *nodes) {
        if (!InTree(*node, root))
            continue;  // rescued by an earlier hook
        for (std::size_t i = 0; i < node->components_.size(); ++i) {
            Component& c = *node->components_[i];
            Guarded("OnDisable", c, [&c] { Sleep(c); });
        }
    }
}

void World::RunOnDestroys(GameObject& root, std::vector<Component*>& destroyed) {
    detail::Scratch nodes(State().objectLists);
    CollectTree(root, *nodes);
    for (GameObject* node : *nodes) {
        if (!InTree(*node, root))
            continue;
        for (std::size_t i = 0; i < node->components_.size(); ++i) {
            Component& c = *node->components_[i];
            if (!c.IsAlive() || c.onDestroyCalled_)
                continue;
            if (c.awoken_)
                destroyed.push_back(&c);
            RunDueHooks(c);
        }
    }
}

// Cancels and marks dead everything now in the tree, parents first and each object's
// components before the object. Token callbacks may add to the tree: another pass
// takes what they added.
void World::KillTree(GameObject& root) {
    auto& s = State();
    detail::Scratch nodes(s.objectLists);
    std::uint64_t version = 0;
    do {
        version = s.structureVersion;
        nodes->clear();
        CollectTree(root, *nodes);
        for (GameObject* node : *nodes) {
            if (!InTree(*node, root))
                continue;
            node->dying_ = true;
            ++s.treeVersion;
            for (std::size_t i = 0; i < node->components_.size(); ++i) {
                Component& c = *node->components_[i];
                if (!c.IsAlive())
                    continue;
                RunDueHooks(c);  // only what moved in after the hooks ran
                KillComponent(c);
            }
            if (node->IsAlive())
                KillObject(*node);
        }
    } while (version != s.structureVersion);
}

void World::KillObject(GameObject& object) {
    auto& s = State();
    object.dying_ = true;
    ++s.treeVersion;
    Guarded("A destroy-token callback", object, [&object] { object.CancelDestroyToken(); });
    object.MarkDead();
    Scene& scene = *object.scene_;
    auto& slot = scene.objects_[object.sceneSlot_];
    if (slot.get() == &object) {
        s.graveyard.push_back(std::move(slot));
        ++scene.emptySlots_;
    }
}

// --- scenes ---

void World::TearDownScenes(std::initializer_list<Scene*> scenes) {
    detail::HookScope hooks;
    for (Scene* scene : scenes)
        scene->tearingDown_ = true;
    ++State().treeVersion;
    // Roots made by the hooks land in the dying scene and are taken by the next round.
    bool anyAlive = true;
    while (anyAlive) {
        anyAlive = false;
        for (Scene* scene : scenes) {
            for (std::size_t i = 0; i < scene->objects_.size(); ++i) {
                GameObject* go = scene->objects_[i].get();
                const Transform* parent = go ? go->transform_.Parent() : nullptr;
                if (go && go->IsAlive() && (!parent || !parent->gameObject().IsAlive())) {
                    DestroyTreeNow(*go);
                    anyAlive = true;
                }
            }
        }
    }
}

}  // namespace engine
