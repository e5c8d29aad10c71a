#pragma once
// The outside SDKs of a run: the house ad network (settings/HouseAdNetwork.json) behind
// the ad manager, and the attribution stand-in that keeps the game's events in
// events.jsonl of the data folder, and only with the player's consent. Every runner
// installs them before its engine starts; tests install their own.

#include <filesystem>

namespace app {

void InstallAdServices(const std::filesystem::path& dataFolder);

}  // namespace app
