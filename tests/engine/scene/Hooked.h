#pragma once
// A component that writes its lifecycle hooks to a journal ("tag.Hook", Update
// included) and runs an action a test gives it from any of them, for tests that act
// from inside hooks.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

inline int CountOf(const Journal& journal, const std::string& entry) {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

class Hooked : public Component {
  public:
    Hooked(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

    std::function<void()> onEnable, onStart, onUpdate, onDisable, onDestroy;
    int updates = 0;

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override {
        Note("OnEnable");
        Run(onEnable);
    }
    void Start() override {
        Note("Start");
        Run(onStart);
    }
    void Update() override {
        ++updates;
        Note("Update");
        Run(onUpdate);
    }
    void OnDisable() override {
        Note("OnDisable");
        Run(onDisable);
    }
    void OnDestroy() override {
        Note("OnDestroy");
        Run(onDestroy);
    }

  private:
    void Note(const char* hook) { journal_.push_back(tag_ + "." + hook); }
    // A copy: the action may replace itself.
    static void Run(std::function<void()> action) {
        if (action)
            action();
    }

    Journal& journal_;
    std::string tag_;
};

}  // namespace engine::testing
