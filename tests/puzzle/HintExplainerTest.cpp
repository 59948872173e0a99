#include "puzzle/HintExplainer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CandidateTestSupport.h"
#include "puzzle/CompletionSearch.h"
#include "puzzle/PuzzleText.h"

// Boards whose next step is known, from positions of the solving paths of
// the grader's reference puzzles: the hint for one empty cell names the
// technique, the cells that prove it and what it changes.

namespace {

using Kind = HintExplanation::Kind;

struct Case {
    const char* board;
    const char* cell;
    Kind kind;
    std::vector<std::string> techniques;
    const char* text;
    // The first step's cells.
    std::set<std::string> proof;
    std::set<std::string> changed;
};

int cellOf(const std::string& name) { return candidatetest::at(name[1] - '0', name[3] - '0'); }

std::set<std::string> names(const std::vector<int>& cells)
{
    std::set<std::string> result;
    for (const int cell : cells)
        result.insert("r" + std::to_string(cell / 9 + 1) + "c" + std::to_string(cell % 9 + 1));
    return result;
}

std::string describe(const Case& c) { return c.techniques.front() + " for " + c.cell + " of " + c.board; }

std::optional<HintExplanation> explained(const char* text, const std::string& cellName)
{
    const SudokuGrid board = *PuzzleText::parse(text);
    const int cell = cellOf(cellName);
    const auto solution = CompletionSearch::ordered(board);
    if (!solution)
        return std::nullopt;
    return HintExplainer::explain(board, cell, solution->cells[cell / 9][cell % 9]);
}

const char* const kMediumOpening = "003069080008300090900020600400000020006040500090000008007050006030004800040290300";

const std::vector<Case>& cases()
{
    static const std::vector<Case> list = {
        {"050703060007000800000816000000030000005000100730040086906000204840572093000409000", "r1c3", Kind::Places,
            {"hidden-single"}, "Hidden single: the only place for 8 in the top left box",
            {"r1c1", "r1c2", "r1c3", "r2c1", "r2c2", "r2c3", "r3c1", "r3c2", "r3c3", "r3c4", "r8c1", "r2c7"}, {"r1c3"}},
        {"869000312124693785070128040030000090790360004641982537000836400400070003000010000", "r5c8", Kind::Places,
            {"naked-single"}, "Naked single: 2 is the only digit left here",
            {"r1c8", "r5c4", "r3c8", "r6c7", "r5c5", "r5c1", "r2c8", "r4c8"}, {"r5c8"}},
        {"812600009940158000506029481090406005020090040654203090205000900400970000109002804", "r2c3", Kind::Leaves,
            {"pointing", "hidden-single"},
            "Pointing 7s in the bottom left box\nso the top left box has only this place for 7", {"r7c2", "r9c2"},
            {"r3c2"}},
        {"380251407570900100002307580821090075000715800705020041208006700003072018007009250", "r5c2", Kind::Leaves,
            {"claiming", "hidden-single"}, "Claiming 3s in column 7\nso row 5 has only this place for 3",
            {"r4c7", "r6c7"}, {"r5c8", "r5c9"}},
        {"000453000000296000064781390045369810000528000000147000453672981090814563186935004", "r3c1", Kind::Leaves,
            {"naked-pair", "naked-single"}, "Naked pair 2/7 in column 1\nso only 5 fits this cell", {"r4c1", "r8c1"},
            {"r1c1", "r2c1", "r3c1", "r5c1", "r6c1"}},
        {kMediumOpening, "r1c4", Kind::Leads, {"hidden-single", "hidden-single"},
            "1. Hidden single puts 4 in row 3, column 3\n2. Then the top middle box has only this place for 4",
            {"r1c1", "r1c2", "r1c3", "r2c1", "r2c2", "r2c3", "r3c1", "r3c2", "r3c3", "r4c1", "r9c2"}, {"r3c3"}},
        {kMediumOpening, "r4c9", Kind::Leads, {"hidden-single", "hidden-single", "hidden-single"},
            "1. Hidden single puts 3 in row 7, column 6\n2. Hidden single puts 8 in row 4, column 5\n"
            "3. Then row 4 has only this place for 3",
            {}, {"r7c6"}},
    };
    return list;
}

TEST(HintExplainerTest, NamesEachStepItsCellsAndWhatItChanges)
{
    for (const Case& c : cases()) {
        const auto explanation = explained(c.board, c.cell);
        ASSERT_TRUE(explanation) << describe(c);
        EXPECT_EQ(explanation->kind, c.kind) << describe(c);
        std::vector<std::string> techniques;
        for (const HintExplanation::Step& step : explanation->steps)
            techniques.emplace_back(step.step.technique);
        EXPECT_EQ(techniques, c.techniques) << describe(c);
        EXPECT_EQ(explanation->text, c.text) << describe(c);
        if (!c.proof.empty()) {
            EXPECT_EQ(names(explanation->steps.front().proofCells), c.proof) << describe(c);
        }
        EXPECT_EQ(names(explanation->steps.front().changedCells), c.changed) << describe(c);
    }
}

TEST(HintExplainerTest, ACellNeedingMoreThanThreeStepsIsNotReadyAndGetsAStepThatHelpsIt)
{
    // The hard file's line 201: neither three steps nor a forcing chain
    // reach the cell.
    const auto explanation
        = explained("700500109065900000009030200026300000500000004000009320001020700000007510607005002", "r1c2");
    ASSERT_TRUE(explanation);
    EXPECT_EQ(explanation->kind, Kind::NotReady);
    EXPECT_EQ(explanation->text, "This cell is not ready yet.\nFirst: Hidden single puts 5 in row 7, column 2");
    EXPECT_EQ(names(explanation->steps.front().changedCells), std::set<std::string>{"r7c2"});
}

struct ChainCase {
    const char* board;
    const char* cell;
    const char* technique;
    const char* text;
    // The choices the chain starts from, all lit.
    std::set<std::string> choices;
};

TEST(HintExplainerTest, AChainFromElsewhereThatEndsOnTheCellPlacesItsDigit)
{
    // Boards of the level files' solving paths whose cell no run of three
    // steps reaches and whose own choices lead to no contradiction.
    const char* const thirdColumn = "050830019097152000080009500000008900700000004003700000804500090000984630070010080";
    const char* const sixthRowPair
        = "741003200000020471298741000100007000804000706000300002000015360960070000000400029";
    const std::vector<ChainCase> chains = {
        {kMediumOpening, "r1c1", "dynamic-forcing-chain",
            "Forcing chain: either 1 or 8 in row 7, column 4 leads,\nthrough the lit cells, to 2 here", {"r7c4"}},
        {kMediumOpening, "r3c8", "cell-region-forcing-chain",
            "Forcing chain: any digit in row 6, column 5 leads,\nthrough the lit cells, to 3 here", {"r6c5"}},
        {thirdColumn, "r4c1", "dynamic-forcing-chain",
            "Forcing chain: 6 anywhere in column 3 leads,\nthrough the lit cells, to 5 here",
            {"r1c3", "r3c3", "r4c3", "r5c3", "r9c3"}},
        {sixthRowPair, "r3c8", "dynamic-forcing-chain",
            "Forcing chain: 1 in either place of row 6 leads,\nthrough the lit cells, to 3 here", {"r6c7", "r6c8"}},
    };
    for (const ChainCase& c : chains) {
        const std::string where = std::string(c.cell) + " of " + c.board;
        const SudokuGrid board = *PuzzleText::parse(c.board);
        const int cell = cellOf(c.cell);
        const auto explanation = explained(c.board, c.cell);
        ASSERT_TRUE(explanation) << where;
        EXPECT_EQ(explanation->kind, Kind::Places) << where;
        ASSERT_EQ(explanation->steps.size(), 1u) << where;
        const HintExplanation::Step& step = explanation->steps.front();
        EXPECT_STREQ(step.step.technique, c.technique) << where;
        EXPECT_EQ(explanation->text, c.text) << where;
        const int digit = CompletionSearch::ordered(board)->cells[cell / 9][cell % 9];
        EXPECT_EQ(step.step.placements, (std::vector<TechniqueStep::Mark>{{cell, digit}})) << where;
        EXPECT_EQ(step.changedCells, std::vector<int>{cell}) << where;
        const std::set<std::string> lit = names(step.proofCells);
        EXPECT_TRUE(std::includes(lit.begin(), lit.end(), c.choices.begin(), c.choices.end())) << where;
        for (const int litCell : step.proofCells)
            EXPECT_EQ(board.cells[litCell / 9][litCell % 9], 0) << where << ": lit cell " << litCell << " is filled";
    }
}

TEST(HintExplainerTest, AForcingChainPlacesTheDigitAndLightsTheCellsOfItsReasoning)
{
    // From the expert file as shipped: the cell needs more than three steps;
    // every other digit of it runs into a contradiction.
    const auto explanation
        = explained("050018000090400500003025170029051000000000000000270950036540800008006020000180040", "r1c1");
    ASSERT_TRUE(explanation);
    EXPECT_EQ(explanation->kind, Kind::Places);
    ASSERT_EQ(explanation->steps.size(), 1u);
    const HintExplanation::Step& step = explanation->steps.front();
    EXPECT_NE(std::string(step.step.technique).find("forcing-chain"), std::string::npos);
    EXPECT_EQ(
        explanation->text, "Forcing chain: any other digit here leads,\nthrough the lit cells, to a contradiction");
    EXPECT_FALSE(step.proofCells.empty());
    EXPECT_EQ(names(step.changedCells), std::set<std::string>{"r1c1"});
}

TEST(HintExplainerTest, AFilledCellAClashOrAWrongDigitHasNoExplanation)
{
    const SudokuGrid board = *PuzzleText::parse(cases().front().board);
    EXPECT_FALSE(HintExplainer::explain(board, cellOf("r1c2"), 5)) << "filled";
    EXPECT_FALSE(HintExplainer::explain(board, cellOf("r1c1"), 5)) << "5 is in the row";
    EXPECT_FALSE(HintExplainer::explain(board, -1, 8));
    EXPECT_FALSE(HintExplainer::explain(board, cellOf("r1c3"), 0));
    SudokuGrid clash = board;
    clash.cells[0][0] = 5;
    EXPECT_FALSE(HintExplainer::explain(clash, cellOf("r1c3"), 8));
}

} // namespace
