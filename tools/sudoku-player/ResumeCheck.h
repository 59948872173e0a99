#pragma once

#include <string>

class PlayerChecks;

// The application started again on the data of a run killed at some moment,
// against that run's journal: it starts, its store opened with what was
// played, and a saved game continues from a board the run left.
class ResumeCheck {
public:
    // Writes may reach the disk a little after the moves that made them: the
    // journal's last entries are not held against the store.
    static constexpr int kLagEntries = 20;

    // True when a saved game was there and continued.
    static bool run(const std::string& dataDir, const std::string& journalPath, PlayerChecks& checks);
};
