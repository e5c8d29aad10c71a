#pragma once
// The options of "deepdrop play": which levels, how long, which player, how to report.

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

enum class PlayerKind { Bot, Monkey, Idle };

struct PlayOptions {
    std::optional<int> level;  // none: the stored level
    int levels = 1;
    unsigned seed = 1;
    std::optional<std::string> dataDir;
    double maxMinutes = 10;  // of game time per level
    bool json = false;
    PlayerKind player = PlayerKind::Bot;
    // How the player answers the consent dialog of a first start.
    bool consent = false;
};

// The options, or a message that names the wrong option.
std::variant<PlayOptions, std::string> ParsePlayOptions(const std::vector<std::string>& args);
std::string PlayUsage();

}  // namespace app
