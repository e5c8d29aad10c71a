/*
 * Routes the ceiling's requests to whoever can serve them and reads the ball's height from the
 * block field. A row break goes to its handler or ends in a warning; a game over tries its
 * handler, then the scene's game flow, then warns. The handlers live in function-local statics, so
 * one stays set for the whole run until it is replaced or cleared.
 */
#include "game/stage/CeilingNeighbours.h"

#include "engine/core/Log.h"
#include "game/block_field/BlockManager.h"
#include "game/game_flow/SceneProgressManager.h"

namespace Scripts::LevelSystem::CeilingNeighbours {

namespace {

LineBreakHandler& LineBreakSlot() {
    static LineBreakHandler handler;
    return handler;
}

GameOverHandler& GameOverSlot() {
    static GameOverHandler handler;
    return handler;
}

void WarnOnce(bool& warned, const char* message) {
    // Each caller passes its own flag, so a missing row breaker does not silence the warning about
    // a missing game flow.
    if (warned)
        return;
    warned = true;
    engine::Log::Warning(message);
}

}  // namespace

std::optional<float> BallHeight() {
    // Instance() is reached only once a manager is cached or found in the scene.
    if (!BlockSystem::BlockManager::HasCachedInstance() &&
        !engine::World::FindObjectOfType<BlockSystem::BlockManager>(true))
        return std::nullopt;
    const BlockSystem::FieldBall* ball = BlockSystem::BlockManager::Instance().ball.Get();
    if (!ball)
        return std::nullopt;
    return ball->FieldPosition().y;
}

void LineBreak(int y) {
    // An empty std::function tests false, which is how a cleared handler falls through to the
    // warning.
    if (LineBreakHandler& handler = LineBreakSlot()) {
        handler(y);
        return;
    }
    static bool warned = false;
    WarnOnce(warned, "Ceiling: no row breaker is set; the ceiling crushes nothing");
}

void GameOver() {
    if (GameOverHandler& handler = GameOverSlot()) {
        handler();
        return;
    }
    // Only the scene's own game flow: asking for one where there is none would set a
    // whole level up.
    using Main::Scripts::System::SceneProgressManager;
    if (SceneProgressManager::HasCachedInstance() ||
        engine::World::FindObjectOfType<SceneProgressManager>(true)) {
        SceneProgressManager::Instance().GameOver();
        return;
    }
    static bool warned = false;
    WarnOnce(warned, "Ceiling: no game flow in the scene to end the level");
}

void SetLineBreakHandler(LineBreakHandler handler) {
    LineBreakSlot() = std::move(handler);
}

void SetGameOverHandler(GameOverHandler handler) {
    GameOverSlot() = std::move(handler);
}

}  // namespace Scripts::LevelSystem::CeilingNeighbours
