#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "puzzle/SudokuGrid.h"

// What a run did, one line an event, "<kind> <milliseconds> [<value>]", the
// time on the system's monotonic clock (CLOCK_MONOTONIC, which Python's
// time.monotonic() reads too) when the line was written, flushed as written
// so that a run killed at any moment leaves every line before the kill:
//   new <mode number>   a new game is asked for (the saved one is gone)
//   start <PlayState>   its board opened
//   input <PlayState>   the game as the player expects it after an input on
//                       the board (a tap on a cell, a button or the back arrow)
//   end                 the board is full (the saved one is gone)
//   killed              appended by whoever killed the run
class BoardJournal {
public:
    struct Entry {
        std::string kind;
        std::int64_t milliseconds = 0;
        std::string value;
    };

    BoardJournal() = default;
    ~BoardJournal();
    BoardJournal(const BoardJournal&) = delete;
    BoardJournal& operator=(const BoardJournal&) = delete;

    // No file: nothing is written.
    bool open(const std::string& path);
    void write(const std::string& kind, const std::string& value = {});

    static std::int64_t now();
    static std::string boardText(const SudokuGrid& board);
    static std::vector<Entry> read(const std::string& path);

private:
    std::FILE* file_ = nullptr;
};
