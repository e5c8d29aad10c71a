#pragma once
// How long the desktop game's frames take: the time from the start of a frame's work to
// its picture being presented (sleeping for the frame cap not counted), over the last
// few minutes of frames.

#include <cstddef>
#include <vector>

namespace app {

class DesktopFrameStats {
  public:
    static constexpr std::size_t kWindow = 3600;  // one minute at 60 frames a second

    void Add(double milliseconds);
    std::size_t Count() const { return samples_.size(); }
    double MeanMs() const;
    // The time 99 in 100 frames stay within (0 before any frame).
    double P99Ms() const;
    double MaxMs() const;

  private:
    std::vector<double> samples_;
    std::size_t next_ = 0;  // where the next sample goes once the window is full
};

}  // namespace app
