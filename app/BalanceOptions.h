#pragma once
// The options of "deepdrop balance": which levels, which players, how many seeds, how
// many plays at once, where the table and the plot go, how to report.

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace app {

struct BalanceOptions {
    int firstLevel = 0;
    int lastLevel = 59;
    // Passed to "deepdrop play --player" as they are, so a player the game does not know
    // shows up as failed plays rather than a refused run.
    std::vector<std::string> players{"bot", "monkey", "idle"};
    int seeds = 3;  // seeds 1 to K
    int jobs = 0;   // 0: every core
    std::filesystem::path out = "balance";
    bool json = false;
    double maxMinutes = 10;  // of game time per play, as "deepdrop play --max-minutes"
};

// The options, or a message that names the wrong option.
std::variant<BalanceOptions, std::string> ParseBalanceOptions(const std::vector<std::string>& args);
std::string BalanceUsage();

}  // namespace app
