#include "engine/render/Texture.h"

namespace engine {

namespace {
std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Texture::Texture(std::string name, Image image)
    : name_(std::move(name)), image_(std::move(image)), id_(NextTextureId()) {}

void Texture::SetPixels(Image image) {
    image_ = std::move(image);
    ++version_;
}

void Texture::SetFilter(FilterMode filter) {
    if (filter_ != filter) {
        filter_ = filter;
        ++version_;
    }
}

}  // namespace engine
