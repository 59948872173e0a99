#include "engine/platform/QuitSignals.h"

#include <csignal>

namespace engine {

namespace {

volatile std::sig_atomic_t quitRequested = 0;

extern "C" void noteQuitSignal(int) { quitRequested = 1; }

} // namespace

void QuitSignals::install()
{
    struct sigaction action = {};
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool QuitSignals::received() { return quitRequested != 0; }

} // namespace engine
