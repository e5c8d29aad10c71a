/*
 * Writes small JSON files into a temporary assets folder, reads them into sample structs through
 * engine::AssetReader, and checks the filled values or the exact error text. The reader is driven
 * by the ReadFields overloads, which name each JSON field and the member it fills. One good sheet
 * is the baseline: the success test reads it as it stands, and the fault table breaks it one edit
 * at a time. ErrorOf turns the outcome of a read into a string, so failures can be compared as
 * plain text.
 */
#include "engine/resources/AssetReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "tests/engine/resources/TempAssets.h"

namespace sample {

struct Cell {
    int width = 0;
    float weight = 0;
};

// Covers the kinds of value under test: string, bool, colour, nested record, list of records, list
// of ints and an optional string.
struct Sheet {
    std::string name;
    bool enabled = false;
    engine::Color tint;
    Cell main;
    std::vector<Cell> cells;
    std::vector<int> counts;
    std::string note = "default note";
};

// Used for Sheet::main and for the elements of Sheet::cells alike, so the reader itself must
// supply the path prefix, as in "main.width" or "cells[1].width".
void ReadFields(const engine::AssetReader& reader, Cell& out) {
    reader.Field("width", out.width);
    reader.Field("weight", out.weight);
}

void ReadFields(const engine::AssetReader& reader, Sheet& out) {
    reader.Field("name", out.name);
    reader.Field("enabled", out.enabled);
    reader.Field("tint", out.tint);
    reader.Field("main", out.main);
    reader.Field("cells", out.cells);
    reader.Field("counts", out.counts);
    // The only field a sheet may leave out; if present it must still be a string, as the last case
    // of the fault table checks.
    reader.OptionalField("note", out.note);
}

}  // namespace sample

namespace {

// The fault table searches this text literally, so changing its spacing or values means changing
// the matching `from` strings too.
constexpr const char* kGoodSheet = R"({
    "name": "caves", "enabled": true, "tint": [0.25, 0.5, 0.75, 1],
    "main": {"width": 7, "weight": 1.5},
    "cells": [{"width": 1, "weight": 0}, {"width": 2, "weight": 0.5}],
    "counts": [3, -4]
})";

// Each call overwrites the same Sheet.json, so one TempAssets can serve many cases. An exception
// other than AssetError escapes and fails the test.
std::string ErrorOf(const TempAssets& assets, const std::string& json) {
    const auto file = assets.Write("Sheet", json);
    try {
        engine::ReadAssetFile<sample::Sheet>(file);
    } catch (const engine::AssetError& error) {
        return error.what();
    }
    // Matches no expected message, so a bad sheet that loads without complaint shows up as a
    // mismatch.
    return "no error";
}

TEST(AssetReader, ReadsEveryKindOfField) {
    TempAssets assets;
    const auto sheet = engine::ReadAssetFile<sample::Sheet>(assets.Write("Sheet", kGoodSheet));
    EXPECT_EQ(sheet.name, "caves");
    EXPECT_TRUE(sheet.enabled);
    // Quarter steps are exact in binary floating point, so the colour can be compared for
    // equality.
    EXPECT_EQ(sheet.tint, engine::Color(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(sheet.main.width, 7);
    EXPECT_FLOAT_EQ(sheet.main.weight, 1.5f);
    ASSERT_EQ(sheet.cells.size(), 2u);
    EXPECT_EQ(sheet.cells[1].width, 2);
    EXPECT_FLOAT_EQ(sheet.cells[1].weight, 0.5f);
    EXPECT_EQ(sheet.counts, (std::vector<int>{3, -4}));
    EXPECT_EQ(sheet.note, "default note");  // optional and absent: keeps its default
}

struct BadSheetCase {
    const char* what;
    const char* from;  // text replaced in the good sheet
    const char* to;
    const char* message;  // after "<file>: "
};

TEST(AssetReader, NamesTheFileAndFieldOfEveryFault) {
    // Each edit brings in a single fault, so the order in which fields are read cannot change the
    // message. The two range cases use valid JSON numbers that don't fit the member: 4294967296 is
    // 2^32, above the int limit of 2147483647, and 1e300 fits a double but not a float.
    const BadSheetCase cases[] = {
        {"missing field", R"("enabled": true, )", "", "enabled: missing field"},
        {"float for an int", R"("width": 7)", R"("width": 7.5)", "main.width: expected an integer"},
        {"nested list element", R"("width": 2)", R"("width": "2")",
         "cells[1].width: expected an integer"},
        {"string for a number", R"("weight": 1.5)", R"("weight": "heavy")",
         "main.weight: expected a number"},
        {"number for a bool", R"("enabled": true)", R"("enabled": 1)",
         "enabled: expected true or false"},
        {"number for a string", R"("name": "caves")", R"("name": 3)", "name: expected a string"},
        {"short colour", "[0.25, 0.5, 0.75, 1]", "[0.25, 0.5, 0.75]",
         "tint: expected a colour [r, g, b, a]"},
        {"colour channel", "[0.25, 0.5, 0.75, 1]", "[0.25, 0.5, null, 1]",
         "tint[2]: expected a number"},
        {"object for a list", "[3, -4]", R"({"a": 3})", "counts: expected a list"},
        {"list for a record", R"({"width": 7, "weight": 1.5})", "[7, 1.5]",
         "main: expected an object"},
        {"int beyond 32 bits", "[3, -4]", "[3, 4294967296]", "counts[1]: integer out of range"},
        {"float beyond range", R"("weight": 1.5)", R"("weight": 1e300)",
         "main.weight: number out of range"},
        {"mistyped optional field", R"("counts")", R"("note": 5, "counts")",
         "note: expected a string"},
    };
    TempAssets assets;
    const std::string file = (assets.Root() / "settings" / "Sheet.json").string();
    for (const auto& c : cases) {
        std::string json = kGoodSheet;
        // Finds the first match only: `"width": 2` picks the second cell, because main has 7 and
        // the first cell has 1, which gives the path cells[1].width.
        const auto at = json.find(c.from);
        // Stops on a `from` text that is no longer in the good sheet, since replace() at npos
        // would throw.
        ASSERT_NE(at, std::string::npos) << c.what;
        json.replace(at, std::string(c.from).size(), c.to);
        EXPECT_EQ(ErrorOf(assets, json), file + ": " + c.message) << c.what;
    }
}

TEST(AssetReader, BrokenJsonAndMissingFilesAreAssetErrors) {
    TempAssets assets;
    const std::string file = (assets.Root() / "settings" / "Sheet.json").string();
    EXPECT_EQ(ErrorOf(assets, R"({"name": "caves",)"), file + ": not valid JSON");
    // The fault is in the top-level value, so no field path stands between the file and the
    // message.
    EXPECT_EQ(ErrorOf(assets, "[1, 2]"), file + ": expected an object");
    const auto missing = assets.Root() / "settings" / "Nowhere.json";
    EXPECT_THROW(
        {
            try {
                engine::ReadAssetFile<sample::Sheet>(missing);
            } catch (const engine::AssetError& error) {
                EXPECT_EQ(std::string(error.what()), missing.string() + ": cannot open the file");
                // Rethrown so that EXPECT_THROW still sees the exception after its text has been
                // checked.
                throw;
            }
        },
        engine::AssetError);
}

}  // namespace
