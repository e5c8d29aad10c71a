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

// Where the assets our own tools generate at build time (art, sound) are. The first that
// applies wins: a root set explicitly; DEEPDROP_GENERATED_ASSETS when set and not empty;
// "generated-assets" one folder above the executable's folder (<build>/app/deepdrop),
// when it exists; the build tree's folder fixed at compile time.
void SetGeneratedAssetRoot(std::optional<std::filesystem::path> root);
std::filesystem::path GeneratedAssetRoot();

// An asset file by its path under an asset root ("audio/Coin.wav", "art/Blocks.png"):
// the hand-made assets first, then the generated ones. When neither holds the file, the
// generated root's path is returned, so that an error names a real place to look.
std::filesystem::path AssetPath(const std::filesystem::path& relative);

}  // namespace engine
