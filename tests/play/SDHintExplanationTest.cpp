#include "play/SDHintExplanation.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "PlaySceneTestSupport.h"
#include "persistence/GameStates.h"
#include "play/SDPlayScene.h"
#include "puzzle/PuzzleText.h"
#include "scenes/SDSelectScene.h"

// The magnifier's explanation through the player's input: taps at the design
// positions of the buttons and cells, frames of the real clock, the
// explanation read from the scene graph.

namespace {

using playtest::cellCentre;
using playtest::positionOf;
using playtest::running;

// Positions of the grader's reference puzzles; the selected cell's next step is known.
struct ExplainedBoard {
    const char* name;
    const char* board;
    int row;
    int col;
    const char* text;
    bool lightsCells = true;
};

const ExplainedBoard kPointing{"pointing",
    "812600009940158000506029481090406005020090040654203090205000900400970000109002804", 1, 2,
    "Pointing 7s in the bottom left box\nso the top left box has only this place for 7"};
const ExplainedBoard kNakedPair{"naked-pair",
    "000453000000296000064781390045369810000528000000147000453672981090814563186935004", 2, 0,
    "Naked pair 2/7 in column 1\nso only 5 fits this cell"};
const ExplainedBoard kTwoSteps{"two-steps",
    "003069080008300090900020600400000020006040500090000008007050006030004800040290300", 0, 3,
    "1. Hidden single puts 4 in row 3, column 3\n2. Then the top middle box has only this place for 4"};
// The hard file's line 201: neither three steps nor a forcing chain reach the cell.
const ExplainedBoard kNotReady{"not-ready",
    "700500109065900000009030200026300000500000004000009320001020700000007510607005002", 0, 1,
    "This cell is not ready yet.\nFirst: Hidden single puts 5 in row 7, column 2"};

// From the forum's hardest list: no technique applies, so the search runs
// through every forcing chain (tens of milliseconds).
const ExplainedBoard kNoStep{"no-step",
    "000000007004020600800000310000002900040090030009506000010000008006050200700000060", 0, 0,
    "No simple step shows this yet:\nthe solution puts 9 here", false};

// Opening boards of the level files whose asked cell needs more than one
// step while the board's next step is a naked single elsewhere: the
// explanation's search once took the game down on them.
const ExplainedBoard kExpertOpening{
    "expert-opening", "050018000090400500003025170029051000000000000000270950036540800008006020000180040", 0, 0, ""};
const ExplainedBoard kMediumOpening{
    "medium-opening", "000001600029803000040020000000000760204050301038000000000080090000106850007400000", 0, 0, ""};

// The middle of the strip the explanation shows in, in design points.
constexpr engine::Point kStripCentre{240, 41};

class SDHintExplanationTest : public playtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        captureLog();
    }

    // A continued medium game on the board, its cell selected.
    void continueOn(const ExplainedBoard& explained)
    {
        GameStates& record = states();
        record.setModeNo(MODENO_MEDIUM);
        record.SaveGameData(*PuzzleText::parse(explained.board));
        record.setMemoData("#");
        record.setSelectRow(explained.row);
        record.setSelectCol(explained.col);
        record.setSelectValue(0);
        record.setIsFillMode(true);
        record.setHintTimes(3);
        record.setHintValue(0);
        record.setScoreBase(28);
        record.setIsContinue(true);
        driver_.runScene(SDPlayScene::Scene());
        driver_.advance(1.5); // the light sweep
    }

    // The strip's text as drawn: the label on show there.
    std::string stripText() const
    {
        auto found = driver_.findAll([](engine::Node* node) {
            auto* label = dynamic_cast<engine::Label*>(node);
            return label != nullptr && dynamic_cast<SDHintExplanation*>(node->getParent()) != nullptr
                && engine::TestDriver::isShown(label);
        });
        return found.empty() ? "" : static_cast<engine::Label*>(found.front())->getString();
    }
    void askHint() { tapKey("playscene_btn_fangdajing"); }
    void saveScreen(const std::string& name) const
    {
        const std::filesystem::path folder = std::filesystem::path(TEST_OUTPUT_DIR) / "screens";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(driver_.saveScreenshot((folder / ("hint-" + name + ".png")).string()));
    }
};

