#pragma once
// Writes what a backend drew last as a PNG, opaque. Throws ImageError naming the file
// when the backend keeps no pixels or the file cannot be written.

#include <filesystem>

#include "engine/render/RenderBackend.h"

namespace engine {

void SaveScreenshot(RenderBackend& backend, const std::filesystem::path& file);

}  // namespace engine
