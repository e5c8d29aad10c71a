/*
 * Carries the balance command from its arguments to its exit code. It reads the options, works out
 * which levels have a damaging ceiling, makes one job per level, player and seed, and hands the
 * jobs to RunPlays. The rows that come back are sorted, written as CSV, reduced to statistics and
 * checked against the bands; the same statistics and verdicts then feed the plot and the report.
 * Results go to stdout, while progress, errors and failure reasons go to stderr, so the JSON line
 * can be piped elsewhere.
 */
#include "app/BalanceCommand.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <variant>

#include "app/BalanceOptions.h"
#include "app/BalancePlays.h"
#include "app/BalancePlot.h"
#include "app/BalanceTable.h"
#include "engine/render/ImageIO.h"
#include "engine/render/SdlTextRasterizer.h"
#include "engine/resources/AssetError.h"
#include "game/blocks/BlockSettings.h"
#include "game/stage/LevelDesigner.h"
#include "game/stage/LevelParameters.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Rounds to a whole second before splitting, so 59.6 becomes 60 and prints as 1:00 instead of
// 0:60.
std::string MinutesAndSeconds(double seconds) {
    const int s = static_cast<int>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

// One line on a terminal, redrawn in place; nothing when stderr is not one.
class BalanceProgress {
  public:
    BalanceProgress(int total, bool enabled)
        : total_(total), enabled_(enabled), start_(Clock::now()) {}
    void Draw(int done, int failed, int running) {
        if (!enabled_)
            return;
        constexpr int kWidth = 30;
        // A total of zero gives a full bar and avoids dividing by zero. With 45 of 180 plays done,
        // 45 * 30 / 180 gives 7 marks, and the resize below pads the bar with dots to 30.
        const int filled = total_ > 0 ? done * kWidth / total_ : kWidth;
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.resize(kWidth, '.');
        const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
        // The estimate is the mean wall time per finished play times the plays left: 60 s for 20
        // of 50 plays is 3 s * 30, about 1:30. It stays empty until a play has finished, as there
        // is nothing to divide by.
        std::string left;
        if (done > 0 && done < total_)
            left = ", about " + MinutesAndSeconds(elapsed / done * (total_ - done)) + " left";
        char line[200];
        std::snprintf(line, sizeof line, "\r[%s] %d/%d plays, %d running, %d failed, %s%s\033[K",
                      bar.c_str(), done, total_, running, failed,
                      MinutesAndSeconds(elapsed).c_str(), left.c_str());
        std::cerr << line << std::flush;
        drawn_ = true;
    }
    void Clear() {
        if (drawn_)
            std::cerr << "\r\033[K" << std::flush;
        drawn_ = false;
    }

  private:
    int total_;
    bool enabled_;
    Clock::time_point start_;
    bool drawn_ = false;
};

// Stores an entry for each level of the range, false ones included. CheckBands and the plot both
// get these facts, so they agree on where the ceiling hurts.
LevelFacts FactsOf(int first, int last) {
    using namespace Scripts::LevelSystem;
    const auto& designer = LevelDesigner::Instance();
    const auto& blockSettings = BlockSettings::Instance();
    LevelFacts facts;
    for (int level = first; level <= last; ++level)
        facts.damagingCeiling[level] =
            ComputeLevelParameters(level, designer, blockSettings).ceilingDamage > 0;
    return facts;
}

// Written beside and renamed into place, so a reader never sees half a table.
void WriteCsvFile(const fs::path& file, const std::vector<BalanceRow>& rows) {
    // The partial file sits in the same folder because a rename replaces its target in one step
    // only within one file system.
    const fs::path partial = file.string() + ".tmp";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        WriteBalanceCsv(out, rows);
        // Flushing here brings a late write error, such as a full disk, to the test below; the
        // stream's destructor would swallow it. The block then closes the file before the rename.
        out.flush();
        if (!out)
            throw std::runtime_error("could not write " + partial.string());
    }
    fs::rename(partial, file);
}

