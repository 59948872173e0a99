#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include "puzzle/CompletionSearch.h"
#include "puzzle/GameMode.h"
#include "puzzle/PuzzleText.h"
#include "puzzle/Random.h"
#include "puzzle/SearchStats.h"
#include "puzzle/SodokuHandle.h"
#include "puzzle/SolutionCounter.h"
#include "puzzle/Sudoku.h"
#include "puzzle/TechniqueGrader.h"
#include "tests/puzzle/CandidateTestSupport.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDirectory.h"

namespace {

using candidatetest::board;
using candidatetest::sharedLines;

struct ToolRun {
    int status;
    std::vector<std::string> out;
    std::string err;
};

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the built tool with the arguments, feeding it input.
class SudokuToolTest : public ::testing::Test {
protected:
    ToolRun run(const std::string& arguments, const std::string& input = "")
    {
        const std::string in = folder_.file("input");
        const std::string err = folder_.file("error");
        std::ofstream(in, std::ios::binary | std::ios::trunc) << input;
        const auto [status, out]
            = storetest::runCommand(std::string(SUDOKU_TOOL) + " " + arguments + " <" + in + " 2>" + err);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, linesOf(out), fileText(err)};
    }
    std::string writeLevelFile(const std::string& name, const std::string& text)
    {
        std::ofstream(folder_.file(name), std::ios::binary | std::ios::trunc) << text;
        return folder_.file(name);
    }

    storetest::TempDirectory folder_;
};

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Boards with one, several and no completions, and a clash.
std::vector<std::string> sampleBoards()
{
    std::string clash = sharedLines("top95.txt")[1];
    clash[clash.find('0')] = clash[clash.find_first_not_of('0')];
    return {sharedLines("top95.txt")[0], sharedLines("se_medium_500.txt")[0], sharedLines("multi_solution_1000.txt")[0],
        "100050209007000000060000000200000000000501002000020390304090001500010003000800040", clash};
}

} // namespace

TEST_F(SudokuToolTest, SolveFitHintAndScoreGiveWhatTheEngineGives)
{
    const std::vector<std::string> boards = sampleBoards();
    std::vector<std::string> order;
    std::vector<std::string> fewest;
    std::vector<std::string> fit;
    std::vector<std::string> score;
    std::vector<std::string> hintEasy;
    std::vector<std::string> hintExpert;
    for (const std::string& text : boards) {
        const SudokuGrid grid = board(text);
        const std::optional<Sudoku> done = Sudoku(grid, Random()).CalulateSudoKuByOrder();
        order.push_back(done ? PuzzleText::format(done->getGrid()) : "none");
        SodokuHandle handle;
        fewest.push_back(handle.Solve(grid) == 1 ? PuzzleText::format(handle.getSolutionGrid()) : "none");
        fit.push_back(PuzzleText::format(handle.SudoKuFit(grid)));
        score.push_back(std::to_string(handle.evaluateDifficulty(grid)));
        handle.setModeSource([] { return MODENO_EASY; });
        hintEasy.push_back(PuzzleText::format(handle.CompleteGridFromGridByOrder(grid)));
        handle.setModeSource([] { return MODENO_EXPERT; });
        hintExpert.push_back(PuzzleText::format(handle.CompleteGridFromGridByOrder(grid)));
    }
    const std::string input = joined(boards);
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"solve --order", order},
        {"solve --fewest", fewest},
        {"fit", fit},
        {"score", score},
        {"hint --mode 360", hintEasy},
        {"hint --mode 1000", hintExpert},
    };
    for (const auto& [arguments, expected] : cases) {
        SCOPED_TRACE(arguments);
        const ToolRun result = run(arguments, input);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, expected);
    }
    EXPECT_EQ(order[0], sharedLines("top95.solutions.txt")[0]);
    EXPECT_EQ(order[3], "none");
    EXPECT_EQ(run("score", std::string(81, '.') + "\n").out, (std::vector<std::string>{"2187"}));
}

