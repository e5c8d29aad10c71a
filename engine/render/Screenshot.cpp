/*
 * Reads back the backend's last pixels, makes them opaque so that leftover alpha cannot show, and
 * writes them as PNG.
 */
#include "engine/render/Screenshot.h"

#include "engine/render/ImageIO.h"

namespace engine {

void SaveScreenshot(RenderBackend& backend, const std::filesystem::path& file) {
    Image image;
    if (!backend.ReadPixels(image))
        throw ImageError(file.string() + ": nothing to save, the renderer keeps no pixels");
    for (Rgba8& p : image.Pixels())
        p.a = 255;
    WritePng(file, image);
}

}  // namespace engine
