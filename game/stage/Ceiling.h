#pragma once
// The spiked ceiling that creeps down the stage from above. While active and not paused
// it descends at a speed that grows with the floor the ball has reached, crushing the
// row just below each row it enters; a touch of its spikes costs life points and pauses
// it; once it is below the ball the game is over. With a damage of 0 (the first levels)
// its spikes are hidden and it never moves, crushes or ends the game.
//
// It tells what it does through two events and calls nobody above it: OnCrushRow (the
// field breaks that row) and OnPassedBall (the game flow ends the level; it is told on
// every frame the ceiling moves while below the ball, and ignores repeats). The ball it
// compares with is a scene reference; without one nothing is ever passed.
//
// Heights: one world unit per row, growing upward; the ceiling's height is its object's
// y, the line of the spikes' tips. Its row is that height truncated toward zero. However
// far one frame takes it, it breaks only the row under the last row it entered, and it
// never sinks below kLowestHeight (a runaway speed ends the game, it does not overflow).
//
// A per-scene singleton; main thread. Pauses run on real time, through hit stops.

#include "engine/animation/Animator.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/kit/GameLayers.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::LevelSystem {

// The physics layer of the spikes' collider, named once per run before the ceiling is
// built: the ball tells a touch of the spikes from a block by it.
inline constexpr int kCeilingLayer = Layers::kCeiling;
inline constexpr const char* kCeilingLayerName = "Ceiling";
// Names layer kCeilingLayer "Ceiling" unless some layer already carries that name;
// returns the layer that does.
int EnsureCeilingLayer();

class Ceiling : public VelmoraKit::Common::MonoSingleton<Ceiling> {
  public:
    // The ceiling a contact partner belongs to (the spikes' collider or anything else
    // below the ceiling's object), or nullptr.
    static Ceiling* Of(const engine::GameObject& partner);

    static constexpr float kFocusHeight = 3;
    // Far below any stage, and low enough that every row number stays exact in a float.
    static constexpr float kLowestHeight = -16777216.0f;

    // --- scene references ---
    engine::Ref<engine::GameObject> thorns;  // hidden when the damage is 0
    engine::Ref<engine::Animator> animator;  // gets the bool "IsActive"
    engine::Ref<engine::GameObject> focusObject;
    engine::Ref<engine::GameObject> ball;  // the level's ball, when there is one

    // Level setup, once: the field spans columns -widthL to widthR. A fall speed that is
    // negative or not a number is taken as 0 with a warning.
    void Init(int widthL, int widthR, float fallSpeed, int damage);

    bool IsActive() const { return _isActive; }
    // Also sets the animator's "IsActive" bool.
    void SetIsActive(bool active);

    // Pauses the descent for `duration` seconds of real time; a new pause replaces the
    // running one.
    void Wait(float duration);
    bool IsWaitingFromDamage() const { return _isWaitingFromDamage; }

    // The ball reached a new deepest row on this floor: 1 % faster per floor with the
    // table's default acceleration.
    void SetSpeedFromLayer(int layer);
    float FallSpeedRate() const { return _fallSpeedRate; }
    float BaseFallSpeed() const { return _baseFallSpeed; }
    // Units per second while descending.
    float FallSpeed() const { return _baseFallSpeed * _fallSpeedRate; }

    // Life points one touch of the spikes costs.
    int Damage() const { return _damage; }
    engine::GameObject* FocusObject() const { return focusObject.Get(); }
    float Height() const;
    int PrevY() const { return prevY; }

    // The row a height lies in: truncated toward zero.
    static int RowOf(float height);

    // The row y to break (every block across the field, no spreading, no rewards).
    engine::Observable<int> OnCrushRow() const { return _crushRow.AsObservable(); }
    // The ceiling got below the ball.
    engine::Observable<engine::Unit> OnPassedBall() const { return _passedBall.AsObservable(); }

  protected:
    void Start() override;
    void Update() override;

  private:
    bool CanDescend() const;
    void Descend(float frameTime);
    void CheckCrush();

    float _baseFallSpeed = 0.3f;
    float _fallSpeedRate = 1;
    int prevY = 0;
    bool _isActive = false;
    engine::Tween _doWait;
    bool _isWaitingFromDamage = false;
    int _damage = 0;
    engine::Subject<int> _crushRow;
    engine::Subject<engine::Unit> _passedBall;
};

}  // namespace Scripts::LevelSystem
