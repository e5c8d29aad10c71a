#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

namespace {

struct WorldState {
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled", -1);
    std::unique_ptr<Scene> survivors = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    // Every live component in creation order; null slots are compacted at frame end.
    std::vector<Component*> components;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<Object>> pendingDestroy;
    std::vector<Ref<Component>> awaitingAwake;
    int suspendDepth = 0;
};

WorldState& State() {
    static WorldState state;
    return state;
}

// The object and those descendants whose active-in-hierarchy state follows its own.
void CollectActiveSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().Children())
        if (child->gameObject().ActiveSelf())
            CollectActiveSubtree(child->gameObject(), out);
}

void CollectWholeSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().Children())
        CollectWholeSubtree(child->gameObject(), out);
}

std::vector<Component*> LiveComponentsOf(const GameObject& go) {
    std::vector<Component*> out;
    for (const auto& c : go.Components())
        if (c->IsAlive())
            out.push_back(c.get());
    return out;
}

}  // namespace

// --- lifecycle ---

void World::Wake(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.IsAlive() && c.enabled_ && !c.onEnableCalled_ && c.owner_->ActiveInHierarchy()) {
        c.onEnableCalled_ = true;
        c.OnEnable();
    }
}

void World::Sleep(Component& c) {
    if (c.onEnableCalled_) {
        c.onEnableCalled_ = false;
        c.OnDisable();
    }
}

void World::OnComponentAdded(Component& c) {
    auto& s = State();
    c.registryIndex_ = s.components.size();
    s.components.push_back(&c);
    s.pendingStart.emplace_back(&c);
    if (s.suspendDepth > 0) {
        s.awaitingAwake.emplace_back(&c);
    } else if (c.owner_->ActiveInHierarchy()) {
        Wake(c);
    }
}

void World::OnActiveInHierarchyMayHaveChanged(GameObject& object, bool wasActive) {
    bool nowActive = object.ActiveInHierarchy();
    if (nowActive == wasActive)
        return;
    std::vector<GameObject*> nodes;
    CollectActiveSubtree(object, nodes);
    auto& s = State();
    for (GameObject* node : nodes) {
        for (Component* c : LiveComponentsOf(*node)) {
            if (!nowActive) {
                Sleep(*c);
            } else if (s.suspendDepth > 0) {
                s.awaitingAwake.emplace_back(c);
            } else {
                Wake(*c);
            }
        }
    }
}

void World::OnComponentEnabledChanged(Component& c) {
    if (c.enabled_ && c.owner_->ActiveInHierarchy()) {
        if (State().suspendDepth > 0)
            State().awaitingAwake.emplace_back(&c);
        else
            Wake(c);
    } else if (!c.enabled_) {
        Sleep(c);
    }
}

void World::SuspendAwakening() {
    State().suspendDepth++;
}

void World::ResumeAwakening() {
    auto& s = State();
    if (s.suspendDepth == 0 || --s.suspendDepth > 0)
        return;
    auto waiting = std::move(s.awaitingAwake);
    s.awaitingAwake.clear();
    for (auto& ref : waiting)
        if (Component* c = ref.Get(); c && c->owner_->ActiveInHierarchy())
            Wake(*c);
}

// --- frame phases ---

void World::RunStarts() {
    auto& s = State();
    auto pending = std::move(s.pendingStart);
    s.pendingStart.clear();
    std::vector<Ref<Component>> notYet;
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || c->started_)
            continue;
        if (c->awoken_ && c->IsActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        } else {
            notYet.push_back(ref);
        }
    }
    s.pendingStart.insert(s.pendingStart.begin(), notYet.begin(), notYet.end());
}

template <class Hook>
void World::RunPhase(Hook hook) {
    auto& list = State().components;
    // Components added during the phase are not visited: they have not started.
    std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->IsAlive() && c->IsActiveAndEnabled())
            hook(*c);
    }
}

void World::RunFixedUpdates() {
    RunPhase([](Component& c) { c.FixedUpdate(); });
}
void World::RunUpdates() {
    RunPhase([](Component& c) { c.Update(); });
}
void World::RunLateUpdates() {
    RunPhase([](Component& c) { c.LateUpdate(); });
}
void World::RunApplicationPause(bool paused) {
    RunPhase([paused](Component& c) { c.OnApplicationPause(paused); });
}

// --- destruction ---

void World::Destroy(Object* object) {
    if (!object || !object->IsAlive() || object->IsDestroyScheduled())
        return;
    object->MarkDestroyScheduled();
    State().pendingDestroy.emplace_back(object);
}

void World::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive())
        return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyTree(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponent(*c);
    }
}

void World::DestroyComponent(Component& c) {
    Sleep(c);
    if (c.awoken_)
        c.OnDestroy();
    c.MarkDestroyed();
    State().components[c.registryIndex_] = nullptr;
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end())
        list.erase(it);
}

