#pragma once

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BoardJournal.h"
#include "BoardReader.h"
#include "LaunchedGame.h"
#include "PlayState.h"
#include "PlayTally.h"
#include "PlayerChecks.h"
#include "puzzle/SudokuGrid.h"

// Plays games through the screens, as a player would: the menu, the
// selection, the tutorial, the board. Mistakes, hints, notes, leaving and
// continuing are drawn from the seed; the games are ordered so that the
// streaks open every difficulty.
class GamePlayer {
public:
    GamePlayer(LaunchedGame& game, PlayerChecks& checks, BoardJournal& journal, unsigned seed);

    // From the splash screen on; ends on the main menu. False when the game
    // stopped answering as expected (the check says why).
    bool play(int games);
    const PlayTally& tally() const { return tally_; }

private:
    struct PlannedGame {
        int mode = 0;
        bool lose = false;
    };
    enum class Screen { Menu, Selection, GameOver };

    std::vector<PlannedGame> plan(int games);
    bool startGame(int mode);
    bool playBoard(int mode, bool lose);
    bool leaveGame();
    bool continueGame(const PlayState& left);
    void checkGameOver(int mode, const std::string& score, int mistakes);
    bool leaveGameOver(int nextMode);
    void tryLockedDifficulty();

    bool select(int row, int col);
    bool enterRight(int row, int col, int digit);
    void checkFlyingButton(const SudokuGrid& board, int digit);
    bool enterWrong(int row, int col, int digit, int mistakes);
    bool takeHint(int row, int col, int digit, int hintsUsed);
    bool writeNotes(int row, int col);
    // One tap on the board, journaled before (what it is aimed at: "cell
    // <row>,<col>" or the button's position key) and with the game it leaves
    // after; a refused digit's cell stays empty whatever its effect shows.
    void tapOnBoard(engine::Point at, const std::string& target, const std::pair<int, int>* refusedCell = nullptr);
    void tapOnBoard(const std::string& key) { tapOnBoard(BoardReader::positionOf(key), key); }
    PlayState expectedState(const std::pair<int, int>* refusedCell = nullptr) const;

    int draw(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(double probability) { return std::bernoulli_distribution(probability)(random_); }

    LaunchedGame& game_;
    PlayerChecks& checks_;
    BoardJournal& journal_;
    BoardReader reader_;
    std::mt19937 random_;
    PlayTally tally_;
    Screen screen_ = Screen::Menu;
    int currentMode_ = -1;
    bool lockedNoticeSeen_ = false;
    // The score label right after the last entry.
    std::string shownScore_;
    SudokuGrid start_;
    SudokuGrid solution_;
    std::set<std::pair<int, int>> notedCells_;
};
