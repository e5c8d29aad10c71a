// What "deepdrop balance" makes of its plays: the CSV, a play's output as a row, the
// options, and the bands' verdicts on rows made up for the purpose.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <variant>

#include "app/BalanceOptions.h"
#include "app/BalanceTable.h"

namespace app {
namespace {

using ::testing::HasSubstr;

// Fills just the fields that sorting, statistics and bands are tried on here; the counts and the
// failure text keep BalanceRow's defaults.
BalanceRow Row(int level, const std::string& player, int seed, const std::string& result,
               double seconds) {
    BalanceRow row;
    row.level = level;
    row.player = player;
    row.seed = seed;
    row.result = result;
    row.gameSeconds = seconds;
    return row;
}

TEST(BalanceTableTest, TheCsvHasItsColumnsInOrderAndReadsBackWhatItWrote) {
    EXPECT_THAT(BalanceCsvColumns(),
                ::testing::ElementsAre("level", "player", "seed", "result", "gameSeconds", "moves",
                                       "taps", "blocksBroken", "heartsLost", "power", "gems",
                                       "deepestRow", "failure"));
    BalanceRow played = Row(7, "bot", 2, "complete", 48.25);
    played.moves = 31;
    played.taps = 1;
    played.blocksBroken = 90;
    played.heartsLost = 2;
    played.power = 3;
    played.gems = 140;
    played.deepestRow = -57;
    // The message holds a comma, quotes and a line break, the characters that would split a CSV
    // cell or row if written as they are.
    const BalanceRow failed = FailedRow(
        7, "idle", 1, "play exited 2: option --player takes \"bot\", not \"idle\"\nusage");
    std::stringstream csv;
    WriteBalanceCsv(csv, {played, failed});
    std::string header;
    std::getline(csv, header);
    EXPECT_EQ(header,
              "level,player,seed,result,gameSeconds,moves,taps,blocksBroken,heartsLost,power,gems,"
              "deepestRow,failure");
    std::string line;
    std::getline(csv, line);
    // Seconds are written with three decimals, and the closing comma is the empty failure cell of
    // a play that ran.
    EXPECT_EQ(line, "7,bot,2,complete,48.250,31,1,90,2,3,140,-57,");

    // The two getline calls have consumed the header and the first row, so the reader needs the
    // stream back at its start.
    csv.seekg(0);
    const auto back = ReadBalanceCsv(csv);
    ASSERT_EQ(back.size(), 2u);
    // Whole rows are compared, so a column that is written but not read back shows up here; 48.25
    // survives because three decimals hold it exactly.
    EXPECT_EQ(back[0], played);
    EXPECT_EQ(back[1].result, "failed");
    // The line break has become a space while the comma and quotes came back unchanged, so the
    // message fits on one line of the file.
    EXPECT_EQ(back[1].failure, "play exited 2: option --player takes \"bot\", not \"idle\" usage");

    // Four cells cannot fill thirteen columns; the reader has to throw, not return a row that is
    // partly defaults.
    std::istringstream broken("header\n1,bot,1,complete\n");
    EXPECT_THROW(ReadBalanceCsv(broken), std::runtime_error);
}

TEST(BalanceTableTest, APlaysLevelLineBecomesARowAndAnythingElseAFailedRowThatSaysWhy) {
    const std::string line =
        R"({"level":3,"result":"gameover","gameSeconds":61.5,"frames":3690,"moves":12,)"
        R"("taps":4,"blocksBroken":20,"coins":2,"gems":30,"power":2,"heartsLost":3,)"
        R"("deepestRow":-21})";
    // The output goes on with a summary line after the level's own; its "levels" key must not be
    // taken for "level". The player and seed come from the arguments, as the line holds neither.
    const BalanceRow row = RowFromPlayOutput(3, "monkey", 2, line + "\n{\"levels\":1}\n");
    EXPECT_EQ(row.result, "gameover");
    EXPECT_DOUBLE_EQ(row.gameSeconds, 61.5);
    EXPECT_EQ(row.moves, 12);
    EXPECT_EQ(row.taps, 4);
    EXPECT_EQ(row.blocksBroken, 20);
    EXPECT_EQ(row.heartsLost, 3);
    EXPECT_EQ(row.power, 2);
    EXPECT_EQ(row.player, "monkey");
    EXPECT_EQ(row.seed, 2);

    // Each output is read as a play of level 3. The line for level 4 also lacks gems and
    // deepestRow, yet the message has to name the wrong level.
    struct Case {
        std::string out;
        const char* says;
    } cases[] = {
        {"", "printed no level line"},
        {"not json\n", "printed no level line, but: not json"},
        {R"({"levels":1,"complete":0})", "printed no level line"},
        {R"({"level":4,"result":"complete","gameSeconds":1,"moves":0,"taps":0,)"
         R"("blocksBroken":0,"heartsLost":0,"power":1})",
         "reported level 4"},
        {R"({"level":3,"result":"complete"})", "lacks a field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        const BalanceRow failed = RowFromPlayOutput(3, "bot", 1, c.out);
        EXPECT_TRUE(failed.Failed());
        EXPECT_THAT(failed.failure, HasSubstr(c.says));
    }
}

TEST(BalanceTableTest, RowsSortByLevelThenThePlayersOrderThenSeed) {
    std::vector<BalanceRow> rows{
        Row(2, "bot", 1, "complete", 1), Row(1, "monkey", 2, "complete", 1),
        Row(1, "bot", 1, "complete", 1), Row(1, "monkey", 1, "complete", 1)};
    // The list decides the players' order, not the alphabet: at level 1 both monkey rows come
    // before the bot's, and seeds are compared only within one player.
    SortRows(rows, {"monkey", "bot"});
    std::vector<std::string> order;
    for (const auto& r : rows)
        order.push_back(std::to_string(r.level) + r.player + std::to_string(r.seed));
    EXPECT_THAT(order, ::testing::ElementsAre("1monkey1", "1monkey2", "1bot1", "2bot1"));
}

TEST(BalanceOptionsTest, BadOptionsAreNamedAndGoodOnesRead) {
    // Covers a reversed range, values that are no level, an empty, repeated or wrongly cased
    // player, zero where at least one is needed, an option without its value and an unknown
    // option.
    struct Case {
        std::vector<std::string> args;
        const char* named;
    } bad[] = {
        {{"--levels", "5-3"}, "--levels"},
        {{"--levels", "x"}, "--levels"},
        {{"--levels", "-2"}, "--levels"},
        {{"--players", "bot,,monkey"}, "--players"},
        {{"--players", "bot,bot"}, "--players"},
        {{"--players", "Bot"}, "--players"},
        {{"--seeds", "0"}, "--seeds"},
        {{"--jobs", "0"}, "--jobs"},
        {{"--max-minutes", "0"}, "--max-minutes"},
        {{"--out"}, "--out"},
        {{"--fast"}, "--fast"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.named);
        const auto parsed = ParseBalanceOptions(c.args);
        // The parser returns either the options or an error text, so holding a string means the
        // arguments were refused; the text must name the option at fault.
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        EXPECT_THAT(std::get<std::string>(parsed), HasSubstr(c.named));
    }
    // A lone level stands for a range of one, so 7 sets both ends, and the players keep the order
    // given. Jobs are left out to see the default.
    const auto parsed = ParseBalanceOptions(
        {"--levels", "7", "--players", "monkey,bot", "--seeds", "2", "--out", "d", "--json"});
    ASSERT_TRUE(std::holds_alternative<BalanceOptions>(parsed));
    const auto& options = std::get<BalanceOptions>(parsed);
    EXPECT_EQ(options.firstLevel, 7);
    EXPECT_EQ(options.lastLevel, 7);
    EXPECT_THAT(options.players, ::testing::ElementsAre("monkey", "bot"));
    EXPECT_EQ(options.seeds, 2);
    EXPECT_EQ(options.out, "d");
    EXPECT_TRUE(options.json);
    EXPECT_GE(options.jobs, 1) << "every core by default";
}

// Levels 0-29, three seeds: a bot that completes everything at 30 s plus a second a
// level, an idle player that loses wherever the ceiling hurts (level 3 on), a monkey that
// completes levels 0-4 and the breather at level 15 in 100 s and loses elsewhere.
std::vector<BalanceRow> HealthyRows() {
    std::vector<BalanceRow> rows;
    // 30 levels, 3 seeds and 3 players make 270 rows; the figures expected in the band tests are
    // counted from these.
    for (int level = 0; level < 30; ++level)
        for (int seed = 1; seed <= 3; ++seed) {
            rows.push_back(Row(level, "bot", seed, "complete", 30 + level));
            rows.push_back(Row(level, "idle", seed, level >= 3 ? "gameover" : "complete", 90));
            // Level 15 is the win that bot-vs-monkey rests on: the bot takes 45 s there and the
            // monkey 100 s, a ratio of 0.45.
            const bool monkeyWins = level <= 4 || level == 15;
            rows.push_back(Row(level, "monkey", seed, monkeyWins ? "complete" : "gameover", 100));
        }
    return rows;
}

// Every level gets an entry, false for 0 to 2, so that idle-loses judges 27 levels of 3 seeds, 81
// plays, and not all 90.
LevelFacts CeilingFromLevelThree() {
    LevelFacts facts;
    for (int level = 0; level < 30; ++level)
        facts.damagingCeiling[level] = level >= 3;
    return facts;
}

// Changes every seed of one player from level `from` to level `to`, both included, so one level
// means three rows.
void Set(std::vector<BalanceRow>& rows, const std::string& player, int from, int to,
         const std::function<void(BalanceRow&)>& change) {
    for (BalanceRow& row : rows)
        if (row.player == player && row.level >= from && row.level <= to)
            change(row);
}

TEST(BalanceBandsTest, EachBandFailsWhenItsFiguresLeaveTheTarget) {
    // Runs the real path from rows through statistics to bands, keyed by id so that a case can
    // pick out its own band.
    auto verdicts = [](const std::vector<BalanceRow>& rows) {
        std::map<std::string, BandResult> byId;
        for (BandResult& band : CheckBands(ComputeStats(rows), CeilingFromLevelThree()))
            byId[band.id] = band;
        return byId;
    };
    // The unchanged rows must pass every band first; otherwise a failure below could not be put
    // down to the case's change.
    for (const auto& [id, band] : verdicts(HealthyRows()))
        EXPECT_EQ(band.verdict, Verdict::Pass) << id << ": " << band.figures;

    // Each change is traced by hand into its figure. For bot-smooth, level 8 goes from 38 s to 90
    // s between neighbours at 37 s and 39 s, and 90 / 38 is 2.37. For idle-loses, six levels of
    // three seeds are now completed, leaving 81 - 18 = 63 lost. For bot-vs-monkey, 45 s against 60
    // s at level 15 is 0.75; the monkey's wins at levels 0 to 4 are not counted.
    struct Case {
        const char* band;
        std::function<void(std::vector<BalanceRow>&)> change;
        const char* figures;  // what the failing band shows
    } cases[] = {
        {"bot-first-try",
         [](auto& rows) { Set(rows, "bot", 12, 12, [](BalanceRow& r) { r.result = "gameover"; }); },
         "10-19 90 %"},  // 27 of 30 is still enough
        {"bot-first-try",
         [](auto& rows) { Set(rows, "bot", 12, 13, [](BalanceRow& r) { r.result = "timeout"; }); },
         "10-19 80 %!"},
        {"bot-start-time",
         [](auto& rows) { Set(rows, "bot", 2, 2, [](BalanceRow& r) { r.gameSeconds = 60; }); },
         "2: 60 s!"},
        {"bot-start-time",
         [](auto& rows) { Set(rows, "bot", 0, 0, [](BalanceRow& r) { r.gameSeconds = 12; }); },
         "0: 12 s!"},
        {"bot-max-time",
         [](auto& rows) { Set(rows, "bot", 25, 25, [](BalanceRow& r) { r.gameSeconds = 151; }); },
         "25: 151 s!"},
        {"bot-smooth",
         [](auto& rows) { Set(rows, "bot", 8, 8, [](BalanceRow& r) { r.gameSeconds = 90; }); },
         "8: 2.37x!"},
        {"idle-loses",
         [](auto& rows) { Set(rows, "idle", 3, 8, [](BalanceRow& r) { r.result = "complete"; }); },
         "lost 63 of 81 (78 %)"},
        {"monkey-start",
         [](auto& rows) {
             Set(rows, "monkey", 3, 4, [](BalanceRow& r) { r.result = "gameover"; });
         },
         "completed 9 of 15 (60 %)"},
        {"monkey-late",
         [](auto& rows) {
             Set(rows, "monkey", 20, 24, [](BalanceRow& r) { r.result = "complete"; });
         },
         "completed 15 of 30 (50 %)"},
        {"bot-vs-monkey",
         [](auto& rows) { Set(rows, "monkey", 15, 15, [](BalanceRow& r) { r.gameSeconds = 60; }); },
         "median 0.75 over 1 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figures);
        auto rows = HealthyRows();
        c.change(rows);
        // Only the named band is looked at, since one change may upset others too: 151 s at level
        // 25 is also a jump from its neighbours.
        const BandResult band = verdicts(rows).at(c.band);
        // Both conditions are needed: bot-first-try marks a missed target with '!', but bands such
        // as idle-loses show no mark in their figures here and must still fail.
        const bool stillPasses = std::string(c.figures).find('!') == std::string::npos &&
                                 std::string(c.band) == "bot-first-try";
        EXPECT_EQ(band.verdict, stillPasses ? Verdict::Pass : Verdict::Fail);
        EXPECT_THAT(band.figures, HasSubstr(c.figures));
    }
}

TEST(BalanceBandsTest, ABandWithoutRowsHasNoVerdictAndFailedPlaysAreNotTries) {
    auto rows = HealthyRows();
    std::erase_if(rows, [](const BalanceRow& r) { return r.player == "idle"; });
    // The monkey's plays at level 15 all failed to run: no level both completed is left.
    Set(rows, "monkey", 15, 15,
        [](BalanceRow& r) { r = FailedRow(r.level, r.player, r.seed, "x"); });
    const auto stats = ComputeStats(rows);
    // A play that failed to run says nothing about the level, so the three seeds count as failed
    // and not as lost tries, which would drag the completion rate down.
    EXPECT_EQ(stats.at(15).at("monkey").tries, 0);
    EXPECT_EQ(stats.at(15).at("monkey").failed, 3);
    std::map<std::string, Verdict> verdicts;
    for (const BandResult& band : CheckBands(stats, CeilingFromLevelThree()))
        verdicts[band.id] = band.verdict;
    EXPECT_EQ(verdicts.at("idle-loses"), Verdict::NoData);
    EXPECT_EQ(verdicts.at("bot-vs-monkey"), Verdict::NoData);
    // Level 15 lies outside the levels 20 to 29 that monkey-late counts, so its failed plays leave
    // that verdict alone.
    EXPECT_EQ(verdicts.at("monkey-late"), Verdict::Pass);
}

TEST(BalanceBandsTest, TheReportShowsEveryBandWithItsVerdictAndFigures) {
    auto rows = HealthyRows();
    // A single band is broken, so the report has to show a failing and a passing line side by
    // side.
    Set(rows, "bot", 2, 2, [](BalanceRow& r) { r.gameSeconds = 60; });
    const auto stats = ComputeStats(rows);
    std::ostringstream report;
    WriteBalanceReport(report, stats, CheckBands(stats, CeilingFromLevelThree()),
                       {"bot", "monkey", "idle"});
    EXPECT_THAT(report.str(), HasSubstr("fail    bot-start-time"));
    EXPECT_THAT(report.str(), HasSubstr("2: 60 s!"));
    EXPECT_THAT(report.str(), HasSubstr("pass    idle-loses"));
    // The table still shows 3/3 for the bot at level 2: a slow completion hurts the time band, not
    // the count of completed plays.
    EXPECT_THAT(report.str(), HasSubstr("    2           3/3  60 s"));
    const std::string json = BalanceSummaryJson(rows, CheckBands(stats, CeilingFromLevelThree()),
                                                "out/balance.csv", "out/balance.png");
    // The substring also fixes the bands' order, bot-first-try directly before bot-start-time; one
    // failed band is enough to make allPass false.
    EXPECT_THAT(json, HasSubstr(R"("bands":{"bot-first-try":"pass","bot-start-time":"fail")"));
    EXPECT_THAT(json, HasSubstr(R"("allPass":false)"));
}

}  // namespace
}  // namespace app
