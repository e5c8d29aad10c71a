#include "app/PlaySignals.h"

#include <csignal>

namespace app {

namespace {

volatile std::sig_atomic_t stopRequested = 0;
using Handler = void (*)(int);
Handler previousInt = SIG_DFL;
Handler previousTerm = SIG_DFL;

extern "C" void RequestStop(int /*signal*/) {
    stopRequested = 1;
}

}  // namespace

StopOnSignals::StopOnSignals() {
    stopRequested = 0;
    previousInt = std::signal(SIGINT, RequestStop);
    previousTerm = std::signal(SIGTERM, RequestStop);
}

StopOnSignals::~StopOnSignals() {
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
}

bool StopOnSignals::Requested() {
    return stopRequested != 0;
}

}  // namespace app