TEST_F(SudokuToolTest, SolveStatsFollowsEachSolutionWithItsTrials)
{
    const std::vector<std::string> boards = sampleBoards();
    for (const bool ordered : {true, false}) {
        SCOPED_TRACE(ordered ? "order" : "fewest");
        std::vector<std::string> expected;
        for (const std::string& text : boards) {
            SearchStats stats;
            const std::optional<SudokuGrid> done = ordered ? CompletionSearch::ordered(board(text), &stats)
                                                           : CompletionSearch::fewestCandidates(board(text), &stats);
            expected.push_back(done ? PuzzleText::format(*done) : "none");
            expected.push_back("trials " + std::to_string(stats.trials));
        }
        const ToolRun result = run(ordered ? "solve --order --stats" : "solve --fewest --stats", joined(boards));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, expected);
    }
    // A board of the hardest set needs guesses; one solved by singles none.
    EXPECT_NE(run("solve --fewest --stats", sharedLines("forum_hardest_1106.txt")[0] + "\n").out.back(), "trials 0");
    EXPECT_EQ(run("solve --fewest --stats", sharedLines("se_easy_500.txt")[0] + "\n").out.back(), "trials 0");
}

TEST_F(SudokuToolTest, CheckAnswersEachMoveAsTheEngineDoes)
{
    const std::string puzzle = sharedLines("se_hard1_500.txt")[0];
    const SudokuGrid grid = board(puzzle);
    for (const int mode : {MODENO_EASY, MODENO_MEDIUM, MODENO_EXPERT}) {
        SCOPED_TRACE(mode);
        SodokuHandle handle;
        handle.setModeSource([mode] { return mode; });
        std::string input;
        std::vector<std::string> expected;
        for (int cell = 0; cell < 81; cell += 7) {
            for (const int digit : {1, 5, 9}) {
                input += puzzle + " " + std::to_string(cell / 9) + " " + std::to_string(cell % 9) + " "
                    + std::to_string(digit) + "\n";
                expected.push_back(std::to_string(handle.checkValidation(grid, cell / 9, cell % 9, digit)));
            }
        }
        const ToolRun result = run("check --mode " + std::to_string(mode), input);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, expected);
    }
}

TEST_F(SudokuToolTest, GenerateIsReproducibleFromItsSeed)
{
    const ToolRun first = run("generate --count 3 --seed 42");
    const ToolRun second = run("generate --seed 42 --count 3");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.out.size(), 3u);
    EXPECT_EQ(first.out, second.out);
    EXPECT_NE(first.out, run("generate --count 3 --seed 43").out);
    // The same draws as one handle in this process, seeded the same way.
    Random::seed(42);
    SodokuHandle handle;
    for (const std::string& line : first.out) {
        const SudokuGrid puzzle = handle.Generate(MODENO_EASY);
        EXPECT_EQ(line, PuzzleText::format(puzzle) + " " + PuzzleText::format(handle.getSolutionGrid()));
        EXPECT_EQ(SolutionCounter::count(puzzle), 1);
    }
    EXPECT_EQ(run("generate").out.size(), 1u);
}

TEST_F(SudokuToolTest, GradeNamesTheHardestTechniqueOrTheVerdict)
{
    const std::vector<std::string> boards = sampleBoards();
    std::vector<std::string> expected;
    for (const std::string& text : boards)
        expected.push_back(TechniqueGrader::grade(board(text)).describe());
    const ToolRun result = run("grade", joined(boards));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.out[1], "2.3 naked-single");
    EXPECT_EQ(result.out[2], "multiple");
    EXPECT_EQ(result.out[3], "unsolvable");
    EXPECT_EQ(run("grade", sharedLines("hardest11.txt")[1] + "\n").out, (std::vector<std::string>{"beyond"}));
    // --time adds the milliseconds the grade took.
    const ToolRun timed = run("grade --time", joined(boards));
    ASSERT_EQ(timed.out.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string& line = timed.out[i];
        ASSERT_TRUE(line.starts_with(expected[i] + " ")) << line;
        EXPECT_GE(std::stod(line.substr(expected[i].size() + 1)), 0.0) << line;
    }
}

