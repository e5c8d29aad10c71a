#pragma once
// Per-frame times of a benchmark, for the mean and the 99th percentile: the frame-cost
// goals are about the slow frames, which a mean hides.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

class FrameTimes {
  public:
    // Room for `frames` samples up front, so that recording allocates nothing.
    explicit FrameTimes(std::size_t frames) { micros_.reserve(frames); }
    // Room for every frame this run of the benchmark times, and no more: the samples
    // are part of the heap the benchmarks report.
    explicit FrameTimes(const benchmark::State& state)
        : FrameTimes(static_cast<std::size_t>(state.max_iterations)) {}

    // Times `frame()` once; samples beyond the reserved room are not kept.
    template <class Frame>
    void Time(Frame&& frame) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const auto end = std::chrono::steady_clock::now();
        if (micros_.size() < micros_.capacity())
            micros_.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }

    // Writes "mean_us" and "p99_us".
    void Report(benchmark::State& state) {
        std::sort(micros_.begin(), micros_.end());
        double sum = 0;
        for (double m : micros_)
            sum += m;
        const auto n = static_cast<double>(micros_.size());
        state.counters["mean_us"] = micros_.empty() ? 0 : sum / n;
        state.counters["p99_us"] =
            micros_.empty()
                ? 0
                : micros_[std::min(micros_.size() - 1, static_cast<std::size_t>(n * 0.99))];
    }

  private:
    std::vector<double> micros_;
};

}  // namespace bench
