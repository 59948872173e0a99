#include "PlayState.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "BoardJournal.h"
#include "BoardReader.h"
#include "persistence/GameStates.h"

namespace {

bool readInt(const std::string& text, int& value)
{
    std::istringstream in(text);
    return static_cast<bool>(in >> value) && in.peek() == std::char_traits<char>::eof();
}

bool readBoard(const std::string& text, SudokuGrid& board)
{
    if (text.size() != 81 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    for (int cell = 0; cell < 81; ++cell)
        board.cells[cell / 9][cell % 9] = text[cell] - '0';
    return true;
}

std::string selectionText(int row, int col) { return std::to_string(row) + "," + std::to_string(col); }

} // namespace

PlayState PlayState::shown(const BoardReader& reader, GameStates& states)
{
    PlayState state;
    state.board = reader.board();
    state.notes = reader.notes();
    state.hidden = reader.goneButtons();
    state.row = states.getSelectRow();
    state.col = states.getSelectCol();
    state.score = reader.textOf("playscene_score_label");
    state.mistakes = reader.mistakes();
    state.hints = reader.hintsLeft();
    state.clock = reader.clockSeconds();
    return state;
}

int PlayState::placedCount(const SudokuGrid& board, int digit)
{
    int placed = 0;
    for (const auto& row : board.cells)
        placed += static_cast<int>(std::count(std::begin(row), std::end(row), digit));
    return placed;
}

std::string PlayState::completedDigits(const SudokuGrid& board, const SudokuGrid& start)
{
    std::string digits;
    for (int digit = 1; digit <= 9; ++digit) {
        if (placedCount(board, digit) == 9 && placedCount(start, digit) < 9)
            digits += static_cast<char>('0' + digit);
    }
    return digits.empty() ? "-" : digits;
}

std::string PlayState::text() const
{
    return "board=" + BoardJournal::boardText(board) + " notes=" + notes + " hidden=" + hidden
        + " selection=" + selectionText(row, col) + " score=" + score + " mistakes=" + std::to_string(mistakes)
        + " hints=" + std::to_string(hints) + " clock=" + std::to_string(clock);
}

std::optional<PlayState> PlayState::parse(const std::string& text)
{
    std::map<std::string, std::string> fields;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const std::size_t equals = word.find('=');
        if (equals == std::string::npos)
            return std::nullopt;
        fields[word.substr(0, equals)] = word.substr(equals + 1);
    }
    PlayState state;
    const std::string& selection = fields["selection"];
    const std::size_t comma = selection.find(',');
    const bool whole = comma != std::string::npos && readBoard(fields["board"], state.board)
        && readInt(selection.substr(0, comma), state.row) && readInt(selection.substr(comma + 1), state.col)
        && readInt(fields["mistakes"], state.mistakes) && readInt(fields["hints"], state.hints)
        && readInt(fields["clock"], state.clock) && !fields["notes"].empty() && !fields["hidden"].empty()
        && !fields["score"].empty();
    if (!whole)
        return std::nullopt;
    state.notes = fields["notes"];
    state.hidden = fields["hidden"];
    state.score = fields["score"];
    return state;
}

std::vector<std::pair<std::string, std::pair<std::string, std::string>>> PlayState::compare(
    const PlayState& other) const
{
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> found;
    const auto field = [&found](const char* name, const std::string& mine, const std::string& theirs) {
        if (mine != theirs)
            found.push_back({name, {mine, theirs}});
    };
    field("board", BoardJournal::boardText(board), BoardJournal::boardText(other.board));
    field("notes", notes, other.notes);
    field("hidden", hidden, other.hidden);
    field("selection", selectionText(row, col), selectionText(other.row, other.col));
    field("score", score, other.score);
    field("mistakes", std::to_string(mistakes), std::to_string(other.mistakes));
    field("hints", std::to_string(hints), std::to_string(other.hints));
    return found;
}

std::vector<std::string> PlayState::differingFields(const PlayState& other) const
{
    std::vector<std::string> names;
    for (const auto& [name, values] : compare(other))
        names.push_back(name);
    return names;
}

std::string PlayState::differences(const PlayState& other) const
{
    std::string text;
    for (const auto& [name, values] : compare(other))
        text += (text.empty() ? "" : "; ") + name + " " + values.first + " against " + values.second;
    return text;
}