TEST_F(SudokuToolTest, ExplainGivesEachStepAgreeingWithTheSolutionUpToTheGradesRating)
{
    // From the SE-rated training set: a skyscraper, a mixed chain and a dynamic forcing chain.
    const std::vector<std::string> boards
        = {"620080051008000400000107000000000000083020140061703280050602030090010020000409000",
            "000003060600902100020760000970000640002030500065000029000075090007806002080200000",
            "000000003003708060005200478900002300010000050006500004269005800030607900700000000",
            sharedLines("multi_solution_1000.txt")[0]};
    const ToolRun result = run("explain", joined(boards));
    ASSERT_EQ(result.status, 0) << result.err;
    std::size_t line = 0;
    for (const std::string& text : boards) {
        SCOPED_TRACE(text);
        const GradeResult grade = TechniqueGrader::grade(board(text));
        if (grade.verdict == GradeResult::Verdict::Multiple) {
            ASSERT_LT(line + 1, result.out.size());
            EXPECT_EQ(result.out[line], "multiple");
            EXPECT_EQ(result.out[line + 1], "");
            line += 2;
            continue;
        }
        const std::optional<Sudoku> solved = Sudoku(board(text), Random()).CalulateSudoKuByOrder();
        ASSERT_TRUE(solved);
        const SudokuGrid solution = solved->getGrid();
        int hardest = 0;
        for (; line < result.out.size() && !result.out[line].empty(); ++line) {
            std::istringstream fields(result.out[line]);
            std::string rating;
            std::string technique;
            std::string bar;
            fields >> rating >> technique >> bar;
            EXPECT_EQ(bar, "|") << result.out[line];
            hardest = std::max(hardest, static_cast<int>(std::stod(rating) * 10 + 0.5));
            for (std::string mark; fields >> mark;) {
                if (mark == "|")
                    continue;
                int row = 0;
                int column = 0;
                int digit = 0;
                char relation[3] = {};
                ASSERT_EQ(std::sscanf(mark.c_str(), "r%dc%d%2[=<>]%d", &row, &column, relation, &digit), 4) << mark;
                const bool placed = std::string(relation) == "=";
                EXPECT_EQ(solution.cells[row - 1][column - 1] == digit, placed) << mark;
            }
        }
        EXPECT_EQ(hardest, grade.rating);
        ++line; // the blank line
    }
    EXPECT_EQ(line, result.out.size());
}

TEST_F(SudokuToolTest, ABadBoardLineIsAnErrorNamingTheLine)
{
    const std::string good = sharedLines("top95.txt")[0];
    for (const std::string& bad : {good.substr(1), good + "0", good.substr(1) + "x", good + "\r", std::string()}) {
        const ToolRun result = run("score", good + "\n" + bad + "\n" + good + "\n");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out.size(), 1u);
        EXPECT_NE(result.err.find("line 2"), std::string::npos) << result.err;
    }
    const ToolRun check = run("check --mode 600", good + " 9 0 1\n");
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.err.find("line 1"), std::string::npos) << check.err;
}

// A line over 1 KiB is refused without being repeated; quoted lines show
// their control bytes escaped, so every message stays one line.
TEST_F(SudokuToolTest, LongLinesAndControlBytesStayOutOfTheMessages)
{
    const std::string good = sharedLines("top95.txt")[0];
    const std::string longLine = good + std::string(2 * 1024 * 1024, '7');
    const struct {
        const char* command;
        std::string input;
        std::string message;
    } cases[] = {
        {"score", good + "\n" + longLine + "\n", "line 2: longer than 1024 bytes"},
        {"grade", longLine, "line 1: longer than 1024 bytes"},
        {"check --mode 600", longLine + " 0 0 1\n", "line 1: longer than 1024 bytes"},
        {"score", "12\x1b[2J\x07\n", "got \"12\\x1b[2J\\x07\""},
        {"check --mode 600", "a\rb 0 0 1\n", "got \"a\\x0db 0 0 1\""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.message);
        const ToolRun result = run(row.command, row.input);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(linesOf(result.err).size(), 1u);
        EXPECT_LT(result.err.size(), 200u);
        EXPECT_NE(result.err.find(row.message), std::string::npos) << result.err;
    }
    const ToolRun level = run("validate " + writeLevelFile("LEVEL_HARD.txt", longLine + "\n\x1b\n"));
    EXPECT_EQ(level.status, 1);
    EXPECT_NE(level.err.find("LEVEL_HARD.txt:1: longer than 1024 bytes"), std::string::npos) << level.err;
    EXPECT_NE(level.err.find("LEVEL_HARD.txt:2: not 81 digits: \"\\x1b\""), std::string::npos) << level.err;
    EXPECT_LT(level.err.size(), 400u);
}

