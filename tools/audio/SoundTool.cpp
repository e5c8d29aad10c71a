// Makes every sound clip of the game: deepdrop_sound --assets DIR --out DIR
// reads the settings tables under the assets folder and writes <out>/audio/<name>.wav
// for each clip, then <out>/audio/clips.txt listing them (the build's sign that all are
// there).

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/SoundFile.h"
#include "tools/audio/ClipCatalog.h"
#include "tools/audio/Synth.h"

namespace {

// Clips are independent, so they render side by side (the music takes the longest).
void RenderAll(const std::vector<tools::sound::ClipOrder>& clips,
               const std::filesystem::path& folder) {
    // The music takes longest: start it first, so no thread is left with it at the end.
    std::vector<std::size_t> order(clips.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_partition(order.begin(), order.end(), [&clips](std::size_t i) {
        return clips[i].kind == tools::sound::ClipKind::Music;
    });
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto work = [&] {
        for (std::size_t n = next++; n < order.size(); n = next++) {
            const auto& wanted = clips[order[n]];
            try {
                const auto clip = tools::sound::RenderClip(wanted);
                engine::WriteWavFile(folder / (wanted.name + ".wav"), clip.samples,
                                     tools::sound::kRate, clip.channels);
            } catch (...) {
                std::lock_guard lock(failureMutex);
                failure = std::current_exception();
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(work);
    for (std::thread& t : pool)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}

int Usage() {
    std::cerr << "usage: deepdrop_sound --assets DIR --out DIR\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::filesystem::path assets, out;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--assets")
            assets = args[i + 1];
        else if (args[i] == "--out")
            out = args[i + 1];
        else
            return Usage();
    }
    if (assets.empty() || out.empty() || args.size() % 2 != 0)
        return Usage();
    try {
        const auto folder = out / "audio";
        std::filesystem::create_directories(folder);
        const auto clips = tools::sound::CollectClips(assets);
        RenderAll(clips, folder);
        std::ofstream list(folder / "clips.txt.partial", std::ios::trunc);
        for (const auto& order : clips)
            list << order.name << '\n';
        list.close();
        if (!list)
            throw std::runtime_error("could not write " + (folder / "clips.txt").string());
        std::filesystem::rename(folder / "clips.txt.partial", folder / "clips.txt");
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "deepdrop_sound: " << e.what() << "\n";
        return 1;
    }
}
