/*
 * Creates scene objects, moves them between scenes and frees them once they are dead, over one
 * shared state reached through State(). Each object is owned by a slot in its scene's list and
 * remembers that slot's index, so a move leaves a null slot behind instead of shifting its
 * neighbours. Dead objects, dead components and replaced scenes collect in lists until FreeIfSafe
 * finds no hook and no frame running. FreeDead then destroys them and closes the gaps in the
 * component registry and the two current scenes.
 */
#include "engine/scene/World.h"

#include "engine/core/Assert.h"
#include "engine/scene/WorldState.h"

namespace engine {

namespace detail {
// Allocates the state on the first call and returns that same object on later ones.
WorldState& MakeState() {
    if (!g_state)
        g_state = new WorldState();
    return *g_state;
}
}  // namespace detail

using detail::State;

namespace {
// Tearing a scene down under a hook would free what the hook's caller is walking.
bool MayTearDown(const char* what) {
    // The assertion's result is passed on, so where execution continues after a failure the caller
    // can return before changing anything.
    return DEEPDROP_ASSERT(!World::InHookOrBuild(),
                           std::string(what) +
                               " was called inside a component hook, a destroy callback or a "
                               "suspended build");
}
}  // namespace

// --- frame ---

World::FrameScope::FrameScope() {
    ++State().frameDepth;
}

World::FrameScope::~FrameScope() {
    // The count must drop before FreeIfSafe, which frees only at zero; with nested scopes, only
    // the outermost one gets that far.
    --State().frameDepth;
    FreeIfSafe();
}

bool World::InFrame() {
    return State().frameDepth > 0;
}

bool World::InHookOrBuild() {
    return State().hookDepth > 0 || State().suspendDepth > 0;
}

// --- scenes ---

Scene& World::ActiveScene() {
    return *State().active;
}

Scene& World::SceneLoadSurvivors() {
    return *State().survivors;
}

Scene& World::ReplaceActiveScene(std::string name, int buildIndex) {
    auto& s = State();
    if (!MayTearDown("World::ReplaceActiveScene"))
        return *s.active;
    // The old scene stays active while it is torn down, so that what its hooks make at
    // the root lands in it and dies with it.
    TearDownScenes({s.active.get()});
    RetireScene(std::move(s.active));
    // FreeDead dereferences the active scene, so the new one must be in place before FreeIfSafe
    // runs.
    s.active = std::make_unique<Scene>(std::move(name), buildIndex);
    FreeIfSafe();
    return *s.active;
}

void World::Reset() {
    if (!MayTearDown("World::Reset"))
        return;
    auto& s = State();
    TearDownScenes({s.active.get(), s.survivors.get()});
    s.pendingDestroy.clear();
    // Wake lists a component for Start only while this flag is false, so a component that is still
    // reachable must have it cleared along with the list.
    for (const Ref<Component>& listed : s.pendingStart)
        if (Component* c = listed.Get())
            c->startListed_ = false;
    s.pendingStart.clear();
    s.awaitingAwake.clear();
    RetireScene(std::move(s.active));
    RetireScene(std::move(s.survivors));
    s.active = std::make_unique<Scene>("Untitled", -1);
    s.survivors = std::make_unique<Scene>("SceneLoadSurvivors", -1);
    FreeIfSafe();
}

void World::RetireScene(std::unique_ptr<Scene> scene) {
    // Dead objects still point at their scene until they are freed.
    State().retiredScenes.push_back(std::move(scene));
}

// --- objects ---

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto& s = State();
    Scene& scene = parent ? *parent->gameObject().scene_ : *s.active;
    std::unique_ptr<GameObject> object;
    {
        detail::ObjectPermit permit;
        object.reset(new GameObject(std::move(name)));
    }
    GameObject& ref = *object;
    ref.owned_ = true;
    ref.scene_ = &scene;
    // Taken before the push, so it is the index the object is about to get: in a scene with 5
    // slots the new one gets 5. MoveTree relies on it to find the owning pointer.
    ref.sceneSlot_ = static_cast<std::uint32_t>(scene.objects_.size());
    scene.objects_.push_back(std::move(object));
    ++s.structureVersion;
    // SetParent refuses a dead parent and would leave the new object alive at the root, so it is
    // killed here instead.
    if (parent && !parent->gameObject().IsAlive()) {
        KillObject(ref);
    } else if (parent) {
        ref.transform_.SetParent(parent, false);
    }
    return ref;
}

void World::CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform_.Children())
        CollectTree(child->gameObject(), out);
}

void World::MoveTree(GameObject& root, Scene& target) {
    auto& s = State();
    detail::Scratch nodes(s.objectLists);
    CollectTree(root, *nodes);
    for (GameObject* node : *nodes) {
        // Skipping nodes already in the target also ensures that two different lists are involved
        // below, so growing the target's list cannot invalidate the slot reference taken from the
        // old one.
        if (!node->IsAlive() || node->scene_ == &target)
            continue;
        Scene& from = *node->scene_;
        auto& slot = from.objects_[node->sceneSlot_];
        node->scene_ = &target;
        node->sceneSlot_ = static_cast<std::uint32_t>(target.objects_.size());
        target.objects_.push_back(std::move(slot));
        // The moved-from slot stays as null, keeping the other objects' indices valid until
        // CompactScene runs. Moving slot 2 of 5 into a scene with 3 slots gives the object index 3
        // and leaves the old list 5 long with one more empty slot.
        ++from.emptySlots_;
    }
}

void World::MoveToSceneLoadSurvivors(GameObject& root) {
    // An object in a dying tree stays where it is, so this call cannot be used to rescue it.
    if (InDyingTree(root))
        return;
    MoveTree(root, *State().survivors);
}

