/*
 * Turns a block into the wide goal and reacts when it breaks. BossInit centres and scales it,
 * hides the objects it does not need and subscribes OnGoalBreakChanged, which publishes the break
 * and may start the hit stop. Each BossInit call subscribes the handler, so it is meant to run
 * once per block.
 */
#include "game/block_field/BossBlock.h"

#include "game/block_field/BlockManager.h"
#include "game/camera/CameraManager.h"
#include "game/kit/SceneDirectlyManager.h"
#include "game/time/TimeScaleManager.h"

namespace Scripts::BlockSystem {

namespace {

void MoveToX(engine::Transform& t, float x) {
    const engine::Vec3 p = t.Position();
    t.SetPosition({x, p.y, p.z});
}

void Hide(engine::GameObject* object) {
    if (object)
        object->SetActive(false);
}

}  // namespace

void BossBlock::BossInit(int rangeL, int rangeR) {
    const auto* camera = CameraSystems::CameraManager::Instance();
    const float cx = camera ? camera->CenterPositionX() : 0.0f;
    for (const auto& effect : effectObjects)
        if (engine::GameObject* object = effect.Get()) {
            // The effects are detached before the block is scaled below, so its stretch does not
            // reach them.
            object->transform().SetParent(nullptr, true);
            MoveToX(object->transform(), cx);
        }
    MoveToX(transform(), cx);
    if (engine::GameObject* model = pivot.Get())
        MoveToX(model->transform(), cx);
    // The centre column counts as well: ranges of 3 and 3 give a width of 7.
    const float w = static_cast<float>(rangeL + rangeR + 1);
    const float z = pivot ? pivot->transform().LocalScale().z : 1.0f;
    if (engine::GameObject* offset = pickupOffset.Get())
        offset->transform().SetLocalScale({w, w, z});
    transform().SetLocalScale({w, w, z});
    SetHpTextActive(false);
    Hide(tutorialObject.Get());
    Hide(correctObject.Get());
    if (engine::GameObject* flag = goalFlag.Get()) {
        if (SceneDirectlyManager* holders = SceneDirectlyManager::Instance())
            holders->SetParent("GoalFlag", flag->transform());
        flag->transform().SetLocalScale({w, 1, 0.1f});
    }
    SubscribeOnChangeBreak([this](bool isBreak) { OnGoalBreakChanged(isBreak); });
}

void BossBlock::OnGoalBreakChanged(bool isBreak) {
    if (!isBreak)
        return;
    if (BlockManager* field = BlockManager::Instance())
        field->Events().Publish(GoalBroken{CenterPosition(), kGoalCoins, thisIsGoal});
    // The event above goes out for any broken block of this type and carries the flag; only a real
    // goal goes on to the hit stop.
    if (!thisIsGoal)
        return;
    if (auto* time = Player::TimeScaleManager::Instance())
        time->HitStop(kGoalHitStop, kGoalHitStopScale);
}

}  // namespace Scripts::BlockSystem
