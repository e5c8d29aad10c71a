/*
 * Answers from QuitSignalled alone and keeps no state of its own.
 */
#include "app/PlaySignals.h"

#include "app/DesktopSignals.h"

namespace app {

bool StopOnSignals::Requested() {
    return QuitSignalled();
}

}  // namespace app