bool World::MayReparent(const GameObject& object, const GameObject* parent) {
    return object.IsAlive() && (!parent || parent->IsAlive());
}

void World::OnReparented(GameObject& object) {
    ++State().structureVersion;
    // InDyingTree drops its remembered answers when this number changes; without the increment it
    // could answer from the old parent chain.
    ++State().treeVersion;
    Transform* parent = object.transform_.Parent();
    // An object moved to the root has no parent to follow and keeps its current scene.
    if (parent && parent->gameObject().scene_ != object.scene_)
        MoveTree(object, *parent->gameObject().scene_);
}

// --- memory ---

std::size_t World::ObjectsAwaitingFree() {
    return State().graveyard.size();
}

void World::FreeIfSafe() {
    auto& s = State();
    if (s.hookDepth == 0 && s.frameDepth == 0)
        FreeDead();
}

void World::FreeDead() {
    auto& s = State();
    if (s.graveyard.empty() && s.holdersOfDeadComponents.empty() && s.retiredScenes.empty() &&
        s.emptyEntries == 0 && s.active->emptySlots_ == 0 && s.survivors->emptySlots_ == 0)
        return;
    // The phase lists must not point at what goes now.
    PurgePhaseLists();
    // Destructors are user code: whatever they destroy waits for the next time.
    detail::HookScope hooks;
    // The lists are swapped into locals so that destructors adding new entries do not alter the
    // ones being walked here.
    std::vector<std::unique_ptr<GameObject>> graveyard;
    std::vector<GameObject*> holders;
    std::vector<std::unique_ptr<Scene>> retired;
    graveyard.swap(s.graveyard);
    holders.swap(s.holdersOfDeadComponents);
    retired.swap(s.retiredScenes);

    // Dead components are moved out and their null entries erased before any destructor runs, so a
    // destructor never meets a half-cleaned component list. This precedes emptying the graveyard
    // because the holders are raw pointers to objects that may be in it.
    std::vector<std::unique_ptr<Component>> deadComponents;
    for (GameObject* holder : holders) {
        holder->holdsDeadComponents_ = false;
        for (auto& c : holder->components_)
            if (!c->IsAlive())
                deadComponents.push_back(std::move(c));
        std::erase(holder->components_, nullptr);
    }
    deadComponents.clear();
    // Last killed first: children go before their parents.
    while (!graveyard.empty())
        graveyard.pop_back();
    retired.clear();

    // Keep the lists' capacity for the next frame.
    if (s.graveyard.empty())
        s.graveyard.swap(graveyard);
    // Clearing keeps the allocation. The swap is skipped if destructors have added holders
    // meanwhile, since those entries must survive for the next call.
    holders.clear();
    if (s.holdersOfDeadComponents.empty())
        s.holdersOfDeadComponents.swap(holders);
    CompactRegistry();
    CompactScene(*s.active);
    CompactScene(*s.survivors);
}

// Slides the remaining entries down in order, so A, null, B, null, C become indices 0, 1, 2.
// Keeping the order matters: Enlist does a binary search in phase lists sorted by registryIndex_.
void World::CompactRegistry() {
    auto& s = State();
    if (s.emptyEntries == 0)
        return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.components.size(); ++i) {
        Component* c = s.components[i];
        if (!c)
            continue;
        c->registryIndex_ = static_cast<std::uint32_t>(kept);
        s.components[kept] = c;
        // The phase mask moves with its component because both arrays share one index; the
        // increment waits until both are written.
        s.phases[kept++] = s.phases[i];
    }
    s.components.resize(kept);
    s.phases.resize(kept);
    s.emptyEntries = 0;
}

void World::CompactScene(Scene& scene) {
    if (scene.emptySlots_ == 0)
        return;
    std::size_t kept = 0;
    for (auto& slot : scene.objects_) {
        if (!slot)
            continue;
        // The index is written first because the move below empties the slot. Before the first gap
        // a slot is moved onto itself, which unique_ptr's move assignment leaves intact.
        slot->sceneSlot_ = static_cast<std::uint32_t>(kept);
        scene.objects_[kept++] = std::move(slot);
    }
    scene.objects_.resize(kept);
    scene.emptySlots_ = 0;
}

// --- queries ---

void World::VisitComponents(bool includeInactive, void* visitor, bool (*visit)(void*, Component&)) {
    auto& s = State();
    for (Scene* scene : {s.active.get(), s.survivors.get()}) {
        // Indexing with the size read again on each pass keeps the walk valid if a visit appends
        // objects and the list reallocates; the appended ones are then visited too.
        for (std::size_t i = 0; i < scene->objects_.size(); ++i) {
            GameObject* go = scene->objects_[i].get();
            if (!go || !go->IsAlive() || (!includeInactive && !go->activeInHierarchy_))
                continue;
            for (std::size_t j = 0; j < go->components_.size(); ++j) {
                Component& c = *go->components_[j];
                if (c.IsAlive() && !visit(visitor, c))
                    return;
            }
        }
    }
}

GameObject* World::Find(const std::string& name) {
    auto& s = State();
    // A linear search that compares names last, after skipping null slots and dead or inactive
    // objects.
    for (Scene* scene : {s.active.get(), s.survivors.get()})
        for (auto& go : scene->objects_)
            if (go && go->IsAlive() && go->activeInHierarchy_ && go->Name() == name)
                return go.get();
    return nullptr;
}

std::size_t World::ObjectCount() {
    return ActiveScene().ObjectCount() + SceneLoadSurvivors().ObjectCount();
}

std::size_t World::ComponentCount() {
    const auto& s = State();
    // Emptied registry entries still take up room until CompactRegistry, so they are subtracted:
    // 10 entries with 3 empty count as 7.
    return s.components.size() - s.emptyEntries;
}

}  // namespace engine
