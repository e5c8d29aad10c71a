#pragma once
// A headless engine on a manual clock for tests: build objects, step frames, read state.
// Helpers place the usual physics pieces: static blocks, falling balls, a main camera.
// StepFixed(n) runs n frames of exactly one fixed step each (at time scale 1).

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/camera/Camera.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

class SceneFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        SceneRegistry::Clear();
        auto clock = std::make_unique<ManualClock>();
        clock_ = clock.get();
        engine_ = std::make_unique<Engine>(std::move(clock));
    }
    void TearDown() override {
        finger_ = nullptr;
        engine_.reset();
        SceneRegistry::Clear();
    }

    void Step(int frames = 1, double seconds = kFrame) { engine_->RunFrames(frames, seconds); }
    void StepFixed(int steps = 1) { Step(steps, Time::kFixedDeltaTime); }

    // A fresh engine: every object, body, camera and physics setting of the old one is gone.
    void Restart() {
        finger_ = nullptr;
        engine_.reset();
        auto clock = std::make_unique<ManualClock>();
        clock_ = clock.get();
        engine_ = std::make_unique<Engine>(std::move(clock));
    }

    // --- placing things ---
    GameObject& Place(std::string name, Vec3 position, Transform* parent = nullptr) {
        GameObject& object = GameObject::Create(std::move(name), parent);
        object.transform().SetPosition(position);
        return object;
    }
    // A static box collider (a block) of the given size, centred on position.
    BoxCollider& AddBlock(std::string name, Vec3 position, Vec2 size = {1, 1}, int layer = 0) {
        GameObject& object = Place(std::move(name), position);
        object.SetLayer(layer);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.SetSize({size.x, size.y, 1});
        return box;
    }
    // A dynamic body with a circle collider.
    Rigidbody& AddBall(std::string name, Vec3 position, float radius = 0.25f, int layer = 0) {
        GameObject& object = Place(std::move(name), position);
        object.SetLayer(layer);
        object.AddComponent<CircleCollider>().SetRadius(radius);
        return object.AddComponent<Rigidbody>();
    }
    // An orthographic main camera looking along +z.
    Camera& AddMainCamera(Vec3 position = {0, 0, -10}, float orthographicSize = 5) {
        Camera& camera = Place("Main Camera", position).AddComponent<Camera>();
        camera.SetOrthographicSize(orthographicSize);
        return camera;
    }

    // A scripted finger as the pointer's source; world points go through the main camera
    // as it is when they are delivered.
    ScriptedPointer& Finger() {
        if (!finger_) {
            finger_ = &ScriptedPointer::Install();
            finger_->SetWorldToScreen([](Vec3 world) {
                Camera* camera = Camera::main();
                Vec3 screen = camera ? camera->WorldToScreenPoint(world) : Vec3{};
                return Vec2{screen.x, screen.y};
            });
        }
        return *finger_;
    }

    // --- the finger on the UI ---
    // A press and a lift at a screen point, two frames each.
    void Tap(Vec2 at) {
        Finger().Press(at);
        Step(2);
        Finger().Release();
        Step(2);
    }
    // The screen centre of a UI part, or nothing when it is not shown.
    static std::optional<Vec2> CentreOf(const Component* part) {
        if (!part || !part->gameObject().ActiveInHierarchy())
            return std::nullopt;
        // Layouts are applied when the canvas is drawn, and nothing draws here.
        Canvas::ForceUpdateCanvases();
        const Rect r = part->GetComponent<RectTransform>()->ScreenRect();
        return Vec2{r.x + r.width / 2, r.y + r.height / 2};
    }
    // Taps the middle of a shown button; fails the test, naming `what`, when it is not shown.
    void TapButton(const Button* button, const char* what) {
        const auto at = CentreOf(button);
        ASSERT_TRUE(at) << what << " is not on screen";
        Tap(*at);
    }

    Engine& engine() { return *engine_; }
    ManualClock& clock() { return *clock_; }

  private:
    std::unique_ptr<Engine> engine_;
    ManualClock* clock_ = nullptr;
    ScriptedPointer* finger_ = nullptr;
};

}  // namespace engine::testing
