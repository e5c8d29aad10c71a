#pragma once
// What the level on screen has done so far, read from the game scene's managers: how it
// stands (playing, complete, game over) and its counts. For whoever reports on play
// from outside the game (the play command, end-to-end tests); the game itself never
// reads it.
//
// Sample() once a frame while a level is on; it reads only the managers the scene
// registered, so a scene without some manager reports that count as 0. Begin()
// starts a new level's counts.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Scripts::BlockSystem {
class PuzzleBlock;
}

namespace Main::Scripts::System {

enum class LevelOutcome { Playing, Complete, GameOver };

struct LevelCounts {
    int blocksBroken = 0;
    int coins = 0;       // collected during this level
    int gems = 0;        // gem experience gained during this level
    int power = 1;       // the ball's power now
    int heartsLost = 0;  // life points lost during this level
    int deepestRow = 0;  // the lowest row the field's centre reached (rows are negative)
};

class LevelWatch {
  public:
    void Begin();
    void Sample();

    LevelOutcome Outcome() const { return _outcome; }
    const LevelCounts& Counts() const { return _counts; }

  private:
    void CountBreaks();
    void ReadCounters();

    LevelOutcome _outcome = LevelOutcome::Playing;
    LevelCounts _counts;
    bool _haveStartValues = false;
    int _coinsAtStart = 0;
    int _gemsAtStart = 0;
    // A set of blocks by address, open-addressed in one array: Sample() asks it about
    // every block of the field each frame, which must cost next to nothing.
    class BlockSet {
      public:
        bool Insert(const void* block);  // false when it was there
        void Erase(const void* block);
        bool Empty() const { return _count == 0; }

      private:
        std::size_t SlotOf(const void* block) const;
        void Grow();
        std::vector<const void*> _slots;  // nullptr: free; size a power of two
        std::size_t _count = 0;
    };

    // Broken blocks already counted; a block leaves it when it is whole again (reused).
    BlockSet _counted;
};

}  // namespace Main::Scripts::System
