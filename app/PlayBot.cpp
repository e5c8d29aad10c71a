#include "app/PlayBot.h"

#include "app/PlayBotPlan.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/camera/Screen.h"
#include "engine/core/Math.h"
#include "engine/scene/World.h"
#include "game/ball/BallManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/PuzzleBlock.h"
#include "game/blocks/BlockKind.h"
#include "game/hints/LinkSuggestionService.h"
#include "game/hints/SwipeTutorial.h"
#include "game/tutorial/TutorialManager.h"

namespace app {

namespace {

using Scripts::BlockSystem::BlockManager;
using Scripts::BlockSystem::GridPos;

engine::Vec3 World(GridPos cell) {
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), 0};
}

bool IsTapBlock(int biome) {
    return Scripts::BlockSystem::TraitsOf(biome).takesTapDamage;
}

}  // namespace

void PlayBot::Act(const PlayView& view, engine::ScriptedPointer& finger) {
    if (!view.levelOn)
        return;
    if (view.frame < busyUntil_)
        return;
    if (view.outcome != Main::Scripts::System::LevelOutcome::Playing) {
        // Look for the end screen's buttons only when a tap is due: the look walks the scene.
        if (view.frame - lastButton_ < kButtonEveryFrames)
            return;
        auto buttons = VisibleButtonCentres();
        if (!buttons.empty()) {
            Tap(view.frame, buttons.front(), finger);
            lastButton_ = view.frame;
            ++taps_;
        }
        return;
    }
    if (!started_) {
        // The ready screen waits for a first touch anywhere, once the scene change's
        // cover has lifted (a touch on the cover is lost); tap again until the ball goes.
        if (tappedToStart_ && !WaitingForFirstTouch()) {
            started_ = true;
        } else {
            if (!SceneChanging()) {
                const engine::Vec2 centre{engine::Screen::Width() / 2.0f,
                                          engine::Screen::Height() / 2.0f};
                Tap(view.frame, centre, finger);
                tappedToStart_ = true;
            }
            busyUntil_ = view.frame + kThinkEveryFrames;
            return;
        }
    }
    if (!BlockManager::IfRegistered())
        return;
    if (FollowLesson(view.frame, finger))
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

// A lesson holds the ball until its drag is made: read the overlay's two blocks and drag
// the one to the other's cell, as the hand shows. Nothing else is tried meanwhile.
bool PlayBot::FollowLesson(std::int64_t frame, engine::ScriptedPointer& finger) {
    const auto* tutorial = Scripts::Tutorial::TutorialManager::IfRegistered();
    if (!tutorial || !tutorial->IsWaitingForSwipe())
        return false;
    const Scripts::Tutorial::SwipeTutorial* overlay = tutorial->swipeTutorial.Get();
    const BlockManager& field = *BlockManager::IfRegistered();
    if (!overlay || !overlay->gameObject().ActiveInHierarchy() || !overlay->StartPos() ||
        !overlay->EndPos() || field.IsDrag())
        return true;
    auto cellOf = [](const engine::GameObject& block) {
        const engine::Vec3 at = block.transform().Position();
        return GridPos{engine::RoundToInt(at.x), engine::RoundToInt(at.y)};
    };
    const GridPos from = cellOf(*overlay->StartPos());
    const GridPos to = cellOf(*overlay->EndPos());
    std::int64_t when = frame + 1;
    finger.PressAt(when, World(from));
    for (GridPos cell : DragPath(from, to)) {
        when += kFramesPerCell;
        finger.MoveAt(when, World(cell));
    }
    when += kFramesPerCell;
    finger.ReleaseAt(when);
    busyUntil_ = when + kRestFrames;
    lastMove_ = {field.FindBlock(from), to, when};
    ++moves_;
    return true;
}

bool PlayBot::TryTapBlock(std::int64_t frame, engine::ScriptedPointer& finger) {
    const BlockManager& field = *BlockManager::IfRegistered();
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
    const BlockManager& field = *BlockManager::IfRegistered();
    if (field.IsDrag())
        return false;
    KindMap kinds;
    for (const auto& [pos, block] : field.SpawnedBlocks())
        if (!block->IsBreak())
            kinds[pos] = block->Biome();
    Scripts::Puzzle::Analysis::LinkSuggestionService search(field.SpawnedBlocks());
    const auto moves = search.BuildSuggestions(kSuggestions);
    // Bodies just under the ball are struck next: aim there (about the field's centre row
    // while no ball is known).
    int aimRow = field.CenterPoint().y - kAimRowsBelowCentre;
    std::optional<int> aimColumn;
    if (const auto* ball = field.ball.Get()) {
        const engine::Vec3 at = ball->FieldPosition();
        aimRow = engine::RoundToInt(at.y) - 1;
        aimColumn = engine::RoundToInt(at.x);
    }
    const Scripts::Puzzle::Analysis::MoveSuggestion* best = nullptr;
    GridPos bestFrom{};
    int bestValue = 0;
    for (const auto& move : moves) {
        const auto* from = move.From ? field.SpawnedBlocks().FindValue(move.From) : nullptr;
        if (!from || move.Score == 0 || !move.From->CanSwipeMove() ||
            !PathIsOpen(field, from->pos, move.ToIndex))
            continue;
        const int body = BodySizeAfterDrag(kinds, from->pos, move.ToIndex);
        const int sideways = aimColumn ? std::abs(move.ToIndex.x - *aimColumn) : 0;
        const int value = body * 4 - move.Score - 2 * std::abs(move.ToIndex.y - aimRow) - sideways;
        if (body >= kMinBody && (!best || value > bestValue)) {
            best = &move;
            bestFrom = from->pos;
            bestValue = value;
        }
    }
    if (!best)
        return false;
    std::int64_t when = frame + 1;
    finger.PressAt(when, World(bestFrom));
    for (GridPos cell : DragPath(bestFrom, best->ToIndex)) {
        when += kFramesPerCell;
        finger.MoveAt(when, World(cell));
    }
    when += kFramesPerCell;
    finger.ReleaseAt(when);
    busyUntil_ = when + kRestFrames;
    lastMove_ = {best->From, best->ToIndex, when};
    ++moves_;
    return true;
}

bool PlayBot::PathIsOpen(const BlockManager& field, GridPos from, GridPos to) {
    for (GridPos cell : DragPath(from, to))
        if (const auto* block = field.FindBlock(cell);
            block && !block->IsBreak() && !block->CanSwitchMove())
            return false;
    return true;
}

}  // namespace app
