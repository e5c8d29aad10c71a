#pragma once
// PNG files in and out (stb_image / stb_image_write). Failures throw ImageError naming
// the file and the reason. A write is whole or not at all: the picture goes to a file
// beside the target, every byte checked (a full disk fails the write), and is renamed
// over the target only then; on any failure no file is left behind and the target, if
// there was one, is as it was.

#include <filesystem>
#include <stdexcept>

#include "engine/render/Image.h"

namespace engine {

class ImageError : public std::runtime_error {
  public:
    explicit ImageError(const std::string& message) : std::runtime_error(message) {}
};

// Reads any PNG (grey, grey-alpha, RGB, RGBA) as RGBA.
Image LoadPng(const std::filesystem::path& file);
// Reads only the size from the file's header.
struct PngSize {
    int width = 0;
    int height = 0;
};
PngSize ReadPngSize(const std::filesystem::path& file);
// Writes RGBA; the folder must exist. An empty image is refused.
void WritePng(const std::filesystem::path& file, const Image& image);

}  // namespace engine
