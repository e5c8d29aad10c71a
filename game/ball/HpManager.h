#pragma once
// The player's life points, shown as a row of hearts floating beside the ball.
//
// Each time the ceiling hurts the ball, DamageAsync takes the damage: the lost hearts
// play their break animation, the camera shakes, the game nearly stops for 1.5 s of
// real time, and then the level is lost (no life point left: OnOutOfLife, which the game
// flow hears) or the blocks around the ball are cleared so that it can get away. The display hides
// about 2.5 s of game time later and hands the broken hearts back to the pool.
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
#include "engine/core/SmallBlocks.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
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

    int MaxHp() const { return _maxHp; }
    int CurrentHp() const { return _currentHp; }
    // The hearts shown, left to right.
    const std::vector<engine::Ref<engine::Animator>>& Hearts() const { return _hps; }

    // Level setup, once, after the ball manager: maxHp life points and their hearts,
    // the display hung under the ball.
    void Init(int maxHp);
    // The ball starts it without awaiting it. The scene holds the camera manager, the
    // time scale and the field it calls.
    engine::Task<void> DamageAsync(int damage);
    // The hearts' side of a loss alone (break, wait, hide), without its consequences for
    // the level: for previews of the display.
    engine::Task<void> ShowLossAsync(int damage);
    // A hit's hit stop ended with no life point left.
    engine::Observable<engine::Unit> OnOutOfLife() const { return _onOutOfLife.AsObservable(); }
    // Hearts started breaking (how many), as a loss or its preview begins.
    engine::Observable<int> OnHeartsBroken() const { return _onHeartsBroken.AsObservable(); }
    // Shrinks the display away, then deactivates it.
    void Hide();

  private:
    void UpdateHpsPosition();
    // The hearts a loss breaks, from the small blocks: a loss in play takes nothing from
    // the heap.
    using HeartList = std::vector<engine::Ref<engine::Animator>,
                                  engine::SmallBlockAllocator<engine::Ref<engine::Animator>>>;
    // Steps 1 to 4 of a loss: the display shown, the life points taken, the lost hearts
    // breaking; returns them.
    HeartList BreakHearts(int damage);
    engine::Task<void> HideAfterLossAsync(HeartList breaking);
    void EndHitStop();

    int _maxHp = 0;
    int _currentHp = 0;
    std::vector<engine::Ref<engine::Animator>> _hps;
    engine::Tween _doScale;
    engine::Subject<engine::Unit> _onOutOfLife;
    engine::Subject<int> _onHeartsBroken;
};

}  // namespace Scripts::Player
