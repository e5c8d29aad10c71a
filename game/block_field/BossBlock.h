#pragma once
// The goal block: a block as wide as the field in the band below the last floor, with one
// hit point, that never falls, moves or spreads damage. Breaking it tells the field's
// GoalBroken event (10 coins; when it is the goal, thisIsGoal, the rewards release the
// level's star and the level flow completes the level) and, for the goal, holds a
// one-second hit stop. Made by BlockManager::CreateBoss; keeps the template's own model
// (no atlas meshes).

#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/block_field/PuzzleBlock.h"

namespace Scripts::BlockSystem {

class BossBlock : public PuzzleBlock {
  public:
    static constexpr int kGoalCoins = 10;
    static constexpr float kGoalHitStop = 1.0f;
    static constexpr float kGoalHitStopScale = 0.1f;

    // --- scene settings ---
    std::vector<engine::Ref<engine::GameObject>> effectObjects;  // centred on the field
    engine::Ref<engine::GameObject> tutorialObject;
    engine::Ref<engine::GameObject> correctObject;
    engine::AudioClipPtr bossBreakClip;  // not used
    float bossBreakClipVolume = 1;
    engine::AudioClipPtr correctClip;  // not used
    float correctClipVolume = 1;
    bool thisIsGoal = false;
    engine::Ref<engine::GameObject> goalFlag;  // optional

    // After Init: centres the goal on the field, stretches it to the field's width and
    // subscribes the goal's own break handler.
    void BossInit(int rangeL, int rangeR);

  private:
    void OnGoalBreakChanged(bool isBreak);
};

}  // namespace Scripts::BlockSystem
