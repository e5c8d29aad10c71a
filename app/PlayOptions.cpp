/*
 * Turns the command's words into a filled options struct or a message about the first mistake
 * found. Options start from the struct's defaults and are read from left to right, so a repeated
 * option keeps its last value. Flags stand alone, while the other options consume the following
 * word as their value.
 */
#include "app/PlayOptions.h"

#include "app/ArgumentParsing.h"

namespace app {

std::string PlayUsage() {
    // One string built from adjacent literals. It is written by hand, so a change to an option or
    // default must be repeated here.
    return "usage: deepdrop play [--level N] [--levels K] [--seed S] [--data-dir DIR]\n"
           "                     [--max-minutes M] [--json] [--player bot|monkey]\n"
           "                     [--consent yes|no]\n"
           "  --level N        start at level N (0-based; default: the stored level)\n"
           "  --levels K       play K levels in a row (default 1); a game over or a timeout\n"
           "                   plays the same level again, a completed level the next\n"
           "  --seed S         seed of the game's and the player's randomness (default 1)\n"
           "  --data-dir DIR   where progress is kept\n"
           "  --max-minutes M  game minutes a level may take before it times out (default 10)\n"
           "  --json           one JSON object per level, then a summary line\n"
           "  --player P       bot (default), monkey (random touches, for reliability) or\n"
           "                   idle (taps to start and presses the end screens' buttons,\n"
           "                   never moves a block)\n"
           "  --consent A      the answer to the consent dialog of a first start: yes or no\n"
           "                   (default no); with yes the game's events go to events.jsonl\n"
           "                   in the data folder. Ads are closed, and rewarded ones watched\n"
           "                   to the end, through the finger\n";
}

std::variant<PlayOptions, std::string> ParsePlayOptions(const std::vector<std::string>& args) {
    PlayOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--json") {
            options.json = true;
            continue;
        }
        // This list and the chain of branches below must agree: a name added only here would fall
        // through to the --player branches and be judged as a player.
        const bool takesValue = name == "--level" || name == "--levels" || name == "--seed" ||
                                name == "--data-dir" || name == "--max-minutes" ||
                                name == "--player" || name == "--consent";
        if (!takesValue)
            return "unknown option \"" + name + "\"";
        // Only the end of the list counts as a missing value. The next word is taken whatever it
        // looks like, so "--data-dir --json" names a folder "--json".
        if (i + 1 >= args.size())
            return "option " + name + " needs a value";
        const std::string& value = args[++i];
        // Builds the message from the current name and value, as in: option --levels takes a count
        // of 1 or more, not "0".
        auto bad = [&](const char* what) {
            return "option " + name + " takes " + what + ", not \"" + value + "\"";
        };
        if (name == "--level") {
            // Parsed into a local first, so the optional is set only by a valid number.
            int level = 0;
            if (!ParseNumber(value, level) || level < 0)
                return bad("a level number of 0 or more");
            options.level = level;
        } else if (name == "--levels") {
            // Parsed straight into the result; a rejected value does no harm, since the error
            // return discards the options.
            if (!ParseNumber(value, options.levels) || options.levels < 1)
                return bad("a count of 1 or more");
        } else if (name == "--seed") {
            if (!ParseNumber(value, options.seed))
                return bad("a whole number of 0 or more");
        } else if (name == "--data-dir") {
            if (value.empty())
                return bad("a folder");
            options.dataDir = value;
        } else if (name == "--max-minutes") {
            if (!ParseMinutes(value, options.maxMinutes))
                return bad("a number of minutes above 0");
        } else if (name == "--consent") {
            if (value != "yes" && value != "no")
                return bad("yes or no");
            options.consent = value == "yes";
        } else if (value == "bot") {
            options.player = PlayerKind::Bot;
        } else if (value == "monkey") {
            options.player = PlayerKind::Monkey;
        } else if (value == "idle") {
            options.player = PlayerKind::Idle;
        } else {
            return bad("bot, monkey or idle");
        }
    }
    return options;
}

}  // namespace app
