#pragma once

// A board position: row, then column (0 to 8 each).
struct MyPoint {
    int row = 0;
    int column = 0;

    friend bool operator==(const MyPoint&, const MyPoint&) = default;
};
