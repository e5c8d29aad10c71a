#include "game/camera/CameraManager.h"

#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::CameraSystems {
namespace {

class CameraManagerTest : public engine::testing::SceneFixture {
  protected:
    CameraManager& MakeManager() {
        engine::VirtualCamera& camera =
            Place("Virtual Camera", {0, 0, -10}).AddComponent<engine::VirtualCamera>();
        vCam = &camera;
        CameraManager& manager = Place("CameraManager", {}).AddComponent<CameraManager>();
        manager.vCam = &camera;
        return manager;
    }
    engine::VirtualCamera* vCam = nullptr;
};

TEST_F(CameraManagerTest, FreezingHoldsTheVerticalFollowAndReleasingRestoresTheDamping) {
    CameraManager& manager = MakeManager();
    EXPECT_TRUE(manager.IsActive());
    manager.SetActive(false);
    EXPECT_FALSE(manager.IsActive());
    EXPECT_FLOAT_EQ(vCam->Body().damping.y, CameraManager::kFrozenDamping);
    manager.SetActive(true);
    EXPECT_TRUE(manager.IsActive());
    EXPECT_FLOAT_EQ(vCam->Body().damping.y, 1.0f);
}

TEST_F(CameraManagerTest, TheCentreLineIsOnAColumnForOddWidthsAndBetweenTwoForEven) {
    struct Case {
        int widthL, widthR;
        float centre;
    };
    CameraManager& manager = MakeManager();
    for (const Case& c : {Case{3, 3, 0.0f}, Case{3, 4, 0.5f}, Case{0, 0, 0.0f}}) {
        SCOPED_TRACE(::testing::Message() << c.widthL << ", " << c.widthR);
        manager.Init(c.widthL, c.widthR, -40, nullptr, nullptr);
        EXPECT_FLOAT_EQ(manager.CenterPositionX(), c.centre);
        EXPECT_FLOAT_EQ(manager.BottomPoint(), -40);
    }
}

}  // namespace
}  // namespace Scripts::CameraSystems
