#include "PlayerChecks.h"

#include <cstdio>

#include "BoardReader.h"
#include "LaunchedGame.h"
#include "PlayTally.h"
#include "scenes/SDHighScoreScene.h"
#include "scenes/SDMenuScene.h"

namespace {

// Games played, best score, best time and games won, by difficulty.
constexpr float kStatisticsRows[4][4]
    = {{699, 669, 639, 611}, {570, 540, 510, 480}, {440, 413, 383, 351}, {314, 285, 255, 225}};
constexpr float kStatisticsColumn = 346;

// A 0 leaves its place empty.
std::string shownNumber(int value) { return value != 0 ? std::to_string(value) : "<none>"; }

std::string shownTime(int seconds)
{
    if (seconds == 0)
        return "<none>";
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

// What the store keeps of one difficulty. Read through a switch, not a table
// of member pointers: g++ 12's bounds sanitizer misreads calls of virtual
// members through such a table.
struct StoredMode {
    int played;
    int won;
    int streak;
    int bestScore;
    int bestTime;
    std::string scoreList;
};

StoredMode storedMode(GameStates& states, int mode)
{
    switch (mode) {
    case 0:
        return {states.getplayCountEasy(), states.getwonCountEasy(), states.getwinStreakEasy(),
            states.getbestScoreEasy(), states.getbestTimeEasy(), states.getScoreListEasy()};
    case 1:
        return {states.getplayedCountMedium(), states.getwonCountMedium(), states.getwinStreakMedium(),
            states.getbestScoreMedium(), states.getbestTimeMedium(), states.getScoreListMedium()};
    case 2:
        return {states.getplayedCountHard(), states.getwonCountHard(), states.getwinStreakHard(),
            states.getbestScoreHard(), states.getbestTimeHard(), states.getScoreListHard()};
    default:
        return {states.getplayedCountExpert(), states.getwonCountExpert(), states.getwinStreakExpert(),
            states.getbestScoreExpert(), states.getbestTimeExpert(), states.getScoreListExpert()};
    }
}

} // namespace

bool PlayerChecks::expect(bool held, const std::string& name)
{
    ++count_;
    if (!held) {
        ++failed_;
        std::fprintf(stderr, "sudoku-player: check failed: %s\n", name.c_str());
    }
    return held;
}

void PlayerChecks::statisticsScreen(LaunchedGame& game, const PlayTally& tally)
{
    game.tapKey("menuscene_countbtn");
    game.advance(0.1);
    if (!expect(game.showing<SDHighScoreScene>() != nullptr, "the statistics button opens the statistics"))
        return;
    const BoardReader reader(game.driver());
    int locked = 0;
    for (int mode = 0; mode < 4; ++mode) {
        const std::string name = std::string("statistics ") + PlayTally::kNames[mode];
        const float* rows = kStatisticsRows[mode];
        if (!tally.unlocked[mode]) {
            ++locked;
            expectEqual(reader.textAt({kStatisticsColumn, rows[0]}), "<none>", name + " locked, no numbers");
            continue;
        }
        const PlayTally::Mode& played = tally.modes[mode];
        expectEqual(reader.textAt({kStatisticsColumn, rows[0]}), shownNumber(played.played), name + " games played");
        expectEqual(reader.textAt({kStatisticsColumn, rows[1]}), shownNumber(played.bestScore), name + " best score");
        expectEqual(reader.textAt({kStatisticsColumn, rows[2]}), shownTime(storedMode(game.states(), mode).bestTime),
            name + " best time");
        expect(played.scores.empty() || reader.textAt({kStatisticsColumn, rows[2]}) != "<none>",
            name + " best time shown after a finished game");
        expectEqual(reader.textAt({kStatisticsColumn, rows[3]}), shownNumber(played.won), name + " games won");
    }
    expectEqual(reader.shownCount("high_scene_suo"), static_cast<std::size_t>(locked), "statistics lock pictures");
    game.pressBack();
    game.advance(0.1);
    expect(game.showing<SDMenuScene>() != nullptr, "the statistics screen goes back to the menu");
}

void PlayerChecks::storedRecord(LaunchedGame& game, const PlayTally& tally)
{
    GameStates& states = game.states();
    for (int mode = 0; mode < 4; ++mode) {
        const std::string name = std::string("stored ") + PlayTally::kNames[mode];
        const StoredMode stored = storedMode(states, mode);
        const PlayTally::Mode& played = tally.modes[mode];
        expectEqual(stored.played, played.played, name + " games played");
        expectEqual(stored.won, played.won, name + " games won");
        expectEqual(stored.streak, played.streak, name + " win streak");
        expectEqual(stored.bestScore, played.bestScore, name + " best score");
        expect(played.scores.empty() == (stored.bestTime == 0), name + " best time set by a finished game");
        expectEqual(stored.scoreList, tally.scoreList(mode), name + " score list");
    }
    expectEqual(states.getIsUnlockMedium(), tally.unlocked[1], "stored medium unlocked");
    expectEqual(states.getIsUnlockHard(), tally.unlocked[2], "stored hard unlocked");
    expectEqual(states.getIsUnlockExpert(), tally.unlocked[3], "stored expert unlocked");
    expect(states.getIsPause(), "stored tutorial shown");
    expect(!states.getIsContinue(), "no saved game after the last finished one");
}
