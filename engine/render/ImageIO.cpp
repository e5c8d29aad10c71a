#include "engine/render/ImageIO.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

namespace {

void AppendBytes(void* context, void* data, int size) {
    auto& bytes = *static_cast<std::vector<unsigned char>*>(context);
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
}

// Removes a half-written file when the write does not come through.
class PartialFile {
  public:
    explicit PartialFile(std::filesystem::path path) : path_(std::move(path)) {}
    ~PartialFile() {
        if (!kept_)
            ::unlink(path_.c_str());
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    void Keep() { kept_ = true; }

  private:
    std::filesystem::path path_;
    bool kept_ = false;
};

[[noreturn]] void FailWrite(const std::filesystem::path& file, int error) {
    throw ImageError(file.string() + ": cannot write the image (" + std::strerror(error) + ")");
}

}  // namespace

void WritePng(const std::filesystem::path& file, const Image& image) {
    if (image.Empty())
        throw ImageError(file.string() + ": refusing to write an empty image");
    // stb writes through stdio without checking the writes, so a full disk would leave a
    // short file and report success: encode in memory, then write and check every byte.
    std::vector<unsigned char> png;
    const int stride = image.Width() * 4;
    if (!stbi_write_png_to_func(AppendBytes, &png, image.Width(), image.Height(), 4,
                                image.Pixels().data(), stride))
        throw ImageError(file.string() + ": cannot encode the image");
    // Into a file of its own beside the target, renamed over it only when whole.
    std::filesystem::path temporary = file;
    temporary += ".part-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        FailWrite(file, errno);
    PartialFile partial(temporary);
    std::size_t written = 0;
    while (written < png.size()) {
        const ssize_t n = ::write(fd, png.data() + written, png.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            FailWrite(file, error);
        }
        written += static_cast<std::size_t>(n);
    }
    // Some file systems only say they are full when the data goes out.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        const int error = errno;
        ::close(fd);
        FailWrite(file, error);
    }
    if (::close(fd) != 0)
        FailWrite(file, errno);
    if (::rename(temporary.c_str(), file.c_str()) != 0)
        FailWrite(file, errno);
    partial.Keep();
}

}  // namespace engine
