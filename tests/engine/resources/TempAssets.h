#pragma once
// A throw-away assets folder for tests: files written under <tmp>/settings/ and removed
// with the fixture.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

class TempAssets {
  public:
    TempAssets() {
        std::random_device seed;
        root_ = std::filesystem::temp_directory_path() /
                ("deepdrop-assets-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(root_ / "settings");
    }
    ~TempAssets() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes settings/<name>.json and returns its path.
    std::filesystem::path Write(std::string_view name, std::string_view json) const {
        const auto path = root_ / "settings" / (std::string(name) + ".json");
        std::ofstream(path, std::ios::binary) << json;
        return path;
    }
    // Writes any file under the root (folders made as needed) and returns its path.
    std::filesystem::path WriteFile(const std::filesystem::path& relative,
                                    std::string_view content) const {
        const auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    const std::filesystem::path& Root() const { return root_; }

  private:
    std::filesystem::path root_;
};
