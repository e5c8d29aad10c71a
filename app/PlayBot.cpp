#include "app/PlayBot.h"

#include <algorithm>
#include <cstdlib>

#include "engine/camera/Screen.h"
#include "engine/scene/World.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/PuzzleBlock.h"
#include "game/hints/LinkSuggestionService.h"

namespace app {

namespace {

using Scripts::BlockSystem::BlockManager;
using Scripts::BlockSystem::GridPos;

engine::Vec3 World(GridPos cell) {
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), 0};
}

bool IsTapBlock(int biome) {
    return biome >= 4 && biome <= 6;
}

}  // namespace

void PlayBot::Act(const PlayView& view, engine::ScriptedPointer& finger) {
    if (!view.levelOn)
        return;
    if (view.frame < busyUntil_)
        return;
    if (view.outcome != Main::Scripts::System::LevelOutcome::Playing) {
        auto buttons = VisibleButtonCentres();
        if (!buttons.empty() && view.frame - lastButton_ >= kButtonEveryFrames) {
            Tap(view.frame, buttons.front(), finger);
            lastButton_ = view.frame;
            ++taps_;
        }
        return;
    }
    if (!started_) {
        // The ready screen waits for a first touch anywhere.
        const engine::Vec2 centre{engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f};
        Tap(view.frame, centre, finger);
        started_ = true;
        busyUntil_ = view.frame + kThinkEveryFrames;
        return;
    }
    if (!engine::World::FindObjectOfType<BlockManager>())
        return;
    if (TryTapBlock(view.frame, finger)) {
        busyUntil_ = view.frame + kThinkEveryFrames;
        return;
    }
    if (!TryMove(view.frame, finger))
        busyUntil_ = view.frame + kThinkEveryFrames;
}

void PlayBot::Tap(std::int64_t frame, engine::ScriptedPointer::Point at,
                  engine::ScriptedPointer& finger) {
    finger.PressAt(frame + 1, at).ReleaseAt(frame + 1 + kTapFrames);
    busyUntil_ = std::max(busyUntil_, frame + 2 + kTapFrames);
    ++taps_;
}

bool PlayBot::TryTapBlock(std::int64_t frame, engine::ScriptedPointer& finger) {
    const BlockManager& field = *engine::World::FindObjectOfType<BlockManager>();
    const GridPos centre = field.CenterPoint();
    for (const auto& [pos, block] : field.SpawnedBlocks()) {
        if (block->IsBreak() || !IsTapBlock(block->Biome()) || std::abs(pos.y - centre.y) > 4)
            continue;
        Tap(frame, World(pos), finger);
        return true;
    }
    return false;
}

bool PlayBot::TryMove(std::int64_t frame, engine::ScriptedPointer& finger) {
    const BlockManager& field = *engine::World::FindObjectOfType<BlockManager>();
    if (field.IsDrag())
        return false;
    Scripts::Puzzle::Analysis::LinkSuggestionService search(field.SpawnedBlocks());
    const auto moves = search.BuildSuggestions(8);
    const GridPos centre = field.CenterPoint();
    const Scripts::Puzzle::Analysis::MoveSuggestion* best = nullptr;
    int bestCost = 0;
    for (const auto& move : moves) {
        if (!move.From || !move.From->CanSwipeMove())
            continue;
        // Links near the ball's row break soonest; far moves cost time.
        const int cost = std::abs(move.ToIndex.y - centre.y) * 2 + move.Score;
        if (!best || cost < bestCost) {
            best = &move;
            bestCost = cost;
        }
    }
    if (!best || best->Score == 0)
        return false;
    const auto* from = field.SpawnedBlocks().FindValue(best->From);
    if (!from)
        return false;
    GridPos at = from->pos;
    std::int64_t when = frame + 1;
    finger.PressAt(when, World(at));
    while (!(at == best->ToIndex)) {
        if (at.x != best->ToIndex.x)
            at.x += best->ToIndex.x > at.x ? 1 : -1;
        else
            at.y += best->ToIndex.y > at.y ? 1 : -1;
        when += kFramesPerCell;
        finger.MoveAt(when, World(at));
    }
    when += kFramesPerCell;
    finger.ReleaseAt(when);
    busyUntil_ = when + 1;
    lastMove_ = {best->From, best->ToIndex, when};
    ++moves_;
    return true;
}

}  // namespace app
