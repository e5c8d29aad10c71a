/*
 * Tallies level results and writes them as JSON text, table rows or a progress bar. Both JSON
 * writers use an ordered object, so keys appear in the order they are assigned. The table and the
 * bar write to the stream they were given, and each remembers what it has already shown: the table
 * its header, the bar whether there is anything to erase.
 */
#include "app/PlayOutput.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace app {

namespace {

// Game time to the millisecond: enough to read, and the same digits on every run.
double Milliseconds(double seconds) {
    // 12.34567 is scaled to 12345.67, rounded to 12346 and divided back to 12.346.
    return std::round(seconds * 1000.0) / 1000.0;
}

}  // namespace

// Keeps levels equal to the sum of the three result counts.
void PlaySummary::Add(const LevelLine& line) {
    ++levels;
    switch (line.result) {
        case LevelResult::Complete:
            ++complete;
            break;
        case LevelResult::GameOver:
            ++gameover;
            break;
        case LevelResult::Timeout:
            ++timeout;
            break;
    }
}

const char* ResultName(LevelResult result) {
    switch (result) {
        case LevelResult::Complete:
            return "complete";
        case LevelResult::GameOver:
            return "gameover";
        case LevelResult::Timeout:
            return "timeout";
    }
    // Reached only by a value outside the enum.
    return "timeout";
}

std::string LevelJson(const LevelLine& line) {
    nlohmann::ordered_json j;
    j["level"] = line.level;
    j["result"] = ResultName(line.result);
    j["gameSeconds"] = Milliseconds(line.gameSeconds);
    j["frames"] = line.frames;
    j["moves"] = line.moves;
    j["taps"] = line.taps;
    j["blocksBroken"] = line.counts.blocksBroken;
    j["coins"] = line.counts.coins;
    j["gems"] = line.counts.gems;
    j["power"] = line.counts.power;
    j["heartsLost"] = line.counts.heartsLost;
    j["deepestRow"] = line.counts.deepestRow;
    // Without an indent argument dump() writes no line breaks, which keeps each level on one line.
    return j.dump();
}

std::string SummaryJson(const PlaySummary& summary) {
    nlohmann::ordered_json j;
    j["levels"] = summary.levels;
    j["complete"] = summary.complete;
    j["gameover"] = summary.gameover;
    j["timeout"] = summary.timeout;
    j["wallSeconds"] = Milliseconds(summary.wallSeconds);
    return j.dump();
}

void PlayTable::Row(const LevelLine& line) {
    char row[160];
    // The header waits for the first row, so a table used only for its summary prints none.
    if (!headed_) {
        headed_ = true;
        std::snprintf(row, sizeof row,
                      "%6s  %-8s  %9s  %7s  %5s  %5s  %6s  %5s  %5s  %5s  %6s  %7s\n", "level",
                      "result", "seconds", "frames", "moves", "taps", "broken", "coins", "gems",
                      "power", "hearts", "deepest");
        out_ << row;
    }
    // The column widths match the header's and must change together with them. The cast fits the
    // frame count to %lld on platforms where the 64-bit type is not long long.
    std::snprintf(
        row, sizeof row, "%6d  %-8s  %9.2f  %7lld  %5d  %5d  %6d  %5d  %5d  %5d  %6d  %7d\n",
        line.level, ResultName(line.result), line.gameSeconds, static_cast<long long>(line.frames),
        line.moves, line.taps, line.counts.blocksBroken, line.counts.coins, line.counts.gems,
        line.counts.power, line.counts.heartsLost, line.counts.deepestRow);
    out_ << row << std::flush;
}

void PlayTable::Summary(const PlaySummary& summary) {
    out_ << summary.levels << " levels: " << summary.complete << " complete, " << summary.gameover
         << " game over, " << summary.timeout << " timed out, in "
         << Milliseconds(summary.wallSeconds) << " s\n";
}

void ProgressBar::Draw(int done, int total, int level, double gameSeconds) {
    if (!enabled_)
        return;
    constexpr int kWidth = 30;
    // Integer division rounds down: 1 of 4 levels gives 30 / 4 = 7 marks and 23 dots. A total of 0
    // shows a full bar instead of dividing by zero.
    const int filled = total > 0 ? done * kWidth / total : kWidth;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kWidth, '.');
    char line[120];
    // The carriage return goes back to the start of the line, and with no newline the next draw
    // overwrites this one.
    std::snprintf(line, sizeof line, "\r[%s] %d/%d  level %d  %.0f s ", bar.c_str(), done, total,
                  level, gameSeconds);
    out_ << line << std::flush;
    drawn_ = true;
}

void ProgressBar::Clear() {
    // Returns to the start and erases to the end of the line, but only if a bar is there, so other
    // output gets no stray control codes.
    if (enabled_ && drawn_)
        out_ << "\r\033[K" << std::flush;
    drawn_ = false;
}

}  // namespace app
