/*
 * Keeps the latest 3600 frame times and computes their mean, 99th percentile and maximum on
 * request. The vector grows until the window is full and then serves as a ring.
 */
#include "app/DesktopFrameStats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace app {

void DesktopFrameStats::Add(double milliseconds) {
    if (samples_.size() < kWindow) {
        samples_.push_back(milliseconds);
        return;
    }
    samples_[next_] = milliseconds;
    // Once full, next_ is the oldest sample, so each new time replaces that one.
    next_ = (next_ + 1) % kWindow;
}

double DesktopFrameStats::MeanMs() const {
    if (samples_.empty())
        return 0;
    return std::accumulate(samples_.begin(), samples_.end(), 0.0) /
           static_cast<double>(samples_.size());
}

double DesktopFrameStats::P99Ms() const {
    if (samples_.empty())
        return 0;
    // A copy, because nth_element reorders its input and the ring relies on its order.
    std::vector<double> sorted = samples_;
    // The nearest rank: the smallest sample with at least 99% of them at or below it.
    const auto rank =
        static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    // With 10 samples the rank is ceil(9.9) = 10, so index 9, the largest.
    const auto at =
        sorted.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(rank, 1) - 1);
    std::nth_element(sorted.begin(), at, sorted.end());
    return *at;
}

double DesktopFrameStats::MaxMs() const {
    return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end());
}

}  // namespace app
