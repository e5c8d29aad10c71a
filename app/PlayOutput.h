#pragma once
// What "deepdrop play" prints: one line per level played (JSON, or a table row), a
// summary, and a progress bar on a terminal. Level lines depend only on the game, so the
// same arguments print the same lines; only the summary's wall time differs.

#include <cstdint>
#include <ostream>
#include <string>

#include "game/game_flow/LevelWatch.h"

namespace app {

enum class LevelResult { Complete, GameOver, Timeout };

struct LevelLine {
    int level = 0;
    LevelResult result = LevelResult::Timeout;
    double gameSeconds = 0;
    std::int64_t frames = 0;
    int moves = 0;
    int taps = 0;
    Main::Scripts::System::LevelCounts counts;
};

struct PlaySummary {
    int levels = 0;
    int complete = 0;
    int gameover = 0;
    int timeout = 0;
    double wallSeconds = 0;

    void Add(const LevelLine& line);
};

const char* ResultName(LevelResult result);
std::string LevelJson(const LevelLine& line);
std::string SummaryJson(const PlaySummary& summary);

// The readable form: a header, a row per level, the summary.
class PlayTable {
  public:
    explicit PlayTable(std::ostream& out) : out_(out) {}
    void Row(const LevelLine& line);
    void Summary(const PlaySummary& summary);

  private:
    std::ostream& out_;
    bool headed_ = false;
};

// One line redrawn in place on a terminal; nothing anywhere else.
class ProgressBar {
  public:
    ProgressBar(std::ostream& out, bool enabled) : out_(out), enabled_(enabled) {}
    void Draw(int done, int total, int level, double gameSeconds);
    void Clear();

  private:
    std::ostream& out_;
    bool enabled_;
    bool drawn_ = false;
};

}  // namespace app
