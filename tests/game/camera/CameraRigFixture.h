/*
 * Builds a new camera rig for each test and offers short accessors into it. The accessors
 * dereference the pointers that BuildCameraRig returned, so they work only after SetUp, and a test
 * that clears one of the manager's objects must not use the accessor for it afterwards. The screen
 * size is process-wide, so it is set before the rig is built and reset in TearDown.
 */
#pragma once
// The game's camera rig in a headless scene on the manual clock, on a portrait screen.

#include <gtest/gtest.h>

#include "engine/camera/Screen.h"
#include "engine/camera/TargetGroup.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraManager.h"
#include "game/scenes/CameraRig.h"
#include "game/scenes/SceneBasics.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::CameraSystems::testing {

inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraRigFixture : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Screen::SetSize(720, 1280);
        Scenes::AddSceneBasics();
        rig = Scenes::BuildCameraRig();
    }
    void TearDown() override {
        engine::Screen::Reset();
        SceneFixture::TearDown();
    }

    CameraManager& manager() { return *rig.manager; }
    engine::Camera& camera() { return *rig.camera; }
    engine::VirtualCamera& vCam() { return *rig.virtualCamera; }
    engine::Transform& target() { return manager().targetObject->transform(); }
    engine::Transform& pivot() { return manager().targetObjectPivot->transform(); }
    engine::TargetGroup& group() { return *manager().targetGroup; }
    // Gives -1 for a transform outside the group, so absence cannot be mistaken for a member faded
    // to 0.
    float Weight(const engine::Transform& member) {
        const int index = group().FindMember(member);
        return index < 0 ? -1 : group().Members()[static_cast<std::size_t>(index)].weight;
    }
    // Seconds of scaled time in 1/60 s frames.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    Scenes::CameraRig rig;
};

}  // namespace Scripts::CameraSystems::testing
