#pragma once
// What the physics tests share: a component that writes the contacts it hears about to
// a shared journal ("Block enter Ball", "Coin trigger-exit Ball") and keeps the
// collisions (a test may hang an action on its enter handler), and vector checks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

class ContactLog : public Component {
  public:
    explicit ContactLog(Journal& journal) : journal_(journal) {}

    std::vector<Collision> enters;
    std::vector<Collision> exits;
    std::function<void(ContactLog&, const Collision&)> onEnter;

  protected:
    void OnCollisionEnter(const Collision& collision) override {
        Note("enter", collision.gameObject);
        enters.push_back(collision);
        if (onEnter)
            onEnter(*this, collision);
    }
    void OnCollisionExit(const Collision& collision) override {
        Note("exit", collision.gameObject);
        exits.push_back(collision);
    }
    void OnTriggerEnter(Component& other) override { Note("trigger-enter", &other.gameObject()); }
    void OnTriggerExit(Component& other) override { Note("trigger-exit", &other.gameObject()); }

  private:
    void Note(const char* what, const Ref<GameObject>& other) {
        journal_.push_back(Name() + " " + what + " " + (other ? other->Name() : "(gone)"));
    }
    Journal& journal_;
};

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace engine::testing
