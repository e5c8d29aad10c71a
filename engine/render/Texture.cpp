/*
 * Keeps a picture's pixels in memory, or just a path and a size from which Pixels() can load them
 * on demand. An empty file_ marks the first kind; SetPixels() and a failed load turn the second
 * kind into the first by clearing it. ReleasePixels() empties the same image_ that Pixels()
 * returns by reference, so a reference taken earlier then shows an empty image until the next
 * Pixels() call.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/ImageIO.h"

namespace engine {

namespace {
std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Texture::Texture(std::string name, Image image)
    : name_(std::move(name)),
      width_(image.Width()),
      height_(image.Height()),
      image_(std::move(image)),
      id_(NextTextureId()) {}

Texture::Texture(std::string name, std::filesystem::path file, int width, int height)
    : name_(std::move(name)),
      file_(std::move(file)),
      width_(width),
      height_(height),
      id_(NextTextureId()) {}

std::shared_ptr<Texture> Texture::FromFile(std::string name, std::filesystem::path file) {
    const PngSize size = ReadPngSize(file);
    return std::shared_ptr<Texture>(
        new Texture(std::move(name), std::move(file), size.width, size.height));
}

const Image& Texture::Pixels() const {
    if (!image_.Empty() || file_.empty())
        return image_;
    try {
        Image read = LoadPng(file_);
        // Width() and Height() have already answered from the header, so a file that went from 64
        // x 64 to 128 x 64 since then counts as a failed load.
        if (read.Width() != width_ || read.Height() != height_)
            throw ImageError(file_.string() + " is now " + std::to_string(read.Width()) + " x " +
                             std::to_string(read.Height()) + ", not " + std::to_string(width_) +
                             " x " + std::to_string(height_) + " as when it was first read");
        image_ = std::move(read);
    } catch (const ImageError& e) {
        // From now on it is the stand-in, held in memory like any made picture.
        Log::Error("Texture \"" + name_ + "\": " + e.what() + "; it shows the magenta checker");
        image_ = MagentaChecker();
        file_.clear();
    }
    return image_;
}

void Texture::ReleasePixels() const {
    if (!file_.empty())
        image_ = Image();
}

void Texture::SetPixels(Image image) {
    width_ = image.Width();
    height_ = image.Height();
    image_ = std::move(image);
    file_.clear();
    ++version_;
}

void Texture::SetFilter(FilterMode filter) {
    // Setting the same filter again leaves the version alone and so costs the backend no refresh.
    if (filter_ != filter) {
        filter_ = filter;
        ++version_;
    }
}

}  // namespace engine
