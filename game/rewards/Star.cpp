/*
 * Runs one star from launch to pool, with the body's kinematic flag as its state: clear while it
 * flies, set while it is held. Init clears the flag and launches, Update then props up the speed,
 * and Touch sets the flag and tweens the star in front of the camera. GetStar returns it to the
 * pool and asks StarManager for the particle.
 */
#include "game/rewards/Star.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenFactory.h"
#include "game/audio/AudioManager.h"
#include "game/kit/PoolManager.h"
#include "game/rewards/StarManager.h"

namespace Scripts::Player {

using engine::Vec3;

namespace {
constexpr float kRepeatLimit = 0.025f;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(shown);
}
}  // namespace

void Star::Awake() {
    if (!rb)
        rb = GetComponent<engine::Rigidbody>();
}

bool Star::IsHeld() const {
    const engine::Rigidbody* body = Body();
    return body && body->IsKinematic();
}

void Star::Init(Vec3 pos) {
    transform().SetPosition(pos);
    gameObject().SetActive(true);
    if (engine::Rigidbody* body = Body()) {
        // A reused star may still be kinematic from its last hold. Touch would then refuse it and
        // Update would skip it.
        body->SetIsKinematic(false);
        // -1, 0 or 1 sideways (the whole part of a value in [-1, 1]), always up.
        const float side = std::trunc(engine::Random::Range(-1.0f, 1.0f));
        body->SetVelocity({startSpeed * side, startSpeed, 0});
    }
    SetShown(idleParticle, true);
    SetShown(resultParticle, false);
}

bool Star::Touch(float cameraDistance) {
    engine::Rigidbody* body = Body();
    if (!body || body->IsKinematic())
        return false;
    body->SetIsKinematic(true);
    // Without a main camera the star stops where it is and still counts as collected.
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::Transform& t = transform();
        // Parented first, so the local move below ends at a point fixed to the camera and the star
        // follows its view.
        t.SetParent(&camera->transform());
        _doMove.Kill();
        _doRotate.Kill();
        _doMove = engine::DoLocalMove(t, {0, 0, cameraDistance}, kHoldSeconds);
        const engine::Quaternion from = t.LocalRotation();
        _doRotate = engine::FromTo<float>(
                        [&t, from](float k) {
                            t.SetLocalRotation(
                                engine::Quaternion::Slerp(from, engine::Quaternion::Identity(), k));
                        },
                        0.0f, 1.0f, kHoldSeconds)
                        .SetLink(*this);
    }
    SetShown(idleParticle, false);
    SetShown(resultParticle, true);
    return true;
}

void Star::GetStar() {
    // Read before the star goes to the pool, after which its place is no longer its own.
    const Vec3 at = transform().Position();
    VelmoraKit::Common::PoolManager::RePool(this);
    if (StarManager* stars = StarManager::Instance())
        stars->PlayStarEffect(at, 1);
}

void Star::Update() {
    engine::Rigidbody* body = Body();
    if (!body || body->IsKinematic())
        return;
    Vec3 v = body->Velocity();
    // With minSpeed 3, 1 becomes 3, -5 stays, and exactly 0 becomes -3.
    v.x = v.x > 0 ? std::max(v.x, minSpeed) : std::min(v.x, -minSpeed);
    v.y = v.y > 0 ? std::max(v.y, minSpeed) : std::min(v.y, -minSpeed);
    body->SetVelocity(v);
}

void Star::OnCollisionEnter(const engine::Collision&) {
    if (auto* audio = Scripts::Services::AudioManager::Instance())
        audio->PlayRandomConstPitch(collisionClip, kRepeatLimit, collisionClipVolume,
                                    Scripts::Services::HapticType::SoftImpact);
}

}  // namespace Scripts::Player
