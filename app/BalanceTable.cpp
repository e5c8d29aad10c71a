/*
 * Turns the outcome of many plays into rows, per-level figures and verdicts, and prints them as
 * CSV, a text report or JSON. RowFromPlayOutput makes one row of a play's output and folds trouble
 * with that output into a failed row, while ReadBalanceCsv throws on a malformed table.
 * ComputeStats groups the rows by level and player, CheckBands judges those figures, and the
 * report and the summary print the verdicts. Nothing is kept between calls: each step takes the
 * result of the one before as an argument. The statistics do not depend on the order of the rows,
 * so SortRows matters only for the table itself.
 */
#include "app/BalanceTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <istream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace app {

namespace {

// The limits of the bands. The rule texts further down spell the same numbers out as words, so a
// changed limit needs its text changed too, or the report will state one rule and judge by
// another.
constexpr double kBotFirstTryRate = 0.9;
constexpr double kBotStartMinSeconds = 20;
constexpr double kBotStartMaxSeconds = 45;
// Shared by bot-start-time and monkey-start, so changing it moves the range of both bands.
constexpr int kStartLevels = 5;  // levels 0-4
constexpr double kBotMaxSeconds = 150;
constexpr double kSmoothFactor = 2;
constexpr double kIdleLossRate = 0.9;
constexpr double kMonkeyStartRate = 0.8;
constexpr int kMonkeyLateFrom = 20;
constexpr double kMonkeyLateRate = 0.4;
constexpr int kBotVsMonkeyFrom = 10;
constexpr double kBotVsMonkeyRatio = 0.6;

// --- CSV ---

std::string Quoted(const std::string& field) {
    // Only a field with a comma, a quote or a line break needs quoting. The text a,"b" is written
    // as "a,""b""", which SplitCsvLine turns back into a,"b".
    if (field.find_first_of(",\"\n\r") == std::string::npos)
        return field;
    std::string out = "\"";
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// The fields of one line (RFC 4180 quoting; a quoted field may not span lines here,
// since the writer turns line breaks of a failure into spaces).
std::vector<std::string> SplitCsvLine(const std::string& line) {
    // Starts with one empty field and adds another at each comma outside quotes, so n commas give
    // n + 1 fields. A line that ends in a comma therefore still yields its empty last field, which
    // is how a row without a failure text keeps its full column count.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A doubled quote inside quotes stands for one quote character. It has to be tested
            // before the single quote, which would end the quoted part; the extra ++i steps over
            // the second of the pair.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// ReadBalanceCsv takes one text line as one row, so a line break inside a failure text would split
// the row. Breaks become spaces and trailing spaces are dropped: "killed\r\n" becomes "killed".
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Three decimals, so a time read back from the CSV equals the measured one only to the
// millisecond.
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// Accepts the field only when std::stoi used all of it, so "12x" is refused. Empty or out-of-range
// text makes std::stoi throw; that is swallowed here so that each refusal ends in the same message
// with line and column.
int ToInt(const std::string& field, std::size_t line, const char* column) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(field, &used);
        if (used == field.size())
            return value;
    } catch (const std::exception&) {
    }
    throw std::runtime_error("balance.csv line " + std::to_string(line) + ": " + column + " \"" +
                             field + "\" is not a whole number");
}

double ToDouble(const std::string& field, std::size_t line, const char* column) {
    try {
        std::size_t used = 0;
        const double value = std::stod(field, &used);
        // std::stod also reads "nan" and "inf"; a NaN among the times would break the ordering
        // that the sort in Median relies on.
        if (used == field.size() && std::isfinite(value))
            return value;
    } catch (const std::exception&) {
    }
    throw std::runtime_error("balance.csv line " + std::to_string(line) + ": " + column + " \"" +
                             field + "\" is not a number");
}

// --- figures ---

std::optional<double> Median(std::vector<double> values) {
    if (values.empty())
        return std::nullopt;
    // Sorts its own copy, so the caller's order stays as it was. With an even count the result is
    // the mean of the middle two: 10, 20, 40 and 90 give 30.
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Rounded for display only; the bands compare the exact rate. 43 of 48 is 0.896, which prints as
// "90 %" and still misses a 90 % limit, so a figure can look right and carry a "!".
std::string Percent(double rate) {
    return std::to_string(static_cast<int>(std::lround(rate * 100))) + " %";
}

std::string WholeSeconds(double seconds) {
    return std::to_string(static_cast<int>(std::lround(seconds))) + " s";
}

std::string Ratio(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string Join(const std::vector<std::string>& pieces) {
    std::string out;
    for (const auto& piece : pieces)
        out += (out.empty() ? "" : ", ") + piece;
    return out;
}

// Treats a player whose plays all failed at a level like one with no rows there. A non-null result
// thus has tries above zero, which the callers rely on when they divide. The pointer leads into
// `stats` and is valid only as long as that entry is.
const PlayerLevelStats* Find(const BalanceStats& stats, int level, const std::string& player) {
    auto at = stats.find(level);
    if (at == stats.end())
        return nullptr;
    auto found = at->second.find(player);
    return found == at->second.end() || found->second.tries == 0 ? nullptr : &found->second;
}

BandResult NewBand(std::string id, std::string rule) {
    BandResult band;
    band.id = std::move(id);
    band.rule = std::move(rule);
    return band;
}

// `judged` comes first because callers start from `pass` = true or an empty list of offenders;
// without it, a band with nothing to measure would be reported as passed.
Verdict VerdictOf(bool judged, bool pass) {
    return !judged ? Verdict::NoData : pass ? Verdict::Pass : Verdict::Fail;
}

// Pools the tries of all seeds and levels in each group of ten and tests the group's rate. Despite
// the id, every try counts and not just the first. One group below the limit fails the whole band.
BandResult BotFirstTry(const BalanceStats& stats) {
    BandResult band =
        NewBand("bot-first-try", "the bot completes >= 90 % of its tries in every ten levels");
    std::map<int, std::pair<int, int>> decades;  // first level -> completed, tries
    for (const auto& [level, players] : stats)
        if (const auto* bot = Find(stats, level, "bot")) {
            // Integer division picks the group: level 37 gives 37 / 10 * 10 = 30, shown as
            // "30-39". The label names the full ten levels even when the run covered only some of
            // them.
            auto& [completed, tries] = decades[level / 10 * 10];
            completed += bot->completed;
            tries += bot->tries;
        }
    bool pass = true;
    std::vector<std::string> pieces;
    for (const auto& [first, counts] : decades) {
        // A group exists only if Find returned figures for one of its levels, so the count of
        // tries is never zero here.
        const double rate = double(counts.first) / counts.second;
        const bool ok = rate >= kBotFirstTryRate;
        pass = pass && ok;
        pieces.push_back(std::to_string(first) + "-" + std::to_string(first + 9) + " " +
                         Percent(rate) + (ok ? "" : "!"));
    }
    band.verdict = VerdictOf(!decades.empty(), pass);
    band.figures = Join(pieces);
    return band;
}

// Judges the start levels one by one, skipping those the bot has no tries at. Both ends of the
// range pass.
BandResult BotStartTime(const BalanceStats& stats) {
    BandResult band =
        NewBand("bot-start-time", "the bot's median time is 20-45 s at each of levels 0-4");
    bool judged = false;
    bool pass = true;
    std::vector<std::string> pieces;
    for (int level = 0; level < kStartLevels; ++level) {
        const auto* bot = Find(stats, level, "bot");
        if (!bot)
            continue;
        judged = true;
        const auto m = bot->medianSeconds;
        // Tries without a single completion leave no median. The level then counts as judged and
        // failed, and is shown as "none!".
        const bool ok = m && *m >= kBotStartMinSeconds && *m <= kBotStartMaxSeconds;
        pass = pass && ok;
        pieces.push_back(std::to_string(level) + ": " + (m ? WholeSeconds(*m) : "none") +
                         (ok ? "" : "!"));
    }
    band.verdict = VerdictOf(judged, pass);
    band.figures = Join(pieces);
    return band;
}

// Collects each level over the limit and, for information, the slowest level even when all pass. A
// level the bot tried but never completed has no median and counts as over.
BandResult BotMaxTime(const BalanceStats& stats) {
    BandResult band =
        NewBand("bot-max-time", "the bot's median time is at most 150 s at every level");
    bool judged = false;
    std::vector<std::string> over;
    std::optional<std::pair<double, int>> highest;
    for (const auto& [level, players] : stats) {
        const auto* bot = Find(stats, level, "bot");
        if (!bot)
            continue;
        judged = true;
        const auto m = bot->medianSeconds;
        // The strict comparison together with the map's ascending order names the lowest level
        // when several share the highest median.
        if (m && (!highest || *m > highest->first))
            highest = {*m, level};
        if (!m || *m > kBotMaxSeconds)
            over.push_back(std::to_string(level) + ": " + (m ? WholeSeconds(*m) : "none") + "!");
    }
    band.verdict = VerdictOf(judged, over.empty());
    std::vector<std::string> pieces;
    if (highest)
        pieces.push_back("highest " + WholeSeconds(highest->first) + " at level " +
                         std::to_string(highest->second));
    pieces.insert(pieces.end(), over.begin(), over.end());
    band.figures = Join(pieces);
    return band;
}

// Compares each level's median with that of the levels directly before and after it, so a sudden
// jump in difficulty shows up. With 30 s and 50 s on either side the reference is 40 s, and a
// level of 100 s gives 2.50x and fails. Exactly twice still passes.
BandResult BotSmooth(const BalanceStats& stats) {
    BandResult band = NewBand(
        "bot-smooth", "no level's median bot time is more than twice its neighbours' median");
    auto median = [&](int level) -> std::optional<double> {
        const auto* bot = Find(stats, level, "bot");
        return bot ? bot->medianSeconds : std::nullopt;
    };
    bool judged = false;
    std::vector<std::string> over;
    std::optional<std::pair<double, int>> worst;
    for (const auto& [level, players] : stats) {
        const auto m = median(level);
        if (!m)
            continue;
        std::vector<double> sides;
        // At the edge of the range, or beside a level without a median, the one remaining
        // neighbour is the reference. With neither, the level is not judged.
        for (int side : {level - 1, level + 1})
            if (const auto n = median(side))
                sides.push_back(*n);
        const auto reference = Median(sides);
        // Also keeps a reference of zero out of the division below.
        if (!reference || *reference <= 0)
            continue;
        judged = true;
        const double factor = *m / *reference;
        if (!worst || factor > worst->first)
            worst = {factor, level};
        if (factor > kSmoothFactor)
            over.push_back(std::to_string(level) + ": " + Ratio(factor) + "x!");
    }
    band.verdict = VerdictOf(judged, over.empty());
    std::vector<std::string> pieces;
    if (worst)
        pieces.push_back("highest " + Ratio(worst->first) + "x its neighbours at level " +
                         std::to_string(worst->second));
    pieces.insert(pieces.end(), over.begin(), over.end());
    band.figures = Join(pieces);
    return band;
}

// Pools the idle player's tries over the levels that qualify. A play that ran out of time is a try
// but not a loss, so it lowers the rate.
BandResult IdleLoses(const BalanceStats& stats, const LevelFacts& facts) {
    BandResult band = NewBand(
        "idle-loses", "the idle player loses >= 90 % of the levels with a damaging ceiling");
    int lost = 0;
    int tries = 0;
    for (const auto& [level, players] : stats) {
        // A level absent from the facts is treated as having a harmless ceiling and left out.
        auto damaging = facts.damagingCeiling.find(level);
        if (damaging == facts.damagingCeiling.end() || !damaging->second)
            continue;
        if (const auto* idle = Find(stats, level, "idle")) {
            lost += idle->lost;
            tries += idle->tries;
        }
    }
    // The zero is only a placeholder that avoids dividing by no tries; VerdictOf ignores the
    // comparison in that case.
    const double rate = tries > 0 ? double(lost) / tries : 0;
    band.verdict = VerdictOf(tries > 0, rate >= kIdleLossRate);
    if (tries > 0)
        band.figures = "lost " + std::to_string(lost) + " of " + std::to_string(tries) + " (" +
                       Percent(rate) + ")";
    return band;
}

// Serves both monkey bands: `atLeast` chooses whether `limit` is a floor or a cap, and `from` and
// `to` are both included. Tries are pooled, so a level with more tries weighs more: 9 of 10 and 0
// of 2 give 9 of 12, or 75 %, not the mean of 90 % and 0 %.
BandResult MonkeyRate(const BalanceStats& stats, const char* id, const char* rule, int from, int to,
                      double limit, bool atLeast) {
    BandResult band = NewBand(id, rule);
    int completed = 0;
    int tries = 0;
    for (const auto& [level, players] : stats) {
        if (level < from || level > to)
            continue;
        if (const auto* monkey = Find(stats, level, "monkey")) {
            completed += monkey->completed;
            tries += monkey->tries;
        }
    }
    const double rate = tries > 0 ? double(completed) / tries : 0;
    band.verdict = VerdictOf(tries > 0, atLeast ? rate >= limit : rate <= limit);
    if (tries > 0)
        band.figures = "completed " + std::to_string(completed) + " of " + std::to_string(tries) +
                       " (" + Percent(rate) + ")";
    return band;
}

// Takes one ratio per level and judges the median of the ratios, so a single odd level cannot
// decide the band. Bot times of 20, 30 and 45 s against monkey times of 50, 50 and 50 s give 0.40,
// 0.60 and 0.90; the median 0.60 just passes.
BandResult BotVsMonkey(const BalanceStats& stats) {
    BandResult band =
        NewBand("bot-vs-monkey",
                "at levels 10 and up the bot needs at most 0.6 of the monkey's median time "
                "(median over the levels both completed)");
    std::vector<double> ratios;
    std::optional<std::pair<double, int>> highest;
    for (const auto& [level, players] : stats) {
        if (level < kBotVsMonkeyFrom)
            continue;
        const auto* bot = Find(stats, level, "bot");
        const auto* monkey = Find(stats, level, "monkey");
        if (!bot || !monkey || !bot->medianSeconds || !monkey->medianSeconds ||
            *monkey->medianSeconds <= 0)
            continue;
        const double ratio = *bot->medianSeconds / *monkey->medianSeconds;
        ratios.push_back(ratio);
        if (!highest || ratio > highest->first)
            highest = {ratio, level};
    }
    // `highest` is set with the first ratio pushed, so it holds a value whenever the median does.
    const auto median = Median(ratios);
    band.verdict = VerdictOf(median.has_value(), median && *median <= kBotVsMonkeyRatio);
    if (median)
        band.figures = "median " + Ratio(*median) + " over " + std::to_string(ratios.size()) +
                       " levels, highest " + Ratio(highest->first) + " at level " +
                       std::to_string(highest->second);
    return band;
}

}  // namespace

// This order is fixed in three places: here, in the output chain of WriteBalanceCsv and in the
// field indices of ReadBalanceCsv. A new or moved column must change in all of them; the reader's
// field count check notices a missing column but not two swapped ones.
std::vector<std::string> BalanceCsvColumns() {
    return {"level",        "player",     "seed",  "result", "gameSeconds", "moves",  "taps",
            "blocksBroken", "heartsLost", "power", "gems",   "deepestRow",  "failure"};
}

void WriteBalanceCsv(std::ostream& out, const std::vector<BalanceRow>& rows) {
    const auto columns = BalanceCsvColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        out << (i ? "," : "") << columns[i];
    out << "\n";
    for (const BalanceRow& row : rows)
        out << row.level << ',' << Quoted(row.player) << ',' << row.seed << ','
            << Quoted(row.result) << ',' << Seconds(row.gameSeconds) << ',' << row.moves << ','
            << row.taps << ',' << row.blocksBroken << ',' << row.heartsLost << ',' << row.power
            << ',' << row.gems << ',' << row.deepestRow << ',' << Quoted(OneLine(row.failure))
            << "\n";
}

std::vector<BalanceRow> ReadBalanceCsv(std::istream& in) {
    std::vector<BalanceRow> rows;
    std::string line;
    std::size_t number = 0;
    const std::size_t columns = BalanceCsvColumns().size();
    while (std::getline(in, line)) {
        // Counted before the header and empty lines are skipped, so error messages give the line's
        // real place in the file. The header is passed over without checking its names.
        ++number;
        if (number == 1)
            continue;  // the header
        if (line.empty())
            continue;
        const auto f = SplitCsvLine(line);
        if (f.size() != columns)
            throw std::runtime_error("balance.csv line " + std::to_string(number) + " has " +
                                     std::to_string(f.size()) + " fields, not " +
                                     std::to_string(columns));
        BalanceRow row;
        row.level = ToInt(f[0], number, "level");
        row.player = f[1];
        row.seed = ToInt(f[2], number, "seed");
        row.result = f[3];
        row.gameSeconds = ToDouble(f[4], number, "gameSeconds");
        row.moves = ToInt(f[5], number, "moves");
        row.taps = ToInt(f[6], number, "taps");
        row.blocksBroken = ToInt(f[7], number, "blocksBroken");
        row.heartsLost = ToInt(f[8], number, "heartsLost");
        row.power = ToInt(f[9], number, "power");
        row.gems = ToInt(f[10], number, "gems");
        row.deepestRow = ToInt(f[11], number, "deepestRow");
        row.failure = f[12];
        rows.push_back(std::move(row));
    }
    return rows;
}

// The measured counts stay at zero. The reason is reduced to one line already here, so the row in
// memory holds the same text the CSV will.
BalanceRow FailedRow(int level, const std::string& player, int seed, std::string why) {
    BalanceRow row;
    row.level = level;
    row.player = player;
    row.seed = seed;
    row.result = kFailedResult;
    row.failure = OneLine(std::move(why));
    return row;
}

BalanceRow RowFromPlayOutput(int level, const std::string& player, int seed,
                             const std::string& out) {
    std::istringstream lines(out);
    std::string first;
    std::getline(lines, first);
    // With exceptions turned off, text that is not JSON comes back as a discarded value. Empty
    // output, a plain error message and JSON of another shape thus all end in the failed row
    // below, which quotes the printed line if there is one.
    const auto j = nlohmann::json::parse(first, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("result"))
        return FailedRow(level, player, seed,
                         first.empty() ? "play printed no level line"
                                       : "play printed no level line, but: " + first);
    try {
        BalanceRow row;
        // A missing field or one of the wrong type throws from here on and is caught below as a
        // failed row. Only gems and deepestRow may be absent, and then count as 0.
        row.level = j.at("level").get<int>();
        row.player = player;
        row.seed = seed;
        row.result = j.at("result").get<std::string>();
        row.gameSeconds = j.at("gameSeconds").get<double>();
        row.moves = j.at("moves").get<int>();
        row.taps = j.at("taps").get<int>();
        row.blocksBroken = j.at("blocksBroken").get<int>();
        row.heartsLost = j.at("heartsLost").get<int>();
        row.power = j.at("power").get<int>();
        row.gems = j.value("gems", 0);
        row.deepestRow = j.value("deepestRow", 0);
        // A row filed under another level would distort that level's figures, so a mismatch counts
        // as a failed play of the level asked for.
        if (row.level != level)
            return FailedRow(level, player, seed,
                             "play reported level " + std::to_string(row.level) +
                                 " for a run of level " + std::to_string(level));
        // Built anew through FailedRow so that the row carries a reason and none of the counts the
        // play reported.
        if (row.result == kFailedResult)
            return FailedRow(level, player, seed, "play reported \"failed\"");
        return row;
    } catch (const nlohmann::json::exception& e) {
        return FailedRow(level, player, seed,
                         std::string("play's level line lacks a field: ") + e.what());
    }
}

void SortRows(std::vector<BalanceRow>& rows, const std::vector<std::string>& players) {
    // A player not in `players` gets the rank players.size() and so sorts after all listed ones.
    // Several such players share that rank and are ordered by name, which keeps each one's rows
    // together.
    auto rank = [&players](const std::string& player) {
        return std::find(players.begin(), players.end(), player) - players.begin();
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const BalanceRow& a, const BalanceRow& b) {
        if (a.level != b.level)
            return a.level < b.level;
        if (a.player != b.player)
            return rank(a.player) != rank(b.player) ? rank(a.player) < rank(b.player)
                                                    : a.player < b.player;
        return a.seed < b.seed;
    });
}

// Sorts each row into failed or tried, and the tries into completed, lost or neither, the last
// being timeouts. The times of completed tries are gathered on the side because a median needs
// them all at once.
BalanceStats ComputeStats(const std::vector<BalanceRow>& rows) {
    BalanceStats stats;
    std::map<int, std::map<std::string, std::vector<double>>> times;
    for (const BalanceRow& row : rows) {
        // Creates the entry even for a failed play, so a player with nothing but failures still
        // appears in the report with 0 tries.
        PlayerLevelStats& s = stats[row.level][row.player];
        if (row.Failed()) {
            ++s.failed;
            continue;
        }
        ++s.tries;
        if (row.Completed()) {
            ++s.completed;
            times[row.level][row.player].push_back(row.gameSeconds);
        } else if (row.result == "gameover") {
            ++s.lost;
        }
    }
    // A player without a completed try gets an empty list from `times` and so no median.
    for (auto& [level, players] : stats)
        for (auto& [player, s] : players)
            s.medianSeconds = Median(times[level][player]);
    return stats;
}

// Printed both in the report and as the values of "bands" in the JSON summary, so a change here
// alters both outputs. The return after the switch covers a value outside the enum.
const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Pass:
            return "pass";
        case Verdict::Fail:
            return "fail";
        case Verdict::NoData:
            return "no data";
    }
    return "no data";
}

