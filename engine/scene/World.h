#pragma once
// Owner of every scene object and driver of the component lifecycle. The engine calls
// the phase functions in frame order; game code uses the queries, Destroy and
// DestroyImmediate.
//
// Who frees what, and when:
//   - Only the World frees scene objects, and only at a safe point: the end of
//     Engine::Tick, or a scene replacement or Reset made outside a frame and outside
//     any hook. A destroyed object is dead at once (IsAlive() false, its Refs empty),
//     but its memory stays until that point, so a raw pointer held for the rest of the
//     frame, or a list being walked, never reaches freed memory.
//   - Objects are made only by CreateObject (GameObject::Create) and components only by
//     AddComponent; constructing a component any other way is a broken contract.
//     Nothing else frees them, so the World can always cancel while they are whole.
//
// Destroying an object, in order: OnDisable of its enabled components, then OnDestroy
// of its awoken components (parents before children; a component's OnDestroy runs at
// most once), then the destroy tokens of its components and of itself are cancelled
// (tasks unwind, tweens are killed, subscriptions end) while everything is whole and
// its Refs still valid, and then it is dead. A hook or callback that throws is logged
// and the destruction goes on.
//
// Any function here may be called from any hook or callback (Update, OnDestroy,
// OnDisable, a token callback, a tween's OnKill, a coroutine), unless its line says
// otherwise. In particular Destroy and DestroyImmediate may be called twice, on an
// object that is already dying, or from the object's own OnDestroy: the extra calls
// do nothing.
//
// Made during a teardown: an object or component made inside a dying tree (under an
// object being destroyed, or at the root while the active scene is torn down by a
// scene load or a Reset) belongs to that tree and its scene. It is never awoken and dies with the
// tree, through the same path: its token is cancelled while it is whole; it gets no hooks because
// it never had Awake or OnEnable. Made under an object that is already dead, it is dead at once. A
// hook may rescue part of a dying tree by re-parenting it outside the tree (its components are
// re-enabled there); a component whose OnDestroy already ran dies anyway. The root of a teardown
// cannot be rescued.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

class World {
  public:
    // --- scenes ---
    // Any time. While a scene load tears the old scene down, it is still the active one.
    static Scene& ActiveScene();
    static Scene& SceneLoadSurvivors();
    // Replaces the active scene with a new empty one. The old scene's objects are
    // destroyed first (survivors excepted), including what their hooks make meanwhile;
    // their memory goes before it returns, or at the frame's end inside a frame.
    // May be called outside hooks and suspended builds (a broken contract: a debug build
    // stops, a release one changes nothing). SceneManager calls it.
    static Scene& ReplaceActiveScene(std::string name, int buildIndex);
    // Destroys everything, survivors included, through the normal path, and forgets
    // pending starts and destroys (engine start and teardown, tests). Memory as for
    // ReplaceActiveScene. May be called as ReplaceActiveScene may.
    static void Reset();

    // --- objects ---
    // Any time (see GameObject::Create). The new object is active; made inside a dying
    // tree it is never awoken and dies with it.
    static GameObject& CreateObject(std::string name, Transform* parent);
    // Deferred to the end of the frame. Destroying an object destroys its children.
    // Any time; null, dead, dying or already scheduled objects are ignored.
    static void Destroy(Object* object);
    // Destroys now: hooks and tokens have run when it returns. Any time, from any hook;
    // on an object already dying (its own OnDestroy, say) it does nothing. The memory
    // goes at the next safe point.
    static void DestroyImmediate(Object* object);

    // While suspended, new objects and components are not awoken; Resume wakes them
    // all, in creation order. Scene builders and templates build inside a suspension
    // so that components can find each other in Awake. Calls nest.
    static void SuspendAwakening();
    static void ResumeAwakening();

