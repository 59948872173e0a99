#pragma once

#include <cstdint>
#include <string>

class PlayerChecks;

// The application started again on the data of a run killed at some moment,
// against that run's journal: it starts, its store opened with what was
// played, and the game that was saved continues as the player left it after
// one of its inputs: not one older than the last that had settled before the
// kill (board, notes, hidden buttons, selection, score, mistakes and hints
// alike, the clock within a few seconds).
class ResumeCheck {
public:
    // The store's writer thread may reach the disk this much after the input
    // whose save it writes.
    static constexpr std::int64_t kSettleMilliseconds = 500;

    enum class Outcome {
        NoSavedGame,
        Continued,
        // The kill came between a tap and the line saying what it did, and
        // the game came back as that tap left it: nothing to compare it with.
        ContinuedAfterATapInFlight,
    };
    static Outcome run(const std::string& dataDir, const std::string& journalPath, PlayerChecks& checks);
};
