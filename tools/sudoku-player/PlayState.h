#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/SudokuGrid.h"

class BoardReader;
class GameStates;

// What a game on the board is: what must come back, whole, when it is
// continued. As text, one word a field:
//   board=<81 digits> notes=<BoardReader::notes> hidden=<digits or ->
//   selection=<row>,<col> score=<label> mistakes=<n> hints=<n> clock=<seconds>
struct PlayState {
    // The clock is saved every few seconds, not at every tick.
    static constexpr int kClockSlack = 5;

    SudokuGrid board;
    std::string notes = "-";
    // The digits whose buttons are gone.
    std::string hidden = "-";
    int row = -1;
    int col = -1;
    std::string score;
    int mistakes = 0;
    int hints = 0;
    int clock = -1;

    // The board as it shows now; the buttons as they stand.
    static PlayState shown(const BoardReader& reader, GameStates& states);
    static int placedCount(const SudokuGrid& board, int digit);
    // The digits completed by entries (nine copies, not all of them given).
    static std::string completedDigits(const SudokuGrid& board, const SudokuGrid& start);

    std::string text() const;
    static std::optional<PlayState> parse(const std::string& text);
    // The names of the fields, the clock aside, in which the two differ:
    // "board", "notes", "hidden", "selection", "score", "mistakes", "hints".
    std::vector<std::string> differingFields(const PlayState& other) const;
    // The same with both values ("" for none).
    std::string differences(const PlayState& other) const;

private:
    // Name, this state's value, the other's, for each field that differs.
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> compare(const PlayState& other) const;
};
