/*
 * Turns the state of a running level into presses, moves and releases queued on the scripted
 * finger. Act is a chain of early returns: the end screen first, then the start tap, a lesson, a
 * tap block and last a planned drag. Each queued gesture pushes busyUntil_ forward, and Act does
 * nothing before that frame, so gestures do not overlap. For a drag, Look copies the field into
 * view_, ChooseDrag searches that copy and Drag queues the steps.
 */
#include "app/PlayBot.h"

#include "app/PlayBotPlan.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/camera/Screen.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "game/ball/BallManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/PuzzleBlock.h"
#include "game/blocks/BlockKind.h"
#include "game/blocks/BlockSettings.h"
#include "game/hints/SwipeTutorial.h"
#include "game/stage/Ceiling.h"
#include "game/tutorial/TutorialManager.h"

namespace app {

namespace {

using Scripts::BlockSystem::BlockManager;
using Scripts::BlockSystem::GridPos;

// Cells are one world unit apart with centres on whole coordinates. Block gestures hand the finger
// this Vec3, while the start tap hands it a Vec2 in screen coordinates.
engine::Vec3 World(GridPos cell) {
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), 0};
}

// The share of a second the ball's sideways speed carries it before it comes down.
constexpr float kDriftSeconds = 0.3f;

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
        // With no button found lastButton_ stays as it was, so the scene is walked again on the
        // next call.
        if (!buttons.empty()) {
            Tap(view.frame, buttons.front(), finger);  // counts the tap
            lastButton_ = view.frame;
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
            // Outlasts the wait Tap has just set (frame + 4), and also spaces out the checks while
            // the scene change still covers the screen.
            busyUntil_ = view.frame + kThinkEveryFrames;
            return;
        }
    }
    // The three helpers below use the block manager without checking it, so this test must stay
    // ahead of them.
    if (!BlockManager::IfRegistered())
        return;
    if (FollowLesson(view.frame, finger))
        return;
    if (TryTapBlock(view.frame, finger)) {
        busyUntil_ = view.frame + kThinkEveryFrames;
        return;
    }
    // A drag sets its own wait; only a failed try needs one here, so that the search does not run
    // every frame.
    if (!TryMove(view.frame, finger))
        busyUntil_ = view.frame + kThinkEveryFrames;
}

void PlayBot::Tap(std::int64_t frame, engine::ScriptedPointer::Point at,
                  engine::ScriptedPointer& finger) {
    // Called at frame 100: down at 101, up at 103, busy until 104.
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
    // Still true with nothing to drag yet: the lesson is waiting, and Act must not fall through to
    // moves of its own.
    if (!overlay || !overlay->gameObject().ActiveInHierarchy() || !overlay->StartPos() ||
        !overlay->EndPos() || field.IsDrag())
        return true;
    auto cellOf = [](const engine::GameObject& block) {
        const engine::Vec3 at = block.transform().Position();
        return GridPos{engine::RoundToInt(at.x), engine::RoundToInt(at.y)};
    };
    const GridPos from = cellOf(*overlay->StartPos());
    const GridPos to = cellOf(*overlay->EndPos());
    Drag(frame, PlanDrag{from, to}, field, finger);
    return true;
}

bool PlayBot::TryTapBlock(std::int64_t frame, engine::ScriptedPointer& finger) {
    const BlockManager& field = *BlockManager::IfRegistered();
    const GridPos centre = field.CenterPoint();
    // Takes the first match in the field's own order, not the nearest; rows up to 4 from the
    // centre row count, in any column.
    for (const auto& [pos, block] : field.SpawnedBlocks()) {
        if (block->IsBreak() || !IsTapBlock(block->Biome()) || std::abs(pos.y - centre.y) > 4)
            continue;
        Tap(frame, World(pos), finger);
        return true;
    }
    return false;
}