TEST_F(SDHintExplanationTest, TheMagnifierExplainsItsDigitUntilTheNextTap)
{
    for (const ExplainedBoard& board : {kPointing, kNakedPair, kTwoSteps, kNotReady, kNoStep}) {
        continueOn(board);
        ASSERT_NE(hintExplanation(), nullptr);
        EXPECT_EQ(stripText(), "") << board.name;
        askHint();
        ASSERT_TRUE(waitForHintExplanation()) << board.name;
        EXPECT_EQ(stripText(), board.text) << board.name;
        EXPECT_EQ(hintExplanation()->getProofCells().empty(), !board.lightsCells) << board.name;
        EXPECT_EQ(hintExplanation()->getChangedCells().empty(), !board.lightsCells) << board.name;
        saveScreen(board.name);

        driver_.advance(SDHintExplanation::kHighlightSeconds);
        EXPECT_TRUE(hintExplanation()->getProofCells().empty()) << "the cells are lit a few seconds";
        EXPECT_EQ(stripText(), board.text) << "the words stay until the next tap";

        driver_.tap(cellCentre(8, 8));
        EXPECT_EQ(stripText(), "") << board.name;
        EXPECT_EQ(states().getHintTimes(), 2) << "one hint, as without the explanation";
    }
}

TEST_F(SDHintExplanationTest, ATapOnTheExplanationLightsTheNextStepAndCostsNoHint)
{
    continueOn(kTwoSteps);
    askHint();
    ASSERT_TRUE(waitForHintExplanation());
    EXPECT_EQ(hintExplanation()->getShownStep(), 0);
    const std::vector<int> first = hintExplanation()->getChangedCells();
    EXPECT_EQ(first, std::vector<int>{2 * 9 + 2}) << "the hidden single's cell";

    driver_.tap(kStripCentre);
    EXPECT_EQ(hintExplanation()->getShownStep(), 1);
    EXPECT_EQ(hintExplanation()->getChangedCells(), std::vector<int>{3}) << "the asked cell, last";
    EXPECT_EQ(stripText(), kTwoSteps.text) << "the words stay";
    EXPECT_EQ(states().getHintTimes(), 2);

    driver_.tap(kStripCentre);
    EXPECT_EQ(stripText(), "") << "a tap after the last step closes it";
}

TEST_F(SDHintExplanationTest, ABoardWhoseNextStepIsANakedSingleElsewhereIsExplained)
{
    for (const ExplainedBoard& board : {kExpertOpening, kMediumOpening}) {
        continueOn(board);
        askHint();
        ASSERT_TRUE(waitForHintExplanation()) << board.name;
        EXPECT_NE(stripText(), "") << board.name;
        EXPECT_FALSE(hintExplanation()->getChangedCells().empty()) << board.name;
        driver_.tap(cellCentre(8, 8));
        EXPECT_EQ(stripText(), "") << board.name;
        EXPECT_NE(running<SDPlayScene>(), nullptr) << board.name;
    }
}

TEST_F(SDHintExplanationTest, ATapBeforeTheExplanationArrivesKeepsItAway)
{
    continueOn(kPointing);
    const engine::Point magnifier = positionOf("playscene_btn_fangdajing");
    driver_.touchDown(magnifier);
    driver_.step();
    driver_.touchUp(magnifier);
    driver_.touchDown(cellCentre(0, 0)); // before a frame could bring the result
    driver_.step();
    driver_.touchUp(cellCentre(0, 0));
    driver_.advance(1);
    EXPECT_FALSE(hintExplanation()->isShowing());
    EXPECT_EQ(stripText(), "");
}

TEST_F(SDHintExplanationTest, LeavingTheBoardWhileItIsWorkedOutIsSafe)
{
    continueOn(kNoStep);
    const engine::Point magnifier = positionOf("playscene_btn_fangdajing");
    driver_.touchDown(magnifier);
    driver_.step();
    driver_.touchUp(magnifier);
    driver_.pressBack();
    driver_.advance(1);
    EXPECT_NE(running<SDSelectScene>(), nullptr) << "the board saved and left";
}

} // namespace
