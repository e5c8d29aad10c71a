/*
 * Turns the words after "deepdrop balance" into a BalanceOptions, or into a message about the
 * first one that does not fit. ParseBalanceOptions walks the arguments once from left to right and
 * gives the values to small parsers that return false on bad input. An option given twice keeps
 * its last value, since the later one overwrites the earlier. The default job count is settled
 * after the loop, when it is known that none was given.
 */
#include "app/BalanceOptions.h"

#include <algorithm>
#include <thread>

#include "app/ArgumentParsing.h"

namespace app {

namespace {

// Far more plays than anyone waits for is a typing slip, not a plan.
constexpr int kMaxSeeds = 1000;
// Bounds the --jobs value and also the default taken from the core count.
constexpr int kMaxJobs = 256;

// "A-B" or a single level "A".
bool ParseLevels(const std::string& text, int& first, int& last) {
    // Splits at the first dash: "5" means 5 to 5 and "3-7" means 3 to 7. "-3" and "3-" leave one
    // side empty, and "3-7-9" leaves "7-9" for the second number, so ParseNumber refuses them.
    const auto dash = text.find('-');
    if (dash == std::string::npos) {
        if (!ParseNumber(text, first))
            return false;
        last = first;
    } else if (!ParseNumber(std::string_view(text).substr(0, dash), first) ||
               !ParseNumber(std::string_view(text).substr(dash + 1), last)) {
        return false;
    }
    // Refuses a reversed range such as 7-3, and also "3--1", which parses as 3 and -1.
    return first >= 0 && last >= first;
}

// The name becomes part of a play's folder name in BalancePlays.cpp, so slashes, dots and spaces
// must stay out of it.
bool IsPlayerName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

bool ParsePlayers(const std::string& text, std::vector<std::string>& out) {
    out.clear();
    std::size_t start = 0;
    for (;;) {
        const auto comma = text.find(',', start);
        // Without a further comma the count is npos, which takes the rest of the text. A doubled
        // or trailing comma yields an empty name, which IsPlayerName refuses. Repeats are refused
        // too, because two equal jobs would share one data folder.
        std::string name = text.substr(start, comma == std::string::npos ? comma : comma - start);
        if (!IsPlayerName(name) || std::find(out.begin(), out.end(), name) != out.end())
            return false;
        out.push_back(std::move(name));
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

}  // namespace

std::string BalanceUsage() {
    return "usage: deepdrop balance [--levels A-B] [--players bot,monkey,idle] [--seeds K]\n"
           "                        [--jobs N] [--out DIR] [--max-minutes M] [--json]\n"
           "  --levels A-B     the levels to play (0-based; default 0-59)\n"
           "  --players LIST   players of \"deepdrop play\", comma-separated\n"
           "                   (default bot,monkey,idle)\n"
           "  --seeds K        play every level with seeds 1 to K (default 3)\n"
           "  --jobs N         plays at once (default: every core)\n"
           "  --out DIR        where balance.csv and balance.png go (default ./balance)\n"
           "  --max-minutes M  game minutes a play may take before it times out (default 10)\n"
           "  --json           print one JSON summary line instead of the report\n"
           "Each play is one \"deepdrop play --level L --levels 1\" of its own, first try\n"
           "only, from fresh progress. Exit 0 when every band holds, 3 when a band fails or\n"
           "a play failed, 1 when the run could not be made, 2 for bad options.\n";
}

std::variant<BalanceOptions, std::string> ParseBalanceOptions(
    const std::vector<std::string>& args) {
    BalanceOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--json") {
            options.json = true;
            continue;
        }
        const bool takesValue = name == "--levels" || name == "--players" || name == "--seeds" ||
                                name == "--jobs" || name == "--out" || name == "--max-minutes";
        if (!takesValue)
            return "unknown option \"" + name + "\"";
        if (i + 1 >= args.size())
            return "option " + name + " needs a value";
        // Takes the next word as the value whatever it looks like, so "--out --json" names a
        // folder "--json" and does not switch JSON on.
        const std::string& value = args[++i];
        auto bad = [&](const std::string& what) {
            return "option " + name + " takes " + what + ", not \"" + value + "\"";
        };
        if (name == "--levels") {
            if (!ParseLevels(value, options.firstLevel, options.lastLevel))
                return bad("a range of levels A-B with 0 <= A <= B");
        } else if (name == "--players") {
            if (!ParsePlayers(value, options.players))
                return bad("player names (a-z, 0-9, - and _) separated by commas, each once");
        } else if (name == "--seeds") {
            // ParseNumber already refuses trailing text such as "3x" and numbers beyond int's
            // range; the limits here apply to what is left.
            if (!ParseNumber(value, options.seeds) || options.seeds < 1 ||
                options.seeds > kMaxSeeds)
                return bad("a count from 1 to " + std::to_string(kMaxSeeds));
        } else if (name == "--jobs") {
            if (!ParseNumber(value, options.jobs) || options.jobs < 1 || options.jobs > kMaxJobs)
                return bad("a count from 1 to " + std::to_string(kMaxJobs));
        } else if (name == "--out") {
            if (value.empty())
                return bad("a folder");
            options.out = value;
        } else {
            if (!ParseMinutes(value, options.maxMinutes))
                return bad("a number of minutes above 0");
        }
    }
    // An explicit 0 was refused above, so 0 here means the option was not given.
    // hardware_concurrency may return 0 when the count is unknown, and the clamp raises that to 1.
    if (options.jobs == 0)
        options.jobs =
            std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxJobs);
    return options;
}

}  // namespace app
