#include "game/block_field/BossBlock.h"

#include "engine/scene/World.h"
#include "game/ball/CoinManager.h"
#include "game/ball/StarManager.h"
#include "game/ball/TimeScaleManager.h"
#include "game/block_field/FieldNeighbours.h"
#include "game/game_flow/SceneDirectlyManager.h"
#include "game/game_flow/SceneProgressManager.h"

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
    const float cx = FieldNeighbours::CameraCenterPositionX();
    for (const auto& effect : effectObjects)
        if (engine::GameObject* object = effect.Get()) {
            object->transform().SetParent(nullptr, true);
            MoveToX(object->transform(), cx);
        }
    MoveToX(transform(), cx);
    if (engine::GameObject* model = pivot.Get())
        MoveToX(model->transform(), cx);
    const float w = static_cast<float>(rangeL + rangeR + 1);
    const float z = pivot ? pivot->transform().LocalScale().z : 1.0f;
    if (engine::GameObject* offset = pickupOffset.Get())
        offset->transform().SetLocalScale({w, w, z});
    transform().SetLocalScale({w, w, z});
    SetHpTextActive(false);
    Hide(tutorialObject.Get());
    Hide(correctObject.Get());
    if (engine::GameObject* flag = goalFlag.Get()) {
        SceneDirectlyManager::Instance().SetParent("GoalFlag", flag->transform());
        flag->transform().SetLocalScale({w, 1, 0.1f});
    }
    SubscribeOnChangeBreak([this](bool isBreak) { OnGoalBreakChanged(isBreak); });
}

void BossBlock::OnGoalBreakChanged(bool isBreak) {
    if (!isBreak)
        return;
    const engine::Vec3 position = CenterPosition();
    Player::CoinManager::Instance().PlayCoinEffect(position, kGoalCoins);
    if (!thisIsGoal)
        return;
    Player::StarManager::Instance().EmitStar(position);
    // Only a level that is being run has a flow to tell; a bare field has none to make.
    if (auto* progress =
            engine::World::FindObjectOfType<Main::Scripts::System::SceneProgressManager>(true))
        progress->GoalBreak();
    Player::TimeScaleManager::Instance().HitStop(kGoalHitStop, kGoalHitStopScale);
}

}  // namespace Scripts::BlockSystem
