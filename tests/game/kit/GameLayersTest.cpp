/*
 * Collects the layer indices of five systems into a set, which drops duplicates, so two systems
 * sharing an index would leave fewer than five entries. It then looks up each name by the system's
 * constant, which ties the registered index to that constant.
 */
#include "game/kit/GameLayers.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/physics/LayerMask.h"
#include "game/block_field/BlockLayer.h"
#include "game/rewards/ItemLayers.h"
#include "game/scenes/CameraRig.h"
#include "game/stage/Ceiling.h"

namespace Scripts::Layers {
namespace {

// Two systems naming one index would silently take each other's collisions.
TEST(GameLayersTest, EverySystemsLayerHasAnIndexOfItsOwnAndKeepsItsName) {
    const std::set<int> layers = {BlockSystem::EnsureBlockLayer(),
                                  LevelSystem::EnsureCeilingLayer(), Player::ResourcesItemLayer(),
                                  Player::StarLayer(), Scenes::EnsureCameraCollisionLayer()};
    EXPECT_EQ(layers.size(), 5u);
    EXPECT_EQ(engine::LayerMask::LayerToName(BlockSystem::kBlockLayer), "Block");
    EXPECT_EQ(engine::LayerMask::LayerToName(LevelSystem::kCeilingLayer), "Ceiling");
    EXPECT_EQ(engine::LayerMask::LayerToName(Player::kResourcesItemLayer), "ResourcesItem");
    EXPECT_EQ(engine::LayerMask::LayerToName(Player::kStarLayer), "Star");
    EXPECT_EQ(engine::LayerMask::LayerToName(Scenes::kCameraCollisionLayer), "CameraCollision");
    // Block is registered already, so the 20 asked for here is disregarded and the existing index
    // comes back.
    EXPECT_EQ(Ensure("Block", 20), BlockSystem::kBlockLayer)
        << "a named layer is found, not renamed";
}

}  // namespace
}  // namespace Scripts::Layers
