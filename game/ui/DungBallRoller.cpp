/*
 * Turns a ball by the distance its beetle covered between two frames, kept as the last beetle
 * position.
 */
#include "game/ui/DungBallRoller.h"

#include <numbers>

#include "engine/core/Log.h"

namespace Scripts::UI {

void DungBallRoller::Start() {
    if (!dungBeetle || !dungBall) {
        engine::Log::Error("DungBallRoller on " + gameObject().Name() + ": no " +
                           (dungBeetle ? "ball" : "beetle"));
        SetEnabled(false);
        return;
    }
    // Without this the first Update would measure a jump from the origin.
    lastBeetlePosition = dungBeetle->transform().Position();
}

void DungBallRoller::Update() {
    engine::GameObject* beetle = dungBeetle.Get();
    engine::GameObject* ball = dungBall.Get();
    if (!beetle || !ball)
        return;
    const engine::Vec3 now = beetle->transform().Position();
    const engine::Vec2 moved{now.x - lastBeetlePosition.x, now.y - lastBeetlePosition.y};
    const float distance = moved.Magnitude();
    if (distance > 0.0001f && ballDiameter > 0) {
        const engine::Vec2 direction = moved / distance;
        const engine::Vec3 axis{direction.y, -direction.x, 0};
        // At a diameter of 0.16 the circumference is about 0.503, so a move of 0.126 turns the
        // ball by about a quarter turn.
        const float degrees = -360.0f * distance / (std::numbers::pi_v<float> * ballDiameter);
        engine::Transform& t = ball->transform();
        t.SetRotation(engine::Quaternion::AngleAxis(degrees, axis) * t.Rotation());
    }
    // Also stored after a move too small to roll the ball, so such moves do not add up.
    lastBeetlePosition = now;
}

}  // namespace Scripts::UI
