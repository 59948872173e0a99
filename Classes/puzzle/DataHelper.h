#pragma once

#include <string>

#include "puzzle/SudokuGrid.h"

// Reads level files: one puzzle per line, 81 digits ('0' for an empty cell)
// and a line feed, so line k starts at byte 82 * k. The read position of
// the current mode (the game state's mode number) says which line comes
// next. Main thread only.
class DataHelper {
public:
    // The puzzle of the line at the read position, read afresh from the
    // file (a path under the resource directory), and the position moved to
    // the byte after that line. Before it is used, a position that is
    // negative, past the end or inside a line moves to the next line start,
    // the end of the file wraps to line 0, and a line that is not 81 digits
    // is skipped with a log line. A missing file, or one without any valid
    // line, logs and gives a generated puzzle; the position stays.
    static SudokuGrid loadLevelData(const std::string& path);
};
