#pragma once
// A texture: an image the renderer samples, known by name. Textures are shared (by
// shared pointer) between materials, sprites and renderers; the backend keeps its own
// copy on the device, which it refreshes when Version() changes.
//
// Texture coordinates: (0, 0) is the bottom-left of the image, (1, 1) its top-right.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

class Texture {
  public:
    Texture(std::string name, Image image);

    const std::string& Name() const { return name_; }
    int Width() const { return image_.Width(); }
    int Height() const { return image_.Height(); }
    const Image& Pixels() const { return image_; }
    void SetPixels(Image image);

    FilterMode Filter() const { return filter_; }
    void SetFilter(FilterMode filter);

    // Unique for the run; the backend's key.
    std::uint64_t Id() const { return id_; }
    std::uint64_t Version() const { return version_; }
    // True for the magenta checker standing in for a missing texture.
    bool IsPlaceholder() const { return placeholder_; }
    void MarkPlaceholder() { placeholder_ = true; }

  private:
    std::string name_;
    Image image_;
    FilterMode filter_ = FilterMode::Bilinear;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    bool placeholder_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
