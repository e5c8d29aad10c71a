/*
 * Builds the ball as two objects: a root that carries the collider, the body and the Ball
 * component, and a child that only draws. The Ball is given its renderer and clips once both
 * objects exist, and is then handed to the BallManager that is added here.
 */
#include "game/scenes/BallTemplate.h"

#include "engine/audio/AudioClip.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/audio/GameClips.h"
#include "game/ball/Ball.h"
#include "game/ball/BallManager.h"

namespace Scenes {

namespace {

constexpr int kBallSortingOrder = 20;  // over the blocks
constexpr float kBallMass = 1;

}  // namespace

Scripts::Player::Ball& BuildBall(engine::Vec3 at) {
    using Scripts::Services::GameClips::BallBreak;
    using Scripts::Services::GameClips::BallStrike;
    using Scripts::Services::GameClips::CeilingDamage;

    engine::GameObject& root = engine::GameObject::Create("Ball");
    root.transform().SetPosition(at);
    auto& collider = root.AddComponent<engine::CircleCollider>();
    collider.SetRadius(kBallRadius);
    collider.SetFriction(0);
    collider.SetBounciness(0);
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetBullet(true);  // never through a block, however far it falls
    // Frozen so that contacts cannot spin the root, which would turn the child picture with it.
    body.SetFreezeRotation(true);
    body.SetMass(kBallMass);

    engine::GameObject& picture = engine::GameObject::Create("BallBody", &root.transform());
    auto& sprite = picture.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite("ball");
    // The picture is as wide as the collider: a radius of 0.3 gives 0.6 by 0.6, so a change of
    // kBallRadius alters both together.
    sprite.SetSize(engine::Vec2{kBallRadius * 2, kBallRadius * 2});
    sprite.SetSortingOrder(kBallSortingOrder);

    auto& ball = root.AddComponent<Scripts::Player::Ball>();
    ball.renderer = &sprite;
    ball.attackClip = engine::AudioClips::Load(BallStrike);
    ball.damageClip = engine::AudioClips::Load(CeilingDamage);

    auto& manager = VelmoraKit::Common::AddManager<Scripts::Player::BallManager>();
    manager.SetBall(&ball);
    manager.ballBreakClip = engine::AudioClips::Load(BallBreak);
    return ball;
}

}  // namespace Scenes
