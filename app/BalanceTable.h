#pragma once
// What "deepdrop balance" measured and what it makes of it: one row per play (level,
// player, seed), the CSV they are written to, the per-level figures (completion rate and
// median time of each player) and the target bands of the level design with a verdict
// for each. Pure functions of the rows, so the report, the plot and the tests agree.
//
// The bands (the figures a retuned table must show):
//   bot-first-try   the bot completes >= 90 % of its tries in every ten levels
//   bot-start-time  the bot's median time is 20-45 s at each of levels 0-4
//   bot-max-time    the bot's median time is at most 150 s at every level
//   bot-smooth      no level's median bot time exceeds twice its neighbours' median
//   idle-loses      the idle player loses >= 90 % of the levels with a damaging ceiling
//   monkey-start    the monkey completes >= 80 % of its tries at levels 0-4
//   monkey-late     the monkey completes <= 40 % of its tries at levels 20 and up
//   bot-vs-monkey   at levels 10 and up, over the levels both completed, the median of
//                   (bot's median time / monkey's median time) is at most 0.6
// A median time is taken over completed tries. A band with no rows to judge (a player
// not run, levels outside the range) has no verdict; failed plays are not tries.

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app {

inline constexpr const char* kFailedResult = "failed";

struct BalanceRow {
    int level = 0;
    std::string player;
    int seed = 1;
    std::string result;  // "complete", "gameover", "timeout" (from play) or "failed"
    double gameSeconds = 0;
    int moves = 0;
    int taps = 0;
    int blocksBroken = 0;
    int heartsLost = 0;
    int power = 0;  // the ball's power at the end
    int gems = 0;
    int deepestRow = 0;
    std::string failure;  // why a play failed; empty otherwise

    bool Completed() const { return result == "complete"; }
    bool Failed() const { return result == kFailedResult; }
    bool operator==(const BalanceRow&) const = default;
};

// The CSV's header and rows, in this order of columns.
std::vector<std::string> BalanceCsvColumns();
void WriteBalanceCsv(std::ostream& out, const std::vector<BalanceRow>& rows);
// The rows of a table written by WriteBalanceCsv; std::runtime_error naming the line
// when it is not one.
std::vector<BalanceRow> ReadBalanceCsv(std::istream& in);

// One play's row from what "deepdrop play --json" printed: its first line. A play that
// printed no level line gives a failed row whose failure says so.
BalanceRow RowFromPlayOutput(int level, const std::string& player, int seed,
                             const std::string& out);
BalanceRow FailedRow(int level, const std::string& player, int seed, std::string why);

// Sorted by level, then player in `players` order, then seed: the order of the table
// whatever order the plays ended in.
void SortRows(std::vector<BalanceRow>& rows, const std::vector<std::string>& players);

// One player's figures at one level.
struct PlayerLevelStats {
    int tries = 0;  // failed plays left out
    int completed = 0;
    int lost = 0;  // game over
    int failed = 0;
    std::optional<double> medianSeconds;  // of the completed tries
    double CompletionRate() const { return tries > 0 ? double(completed) / tries : 0; }
};

// level -> player -> figures.
using BalanceStats = std::map<int, std::map<std::string, PlayerLevelStats>>;
BalanceStats ComputeStats(const std::vector<BalanceRow>& rows);

enum class Verdict { Pass, Fail, NoData };
const char* VerdictName(Verdict verdict);

struct BandResult {
    std::string id;
    std::string rule;  // what it asks, in words
    Verdict verdict = Verdict::NoData;
    std::string figures;  // what was measured, the failing figures marked with "!"
};

// What the bands need to know of a level beyond the rows.
struct LevelFacts {
    std::map<int, bool> damagingCeiling;  // level -> its ceiling does damage
};

std::vector<BandResult> CheckBands(const BalanceStats& stats, const LevelFacts& facts);

// The readable report: the per-level table, then a line per band.
void WriteBalanceReport(std::ostream& out, const BalanceStats& stats,
                        const std::vector<BandResult>& bands,
                        const std::vector<std::string>& players);
// One JSON object: plays, results, failures, every band's verdict.
std::string BalanceSummaryJson(const std::vector<BalanceRow>& rows,
                               const std::vector<BandResult>& bands, const std::string& csv,
                               const std::string& png);

}  // namespace app
