#include "engine/render/ImageIO.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <memory>

namespace engine {

Image LoadPng(const std::filesystem::path& file) {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> data(
        stbi_load(file.c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!data) {
        const char* reason = stbi_failure_reason();
        throw ImageError(file.string() + ": cannot read the image (" +
                         (reason ? reason : "unknown reason") + ")");
    }
    Image image(width, height);
    std::memcpy(image.Pixels().data(), data.get(), image.Pixels().size_bytes());
    return image;
}

PngSize ReadPngSize(const std::filesystem::path& file) {
    PngSize size;
    int channels = 0;
    if (!stbi_info(file.c_str(), &size.width, &size.height, &channels)) {
        const char* reason = stbi_failure_reason();
        throw ImageError(file.string() + ": cannot read the image (" +
                         (reason ? reason : "unknown reason") + ")");
    }
    return size;
}

void WritePng(const std::filesystem::path& file, const Image& image) {
    if (image.Empty())
        throw ImageError(file.string() + ": refusing to write an empty image");
    const int stride = image.Width() * 4;
    if (!stbi_write_png(file.c_str(), image.Width(), image.Height(), 4, image.Pixels().data(),
                        stride))
        throw ImageError(file.string() + ": cannot write the image (is the folder there?)");
}

}  // namespace engine
