#pragma once
// A player of "deepdrop play": it looks at the screen (the level's state, the blocks, the
// buttons shown) and acts only through the scripted finger, as a person would. Each
// player counts its own moves (drags that carried a block away) and taps.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/PlayOptions.h"
#include "engine/core/Math.h"
#include "engine/input/ScriptedPointer.h"
#include "game/game_flow/LevelWatch.h"

namespace app {

struct PlayView {
    std::int64_t frame = 0;  // frames run so far
    bool levelOn = false;    // the game scene is up and its level is counted
    Main::Scripts::System::LevelOutcome outcome = Main::Scripts::System::LevelOutcome::Playing;
};

class PlayPlayer {
  public:
    virtual ~PlayPlayer() = default;
    // Before each frame; schedules what the finger does in it.
    virtual void Act(const PlayView& view, engine::ScriptedPointer& finger) = 0;

    void BeginLevel() {
        moves_ = taps_ = 0;
        OnBeginLevel();
    }
    int Moves() const { return moves_; }
    int Taps() const { return taps_; }

  protected:
    virtual void OnBeginLevel() {}

    int moves_ = 0;
    int taps_ = 0;
};

std::unique_ptr<PlayPlayer> MakePlayer(PlayerKind kind, unsigned seed);

// Where a person would press the buttons on screen now: the centres, in screen pixels,
// of the shown, usable buttons, in the order the scene made them.
std::vector<engine::Vec2> VisibleButtonCentres();
// The game scene's ready screen is up and its ball still waits for the first touch.
bool WaitingForFirstTouch();
// A scene change is under way (a touch on its cover is lost).
bool SceneChanging();

}  // namespace app
