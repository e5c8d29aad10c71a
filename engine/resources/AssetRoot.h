#pragma once
// Where the assets folder is. The first of these that applies wins:
//   1. a root the app set explicitly (SetAssetRoot), e.g. from a command-line option;
//   2. the environment variable DEEPDROP_ASSETS, when set and not empty (tests, CI);
//   3. "assets" two folders above the running executable (<root>/build-x/app/deepdrop),
//      when that folder exists, so a copied build finds its own assets;
//   4. the source tree's assets folder, fixed at compile time (a developer's build).
// When none of the folders exists the last one is still returned, so that a missing
// asset names a real path in its error.

#include <filesystem>
#include <optional>

namespace engine {

void SetAssetRoot(std::optional<std::filesystem::path> root);
std::filesystem::path AssetRoot();

}  // namespace engine