// Only a regular file of a bounded size is read: a folder, a device, a pipe
// no one writes to or a file past 16 MiB is one clear line, at once.
TEST_F(SudokuToolTest, ValidateReadsOnlyBoundedRegularFiles)
{
    const std::string large = folder_.file("LEVEL_MEDIUM.txt");
    std::filesystem::resize_file(writeLevelFile("LEVEL_MEDIUM.txt", ""), 16 * 1024 * 1024 + 1);
    const std::string pipe = folder_.file("LEVEL_HARD.txt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {folder_.path(), std::string("/dev/zero"), large, pipe}) {
        SCOPED_TRACE(path);
        const ToolRun result = run("validate " + path);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(linesOf(result.err).size(), 1u) << result.err;
        EXPECT_NE(result.err.find("not a regular file of at most"), std::string::npos) << result.err;
    }
}

TEST_F(SudokuToolTest, BadUsageExitsWithTwo)
{
    for (const char* arguments : {"", "frobnicate", "solve", "solve --both", "solve --stats",
             "solve --order --stats --stats", "hint", "hint --mode 500", "check --mode", "generate --count x",
             "generate --seed", "validate", "score --mode 360", "grade --fast", "explain --time", "explain --cell",
             "explain --cell r0c1", "explain --cell r1c10", "explain --cell 11"}) {
        const ToolRun result = run(arguments);
        EXPECT_EQ(result.status, 2) << arguments;
        EXPECT_NE(result.err.find("usage:"), std::string::npos) << arguments;
    }
    EXPECT_EQ(run("--help").status, 0);
}

TEST_F(SudokuToolTest, ExplainACellPrintsTheMagnifiersStepsAndWords)
{
    // The first medium board: the cell follows after two hidden singles, or
    // (row 1, column 1) from a forcing chain through another cell; the opening
    // of the hard file's line 201 has a cell that is not ready yet.
    const std::string medium = "003069080008300090900020600400000020006040500090000008007050006030004800040290300";
    const ToolRun steps = run("explain --cell r4c9", medium + "\n" + std::string(medium).replace(0, 1, ".") + "\n");
    ASSERT_EQ(steps.status, 0) << steps.err;
    const std::vector<std::string> expected
        = {"1.2 hidden-single | r7c6=3 |", "1.5 hidden-single | r4c5=8 |", "1.5 hidden-single | r4c9=3 |",
            "text: 1. Hidden single puts 3 in row 7, column 6 / 2. Hidden single puts 8 in row 4, column 5 / 3. Then "
            "row 4 has only this place for 3",
            ""};
    std::vector<std::string> twice = expected;
    twice.insert(twice.end(), expected.begin(), expected.end());
    EXPECT_EQ(steps.out, twice);

    const ToolRun chain = run("explain --cell r1c1", medium + "\n");
    EXPECT_EQ(chain.out,
        (std::vector<std::string>{"9.5 dynamic-forcing-chain | r1c1=2 |",
            "text: Forcing chain: either 1 or 8 in row 7, column 4 leads, / through the lit cells, to 2 here", ""}));

    const std::string hardOpening = "700500109065900000009030200026300000500000004000009320001020700000007510607005002";
    const ToolRun notReady = run("explain --cell r1c2", hardOpening + "\n");
    EXPECT_EQ(notReady.out,
        (std::vector<std::string>{"1.2 hidden-single | r7c2=5 |",
            "text: This cell is not ready yet. / First: Hidden single puts 5 in row 7, column 2", ""}));
}

TEST_F(SudokuToolTest, ExplainACellRefusesABadBoardOrAFilledCellWithOneLine)
{
    const std::string medium = "003069080008300090900020600400000020006040500090000008007050006030004800040290300";
    for (const auto& [cell, input] :
        std::vector<std::pair<std::string, std::string>>{{"r1c1", "12345\n"}, {"r1c3", medium + "\n"},
            {"r1c1", "11" + medium.substr(2) + "\n"}, {"r1c1", std::string(81, '0') + "\n"}}) {
        const ToolRun result = run("explain --cell " + cell, input);
        EXPECT_EQ(result.status, 2) << input;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(result.out.empty()) << input;
    }
}

