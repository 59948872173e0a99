#pragma once

#include <string>

// What the technique grader concluded about a board.
struct GradeResult {
    enum class Verdict {
        Solved, // the techniques finish the puzzle
        Unsolvable, // no completion, or clashing givens
        Multiple, // more than one completion
        Beyond, // one completion, but the techniques stall before the end
    };

    Verdict verdict = Verdict::Unsolvable;
    // For Solved and Beyond: the hardest step taken, in tenths of the Sudoku
    // Explainer scale (0 for a board with no empty cell), and its technique
    // ("none" when no step was needed).
    int rating = 0;
    std::string technique = "none";

    // "3.2 x-wing", "unsolvable", "multiple" or "beyond".
    std::string describe() const;
    // The rating as text with one decimal, such as "3.2".
    static std::string formatRating(int tenths);
};
