#pragma once

#include <array>
#include <string>
#include <vector>

// What the player did, by difficulty (0 easy ... 3 expert).
struct PlayTally {
    struct Mode {
        int played = 0;
        int won = 0;
        int streak = 0;
        int bestScore = 0;
        std::vector<int> scores;
    };

    static constexpr const char* kNames[4] = {"easy", "medium", "hard", "expert"};
    static int modeNumber(int mode);

    std::array<Mode, 4> modes;
    // Medium, hard and expert open by a streak in the difficulty below.
    std::array<bool, 4> unlocked = {true, false, false, false};
    int lost = 0;
    int mistakes = 0;
    int hints = 0;
    int resumes = 0;

    int games() const;
    void recordEnd(int mode, int score, bool won);
    // The local list the game should keep: ten best, highest first, a new
    // score after the equal ones already there.
    std::string scoreList(int mode) const;
};
