/*
 * Keeps the life points and the row of hearts that shows them. A loss runs through BreakHearts,
 * which takes the points and starts the break animations, then HideAfterLossAsync, which waits,
 * shrinks the display and returns the broken hearts to the pool. DamageAsync adds the camera shake
 * and a hit stop, whose end decides between losing the level and clearing blocks.
 */
#include "game/ball/HpManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "game/ball/BallManager.h"
#include "game/block_field/BlockManager.h"
#include "game/camera/CameraManager.h"
#include "game/kit/PoolManager.h"
#include "game/rewards/SaturatingCount.h"
#include "game/time/TimeScaleManager.h"

namespace Scripts::Player {

using engine::Vec3;
using VelmoraKit::Common::PoolManager;

// Call it once: hearts are appended to the row and earlier ones are not removed. The ball's object
// must be registered by then, or the display is not hung under it.
void HpManager::Init(int maxHp) {
    _maxHp = _currentHp = maxHp;
    const BallManager* balls = BallManager::Instance();
    if (engine::GameObject* ball = balls ? balls->BallObject() : nullptr) {
        transform().SetParent(&ball->transform());
        transform().SetLocalPosition(uiOffsetPosition);
    }
    int hearts = std::max(0, maxHp);
    if (hearts > kMaxHearts) {
        engine::Log::Warning("HpManager: " + std::to_string(maxHp) + " life points; " +
                             std::to_string(kMaxHearts) + " hearts are shown");
        hearts = kMaxHearts;
    }
    engine::Transform* parent = hpsParent ? &hpsParent->transform() : &transform();
    for (int i = 0; i < hearts && heartTemplate; ++i) {
        engine::Animator* heart = PoolManager::Rent<engine::Animator>(*heartTemplate);
        // A failed rent ends the row early; the hearts obtained so far are still centred below.
        if (!heart)
            break;
        heart->transform().SetParent(parent, false);
        heart->gameObject().SetActive(true);
        _hps.emplace_back(heart);
    }
    UpdateHpsPosition();
}

void HpManager::UpdateHpsPosition() {
    const int count = static_cast<int>(_hps.size());
    for (int i = 0; i < count; ++i) {
        engine::Animator* heart = _hps[static_cast<std::size_t>(i)].Get();
        if (!heart)
            continue;
        // Centres the row on x = 0 with neighbours 2 * hpWidth apart: three hearts at width 30 lie
        // at -60, 0 and 60.
        const float x = static_cast<float>(hpWidth) * static_cast<float>(2 * i - count + 1);
        heart->transform().SetLocalPosition({x, 0, 0});
        heart->transform().SetLocalScale({heartScale, heartScale, heartScale});
    }
}

engine::Task<void> HpManager::DamageAsync(int damage) {
    // The points are taken before the hit stop starts, so its end callback sees the new count.
    HeartList breaking = BreakHearts(damage);
    if (auto* camera = CameraSystems::CameraManager::Instance())
        camera->CameraShake({0.5f, 0, 0});
    // The hit stop may outlive the display (a scene change mid-stop).
    engine::Ref<HpManager> self = this;
    if (auto* time = TimeScaleManager::Instance())
        time->HitStop(kHitStopSeconds, kHitStopScale, [self] {
            if (HpManager* hp = self.Get())
                hp->EndHitStop();
        });
    co_await HideAfterLossAsync(std::move(breaking));
}

engine::Task<void> HpManager::ShowLossAsync(int damage) {
    co_await HideAfterLossAsync(BreakHearts(damage));
}

HpManager::HeartList HpManager::BreakHearts(int damage) {
    if (damage < 0) {
        engine::Log::Warning("HpManager: damage " + std::to_string(damage) + " counts as 0");
        damage = 0;
    }
    // A hide still shrinking the display would switch it off in the middle of the show.
    _doScale.Kill();
    // A finished hide leaves the scale at 0 and the object inactive, so both are restored here.
    transform().SetLocalScale({kDisplayScale, kDisplayScale, kDisplayScale});
    gameObject().SetActive(true);

    const int old = _currentHp;
    // Saturating, so a huge damage on a low count cannot wrap round to a positive one.
    _currentHp = SaturatingAdd(old, -damage);
    // Closes the gaps left by hearts that an earlier loss removed.
    UpdateHpsPosition();

    HeartList breaking;
    const int last = std::min(old, static_cast<int>(_hps.size()));
    // The rightmost hearts go first: from 3 points, damage 2 leaves 1 and breaks indexes 1 and 2.
    // With more points than hearts, none breaks until the points fall below the number shown.
    for (int i = std::max(0, _currentHp); i < last; ++i) {
        engine::Ref<engine::Animator> heart = _hps[static_cast<std::size_t>(i)];
        if (engine::Animator* animator = heart.Get())
            animator->SetTrigger(kBreakTrigger);
        breaking.push_back(heart);
    }
    if (!breaking.empty())
        _onHeartsBroken.OnNext(static_cast<int>(breaking.size()));
    return breaking;
}

engine::Task<void> HpManager::HideAfterLossAsync(HeartList breaking) {
    // The token ties the wait to this component's life, since the steps after it use its members.
    co_await engine::Delay(kShowSeconds, GetCancellationTokenOnDestroy());

    Hide();
    for (const engine::Ref<engine::Animator>& heart : breaking) {
        // Removed by reference, not by index, because another loss may have shifted the row during
        // the wait.
        std::erase(_hps, heart);
        if (engine::Animator* animator = heart.Get()) {
            animator->gameObject().SetActive(false);
            PoolManager::RePool(animator);
        }
    }
}

void HpManager::EndHitStop() {
    // Decided when the hit stop ends, on the life points left then.
    if (_currentHp <= 0)
        _onOutOfLife.OnNext();
    else if (auto* field = BlockSystem::BlockManager::Instance())
        field->AreaBreak(kAreaBreakOffset);
}

void HpManager::Hide() {
    _doScale.Complete();
    // The callback holds a reference to the object, which may be gone when the shrink ends.
    engine::Ref<engine::GameObject> self = &gameObject();
    _doScale = engine::DoScale(transform(), 0.0f, kHideSeconds).OnComplete([self] {
        if (engine::GameObject* display = self.Get())
            display->SetActive(false);
    });
}

}  // namespace Scripts::Player
