#include "scores/GameResultRecorder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "LaunchedAppTest.h"
#include "persistence/Config.h"

namespace {

// One difficulty's stored results, as the game over scene reads them.
struct ModeAccess {
    int modeNo;
    int (GameStates::*wonCount)();
    int (GameStates::*winStreak)();
    void (GameStates::*setWinStreak)(int);
    int (GameStates::*bestScore)();
    void (GameStates::*setBestScore)(int);
    int (GameStates::*bestTime)();
    std::string (GameStates::*scoreList)();
    bool (GameStates::*nextUnlocked)();
};

const ModeAccess kModes[] = {
    {MODENO_EASY, &GameStates::getwonCountEasy, &GameStates::getwinStreakEasy, &GameStates::setwinStreakEasy,
        &GameStates::getbestScoreEasy, &GameStates::setbestScoreEasy, &GameStates::getbestTimeEasy,
        &GameStates::getScoreListEasy, &GameStates::getIsUnlockMedium},
    {MODENO_MEDIUM, &GameStates::getwonCountMedium, &GameStates::getwinStreakMedium, &GameStates::setwinStreakMedium,
        &GameStates::getbestScoreMedium, &GameStates::setbestScoreMedium, &GameStates::getbestTimeMedium,
        &GameStates::getScoreListMedium, &GameStates::getIsUnlockHard},
    {MODENO_HARD, &GameStates::getwonCountHard, &GameStates::getwinStreakHard, &GameStates::setwinStreakHard,
        &GameStates::getbestScoreHard, &GameStates::setbestScoreHard, &GameStates::getbestTimeHard,
        &GameStates::getScoreListHard, &GameStates::getIsUnlockExpert},
    {MODENO_EXPERT, &GameStates::getwonCountExpert, &GameStates::getwinStreakExpert, &GameStates::setwinStreakExpert,
        &GameStates::getbestScoreExpert, &GameStates::setbestScoreExpert, &GameStates::getbestTimeExpert,
        &GameStates::getScoreListExpert, nullptr},
};

const ModeAccess& mode(int modeNo)
{
    return *std::find_if(
        std::begin(kModes), std::end(kModes), [modeNo](const ModeAccess& m) { return m.modeNo == modeNo; });
}

class GameResultRecorderTest : public LaunchedAppTest {
protected:
    void SetUp() override
    {
        LaunchedAppTest::SetUp();
        captureLog();
    }
    // A game of modeNo ends with the board full.
    void finish(int modeNo, int score, int mistakes, int seconds)
    {
        states().setModeNo(modeNo);
        states().setgameState(1);
        states().setIsContinue(true);
        config().currentScore = score;
        config().mistakeCount = mistakes;
        GameResultRecorder::record(states(), config(), seconds);
    }
};

} // namespace

TEST_F(GameResultRecorderTest, WinsExtendTheStreakAndUnlockTheNextDifficulty)
{
    const struct {
        int modeNo;
        int mistakes;
        int storedStreak;
        bool lost;
        int streak;
        bool unlocks;
    } cases[] = {
        {MODENO_EASY, 3, 0, false, 1, true},
        {MODENO_EASY, 4, 0, true, 0, false},
        {MODENO_MEDIUM, 0, 0, false, 1, false},
        {MODENO_MEDIUM, 1, 1, false, 2, true},
        {MODENO_MEDIUM, 5, 7, true, 0, false},
        {MODENO_HARD, 2, 1, false, 2, false},
        {MODENO_HARD, 0, 2, false, 3, true},
        {MODENO_EXPERT, 0, 2, false, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "mode " << c.modeNo << ", " << c.mistakes << " mistakes, streak " << c.storedStreak);
        const ModeAccess& m = mode(c.modeNo);
        states().setIsUnlockMedium(false);
        states().setIsUnlockHard(false);
        states().setIsUnlockExpert(false);
        (states().*m.setWinStreak)(c.storedStreak);
        const int wonBefore = (states().*m.wonCount)();

        finish(c.modeNo, 100, c.mistakes, 300);

        EXPECT_EQ(states().getgameState(), 3);
        EXPECT_FALSE(states().getIsContinue());
        EXPECT_EQ(config().isGameLost, c.lost);
        EXPECT_EQ((states().*m.winStreak)(), c.streak);
        EXPECT_EQ((states().*m.wonCount)(), wonBefore + (c.lost ? 0 : 1));
        EXPECT_EQ(config().isNewUnlock, c.unlocks);
        if (m.nextUnlocked != nullptr) {
            EXPECT_EQ((states().*m.nextUnlocked)(), c.unlocks);
        }
    }
}

TEST_F(GameResultRecorderTest, AnUnlockedDifficultyIsNotNewAgain)
{
    states().setIsUnlockMedium(true);
    finish(MODENO_EASY, 100, 0, 60);
    EXPECT_TRUE(states().getIsUnlockMedium());
    EXPECT_FALSE(config().isNewUnlock);
}

TEST_F(GameResultRecorderTest, OnlyAHigherScoreIsANewBestAndEveryScoreEntersTheList)
{
    const struct {
        int storedBest;
        int score;
        int mistakes;
        bool newBest;
        int best;
    } cases[]
        = {{0, 100, 0, true, 100}, {500, 500, 0, false, 500}, {500, 400, 2, false, 500}, {500, 700, 6, true, 700}};
    for (const ModeAccess& m : kModes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(
                testing::Message() << "mode " << m.modeNo << ", best " << c.storedBest << ", score " << c.score);
            (states().*m.setBestScore)(c.storedBest);
            const std::string listBefore = (states().*m.scoreList)();
            finish(m.modeNo, c.score, c.mistakes, 300);
            EXPECT_EQ(config().isNewBestScore, c.newBest);
            EXPECT_EQ((states().*m.bestScore)(), c.best);
            EXPECT_NE((states().*m.scoreList)().find(std::to_string(c.score) + ",Player1"), std::string::npos);
            EXPECT_NE((states().*m.scoreList)(), listBefore);
        }
    }
    EXPECT_TRUE(logged("Local ScoreLoop:save Hard  mode score!"));
    EXPECT_TRUE(logged("Local ScoreLoop:save Expert  mode score!"));
}

TEST_F(GameResultRecorderTest, TheBestTimeIsTheShortestFinishWonOrLost)
{
    const struct {
        int storedBest;
        int seconds;
        int mistakes;
        int best;
    } cases[] = {{0, 412, 0, 412}, {300, 300, 0, 300}, {300, 250, 4, 250}, {300, 301, 0, 300}};
    for (const auto& c : cases) {
        states().setbestTimeHard(c.storedBest);
        finish(MODENO_HARD, 100, c.mistakes, c.seconds);
        EXPECT_EQ(states().getbestTimeHard(), c.best) << c.storedBest << " then " << c.seconds;
    }
}

TEST_F(GameResultRecorderTest, AnUnknownModeRecordsOnlyTheEndOfTheGame)
{
    config().isNewUnlock = true;
    finish(123, 900, 0, 60);
    EXPECT_EQ(states().getgameState(), 3);
    EXPECT_FALSE(states().getIsContinue());
    EXPECT_FALSE(config().isNewUnlock);
    for (const ModeAccess& m : kModes) {
        EXPECT_EQ((states().*m.bestScore)(), 0);
        EXPECT_EQ((states().*m.wonCount)(), 0);
        EXPECT_EQ((states().*m.bestTime)(), 0);
        EXPECT_EQ((states().*m.scoreList)(), "");
    }
}
