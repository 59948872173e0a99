#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "puzzle/SudokuGrid.h"

// What a run saw, one line an event, flushed as written so that a run killed
// at any moment leaves every line before the kill:
//   board <81 digits>   a board on screen before a move on it
//   left <81 digits>    the board as the player left it (back arrow)
//   new <mode number>   a new game begins (the saved one is gone)
//   end                 the board is full (the saved one is gone)
class BoardJournal {
public:
    struct Entry {
        std::string kind;
        std::string value;
    };

    BoardJournal() = default;
    ~BoardJournal();
    BoardJournal(const BoardJournal&) = delete;
    BoardJournal& operator=(const BoardJournal&) = delete;

    // No file: nothing is written.
    bool open(const std::string& path);
    void write(const std::string& kind, const std::string& value = {});

    static std::string boardText(const SudokuGrid& board);
    static std::vector<Entry> read(const std::string& path);

private:
    std::FILE* file_ = nullptr;
};
