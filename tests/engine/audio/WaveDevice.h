#pragma once
// Runs OpenAL Soft's wave-file writer as the sound device, so tests hear what the real
// backend plays: everything mixed goes to Output(), finished when the device closes.
//
// OpenAL reads its configuration once per process, at its first call, so Use() must run
// before any OpenAL call; every test of the process then shares one output file, which
// each test removes before it opens the device.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace engine::testing {

class WaveDevice {
  public:
    static WaveDevice& Use() {
        static WaveDevice device;
        return device;
    }
    const std::filesystem::path& Folder() const { return folder_; }
    const std::filesystem::path& Output() const { return output_; }
    void RemoveOutput() const {
        std::error_code error;
        std::filesystem::remove(output_, error);
    }

  private:
    WaveDevice() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("deepdrop-openal-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        output_ = folder_ / "out.wav";
        const auto config = folder_ / "alsoft.conf";
        std::ofstream(config) << "[general]\ndrivers = wave\n[wave]\nfile = " << output_.string()
                              << "\n";
        ::setenv("ALSOFT_CONF", config.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    ~WaveDevice() {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    std::filesystem::path folder_;
    std::filesystem::path output_;
};

}  // namespace engine::testing
