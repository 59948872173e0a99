#pragma once

#include <list>
#include <string>

// The notes of one board cell as the game record keeps them.
struct CellNotes {
    int row = 0;
    int col = 0;
    std::list<int> notes;

    // "row;col;" then each note followed by ",", then ";": "2;5;3,7,;", "2;5;;".
    std::string text() const;
};
