/*
 * Turns a filled-in DesktopState and the frame statistics into one line of JSON on stdout. The
 * resident memory and the game's own fields are not part of the state: they are read while the
 * JSON is built, so they show the moment of writing.
 */
#include "app/DesktopStateReport.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "engine/platform/StateReport.h"

namespace app {

namespace {
nlohmann::json RectJson(const IntRect& r) {
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}
}  // namespace

long long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    if (!(statm >> size >> resident))
        return 0;
    // The second number in statm is the resident size in pages. With pages of 4096 bytes, 2500
    // pages times 4 give 10000 KiB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

nlohmann::json StateReportJson(const DesktopState& state, const DesktopFrameStats& frames) {
    return {
        {"reason", state.reason},
        {"frame", state.frame},
        {"seconds", state.seconds},
        {"scene", state.scene},
        {"paused", state.paused},
        {"focused", state.focused},
        {"minimised", state.minimised},
        {"fullscreen", state.fullscreen},
        {"window", RectJson(state.window)},
        {"picture", RectJson(state.picture)},
        {"pointer",
         {{"presses", state.presses},
          {"releases", state.releases},
          {"down", state.pointerDown},
          {"x", state.pointerX},
          {"y", state.pointerY}}},
        {"frameMs",
         {{"mean", frames.MeanMs()},
          {"p99", frames.P99Ms()},
          {"max", frames.MaxMs()},
          {"count", frames.Count()}}},
        {"firstFrameMs", state.firstFrameMs},
        {"residentKb", ResidentKilobytes()},
        {"sound", {{"enabled", state.soundEnabled}, {"device", state.soundDevice}}},
        {"game", engine::StateReport::GameFields()},
    };
}

void WriteStateReport(const DesktopState& state, const DesktopFrameStats& frames) {
    const std::string line = StateReportJson(state, frames).dump() + "\n";
    // The newline is already part of the text, so the whole line goes out in one call. The flush
    // after it lets a reader on a pipe see the report now, not when the buffer fills.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace app
