#include "game/ball/Ball.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Coroutines.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenFactory.h"
#include "game/audio/AudioManager.h"
#include "game/ball/BallEffectsManager.h"
#include "game/ball/BallManager.h"
#include "game/ball/HpManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/BlockTakeDamage.h"
#include "game/camera/CameraManager.h"
#include "game/stage/Ceiling.h"

namespace Scripts::Player {

using engine::Color;
using engine::Vec3;
using Services::AudioManager;
using Services::HapticType;

namespace {

constexpr float kStrikeRepeatLimit = 0.025f;
constexpr float kRestSpeed = 0.1f;
constexpr float kFloorNormalY = 0.9f;

// Camera targets from contacts sit on whole rows: the contact's y toward zero.
Vec3 RowOf(Vec3 point) {
    return {point.x, std::trunc(point.y), point.z};
}

}  // namespace

// The level setup may drive the ball before its Awake: the parts are found on first use.
engine::Rigidbody* Ball::Body() {
    if (!_body)
        _body = GetComponent<engine::Rigidbody>();
    return _body.Get();
}

engine::Collider* Ball::OwnCollider() {
    if (!_collider)
        _collider = GetComponent<engine::Collider>();
    return _collider.Get();
}

void Ball::Awake() {
    // Strikes of one step are few; room for them now, not at the first pile-up.
    _contactPairs.reserve(8);
    if (engine::Renderer* r = renderer.Get()) {
        if (const auto& material = r->SharedMaterial())
            _defaultColor = material->GetColor(colorProperty);
        r->GetPropertyBlock(_propertyBlock);
        // The colour the flashes write, set once now: the first flash in play then only
        // overwrites it (its block and the renderer's copy already have the room).
        SetColor(_defaultColor);
    }
}

int Ball::AttackDamage() const {
    const BallManager* balls = BallManager::Instance();
    return balls ? balls->CurrentRank() : 1;
}

void Ball::SetIsActive(bool active) {
    if (_isActiveLock)
        return;
    _isActive = active;
    if (engine::Rigidbody* body = Body()) {
        body->SetIsKinematic(!active);
        if (!body->IsKinematic())
            body->SetVelocity(_prevVector);
    }
    if (engine::Collider* collider = OwnCollider())
        collider->SetEnabled(active);
}

Color Ball::BodyColor() const {
    return _propertyBlock.GetColor(colorProperty);
}

void Ball::SetColor(Color color) {
    _propertyBlock.SetColor(colorProperty, color);
    if (engine::Renderer* r = renderer.Get())
        r->SetPropertyBlock(_propertyBlock);
}

CameraUpdateMode Ball::CurrentCameraUpdateMode() const {
    const BallManager* balls = BallManager::Instance();
    return balls ? balls->CurrentCameraUpdateMode() : CameraUpdateMode::Disable;
}

// Writing another mode moves the camera's framing (see CameraManager::FramingFor).
void Ball::SetCurrentCameraUpdateMode(CameraUpdateMode mode) {
    if (BallManager* balls = BallManager::Instance())
        balls->SetCurrentCameraUpdateMode(mode);
}

namespace {

void MoveCameraTarget(Vec3 position) {
    if (auto* camera = CameraSystems::CameraManager::Instance())
        camera->SetPosition(position);
}

}  // namespace

Vec3 Ball::EffectPoint() const {
    if (engine::Renderer* r = renderer.Get())
        return r->transform().Position();
    return transform().Position();
}

void Ball::ResetVector() {
    _prevVector = {};
    if (engine::Rigidbody* body = Body())
        body->SetVelocity({});
}

void Ball::SetPosition(Vec3 pos) {
    transform().SetPosition(pos);
}

void Ball::Complete() {
    if (engine::Collider* collider = OwnCollider())
        collider->SetEnabled(false);
    SetCurrentCameraUpdateMode(CameraUpdateMode::Disable);
}

void Ball::Update() {
    if (CurrentCameraUpdateMode() == CameraUpdateMode::Always)
        MoveCameraTarget(transform().Position());
}

void Ball::FixedUpdate() {
    engine::Rigidbody* body = Body();
    if (!body || body->IsKinematic())
        return;  // a frozen ball keeps its pending hit for when it moves again
    Vec3 v = body->Velocity();
    if (_isAnyHit)
        ApplyHitToVelocity(v);
    const float dt = engine::Time::FixedDeltaTime();
    if (_attackCT > 0)
        _attackCT -= dt;
    if (!_contactPairs.empty()) {
        Attack(v);
    } else if (_isAnyHit) {
        if (auto* audio = AudioManager::Instance())
            audio->Play(attackClip, kStrikeRepeatLimit, attackClipVolumeMiss,
                        engine::Random::Range(0.8f, 0.9f), HapticType::None);
    }
    v.x *= 1 - std::clamp(dt * horizontalDrag, 0.0f, 1.0f);
    body->SetVelocity(v);
    _prevVector = body->Velocity();
    _isAnyHit = false;
}

void Ball::ApplyHitToVelocity(Vec3& v) {
    // A bounce off a floor, or a ball that has come to rest, is kicked up.
    if (_hitContact.normal.y > kFloorNormalY || v.Magnitude() < kRestSpeed)
        v.y = bouncePower;
    FollowContactWithCamera();
    v.y = std::min(v.y, bouncePower);
    v.x = v.x > 0 ? horizontalSpeed : -horizontalSpeed;  // no sideways motion goes left
}

const Ball::StrikePair* Ball::NearestStrike() const {
    const Vec3 at = transform().Position();
    const StrikePair* nearest = nullptr;
    float best = 0;
    for (const StrikePair& pair : _contactPairs) {
        const auto* block = pair.block.Get();
        if (!block)
            continue;  // broken by something else since the contact
        const float d = Vec3::Distance(block->transform().Position(), at);
        if (!nearest || d < best) {  // strict: the first registered wins a tie
            nearest = &pair;
            best = d;
        }
    }
    return nearest;
}

void Ball::Attack(Vec3& v) {
    if (const StrikePair* target = NearestStrike()) {
        const engine::ContactPoint c = target->contact;
        if (auto* audio = AudioManager::Instance())
            audio->Play(attackClip, kStrikeRepeatLimit, attackClipVolumeHit,
                        engine::Random::Range(1.1f, 1.2f), HapticType::None);
        if (auto* effects = BallEffectsManager::Instance())
            effects->PlayAttackEffect(c.normal, transform().Position() - c.normal * 0.25f);
        const bool broke = BlockSystem::BlockManager::TakeDamage(
            *target->block.Get(), AttackDamage(), c.point, c.normal, true);
        if (broke) {
            // On through the broken block with the sideways motion from before the contact.
            v = {_prevVector.x, -bouncePower, _prevVector.z};
            _prevVector.y = -bouncePower;
        }
    }
    _contactPairs.clear();
}

void Ball::FollowContactWithCamera() const {
    if (CurrentCameraUpdateMode() == CameraUpdateMode::Collision)
        MoveCameraTarget(RowOf(_hitContact.point));
}

void Ball::OnCollisionEnter(const engine::Collision& collision) {
    if (!_isActive || collision.contacts.empty())
        return;
    const engine::ContactPoint* best = &collision.contacts.front();
    for (const engine::ContactPoint& c : collision.contacts)
        if (c.normal.y > best->normal.y)
            best = &c;
    if (!_isAnyHit || _hitContact.normal.y < best->normal.y)
        _hitContact = *best;
    _isAnyHit = true;
    FollowContactWithCamera();
    if (_attackCT > 0)
        return;  // cooling down: no strike, and the ceiling cannot hurt
    engine::GameObject* other = collision.gameObject.Get();
    if (!other)
        return;
    if (auto* block = other->GetComponent<BlockSystem::BlockTakeDamage>()) {
        const bool known = std::any_of(_contactPairs.begin(), _contactPairs.end(),
                                       [&](const StrikePair& p) { return p.block.Get() == block; });
        if (!known) {
            _attackCT = kAttackCooldown;
            _contactPairs.push_back({block, collision.contacts.front()});
        }
    }
    if (auto* ceiling = other->GetComponent<LevelSystem::Ceiling>();
        ceiling && ceiling->Damage() >= 1)
        TakeDamageAsync(*ceiling, gameObject().GetCancellationTokenOnDestroy()).Forget();
}

engine::Task<> Ball::TakeDamageAsync(LevelSystem::Ceiling& ceiling,
                                     engine::CancellationToken token) {
    if (_isDamagePlaying)
        co_return;  // a second touch during the sequence costs nothing
    _isDamagePlaying = true;
    if (auto* camera = CameraSystems::CameraManager::Instance())
        camera->SetActive(true);
    ceiling.Wait(30);
    if (HpManager* hp = HpManager::Instance())
        hp->DamageAsync(ceiling.Damage()).Forget();
    if (auto* effects = BallEffectsManager::Instance())
        effects->PlayBreakEffect(EffectPoint(), 10, true);
    if (auto* audio = AudioManager::Instance())
        audio->Play(damageClip, kStrikeRepeatLimit, damageClipVolume, 1, HapticType::Warning);
    engine::Tween flash = StartRedFlash();
    // Made before the co_await: g++ 12 destroys captures of a lambda written inside one twice.
    // It holds the flash by reference (the frame outlives the wait): a pointer is kept
    // inside the std::function, a copied handle would take a block from the heap.
    std::function<bool()> flashing = [&flash] { return flash.IsActive(); };
    try {
        co_await engine::WaitWhile(flashing, token);
    } catch (const engine::OperationCanceledException&) {
        flash.Kill();
        throw;  // the flag stays set: only the ball's end cancels the sequence
    }
    _isDamagePlaying = false;
}

engine::Tween Ball::StartRedFlash() {
    const Color red{1, 0, 0, 1};
    const Color hot = _defaultColor + (red - _defaultColor) * 0.95f;
    const Color cool = _defaultColor + (red - _defaultColor) * 0.1f;
    SetColor(hot);
    _doColor.Complete();
    _doColor = engine::FromTo<Color>([this](Color c) { SetColor(c); }, hot, cool, 0.1f)
                   .SetLoops(50, engine::LoopType::Yoyo)
                   .SetLink(gameObject())
                   .OnComplete([this] {
                       _doColor = {};
                       SetColor(_defaultColor);
                   });
    return _doColor;
}

}  // namespace Scripts::Player
