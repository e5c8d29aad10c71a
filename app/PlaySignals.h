#pragma once
// SIGINT and SIGTERM end "deepdrop play" at the next frame, with progress saved, instead
// of killing it mid-write. The handlers are main's (DesktopSignals.h), installed before
// anything else; a signal that came before the run started stops it at once.

namespace app {

class StopOnSignals {
  public:
    static bool Requested();
};

}  // namespace app