    // --- queries: any time. Inactive objects only when asked, destroyed ones never;
    // the active scene first, then the survivors, each in creation order. They allocate
    // nothing but their result. ---
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        ForEachComponent(includeInactive, [&found](Component& c) {
            found = dynamic_cast<T*>(&c);
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        ForEachComponent(includeInactive, [&out](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c))
                out.push_back(t);
            return true;
        });
        return out;
    }
    // The first live object active in the hierarchy with that name, or nullptr.
    static GameObject* Find(const std::string& name);
    // Live objects in the active and the survivors' scenes.
    static std::size_t ObjectCount();
    // Components not yet destroyed, on live objects of any scene.
    static std::size_t ComponentCount();
    // Dead objects whose memory waits for the next safe point.
    static std::size_t ObjectsAwaitingFree();

    // --- frame: Engine only, never from a hook ---
    // Marks Engine::Tick: scenes may not be loaded at once inside it, and its end is the
    // safe point where destroyed objects are freed.
    class FrameScope {
      public:
        FrameScope();
        ~FrameScope();
        FrameScope(const FrameScope&) = delete;
        FrameScope& operator=(const FrameScope&) = delete;
    };
    // Any time.
    static bool InFrame();
    // Component hooks or destroy callbacks are running, or a build is suspended. Any time.
    static bool InHookOrBuild();

    // Start, once, for each component enabled since the last call and not started yet;
    // those enabled by these Starts wait for the next frame.
    static void RunStarts();
    // Each calls its hook on every started, enabled component that overrides it, in
    // creation order. One disabled or destroyed before its turn is skipped; one made
    // during the phase waits for the next frame.
    static void RunFixedUpdates();
    static void RunUpdates();
    static void RunLateUpdates();
    static void RunApplicationPause(bool paused);
    // Contact hooks, for the physics layer that finds the contacts; like every hook they
    // count as running inside one (see InHookOrBuild).
    static void SendCollisionEnter(Component& receiver, const Collision& collision);
    static void SendCollisionExit(Component& receiver, const Collision& collision);
    static void SendTriggerEnter(Component& receiver, Component& otherCollider);
    static void SendTriggerExit(Component& receiver, Component& otherCollider);
    // Carries out the Destroy calls of the frame, and those their hooks make.
    static void ProcessDestroys();

    // --- for GameObject, Component and Transform only ---
    static void OnComponentAdded(Component& component);
    // The object's active flag or its parent changed: refresh the cached activity of
    // its tree and run the OnEnable / OnDisable that are due.
    static void OnActivityChanged(GameObject& object);
    // Whether object may move under parent (nullptr: to the root). Dead ones may not.
    static bool MayReparent(const GameObject& object, const GameObject* parent);
    // After the transform link changed: follow the parent's scene.
    static void OnReparented(GameObject& object);
    static void OnComponentEnabledChanged(Component& component);
    static void MoveToSceneLoadSurvivors(GameObject& root);

  private:
    // visit returns false to stop.
    static void ForEachComponent(bool includeInactive,
                                 const std::function<bool(Component&)>& visit);
    template <class Hook>
    static void RunPhase(std::uint8_t phase, Hook hook);

    // --- lifecycle (WorldLifecycle.cpp) ---
    static bool InDyingTree(const GameObject& object);
    static void Wake(Component& component);
    static void Sleep(Component& component);
    static void UpdateRunnable(Component& component);
    static void CollectActivityChanges(GameObject& root, std::vector<GameObject*>& changed);

    // --- teardown (WorldTeardown.cpp) ---
    static void DestroyComponentNow(Component& component);
    static void DestroyTreeNow(GameObject& root);
    static void DisableTree(GameObject& root);
    static void RunOnDestroys(GameObject& root, std::vector<Component*>& destroyed);
    static void KillTree(GameObject& root);
    static void RunDueHooks(Component& component);
    static void KillComponent(Component& component);
    static void KillObject(GameObject& object);
    static void TearDownScenes(std::initializer_list<Scene*> scenes);

    // --- memory (World.cpp) ---
    static void RetireScene(std::unique_ptr<Scene> scene);
    static void FreeIfSafe();
    static void FreeDead();
    static void CompactRegistry();
    static void CompactScene(Scene& scene);
    static void MoveTree(GameObject& root, Scene& target);
    static void CollectTree(GameObject& root, std::vector<GameObject*>& out);
};

// Game-facing shorthands.
inline void Destroy(Object* object) {
    World::Destroy(object);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
