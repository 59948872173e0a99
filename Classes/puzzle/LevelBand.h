#pragma once

#include <array>
#include <limits>
#include <string>
#include <string_view>

// The three difficulties read from level files: the mode number, the base
// name of the file ("%s.txt" gives the file name) and the band of technique
// ratings, in tenths of the Sudoku Explainer scale, that its puzzles keep to.
struct LevelBand {
    // At least percent of the file rated rating or more.
    struct Share {
        int rating = 0;
        int percent = 0;
    };

    int modeNo = 0;
    const char* baseName = "";
    int minRating = 0;
    int maxRating = 0; // inclusive; kNoCeiling for none
    std::array<Share, 2> shares{}; // unused entries have percent 0

    static constexpr int kNoCeiling = std::numeric_limits<int>::max();
    // A file ramps up when the rank correlation of line number and rating is at least this.
    static constexpr double kMinimumRamp = 0.6;

    bool contains(int rating) const { return rating >= minRating && rating <= maxRating; }
    // "3.0 to 4.4", or "4.5 and above".
    std::string describe() const;

    static const std::array<LevelBand, 3>& all();
    // The band of a mode number (600, 860, 1000), or null.
    static const LevelBand* forMode(int modeNo);
    // The band whose file name ("LEVEL_HARD.txt") ends the path, or null.
    static const LevelBand* forFileName(std::string_view path);
};
