/*
 * Checks that the hand-made layouts of the first three levels fit the code that uses them. The
 * lesson cells of the tutorial are looked up in the level-0 layout, the layout widths are compared
 * with the computed stage widths, and the text form is read back by the generator's own parser.
 * The last test feeds faulty files to the asset reader and expects an error that names the file
 * and the field.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/AssetError.h"
#include "engine/resources/Resources.h"
#include "game/blocks/BlockKind.h"
#include "game/blocks/BlockSettings.h"
#include "game/stage/LevelDesigner.h"
#include "game/stage/LevelParameters.h"
#include "game/stage/TutorialLayoutText.h"
#include "game/stage/TutorialLayouts.h"
#include "game/tutorial/TutorialManager.h"

namespace Scripts::Tutorial::Testing {
namespace {

using BlockSystem::GridPos;
using LevelSystem::LayoutRows;
using LevelSystem::TutorialLayouts;

LevelSystem::LevelParameters Level(int level) {
    return LevelSystem::ComputeLevelParameters(level, LevelSystem::LevelDesigner::Instance(),
                                               BlockSettings::Instance());
}

// The biome the level-0 layout puts in a lesson cell (rows from the first block row,
// the field's own columns), or -1 outside the layout.
int LessonBiome(const LayoutRows& rows, int xOffset, GridPos cell) {
    // Lesson cells count y downwards from 0 and x from the centre, while the layout counts both
    // from its top left corner. With an offset of 3, cell (-3, -2) is row 2, column 0. The bounds
    // are tested as signed numbers before the casts, since a negative index would turn into a huge
    // one.
    const int row = -cell.y;
    const int column = cell.x + xOffset;
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0 ||
        column >= static_cast<int>(rows[static_cast<std::size_t>(row)].size()))
        return BlockSystem::kNoBlock;
    return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// The cells a finger passes dragging from `from` to `to` along the row first, or the
// column first; `to` included.
std::vector<GridPos> Path(GridPos from, GridPos to, bool rowFirst) {
    // From (0, 0) to (2, -1) the row-first path is (1, 0), (2, 0), (2, -1) and the column-first
    // path is (0, -1), (1, -1), (2, -1). The start is left out, and equal ends give an empty path.
    std::vector<GridPos> cells;
    GridPos at = from;
    while (!(at == to)) {
        if (rowFirst ? at.x != to.x : at.y == to.y)
            at.x += to.x > at.x ? 1 : -1;
        else
            at.y += to.y > at.y ? 1 : -1;
        cells.push_back(at);
    }
    return cells;
}

// The lessons run on the shipped layout: each cell holds a block the tutorial locks and
// unlocks (biomes 8 to 31), the target takes the ball's strikes, and a drag along either
// leg first meets only blocks that may be displaced while the lesson waits (not kind 8).
TEST(TutorialLayouts, EveryLessonCellHoldsABlockOfAMovableKind) {
    const TutorialLayouts& layouts = TutorialLayouts::Instance();
    const int xOffset = Level(0).tutorialXOffset;
    for (std::size_t i = 0; i < TutorialManager::kLessons.size(); ++i) {
        const TutorialManager::Lesson& lesson = TutorialManager::kLessons[i];
        SCOPED_TRACE(::testing::Message() << "lesson " << i + 1);
        for (const auto& [cell, role] :
             {std::pair{lesson.damageTarget, "target"}, std::pair{lesson.swipeFrom, "from"},
              std::pair{lesson.swipeTo, "to"}}) {
            SCOPED_TRACE(role);
            // A cell outside the layout comes back as -1, which fails the lower bound, so a lesson
            // that points off the field is caught too.
            const int biome = LessonBiome(layouts.tutorialStrings, xOffset, cell);
            EXPECT_GE(biome, TutorialManager::kFirstMovableBiome);
            EXPECT_LE(biome, TutorialManager::kLastMovableBiome);
            EXPECT_TRUE(BlockSystem::TraitsOf(biome).movable);
        }
        EXPECT_TRUE(BlockSystem::TraitsOf(
                        LessonBiome(layouts.tutorialStrings, xOffset, lesson.damageTarget))
                        .takesBallDamage);
        // The player may drag along either leg first, so both ways round must be clear of the
        // pinned kind.
        for (bool rowFirst : {true, false})
            for (GridPos cell : Path(lesson.swipeFrom, lesson.swipeTo, rowFirst))
                EXPECT_NE(LessonBiome(layouts.tutorialStrings, xOffset, cell),
                          TutorialManager::kPinnedBiome)
                    << "(" << cell.x << ", " << cell.y << ") on the way, row first " << rowFirst;
    }
}

TEST(TutorialLayouts, EachLayoutIsAsWideAsItsLevelsStage) {
    const TutorialLayouts& layouts = TutorialLayouts::Instance();
    // The order ties a layout to its level: index 0 is the layout of level 0.
    const LayoutRows* byLevel[] = {&layouts.tutorialStrings, &layouts.tutorialStrings2,
                                   &layouts.tutorialStrings3};
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        // Measuring the first row is enough because the reader refuses layouts with rows of
        // unequal length, as the last test shows.
        EXPECT_EQ(static_cast<int>(byLevel[level]->front().size()), Level(level).width);
    }
}

TEST(TutorialLayouts, TheTextIsWhatTheGeneratorReads) {
    const LayoutRows rows{{8, 9, -1}, {10, 11, 12}};
    // Tabs part the cells and line breaks part the rows, with none after the last row.
    EXPECT_EQ(TutorialLayouts::LayoutText(rows), "8\t9\t-1\n10\t11\t12");
    std::vector<int> read;
    LevelSystem::AppendTutorialLayout(TutorialLayouts::LayoutText(rows), read);
    // The parser appends one flat list and drops the row breaks, so the reader of that list must
    // know the width. This is why a layout has to be as wide as its stage.
    EXPECT_THAT(read, ::testing::ElementsAre(8, 9, -1, 10, 11, 12));
}

TEST(TutorialLayouts, AFaultyAssetNamesTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    const char* good = "[[8, 9]]";
    // Puts the given value in the first field and valid layouts in the other two, so the error can
    // have just one cause.
    auto with = [&](const std::string& first) {
        return "{\"tutorialStrings\": " + first + ", \"tutorialStrings2\": " + good +
               ", \"tutorialStrings3\": " + good + "}";
    };
    // The cases below hold pointers into these strings, so the strings must stay alive and
    // unchanged until the loop ends.
    const std::string ragged = with("[[8, 9], [8]]");
    // 64 is one past the highest biome, and the error must point to its row and column, both
    // counted from 0.
    const std::string outside = with("[[8, 64]]");
    const std::string empty = with("[]");
    const std::string text = with("[\"8\\t9\"]");
    const std::string missing = "{\"tutorialStrings\": [[8]], \"tutorialStrings2\": [[8]]}";
    const Case cases[] = {{ragged.c_str(), "tutorialStrings[1]"},
                          {outside.c_str(), "tutorialStrings[0][1]"},
                          {empty.c_str(), "tutorialStrings"},
                          {text.c_str(), "tutorialStrings[0]"},
                          {missing.c_str(), "tutorialStrings3"}};
    // The process number in the name keeps test programs running at the same time from overwriting
    // each other's file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("TutorialLayouts_" + std::to_string(::getpid()) + ".json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read. Opening it again empties the file of the previous case.
        std::ofstream(file) << c.json;
        try {
            engine::ReadAssetFile<TutorialLayouts>(file);
            // Reached just when the reader did not throw, so an accepted faulty file counts as a
            // failure.
            ADD_FAILURE() << "accepted";
        } catch (const engine::AssetError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(file.filename().string()));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.field));
        }
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace Scripts::Tutorial::Testing
