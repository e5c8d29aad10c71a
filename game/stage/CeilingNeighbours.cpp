#include "game/stage/CeilingNeighbours.h"

#include "engine/core/Log.h"
#include "game/block_field/BlockManager.h"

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
    if (warned)
        return;
    warned = true;
    engine::Log::Warning(message);
}

}  // namespace

std::optional<float> BallHeight() {
    if (!BlockSystem::BlockManager::HasCachedInstance() &&
        !engine::World::FindObjectOfType<BlockSystem::BlockManager>(true))
        return std::nullopt;
    const BlockSystem::FieldBall* ball = BlockSystem::BlockManager::Instance().ball.Get();
    if (!ball)
        return std::nullopt;
    return ball->FieldPosition().y;
}

void LineBreak(int y) {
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
    static bool warned = false;
    WarnOnce(warned, "Ceiling: no game over is set; the ceiling passed the ball");
}

void SetLineBreakHandler(LineBreakHandler handler) {
    LineBreakSlot() = std::move(handler);
}

void SetGameOverHandler(GameOverHandler handler) {
    GameOverSlot() = std::move(handler);
}

}  // namespace Scripts::LevelSystem::CeilingNeighbours
