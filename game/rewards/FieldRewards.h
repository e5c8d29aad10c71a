#pragma once
// What the field's news gives the player: gems for broken coloured blocks, coins for gold
// blocks and the goal, a floating damage number for every strike a block survives, and
// the level's star when the goal breaks. The scene builder connects them once, after
// making the reward managers; the connection ends with the field.

namespace Scripts::BlockSystem {
class BlockManager;
}

namespace Scripts::Player {

// Needs the scene's GemManager, CoinManager, StarManager and WorldTextManager.
void ConnectFieldRewards(BlockSystem::BlockManager& field);

}  // namespace Scripts::Player