// The order here is the order of the bands in the report and in the JSON. monkey-late has no upper
// level, hence the largest int as its end.
std::vector<BandResult> CheckBands(const BalanceStats& stats, const LevelFacts& facts) {
    return {
        BotFirstTry(stats),
        BotStartTime(stats),
        BotMaxTime(stats),
        BotSmooth(stats),
        IdleLoses(stats, facts),
        MonkeyRate(stats, "monkey-start", "the monkey completes >= 80 % of its tries at levels 0-4",
                   0, kStartLevels - 1, kMonkeyStartRate, true),
        MonkeyRate(stats, "monkey-late",
                   "the monkey completes <= 40 % of its tries at levels 20 and up", kMonkeyLateFrom,
                   std::numeric_limits<int>::max(), kMonkeyLateRate, false),
        BotVsMonkey(stats),
    };
}

// Prints a row for each level in the statistics and a column for each name in `players`; a player
// missing from that list is left out of the table but still counts in the bands.
void WriteBalanceReport(std::ostream& out, const BalanceStats& stats,
                        const std::vector<BandResult>& bands,
                        const std::vector<std::string>& players) {
    char cell[64];
    out << "level";
    for (const auto& player : players) {
        std::snprintf(cell, sizeof cell, "  %18s", (player + " done / median").c_str());
        out << cell;
    }
    out << "\n";
    for (const auto& [level, byPlayer] : stats) {
        std::snprintf(cell, sizeof cell, "%5d", level);
        out << cell;
        for (const auto& player : players) {
            auto found = byPlayer.find(player);
            // "-" means the player has no rows at this level, which differs from "0/0" followed by
            // a count of failed plays.
            if (found == byPlayer.end()) {
                std::snprintf(cell, sizeof cell, "  %18s", "-");
            } else {
                const PlayerLevelStats& s = found->second;
                // Completed over tries, then any failures, then the median: "2/3  31 s" is two of
                // three tries completed with a median of 31 seconds.
                std::string text = std::to_string(s.completed) + "/" + std::to_string(s.tries);
                if (s.failed > 0)
                    text += " +" + std::to_string(s.failed) + " failed";
                text += s.medianSeconds ? "  " + WholeSeconds(*s.medianSeconds) : "  -";
                std::snprintf(cell, sizeof cell, "  %18s", text.c_str());
            }
            out << cell;
        }
        out << "\n";
    }
    out << "\nbands:\n";
    for (const BandResult& band : bands) {
        // The padded verdict and id take 2 + 7 + 1 + 15 + 1 = 26 characters, and the figures below
        // are indented to start under the rule. An id longer than 15 characters would break that
        // alignment.
        std::snprintf(cell, sizeof cell, "  %-7s %-15s ", VerdictName(band.verdict),
                      band.id.c_str());
        out << cell << band.rule << "\n";
        if (!band.figures.empty())
            out << "                          " << band.figures << "\n";
    }
}

