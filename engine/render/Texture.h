#pragma once
// A texture: an image the renderer samples, known by name. Textures are shared (by
// shared pointer) between materials, sprites and renderers; the backend keeps its own
// copy on the device, which it refreshes when Version() changes.
//
// Each picture is held once. A texture read from a PNG file knows only its size until
// someone asks for its pixels, which are decoded then; once the backend has its device
// copy it lets ours go (ReleasePixels), and they are read again from the file if they
// are ever needed again. A run that draws nothing (headless play) decodes nothing. A
// texture made from pixels in memory (text, code-made art) keeps them: there is no file
// to read them back from.
//
// A file that cannot be decoded when its pixels are wanted (broken past its header, or
// gone since its size was read) is logged once, naming it, and the texture shows the
// magenta checker from then on, as a texture that cannot be found at all does.
//
// Texture coordinates: (0, 0) is the bottom-left of the image, (1, 1) its top-right.
// Main thread only.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

class Texture {
  public:
    Texture(std::string name, Image image);
    // Reads only the file's header: ImageError when it is no PNG it can read.
    static std::shared_ptr<Texture> FromFile(std::string name, std::filesystem::path file);

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Decodes a file's pixels the first time after a release (see the top of the file).
    const Image& Pixels() const;
    // Replaces the picture; the texture holds it from then on, file or not.
    void SetPixels(Image image);
    // Lets go of pixels that the file can give again; those made in memory stay.
    void ReleasePixels() const;
    // The pixels are in memory now (for the checks of tests and benchmarks).
    bool HoldsPixels() const { return !image_.Empty(); }

    FilterMode Filter() const { return filter_; }
    void SetFilter(FilterMode filter);

    // Unique for the run; the backend's key.
    std::uint64_t Id() const { return id_; }
    std::uint64_t Version() const { return version_; }
    // True for the magenta checker standing in for a missing texture.
    bool IsPlaceholder() const { return placeholder_; }
    void MarkPlaceholder() { placeholder_ = true; }

  private:
    Texture(std::string name, std::filesystem::path file, int width, int height);

    std::string name_;
    mutable std::filesystem::path file_;  // empty: the pixels are held in memory
    int width_ = 0;
    int height_ = 0;
    // A cache of the file's pixels while it has one.
    mutable Image image_;
    FilterMode filter_ = FilterMode::Bilinear;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    bool placeholder_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