// "3 plays failed: idle level 3 seed 1 ...: <why>", one line per distinct reason.
void TellFailures(const std::vector<BalanceRow>& rows) {
    // The pointers lead into the caller's rows, which must stay unchanged while the map is in use.
    std::map<std::string, std::vector<const BalanceRow*>> byReason;
    for (const BalanceRow& row : rows)
        if (row.Failed())
            byReason[row.failure].push_back(&row);
    for (const auto& [why, failed] : byReason) {
        const BalanceRow& example = *failed.front();
        std::cerr << "deepdrop balance: " << failed.size()
                  << (failed.size() == 1 ? " play" : " plays") << " failed (" << example.player
                  << " level " << example.level << " seed " << example.seed
                  << (failed.size() > 1 ? " and others" : "") << "): " << why << "\n";
    }
}

}  // namespace

int RunBalanceCommand(const std::vector<std::string>& args) {
    // Looked for before parsing, so a help flag anywhere wins over bad options beside it.
    for (const auto& arg : args)
        if (arg == "--help" || arg == "-h") {
            std::cout << BalanceUsage();
            return 0;
        }
    auto parsed = ParseBalanceOptions(args);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "deepdrop balance: " << *error << "\n" << BalanceUsage();
        return 2;
    }
    const BalanceOptions& options = std::get<BalanceOptions>(parsed);
    try {
        const LevelFacts facts = FactsOf(options.firstLevel, options.lastLevel);
        std::error_code error;
        fs::create_directories(options.out, error);
        if (error || !fs::is_directory(options.out))
            throw std::runtime_error("cannot make the folder " + options.out.string() + ": " +
                                     (error ? error.message() : "a file is in the way"));
        PlaySettings settings;
        // On Linux this link names the running binary, so the plays use this same program whatever
        // the current folder or argv[0] is.
        settings.program = fs::read_symlink("/proc/self/exe");
        settings.workDir = options.out / "plays";
        settings.maxMinutes = options.maxMinutes;
        std::vector<PlayJob> jobs;
        for (int level = options.firstLevel; level <= options.lastLevel; ++level)
            for (const auto& player : options.players)
                for (int seed = 1; seed <= options.seeds; ++seed)
                    jobs.push_back({level, player, seed});

        // Descriptor 2 is stderr, where the bar is drawn; a redirected log therefore gets no
        // control codes.
        BalanceProgress progress(static_cast<int>(jobs.size()), isatty(2) != 0);
        PlaysOutcome outcome = RunPlays(
            jobs, settings, options.jobs,
            [&](int done, int failed, int running) { progress.Draw(done, failed, running); });
        progress.Clear();
        // fs::remove deletes a folder only when it is empty, and the error goes unread, so
        // leftovers do not fail the run.
        fs::remove(settings.workDir, error);  // empty once every play has cleaned up
        // RunPlays returns rows in the order the plays ended, which varies between runs; sorting
        // comes before the CSV is written.
        SortRows(outcome.rows, options.players);

        const fs::path csv = options.out / "balance.csv";
        const fs::path png = options.out / "balance.png";
        WriteCsvFile(csv, outcome.rows);
        const BalanceStats stats = ComputeStats(outcome.rows);
        const auto bands = CheckBands(stats, facts);
        {
            engine::SdlTextRasterizer text;
            engine::WritePng(png, DrawBalancePlot(stats, options.players, facts, bands, &text));
        }

        if (options.json) {
            std::cout << BalanceSummaryJson(outcome.rows, bands, csv.string(), png.string())
                      << "\n";
        } else {
            WriteBalanceReport(std::cout, stats, bands, options.players);
            std::cout << "\nwrote " << csv.string() << " and " << png.string() << "\n";
        }
        // Sends the report out before the failures go to stderr, which keeps the two in order on a
        // shared terminal.
        std::cout.flush();
        TellFailures(outcome.rows);
        if (outcome.interrupted)
            std::cerr << "deepdrop balance: stopped after " << outcome.rows.size() << " of "
                      << jobs.size() << " plays; the table and the plot hold those\n";
        bool allPass = !outcome.interrupted;
        for (const BalanceRow& row : outcome.rows)
            allPass = allPass && !row.Failed();
        // Just a Fail verdict counts against the run; a band with any other verdict, such as one
        // without data, leaves the result alone.
        for (const BandResult& band : bands)
            allPass = allPass && band.verdict != Verdict::Fail;
        return allPass ? 0 : 3;
    } catch (const engine::AssetError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "deepdrop balance: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace app