bool PlayBot::Look(View& view) {
    const auto* field = BlockManager::IfRegistered();
    if (!field || field->SpawnedBlocks().Count() == 0)
        return false;
    // The bounds start from the first block, not from the origin: rows -20 to -10 would otherwise
    // stretch to row 0.
    GridPos low{0, 0}, high{0, 0};
    bool first = true;
    for (const auto& [pos, block] : field->SpawnedBlocks()) {
        low = first ? pos : GridPos{std::min(low.x, pos.x), std::min(low.y, pos.y)};
        high = first ? pos : GridPos{std::max(high.x, pos.x), std::max(high.y, pos.y)};
        first = false;
    }
    view.board.Reset(low.x, high.x, low.y, high.y);
    view.ball = {};
    view.ceilingNear = false;
    // A second pass, because Set ignores cells outside the bounds found above. Broken blocks leave
    // their cells empty.
    for (const auto& [pos, block] : field->SpawnedBlocks()) {
        if (block->IsBreak())
            continue;
        // A block being held stays on the board as something to strike, but can be neither dragged
        // nor traded with.
        const bool free = !block->IsPickup;
        view.board.Set(pos, {block->Biome(), block->Hp(), free && block->CanSwipeMove(),
                             free && block->CanSwitchMove()});
    }
    if (const auto* ball = field->ball.Get()) {
        const engine::Vec3 at = ball->FieldPosition();
        // Stays 0 without a rigid body. At x = 1 with speed 2 the ball is expected at 1.6, which
        // is column 2.
        float vx = 0;
        if (const auto* body = ball->GetComponent<engine::Rigidbody>())
            vx = body->Velocity().x;
        // Where it comes down next: it drifts with its sideways speed, which decays.
        view.ball.x = std::clamp(at.x + kDriftSeconds * vx, static_cast<float>(-field->RangeL()),
                                 static_cast<float>(field->RangeR()));
        view.ball.drift = vx > 0 ? 1 : -1;
        view.ball.height = at.y;
        view.ball.power = ball->StrikePower();
        if (const auto* ceiling = Scripts::LevelSystem::Ceiling::Instance())
            view.ceilingNear = ceiling->Damage() > 0 && ceiling->IsActive() &&
                               !ceiling->IsWaitingFromDamage() &&
                               ceiling->Height() - at.y <= kCeilingNearRows;
    } else {
        // No ball in play (a field on its own): as if it lay on the centre row.
        const GridPos centre = field->CenterPoint();
        // The extra 1 makes the landing search start on the centre row: for row 4, floor(5 - 0.5)
        // = 4.
        view.ball = {static_cast<float>(centre.x), static_cast<float>(centre.y) + 1, 1, -1};
    }
    return true;
}

bool PlayBot::TryMove(std::int64_t frame, engine::ScriptedPointer& finger) {
    const BlockManager& field = *BlockManager::IfRegistered();
    if (field.IsDrag())
        return false;
    if (!Look(view_))
        return false;
    PlanRules rules;
    if (view_.ceilingNear)
        rules.maxDragCells = kNearCeilingDragCells;
    if (const auto* ball = field.ball.Get()) {
        const engine::Vec3 at = ball->FieldPosition();
        // Compared with the last recorded place, not the last frame, so a slow creep adds up and
        // still counts as movement.
        if (!ballSeen_ || (at - *ballSeen_).Magnitude() > 0.01f) {
            ballSeen_ = at;
            ballStillSince_ = frame;
        } else if (frame - ballStillSince_ >= kStillBallFrames) {
            rules.minGain = -1e9f;  // any drag at all
            // With no range around it, the landing cell is the only target, so the drag has to
            // bring another block under the ball.
            rules.targetColumns = 0;
            rules.targetRows = 0;
            // Restarts the count even if no drag is found, so the next poke is another
            // kStillBallFrames away.
            ballStillSince_ = frame;
        }
    }
    gems_.byLevel = BlockSettings::Instance().blockExps;
    const PlanChoice choice = ChooseDrag(view_.board, view_.ball, gems_, rules, workspace_);
    if (!choice.drag)
        return false;
    Drag(frame, *choice.drag, field, finger);
    return true;
}

void PlayBot::Drag(std::int64_t frame, const PlanDrag& drag, const BlockManager& field,
                   engine::ScriptedPointer& finger) {
    // From (0,0) to (2,1), row first, at frame 100: down at 101, (1,0) at 103, (2,0) at 105, (2,1)
    // at 107, up at 109, busy until 121.
    std::int64_t when = frame + 1;
    finger.PressAt(when, World(drag.from));
    for (GridPos cell = drag.from; !(cell == drag.to);) {
        cell = NextOnPath(drag, cell);
        when += kFramesPerCell;
        finger.MoveAt(when, World(cell));
    }
    when += kFramesPerCell;
    finger.ReleaseAt(when);
    busyUntil_ = when + kRestFrames;
    // The block is looked up now, before the queued press, while it still lies in its starting
    // cell.
    lastMove_ = {field.FindBlock(drag.from), drag.to, when};
    ++moves_;
}

}  // namespace app
