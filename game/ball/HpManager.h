#pragma once
// The player's life points, shown as a row of hearts floating beside the ball.
//
// Each time the ceiling hurts the ball, DamageAsync takes the damage: the lost hearts
// play their break animation, the camera shakes, the game nearly stops for 1.5 s of
// real time, and then the level is lost (no life point left) or the blocks around the
// ball are cleared so that it can get away. The display hides about 2.5 s of game time
// later and hands the broken hearts back to the pool.
//
// The display is this component's own object: a world-space canvas whose normal scale
// is 0.01 (so hearts lie hpWidth canvas units apart). A per-scene manager; main thread.
//
// Faults: a negative damage counts as 0 (with a warning); life points stop at the int
// limits; at most kMaxHearts hearts are shown however many life points there are.

#include <functional>
#include <optional>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Coroutines.h"
#include "engine/tween/Tween.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::Player {

class HpManager : public VelmoraKit::Common::MonoSingleton<HpManager> {
  public:
    using HeartTemplate = engine::ComponentTemplate<engine::Animator>;

    static constexpr int kMaxHearts = 10;
    static constexpr float kDisplayScale = 0.01f;
    static constexpr float kHitStopSeconds = 1.5f;
    static constexpr float kHitStopScale = 0.025f;
    static constexpr float kShowSeconds = 2.5f;
    static constexpr float kHideSeconds = 0.5f;
    static constexpr int kAreaBreakOffset = 8;
    static constexpr const char* kBreakTrigger = "BreakTrigger";

    // --- scene settings ---
    engine::Vec3 uiOffsetPosition{};
    engine::Ref<engine::GameObject> hpsParent;
    std::optional<HeartTemplate> heartTemplate;
    float heartScale = 2;
    int hpWidth = 30;

    // What the end of a hit's hit stop sets off, and the shake of a hit. They reach the
    // game flow, the block field and the camera (RewardNeighbours.h) unless a test puts
    // others in.
    std::function<void()> onGameOver;
    std::function<void(int offset)> onAreaBreak;
    std::function<void(engine::Vec3 impulse)> onCameraShake;

    int MaxHp() const { return _maxHp; }
    int CurrentHp() const { return _currentHp; }
    // The hearts shown, left to right.
    const std::vector<engine::Ref<engine::Animator>>& Hearts() const { return _hps; }

    // Level setup, once, after the ball manager: maxHp life points and their hearts,
    // the display hung under the ball.
    void Init(int maxHp);
    // The ball starts it without awaiting it.
    engine::Task<void> DamageAsync(int damage);
    // Shrinks the display away, then deactivates it.
    void Hide();

  protected:
    void InstanceInit() override;

  private:
    void UpdateHpsPosition();
    void EndHitStop();

    int _maxHp = 0;
    int _currentHp = 0;
    std::vector<engine::Ref<engine::Animator>> _hps;
    engine::Tween _doScale;
};

}  // namespace Scripts::Player
