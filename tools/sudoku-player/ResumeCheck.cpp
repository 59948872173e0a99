#include "ResumeCheck.h"

#include "BoardJournal.h"
#include "BoardReader.h"
#include "LaunchedGame.h"
#include "PlayerChecks.h"
#include "SudokuSolver.h"
#include "play/SDPlayScene.h"
#include "scenes/SDMenuScene.h"
#include "scenes/SDSelectScene.h"

bool ResumeCheck::run(const std::string& dataDir, const std::string& journalPath, PlayerChecks& checks)
{
    const std::vector<BoardJournal::Entry> journal = BoardJournal::read(journalPath);
    const int settled = static_cast<int>(journal.size()) - kLagEntries;
    // The last save, new game or full board that must have reached the disk.
    int cutoff = -1;
    int settledNewGames = 0;
    bool settledBoard = false;
    for (int i = 0; i < settled; ++i) {
        const std::string& kind = journal[i].kind;
        if (kind == "left" || kind == "new" || kind == "end")
            cutoff = i;
        settledNewGames += kind == "new";
        settledBoard = settledBoard || kind == "board";
    }

    LaunchedGame game(dataDir);
    if (!checks.expect(game.launch(), "the application starts on the killed run's data"))
        return false;
    GameStates& states = game.states();
    if (settledBoard)
        checks.expect(states.getIsPause(), "the store opens with the tutorial seen, not as a first launch");
    const int played = states.getplayCountEasy() + states.getplayedCountMedium() + states.getplayedCountHard()
        + states.getplayedCountExpert();
    checks.expect(played >= settledNewGames,
        "the store keeps the games played (" + std::to_string(played) + " of " + std::to_string(settledNewGames)
            + " started)");

    // A full board or a new game after it may have dropped the save.
    bool saveDue = cutoff >= 0 && journal[cutoff].kind == "left";
    for (int i = cutoff + 1; saveDue && i < static_cast<int>(journal.size()); ++i)
        saveDue = journal[i].kind != "new" && journal[i].kind != "end";
    const bool saved = states.getIsContinue();
    checks.expect(saved || !saveDue, "the game left before the kill is kept");
    game.advance(LaunchedGame::kSplashSeconds);
    if (!checks.expect(game.showing<SDMenuScene>() != nullptr, "the splash gives way to the menu") || !saved)
        return false;
    game.tapKey("menuscene_playbtn");
    game.advance(0.1);
    game.tapKey("selectscene_continue");
    game.advance(0.5);
    if (!checks.expect(game.showing<SDPlayScene>() != nullptr, "the saved game opens on continue"))
        return false;
    const std::string board = BoardJournal::boardText(BoardReader(game.driver()).board());
    bool left = false;
    for (int i = std::max(cutoff, 0); i < static_cast<int>(journal.size()); ++i)
        left = left || (journal[i].kind == "left" && journal[i].value == board);
    checks.expect(left, "the continued board " + board + " is one the run left, not older than its last settled save");
    return true;
}