std::string BalanceSummaryJson(const std::vector<BalanceRow>& rows,
                               const std::vector<BandResult>& bands, const std::string& csv,
                               const std::string& png) {
    // The ordered variant keeps the keys as inserted, so the bands appear in the order of
    // CheckBands rather than alphabetically.
    nlohmann::ordered_json j;
    int complete = 0, gameover = 0, timeout = 0, failed = 0;
    // Each row lands in exactly one count, so the four add up to "plays". A result that is none of
    // the other three counts as a timeout.
    for (const BalanceRow& row : rows) {
        if (row.Completed())
            ++complete;
        else if (row.result == "gameover")
            ++gameover;
        else if (row.Failed())
            ++failed;
        else
            ++timeout;
    }
    j["plays"] = rows.size();
    j["complete"] = complete;
    j["gameover"] = gameover;
    j["timeout"] = timeout;
    j["failed"] = failed;
    // One failed play is enough to make allPass false, even if every band passes. A band without
    // data does not, so a run over a few levels can still report true.
    bool allPass = failed == 0;
    nlohmann::ordered_json list = nlohmann::ordered_json::object();
    for (const BandResult& band : bands) {
        list[band.id] = VerdictName(band.verdict);
        allPass = allPass && band.verdict != Verdict::Fail;
    }
    j["bands"] = list;
    j["allPass"] = allPass;
    j["csv"] = csv;
    j["png"] = png;
    return j.dump();
}

}  // namespace app