TEST_F(SudokuToolTest, ValidateAcceptsAGoodLevelFile)
{
    // Every 50th line of the shipped file: symmetric givens, in the band, ramping up.
    std::ifstream shipped(std::string(LEVEL_FILE_DIR) + "/LEVEL_HARD.txt");
    std::string text;
    long number = 0;
    for (std::string line; std::getline(shipped, line); ++number) {
        if (number % 50 == 0)
            text += line + "\n";
    }
    ASSERT_FALSE(text.empty());
    const ToolRun result = run("validate " + writeLevelFile("LEVEL_HARD.txt", text));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(std::count_if(result.out.begin(), result.out.end(),
                  [](const std::string& line) { return line.ends_with(" 0 faults"); }),
        1);
}

TEST_F(SudokuToolTest, ValidateReportsEachFaultWithItsLine)
{
    const std::string hard = sharedLines("se_hard1_500.txt")[0]; // 3.4
    const std::string medium = sharedLines("se_medium_500.txt")[0];
    const std::string multiple = sharedLines("multi_solution_1000.txt")[0];
    const std::string beyond = sharedLines("hardest11.txt")[1];
    const std::vector<std::pair<std::string, std::string>> cases = {
        {hard + "\n" + medium + "\n", ":2: rated 2.3 naked-single, outside 3.0 to 4.4"},
        {hard + "\n" + hard + "\n", ":2: repeats line 1"},
        {hard + "\r\n", ":1: not 81 digits"},
        {hard.substr(1) + "\n", ":1: not 81 digits"},
        {hard + "\n" + std::string(81, '.') + "\n", ":2: not 81 digits"},
        {hard, ":1: the last line does not end with a line feed"},
        {multiple + "\n", ":1: multiple"},
        {beyond + "\n", ":1: beyond"},
        {"", ":1: the file is empty"},
    };
    for (const auto& [text, fault] : cases) {
        SCOPED_TRACE(fault);
        const ToolRun result = run("validate " + writeLevelFile("LEVEL_HARD.txt", text));
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("LEVEL_HARD.txt" + fault), std::string::npos) << result.err;
    }
    const ToolRun expert = run("validate " + writeLevelFile("LEVEL_HARDEST.txt", hard + "\n"));
    EXPECT_EQ(expert.status, 1);
    EXPECT_NE(expert.err.find("LEVEL_HARDEST.txt:1: rated 3.4 hidden-pair, outside 4.5 and above"), std::string::npos)
        << expert.err;
    EXPECT_EQ(run("validate " + folder_.file("LEVEL_MEDIUM.txt")).status, 1);
}

TEST_F(SudokuToolTest, ValidateChecksSymmetryRampAndExpertShares)
{
    std::vector<std::string> shipped;
    std::ifstream in(std::string(LEVEL_FILE_DIR) + "/LEVEL_HARDEST.txt");
    for (std::string line; std::getline(in, line) && shipped.size() < 1000;)
        shipped.push_back(line);
    ASSERT_GE(shipped.size(), 1000u);
    // A given taken away without its partner.
    std::string lopsided = shipped[0];
    lopsided[lopsided.find_first_not_of('0')] = '0';
    const ToolRun asymmetric = run("validate " + writeLevelFile("LEVEL_HARD.txt", lopsided + "\n"));
    EXPECT_NE(asymmetric.err.find(":1: givens not symmetric under a half turn"), std::string::npos) << asymmetric.err;
    // The last lines first: the file ramps down.
    std::string reversed;
    for (std::size_t i = shipped.size(); i-- > shipped.size() - 40;)
        reversed += shipped[i] + "\n";
    const ToolRun down = run("validate " + writeLevelFile("LEVEL_HARDEST.txt", reversed));
    EXPECT_EQ(down.status, 1);
    EXPECT_NE(down.err.find("LEVEL_HARDEST.txt: ramp -"), std::string::npos) << down.err;
    // The first lines only: too few puzzles need forcing chains.
    std::string gentle;
    for (std::size_t i = 0; i < 30; ++i)
        gentle += shipped[i] + "\n";
    const ToolRun easy = run("validate " + writeLevelFile("LEVEL_HARDEST.txt", gentle));
    EXPECT_NE(easy.err.find("rated 7.5 and above, below 10%"), std::string::npos) << easy.err;
}
