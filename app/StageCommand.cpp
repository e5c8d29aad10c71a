/*
 * Runs the stage command: the words are parsed into StageOptions, the level's parameters are
 * computed from the designer and block tables, and the report goes to standard output as JSON, or
 * as text with --text. Messages go to standard error, so they never mix with the report. The exit
 * status is 0 on success, 2 for bad arguments and 1 when computing or writing fails.
 */
#include "app/StageCommand.h"

#include <charconv>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "engine/resources/AssetError.h"
#include "game/blocks/BlockSettings.h"
#include "game/stage/LevelDesigner.h"
#include "game/stage/LevelParameters.h"
#include "game/stage/StageReport.h"

namespace {

constexpr const char* kUsage = "usage: deepdrop stage --level N [--text]   (N >= 0)";

struct StageOptions {
    int level = 0;
    bool text = false;
};

// The whole word must be a number: "12x" stops early at the x, "2147483648" overflows an int, "-3"
// parses but is negative, and an empty word has no digits, so all four are refused.
std::optional<int> ParseLevel(const std::string& word) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size() || value < 0)
        return std::nullopt;
    return value;
}

// On a bad word, `error` says which and why; the caller adds the usage line.
std::optional<StageOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    StageOptions options;
    bool hasLevel = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--text") {
            options.text = true;
        } else if (args[i] == "--level" && hasLevel) {
            // Tested before the value is looked for, so a repeated --level gets this message even
            // as the last word.
            error = "--level is given twice";
            return std::nullopt;
        } else if (args[i] == "--level" && i + 1 < args.size()) {
            // Steps onto the value whatever it looks like: "--level --text" reports "--text" as a
            // bad level.
            const auto level = ParseLevel(args[++i]);
            if (!level) {
                error = "--level \"" + args[i] + "\" is not a level from 0 to 2147483647";
                return std::nullopt;
            }
            options.level = *level;
            hasLevel = true;
        } else if (args[i] == "--level") {
            error = "--level needs a level number";
            return std::nullopt;
        } else {
            error = "unknown option \"" + args[i] + "\"";
            return std::nullopt;
        }
    }
    // A separate flag is needed because 0 is a valid level and cannot stand for a missing one.
    if (!hasLevel) {
        error = "--level is missing";
        return std::nullopt;
    }
    return options;
}

}  // namespace

int RunStageCommand(const std::vector<std::string>& args) {
    using namespace Scripts::LevelSystem;
    std::string badArgument;
    const auto options = ParseOptions(args, badArgument);
    if (!options) {
        std::cerr << "deepdrop stage: " << badArgument << "\n" << kUsage << "\n";
        return 2;
    }
    try {
        // Fetched inside the try, so an exception from loading either table also ends in a message
        // and status 1.
        const auto& designer = LevelDesigner::Instance();
        const auto& blockSettings = BlockSettings::Instance();
        const auto parameters = ComputeLevelParameters(options->level, designer, blockSettings);
        WriteStageReport(std::cout,
                         options->text ? StageReportFormat::Text : StageReportFormat::Json,
                         parameters, blockSettings);
        // Output may still sit in the buffer; flushing first lets a failed write, such as to a
        // full disk, show in the stream's state before success is returned.
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "deepdrop stage: could not write the stage to the standard output\n";
            return 1;
        }
        return 0;
    } catch (const engine::AssetError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        // Out of memory, or a table the checks let through: a message, never an abort.
        std::cerr << "deepdrop stage: " << error.what() << "\n";
        return 1;
    }
}
