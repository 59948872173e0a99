#pragma once

namespace engine {

// SIGTERM and SIGINT as a request to quit the way the player would: the
// handler only notes the signal, and the main loop that asks ends the
// director, so the scenes leave and save as on any other quit. SDL turns
// these signals into its own quit event, so only loops without SDL ask.
class QuitSignals {
public:
    static void install();
    static bool received();
};

} // namespace engine
