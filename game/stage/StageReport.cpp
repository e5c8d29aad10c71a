#include "game/stage/StageReport.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <iomanip>
#include <sstream>
#include <string>

namespace Scripts::LevelSystem {

namespace {

using Json = nlohmann::ordered_json;

// The shortest decimal that reads back as the same float (0.3, not 0.30000001192...).
double ShortestFloat(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::stod(std::string(text, end));
}

Json Header(const StagePreview& preview) {
    const auto& p = preview.parameters;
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
    json["maxDepth"] = preview.goalRow;
    json["goal"] = Json{{"x", 0}, {"y", preview.goalRow}};
    return json;
}

Json RowJson(const StageRow& row) {
    Json biomes = Json::array();
    Json hp = Json::array();
    for (const auto& cell : row.cells) {
        biomes.push_back(cell.biome);
        hp.push_back(cell.hp);
    }
    return Json{{"y", row.y}, {"biomes", std::move(biomes)}, {"hp", std::move(hp)}};
}

std::string CellCode(const StageCell& cell, bool isGoal) {
    if (cell.biome < 0)
        return " .";
    if (isGoal)
        return "GG";
    if (cell.biome == 7)
        return "$$";
    if (cell.biome < 8)
        return "s" + std::to_string(cell.biome);
    return std::string(1, static_cast<char>('a' + cell.biome % 8)) + std::to_string(cell.biome / 8);
}

}  // namespace

std::string StageReportJson(const StagePreview& preview) {
    std::ostringstream out;
    out << "{\n";
    const Json header = Header(preview);
    for (const auto& [key, value] : header.items())
        out << "  " << Json(key).dump() << ": " << value.dump() << ",\n";
    out << "  \"rows\": [";
    for (std::size_t i = 0; i < preview.rows.size(); ++i)
        out << (i == 0 ? "\n    " : ",\n    ") << RowJson(preview.rows[i]).dump();
    out << "\n  ]\n}\n";
    return out.str();
}

std::string StageReportText(const StagePreview& preview) {
    std::ostringstream out;
    const Json header = Header(preview);
    for (const auto& [key, value] : header.items())
        out << key << ": " << value.dump() << "\n";
    const auto& p = preview.parameters;
    for (const auto& row : preview.rows) {
        const auto place = p.floors.Locate(row.y);
        std::ostringstream cells;
        std::ostringstream hp;
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const int x = static_cast<int>(i) - p.columns.rangeL;
            const bool isGoal = x == 0 && row.y == preview.goalRow;
            cells << ' ' << CellCode(row.cells[i], isGoal);
            hp << ' '
               << (row.cells[i].biome < 0 ? std::string(".") : std::to_string(row.cells[i].hp));
        }
        out << std::setw(6) << row.y << "  floor " << std::setw(2) << place.floor << " row "
            << std::setw(2) << place.heightInLayer << " |" << cells.str() << " |" << hp.str()
            << "\n";
    }
    return out.str();
}

}  // namespace Scripts::LevelSystem
