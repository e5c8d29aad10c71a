#pragma once
// Owner of every scene object and driver of the component lifecycle. The engine calls
// the phase functions in frame order; game code uses the queries and Destroy.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

class World {
  public:
    // --- scenes ---
    static Scene& ActiveScene();
    static Scene& SurvivorScene();
    // Replaces the active scene with a new empty one. Objects of the old scene are
    // destroyed at once, except those that survive scene loads.
    static Scene& ReplaceActiveScene(std::string name, int buildIndex);
    // Destroys everything, survivors included (engine teardown and tests).
    static void Reset();

    // --- objects ---
    static GameObject& CreateObject(std::string name, Transform* parent);
    // Deferred to the end of the frame. Destroying an object destroys its children.
    static void Destroy(Object* object);
    static void DestroyImmediate(Object* object);

    // While suspended, new objects and components are not awoken; Resume wakes them
    // all, in creation order. Scene builders and templates build inside a suspension
    // so that components can find each other in Awake.
    static void SuspendAwakening();
    static void ResumeAwakening();

    // --- queries (inactive objects only when asked; destroyed ones never) ---
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        ForEachComponent(includeInactive, [&](Component& c) {
            if (!found)
                found = dynamic_cast<T*>(&c);
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        ForEachComponent(includeInactive, [&](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c))
                out.push_back(t);
            return true;
        });
        return out;
    }
    static GameObject* Find(const std::string& name);
    static std::size_t ObjectCount();

    // --- frame phases, called by the engine ---
    static void RunStarts();
    static void RunFixedUpdates();
    static void RunUpdates();
    static void RunLateUpdates();
    static void RunApplicationPause(bool paused);
    static void ProcessDestroys();

    // --- hooks for GameObject and Transform ---
    static void OnComponentAdded(Component& component);
    static void OnActiveInHierarchyMayHaveChanged(GameObject& object, bool wasActive);
    static void OnReparented(GameObject& object);
    static void OnComponentEnabledChanged(Component& component);
    static void MoveToSurvivors(GameObject& root);

  private:
    // visit returns false to stop.
    static void ForEachComponent(bool includeInactive,
                                 const std::function<bool(Component&)>& visit);
    template <class Hook>
    static void RunPhase(Hook hook);
    static void Wake(Component& component);
    static void Sleep(Component& component);
    static void DestroyComponent(Component& component);
    static void DestroyTree(GameObject& root);
    static void MoveTree(GameObject& root, Scene& target);
    static void DestroyAllIn(Scene& scene);
    static void Compact();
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
