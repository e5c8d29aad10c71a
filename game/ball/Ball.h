#pragma once
// The player character: a body that falls through the field under physics. Each fixed
// step the ball rewrites its own velocity so the motion keeps to fixed rules: a bounce
// always reaches the same upward speed, sideways speed is reset at every contact and
// then decays, and a strike that breaks a block lets the ball pass on downward as if
// the block had not been there.
//
// Contacts of one physics step are collected as they arrive (after the step) and acted
// on at the next fixed step, before the next simulation.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Collision.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"
#include "game/block_field/FieldBall.h"
#include "game/camera/CameraUpdateMode.h"

namespace engine {
class Collider;
class Renderer;
class Rigidbody;
}  // namespace engine

namespace Scripts::BlockSystem {
class BlockTakeDamage;
}
namespace Scripts::LevelSystem {
class Ceiling;
}

namespace Scripts::Player {

class Ball : public BlockSystem::FieldBall {
  public:
    // --- settings (the scene may override them) ---
    std::string characterName = "Ball";
    engine::AudioClipPtr attackClip;
    float attackClipVolumeHit = 0.6f;
    float attackClipVolumeMiss = 0.25f;
    engine::AudioClipPtr damageClip;
    float damageClipVolume = 1;
    float bouncePower = 5;      // upward speed of a bounce, and the cap after any contact
    float horizontalSpeed = 1;  // sideways speed set at each contact
    float horizontalDrag = 1;   // per-second decay of sideways speed
    engine::Ref<engine::Renderer> renderer;
    std::string colorProperty = "_Color";

    // Seconds after a registered strike during which contacts register none.
    static constexpr float kAttackCooldown = 0.03f;

    // --- state ---
    const std::string& CharacterName() const { return characterName; }
    int AttackDamage() const;

    bool IsActive() const override { return _isActive; }
    int StrikePower() const override { return AttackDamage(); }
    // Ignored while locked. Inactive: the body is kinematic and the collider off; active
    // again: the body resumes with the velocity of its last physics step.
    void SetIsActive(bool active) override;
    bool IsActiveLock() const { return _isActiveLock; }
    void SetIsActiveLock(bool locked) { _isActiveLock = locked; }

    engine::Color BodyColor() const;
    void SetBodyColor(engine::Color color) { SetColor(color); }
    void SetColor(engine::Color color);

    // Kept by the BallManager, so the field may switch it before the ball exists.
    CameraUpdateMode CurrentCameraUpdateMode() const;
    void SetCurrentCameraUpdateMode(CameraUpdateMode mode);

    engine::Vec3 EffectPoint() const;
    void ResetVector();
    void SetPosition(engine::Vec3 pos);
    // The goal is reached: the ball stops colliding and no longer moves the camera.
    void Complete();

    // For tests and the debug panel.
    bool IsDamagePlaying() const { return _isDamagePlaying; }
    engine::Vec3 PrevVector() const { return _prevVector; }
    float AttackCooldown() const { return _attackCT; }
    std::size_t PendingStrikes() const { return _contactPairs.size(); }

  protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    struct StrikePair {
        engine::Ref<BlockSystem::BlockTakeDamage> block;
        engine::ContactPoint contact;
    };

    engine::Rigidbody* Body();
    engine::Collider* OwnCollider();
    void ApplyHitToVelocity(engine::Vec3& v);
    void Attack(engine::Vec3& v);
    const StrikePair* NearestStrike() const;
    void FollowContactWithCamera() const;
    engine::Task<> TakeDamageAsync(LevelSystem::Ceiling& ceiling, engine::CancellationToken token);
    engine::Tween StartRedFlash();

    engine::Ref<engine::Rigidbody> _body;
    engine::Ref<engine::Collider> _collider;
    bool _isActive = true;
    bool _isActiveLock = false;
    bool _isAnyHit = false;
    engine::ContactPoint _hitContact;
    std::vector<StrikePair> _contactPairs;  // in the order registered
    engine::Vec3 _prevVector;
    float _attackCT = 0;
    bool _isDamagePlaying = false;
    engine::MaterialPropertyBlock _propertyBlock;
    engine::Color _defaultColor = engine::Color::White();
    engine::Tween _doColor;
};

}  // namespace Scripts::Player
