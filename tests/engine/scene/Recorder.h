/*
 * Hook overrides append "tag.Hook" strings to a journal the caller owns, so recorders sharing one
 * journal show their hooks in call order.
 */
#pragma once
// A component that writes each hook it receives to a shared journal.

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

class Recorder : public Component {
  public:
    Recorder(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

    int updates = 0;
    int fixedUpdates = 0;

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Only the first Update is journaled; later ones just raise the count, so the journal does
        // not grow with the frames stepped.
        if (updates++ == 0)
            Note("Update");
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override {}
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* hook) { journal_.push_back(tag_ + "." + hook); }
    // A reference, so the journal must outlive the component.
    Journal& journal_;
    std::string tag_;
};

}  // namespace engine::testing