void World::DestroyTree(GameObject& root) {
    if (root.ActiveInHierarchy()) {
        std::vector<GameObject*> active;
        CollectActiveSubtree(root, active);
        for (GameObject* node : active)
            for (Component* c : LiveComponentsOf(*node))
                Sleep(*c);
    }
    std::vector<GameObject*> nodes;
    CollectWholeSubtree(root, nodes);
    for (GameObject* node : nodes)
        for (Component* c : LiveComponentsOf(*node))
            if (c->awoken_)
                c->OnDestroy();
    // The hooks may have moved objects out of the tree or made new children in it: free
    // exactly what the tree holds now, so that no transform keeps a freed neighbour.
    nodes.clear();
    CollectWholeSubtree(root, nodes);
    // Tokens are cancelled while every object of the tree still exists, so that waits
    // bound to them unwind safely.
    auto& s = State();
    for (GameObject* node : nodes) {
        for (const auto& c : node->components_) {
            c->MarkDestroyed();
            s.components[c->registryIndex_] = nullptr;
        }
        node->MarkDestroyed();
    }
    root.transform_.DetachFromParent();
    // Children go first so that no freed transform is touched.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        GameObject* node = *it;
        node->scene_->objects_[node->sceneSlot_].reset();
    }
}

void World::ProcessDestroys() {
    auto& s = State();
    while (!s.pendingDestroy.empty()) {
        auto batch = std::move(s.pendingDestroy);
        s.pendingDestroy.clear();
        for (auto& ref : batch)
            DestroyImmediate(ref.Get());
    }
    Compact();
}

void World::Compact() {
    auto& s = State();
    std::erase(s.components, nullptr);
    for (std::size_t i = 0; i < s.components.size(); ++i)
        s.components[i]->registryIndex_ = i;
    for (Scene* scene : {s.active.get(), s.survivors.get()}) {
        std::erase(scene->objects_, nullptr);
        for (std::size_t i = 0; i < scene->objects_.size(); ++i)
            scene->objects_[i]->sceneSlot_ = i;
    }
}

// --- scenes and objects ---

Scene& World::ActiveScene() {
    return *State().active;
}
Scene& World::SurvivorScene() {
    return *State().survivors;
}

void World::DestroyAllIn(Scene& scene) {
    for (GameObject* root : scene.RootObjects())
        DestroyTree(*root);
}

Scene& World::ReplaceActiveScene(std::string name, int buildIndex) {
    auto& s = State();
    DestroyAllIn(*s.active);
    Compact();
    s.active = std::make_unique<Scene>(std::move(name), buildIndex);
    return *s.active;
}

void World::Reset() {
    auto& s = State();
    DestroyAllIn(*s.active);
    DestroyAllIn(*s.survivors);
    s.pendingDestroy.clear();
    s.pendingStart.clear();
    s.awaitingAwake.clear();
    s.suspendDepth = 0;
    Compact();
    s.active = std::make_unique<Scene>("Untitled", -1);
    s.survivors = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : *State().active;
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject& ref = *object;
    ref.scene_ = &scene;
    ref.sceneSlot_ = scene.objects_.size();
    scene.objects_.push_back(std::move(object));
    if (parent)
        ref.transform_.SetParent(parent, false);
    return ref;
}

void World::MoveTree(GameObject& root, Scene& target) {
    std::vector<GameObject*> nodes;
    CollectWholeSubtree(root, nodes);
    for (GameObject* node : nodes) {
        if (node->scene_ == &target)
            continue;
        auto& slot = node->scene_->objects_[node->sceneSlot_];
        node->sceneSlot_ = target.objects_.size();
        node->scene_ = &target;
        target.objects_.push_back(std::move(slot));
    }
}

void World::MoveToSurvivors(GameObject& root) {
    MoveTree(root, *State().survivors);
}

void World::OnReparented(GameObject& object) {
    Transform* parent = object.transform_.Parent();
    if (parent && &parent->gameObject().scene() != object.scene_)
        MoveTree(object, parent->gameObject().scene());
}

// --- queries ---

void World::ForEachComponent(bool includeInactive, const std::function<bool(Component&)>& visit) {
    auto& s = State();
    for (Scene* scene : {s.active.get(), s.survivors.get()}) {
        for (std::size_t i = 0; i < scene->objects_.size(); ++i) {
            GameObject* go = scene->objects_[i].get();
            if (!go || !go->IsAlive())
                continue;
            if (!includeInactive && !go->ActiveInHierarchy())
                continue;
            for (Component* c : LiveComponentsOf(*go))
                if (!visit(*c))
                    return;
        }
    }
}

GameObject* World::Find(const std::string& name) {
    auto& s = State();
    for (Scene* scene : {s.active.get(), s.survivors.get()})
        for (auto& go : scene->objects_)
            if (go && go->IsAlive() && go->ActiveInHierarchy() && go->Name() == name)
                return go.get();
    return nullptr;
}

std::size_t World::ObjectCount() {
    return ActiveScene().ObjectCount() + SurvivorScene().ObjectCount();
}

}  // namespace engine
