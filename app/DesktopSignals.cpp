/*
 * Turns SIGINT and SIGTERM into a flag for the frame loops to poll, and can hand both signals
 * back.
 */
#include "app/DesktopSignals.h"

#include <csignal>

namespace app {

namespace {
volatile std::sig_atomic_t g_quit = 0;

extern "C" void OnQuitSignal(int signal) {
    // Keeps the signal's number, not just a yes, so that RestoreDefaultQuitSignals can raise the
    // same one again.
    g_quit = signal;
}
}  // namespace

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignalled() {
    return g_quit != 0;
}

void RestoreDefaultQuitSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // Comes after the default actions are back; raised earlier, the signal would only set the flag
    // again.
    if (const int pending = g_quit; pending != 0)
        std::raise(pending);
}

}  // namespace app
