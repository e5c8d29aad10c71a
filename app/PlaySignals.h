#pragma once
// SIGINT and SIGTERM end "deepdrop play" at the next frame, with progress saved, instead
// of killing it mid-write.

namespace app {

// Installs the handlers for the life of the object and restores the old ones after.
class StopOnSignals {
  public:
    StopOnSignals();
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

    static bool Requested();
};

}  // namespace app
