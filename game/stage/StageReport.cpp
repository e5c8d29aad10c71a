/*
 * Writes a stage as JSON or as a text grid. ReportWriter produces both formats in three steps that
 * must run in order: the constructor writes the parameters, Row adds one row, and Finish closes
 * the output. WriteStageReport feeds it rows while ForEachStageRow generates them, and ReportOf
 * feeds it the rows of a finished preview, so both routes share the same formatting.
 */
#include "game/stage/StageReport.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

#include "game/blocks/BlockKind.h"

namespace Scripts::LevelSystem {

namespace {

using Json = nlohmann::ordered_json;

// The shortest decimal that reads back as the same float (0.3, not 0.30000001192...).
double ShortestFloat(float value) {
    // The shortest form of any float fits in 32 characters, so the error code of to_chars is not
    // looked at.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::stod(std::string(text, end));
}

// The ordered JSON type keeps insertion order, so the order of these assignments is the order of
// the keys in both formats. The goal always stands in column 0, and its y repeats maxDepth.
Json Header(const LevelParameters& p) {
    const int goalRow = p.floors.GoalRow();
    Json json;
    json["level"] = p.level;
    json["loop"] = p.loop;
    json["loopLevel"] = p.loopLevel;
    json["mapIndex"] = p.mapIndex;
    json["width"] = p.width;
    json["rangeL"] = p.columns.rangeL;
    json["rangeR"] = p.columns.rangeR;
    json["layerRange"] = p.floors.layerRange;
    json["goalLayer"] = p.floors.goalLayer;
    json["maxSelectableBlocks"] = p.maxSelectableBlocks;
    json["firstBlockHardness"] = p.firstBlockHardness;
    json["blockBaseHardness"] = p.blockBaseHardness;
    json["firstBlockLevelOffset"] = p.firstBlockLevelOffset;
    json["ceilingDropSpeed"] = ShortestFloat(p.ceilingDropSpeed);
    json["ceilingDamage"] = p.ceilingDamage;
    json["addHeightPerFloor"] = p.addHeightPerFloor;
    json["seed"] = p.seed;
    json["goldEmitRate"] = p.goldEmitRate;
    json["emptyRangeUp"] = p.floors.emptyRangeUp;
    json["emptyRangeDown"] = p.floors.emptyRangeDown;
    json["maxDepth"] = goalRow;
    json["goal"] = Json{{"x", 0}, {"y", goalRow}};
    return json;
}

Json RowJson(const StageRow& row) {
    Json biomes = Json::array();
    Json hp = Json::array();
    for (const auto& cell : row.cells) {
        biomes.push_back(cell.biome);
        hp.push_back(cell.hp);
    }
    // A braced list of pairs that each start with a string becomes a JSON object, not an array.
    // The biomes and hp arrays run in parallel, one entry per column from the left.
    return Json{{"y", row.y}, {"biomes", std::move(biomes)}, {"hp", std::move(hp)}};
}

// The order of the tests matters: the goal cell carries an ordinary biome index, so it must be
// caught before its kind is looked at. Colour 2 at block level 3 gives "c3".
std::string CellCode(const StageCell& cell, bool isGoal) {
    using namespace BlockSystem;
    const BlockKind kind = KindOf(cell.biome);
    if (kind == BlockKind::None)
        return " .";
    if (isGoal)
        return "GG";
    if (kind == BlockKind::Gold)
        return "$$";
    if (kind != BlockKind::Coloured)
        return "s" + std::to_string(cell.biome);
    return std::string(1, static_cast<char>('a' + ColourOf(cell.biome))) +
           std::to_string(LevelOf(cell.biome));
}

// Writes the header first, then each row as it comes, then the closing.
class ReportWriter {
  public:
    // The writer keeps references to the stream and the parameters, so both must outlive it.
    ReportWriter(std::ostream& out, StageReportFormat format, const LevelParameters& parameters)
        : out_(out), format_(format), parameters_(parameters) {
        const Json header = Header(parameters);
        if (format_ == StageReportFormat::Json) {
            out_ << "{\n";
            // Every header entry can end in a comma because the "rows" key always follows.
            for (const auto& [key, value] : header.items())
                out_ << "  " << Json(key).dump() << ": " << value.dump() << ",\n";
            out_ << "  \"rows\": [";
        } else {
            for (const auto& [key, value] : header.items())
                out_ << key << ": " << value.dump() << "\n";
        }
    }

    // The separator goes in front of each row and first_ leaves out the first comma, so the array
    // never ends in one, however early the rows stop.
    void Row(const StageRow& row) {
        if (format_ == StageReportFormat::Json)
            out_ << (first_ ? "\n    " : ",\n    ") << RowJson(row).dump();
        else
            TextRow(row);
        first_ = false;
    }

    void Finish() {
        if (format_ == StageReportFormat::Json)
            out_ << "\n  ]\n}\n";
    }

  private:
    // Cells and hit points are gathered in two buffers during one pass, since all the cells come
    // before all the hit points on the line.
    void TextRow(const StageRow& row) {
        const auto& p = parameters_;
        const auto place = p.floors.Locate(row.y);
        const int goalRow = p.floors.GoalRow();
        std::ostringstream cells;
        std::ostringstream hp;
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            // Turns the index back into a field column: with rangeL 3, index 0 is column -3 and
            // index 3 is column 0. The row must therefore have been built from the same
            // parameters.
            const int x = static_cast<int>(i) - p.columns.rangeL;
            const bool isGoal = x == 0 && row.y == goalRow;
            cells << ' ' << CellCode(row.cells[i], isGoal);
            // Tested on the biome rather than on the hit points, so a block with 0 hit points
            // still prints "0".
            hp << ' '
               << (row.cells[i].biome < 0 ? std::string(".") : std::to_string(row.cells[i].hp));
        }
        out_ << std::setw(6) << row.y << "  floor " << std::setw(2) << place.floor << " row "
             << std::setw(2) << place.heightInLayer << " |" << cells.str() << " |" << hp.str()
             << "\n";
    }

    std::ostream& out_;
    StageReportFormat format_;
    const LevelParameters& parameters_;
    bool first_ = true;
};

std::string ReportOf(const StagePreview& preview, StageReportFormat format) {
    std::ostringstream out;
    ReportWriter writer(out, format, preview.parameters);
    for (const auto& row : preview.rows)
        writer.Row(row);
    writer.Finish();
    return out.str();
}

}  // namespace

void WriteStageReport(std::ostream& out, StageReportFormat format,
                      const LevelParameters& parameters, const BlockSettings& blockSettings) {
    ReportWriter writer(out, format, parameters);
    // A refused write ends the walk: nothing more would reach the reader.
    ForEachStageRow(parameters, blockSettings, [&](const StageRow& row) {
        writer.Row(row);
        // The stream turns false once a write has failed, and returning that makes ForEachStageRow
        // stop.
        return static_cast<bool>(out);
    });
    // After a failed write the closing is skipped, so a JSON report cut short stays without its
    // final brackets.
    if (out)
        writer.Finish();
}

std::string StageReportJson(const StagePreview& preview) {
    return ReportOf(preview, StageReportFormat::Json);
}

std::string StageReportText(const StagePreview& preview) {
    return ReportOf(preview, StageReportFormat::Text);
}

}  // namespace Scripts::LevelSystem
