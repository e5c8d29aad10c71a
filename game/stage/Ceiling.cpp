/*
 * Moves the ceiling down frame by frame and tells subscribers which row it crushes and when it is
 * below the ball. Init sets its size, base speed and damage; Update then works only while it is
 * active, not paused and has a damage above 0. Such a frame descends first, then compares heights
 * with the ball, then checks for a new row, so both events are told after the move. Wait and
 * SetSpeedFromLayer act on later frames through the pause flag and the speed rate.
 */
#include "game/stage/Ceiling.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenFactory.h"
#include "game/kit/GameLayers.h"
#include "game/stage/LevelDesigner.h"

namespace Scripts::LevelSystem {

namespace {

int IsActiveParameter() {
    static const int id = engine::AnimatorHash("IsActive");
    return id;
}

float SafeFallSpeed(float fallSpeed) {
    // NaN fails the comparison and infinity fails isfinite, so both end as 0.
    if (fallSpeed >= 0 && std::isfinite(fallSpeed))
        return fallSpeed;
    engine::Log::Warning("Ceiling: fall speed " + std::to_string(fallSpeed) +
                         " is not a usable speed; the ceiling stands still");
    return 0;
}

}  // namespace

int EnsureCeilingLayer() {
    return Layers::Ensure(kCeilingLayerName, kCeilingLayer);
}

Ceiling* Ceiling::Of(const engine::GameObject& partner) {
    for (const engine::Transform* t = &partner.transform(); t; t = t->Parent())
        if (Ceiling* ceiling = t->gameObject().GetComponent<Ceiling>())
            return ceiling;
    return nullptr;
}

int Ceiling::RowOf(float height) {
    // Clamping before the cast keeps it inside the int range. Truncation gives 3.7 row 3 and -1.2
    // row -1, while row 0 spans everything between -1 and 1.
    const float clamped = std::clamp(height, kLowestHeight, -kLowestHeight);
    return static_cast<int>(std::trunc(clamped));
}

float Ceiling::Height() const {
    return transform().Position().y;
}

void Ceiling::Init(int widthL, int widthR, float fallSpeed, int damage) {
    if (damage == 0)
        if (engine::GameObject* spikes = thorns.Get())
            spikes->SetActive(false);
    _baseFallSpeed = SafeFallSpeed(fallSpeed);
    _damage = damage;

    engine::Transform& place = transform();
    // With widthL 2 and widthR 3 this gives 6 columns, centred at x = 0.5.
    const float columns = static_cast<float>(widthL + widthR + 1);
    place.SetLocalScale({columns, columns, columns});
    engine::Vec3 position = place.Position();
    position.x = static_cast<float>(widthR - widthL) / 2;
    place.SetPosition(position);
    if (engine::GameObject* focus = focusObject.Get())
        focus->transform().SetPosition(position + engine::Vec3{0, kFocusHeight, 0});
}

void Ceiling::SetIsActive(bool active) {
    _isActive = active;
    if (engine::Animator* a = animator.Get())
        a->SetBool(IsActiveParameter(), active);
}

void Ceiling::Wait(float duration) {
    // The old call is completed before the flag is raised, so a callback run by that completion
    // cannot end the new pause.
    if (_doWait.IsActive())
        _doWait.Complete();
    _isWaitingFromDamage = true;
    _doWait = engine::DelayedCall(*this, duration, [this] {
                  _isWaitingFromDamage = false;
              }).SetUpdate(true);
}

void Ceiling::SetSpeedFromLayer(int layer) {
    // Floor 5 at a rate of 0.01 gives 1.05, turning a base speed of 0.3 into 0.315.
    _fallSpeedRate = LevelDesigner::Instance().CeilingAccelRate() * static_cast<float>(layer) + 1;
}

void Ceiling::Start() {
    CheckCrush();
}

void Ceiling::Update() {
    if (!CanDescend())
        return;
    Descend(engine::Time::DeltaTime());
    if (const engine::GameObject* target = ball.Get())
        if (Height() < target->transform().Position().y)
            _passedBall.OnNext();
    CheckCrush();
}

bool Ceiling::CanDescend() const {
    return _isActive && !_isWaitingFromDamage && _damage > 0;
}

// The ceiling only ever goes down; a step too large to be a number takes it to the
// bottom at once.
void Ceiling::Descend(float frameTime) {
    const float step = FallSpeed() * frameTime;
    // Written as a negation so that a NaN step is refused too.
    if (!(step > 0))
        return;
    engine::Transform& place = transform();
    engine::Vec3 position = place.Position();
    position.y = std::isfinite(step) ? std::max(position.y - step, kLowestHeight) : kLowestHeight;
    place.SetPosition(position);
}

void Ceiling::CheckCrush() {
    const int y = RowOf(Height());
    if (y == prevY)
        return;
    // Stored before the event goes out, so a row is told once on entry. Dropping from row 5 to row
    // 2 in one frame breaks row 1 only.
    prevY = y;
    _crushRow.OnNext(y - 1);
}

}  // namespace Scripts::LevelSystem
