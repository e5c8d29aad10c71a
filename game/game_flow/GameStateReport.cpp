/*
 * Registers a callback for each reported value on Awake and keeps the ids so that OnDestroy can
 * take them out again. The callbacks capture nothing and look up their manager each time they run,
 * so they hold no pointer into the scene. Where a value has no source the result is a JSON null,
 * which a reader can tell from a real zero.
 */
#include "game/game_flow/GameStateReport.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/ball/Ball.h"
#include "game/ball/BallManager.h"
#include "game/ball/HpManager.h"
#include "game/game_flow/SceneChanger.h"
#include "game/game_flow/SceneProgressManager.h"

namespace Main::Scripts::System {

namespace {

using ::Scripts::Player::BallManager;
using ::Scripts::Player::HpManager;

// The scene's manager of type T, or none in a scene without one.
template <class T>
T* Existing() {
    return T::IfRegistered();
}

}  // namespace

void GameStateReport::Awake() {
    _fields.push_back(engine::StateReport::Add("level", []() -> nlohmann::json {
        const auto* flow = Existing<SceneProgressManager>();
        return flow ? nlohmann::json(flow->PlayedLevel()) : nlohmann::json();
    }));
    _fields.push_back(engine::StateReport::Add("readyScreenShown", []() -> nlohmann::json {
        const auto* flow = Existing<SceneProgressManager>();
        const engine::GameObject* panel = flow ? flow->gameStartPanel.Get() : nullptr;
        return panel ? nlohmann::json(panel->ActiveInHierarchy()) : nlohmann::json();
    }));
    // Touches wait for the scene change's cover to lift.
    _fields.push_back(engine::StateReport::Add("changingScene", []() -> nlohmann::json {
        const auto* changer = engine::World::FindObjectOfType<SceneChanger>(true);
        // Unlike the other fields this one is never null: without a changer no change is under
        // way, so it reports false.
        return changer != nullptr && changer->IsChanging();
    }));
    _fields.push_back(engine::StateReport::Add("ballHeight", []() -> nlohmann::json {
        const auto* manager = Existing<BallManager>();
        // The manager or its ball may be missing; either way the height is null.
        const auto* ball = manager ? manager->CurrentBall() : nullptr;
        return ball ? nlohmann::json(ball->transform().Position().y) : nlohmann::json();
    }));
    _fields.push_back(engine::StateReport::Add("lifePoints", []() -> nlohmann::json {
        const auto* hp = Existing<HpManager>();
        return hp ? nlohmann::json(hp->CurrentHp()) : nlohmann::json();
    }));
}

void GameStateReport::OnDestroy() {
    // The fields are held by StateReport, not by this component, so they would outlive it if they
    // weren't removed here.
    for (engine::StateReportFieldId id : _fields)
        engine::StateReport::Remove(id);
    _fields.clear();
}

}  // namespace Main::Scripts::System
