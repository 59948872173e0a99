#pragma once

#include <optional>
#include <string>

// The command line of the player.
struct PlayerOptions {
    std::string dataDir;
    int games = 12;
    unsigned seed = 1;
    // Wipe the data folder first instead of refusing a non-empty one.
    bool fresh = false;
    // Each input on the board and the game it leaves are written here.
    std::string journal;
    // Relaunch on the data left by a killed run and check it against its journal.
    bool resumeCheck = false;
    bool help = false;

    static std::optional<PlayerOptions> parse(int argc, char** argv, std::string* error);
    static const char* usage();
};
