/*
 * Runs the store's command-line tool as a child process and checks its exit status, its output and
 * what it leaves in a data folder. The fixture gives each test a temporary folder, starts the tool
 * with a controlled environment, and can open the same folder through the game's own classes. The
 * two sides meet only on disk, so tests write with one and read with the other. The game's store
 * is a shared object, which has to be reset whenever the folder changes or the other process must
 * see the result. The tests expect status 0 for success, 1 for a failed read or write and 2 for
 * bad usage.
 */
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BuildSettings.h"
#include "StoreTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/FileUtils.h"
#include "persistence/GameDataMananger.h"
#include "persistence/GameStates.h"

namespace fs = std::filesystem;

namespace {

// The status stays -1 when the tool could not be started or was ended by a signal, so it cannot be
// mistaken for an exit status.
struct ToolResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads in binary so that snapshots compare exact bytes. A file that cannot be opened gives an
// empty string.
std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The last newline does not add an empty line: "a\n" and "a" both give one line, and empty text
// gives none. A size of 1 therefore means exactly one line of output.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

class SudokuStoreToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An earlier test in the same process may have left a shared store that points at another
        // folder.
        GameDataMananger::resetShared();
        folder_ = fs::temp_directory_path() / ("sudoku-store-test-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_ / "data");
    }

    void TearDown() override
    {
        // The store is dropped while its folder still exists, and the writable path is cleared
        // before the folder it names is removed.
        GameDataMananger::resetShared();
        engine::FileUtils::instance().setWritablePath("");
        fs::remove_all(folder_);
    }

    std::string dataDir() const { return (folder_ / "data").string(); }

    // Runs the tool with arguments, XDG_DATA_HOME and SUDOKU_DATA_DIR as
    // given (unset when empty), and collects its output and exit status.
    ToolResult tool(const std::vector<std::string>& arguments, const std::string& xdgDataHome = "",
        const std::string& sudokuDataDir = "") const
    {
        // Kept beside the data folder, not in it, so that listings and snapshots of the data never
        // include it.
        const fs::path outFile = folder_ / "out.txt";
        // execv() wants a null-terminated array of non-const pointers. They point into the
        // caller's strings, which outlive the call.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(SUDOKU_STORE_TOOL));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);

        // A pipe, which a file size limit does not reach.
        int errPipe[2];
        if (pipe(errPipe) != 0)
            return {};
        const pid_t child = fork();
        if (child == 0) {
            const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, STDOUT_FILENO);
            dup2(errPipe[1], STDERR_FILENO);
            // The child only writes to the pipe; the read end belongs to the parent.
            close(errPipe[0]);
            for (const auto& [name, value] :
                {std::pair{"XDG_DATA_HOME", &xdgDataHome}, std::pair{"SUDOKU_DATA_DIR", &sudokuDataDir}}) {
                // Unsetting matters as much as setting: otherwise a variable from the developer's
                // own shell would choose the folder the tool uses.
                if (value->empty())
                    unsetenv(name);
                else
                    setenv(name, value->c_str(), 1);
            }
            if (fileSizeLimit_) {
                // A full disk: every write past the limit fails with EFBIG instead of killing the tool.
                std::signal(SIGXFSZ, SIG_IGN);
                // The current limits are read first because setrlimit() sets both the soft and the
                // hard one, and only the soft one is to change. The limit and the ignored signal
                // both survive execv(), and being set in the child they leave the test process
                // alone.
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = *fileSizeLimit_;
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            execv(argv[0], argv.data());
            // Reached only if execv() fails. _exit() skips the exit handlers and stdio buffers
            // copied from the test process, and 127 differs from the statuses the tests expect.
            _exit(127);
        }
        // While the parent holds a write end open, read() never reports end of file and the loop
        // below would hang.
        close(errPipe[1]);
        ToolResult result;
        char buffer[4096];
        // The pipe is drained before waiting: a child that fills it would block in write() while
        // the parent waited for it to exit.
        for (ssize_t got; (got = read(errPipe[0], buffer, sizeof buffer)) > 0;)
            result.err.append(buffer, static_cast<std::size_t>(got));
        close(errPipe[0]);
        int status = 0;
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
            result.status = WEXITSTATUS(status);
        result.out = readAll(outFile);
        return result;
    }

    // The game's own view of the folder, through a fresh store.
    engine::RefPtr<GameStates> openAsTheGame(const std::string& dir)
    {
        // The order counts: the old store goes first, then the folder and identity are set, so
        // that the next shared store starts from the new ones.
        GameDataMananger::resetShared();
        engine::FileUtils::instance().setWritablePath(dir);
        GameDataMananger::setIdentity(BuildSettings::kApplicationId, BuildSettings::kApplicationVersion);
        return engine::autoreleased(new GameStates());
    }

    // Lives as long as the fixture, so the objects that openAsTheGame() autoreleases have a pool
    // throughout the test.
    engine::AutoreleasePool pool_;
    fs::path folder_;
    // In bytes, and applied to every tool() run until it is reset; empty means no limit. With 0
    // not even the first byte can be written to a file.
    std::optional<rlim_t> fileSizeLimit_;
};

// Every entry of folder with its bytes and modification time.
std::map<std::string, std::pair<std::string, fs::file_time_type>> snapshotOf(const fs::path& folder)
{
    // The modification time reveals a file rewritten with identical bytes, and the map's ordering
    // makes comparisons independent of the directory's order.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        entries[entry.path().filename().string()] = {readAll(entry.path()), entry.last_write_time()};
    return entries;
}

// Sequence 4 of version 1.0.0 gives GameData_1_0_0_4.xml.
std::string generationName(int sequence)
{
    return "GameData_" + GameDataMananger::getCurAppVersion(BuildSettings::kApplicationVersion) + "_"
        + std::to_string(sequence) + ".xml";
}

} // namespace

TEST_F(SudokuStoreToolTest, SetThenGetThenDump)
{
    const std::vector<std::string> where = {
        "--dir", dataDir(), "--app-id", BuildSettings::kApplicationId, "--version", BuildSettings::kApplicationVersion};
    const auto withWhere = [&where](std::vector<std::string> command) {
        // The options go before the command word, as in "--dir <folder> get game_mode".
        command.insert(command.begin(), where.begin(), where.end());
        return command;
    };

    // game_mode comes twice, so that the last round checks replacing a value and not just adding
    // one.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{{"game_mode", "600"},
             {"game_ScoreListEasy", "Ann,120,1; Bo=2"}, {"game_isfillmode", "true"}, {"game_mode", "860"}}) {
        const ToolResult set = tool(withWhere({"set", key, value}));
        EXPECT_EQ(set.status, 0) << set.err;
        EXPECT_EQ(set.out, "");
        const ToolResult get = tool(withWhere({"get", key}));
        EXPECT_EQ(get.status, 0) << get.err;
        EXPECT_EQ(get.out, value + "\n");
    }

    const ToolResult dump = tool(withWhere({"dump"}));
    EXPECT_EQ(dump.status, 0) << dump.err;
    // game_mode shows its second value but keeps its first position: replacing a value does not
    // move the key to the end.
    const std::vector<std::string> expected
        = {"game_mode=860", "game_ScoreListEasy=Ann,120,1; Bo=2", "game_isfillmode=true"};
    EXPECT_EQ(lines(dump.out), expected);
    std::vector<std::string> generations;
    for (const fs::directory_entry& entry : fs::directory_iterator(dataDir()))
        generations.push_back(entry.path().filename().string());
    // Each of the four set runs wrote a new generation, and none of them has been pruned yet.
    EXPECT_EQ(generations.size(), 4u);
    for (const std::string& name : generations)
        EXPECT_TRUE(name.starts_with("GameData_1_0_0_") && name.ends_with(".xml")) << name;

    // The typed getters show that the game finds the tool's text under its own keys and can
    // convert it to a number and a boolean.
    const engine::RefPtr<GameStates> states = openAsTheGame(dataDir());
    EXPECT_EQ(states->getModeNo(), 860);
    EXPECT_EQ(states->getScoreListEasy(), "Ann,120,1; Bo=2");
    EXPECT_TRUE(states->getIsFillMode());
}

TEST_F(SudokuStoreToolTest, ReadsWhatTheGameWroteInTheDefaultFolder)
{
    const fs::path xdg = folder_ / "xdg";
    const std::string gameDir = (xdg / "sudoku").string();
    fs::create_directories(gameDir);
    {
        // The inner scope lets go of the states before the store behind them is reset.
        const engine::RefPtr<GameStates> states = openAsTheGame(gameDir);
        states->setbestScoreHard(5120);
        states->setLastSubmitName("Zoë");
    }
    // The tool is another process and sees only what is on disk, so the game's store has to be
    // finished before it runs.
    GameDataMananger::resetShared();

    const ToolResult get = tool({"get", "game_hard_highest_score"}, xdg.string());
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "5120\n");
    const ToolResult name = tool({"get", "game_state_last_submitname"}, xdg.string());
    EXPECT_EQ(name.out, "Zoë\n");

    const ToolResult set = tool({"set", "game_hard_highest_score", "6000"}, xdg.string());
    EXPECT_EQ(set.status, 0) << set.err;
    // The other direction: a fresh store must pick up the value the tool has just replaced.
    EXPECT_EQ(openAsTheGame(gameDir)->getbestScoreHard(), 6000);
}

TEST_F(SudokuStoreToolTest, TheGamesDataDirVariableComesBeforeTheDefaultAndDirBeforeBoth)
{
    const fs::path xdg = folder_ / "xdg";
    const std::string other = (folder_ / "other").string();
    ASSERT_EQ(tool({"set", "test_data", "1"}, xdg.string(), dataDir()).status, 0);
    // Both variables are still set here, and the folder given by --dir does not exist yet.
    ASSERT_EQ(tool({"--dir", other, "set", "test_data", "2"}, xdg.string(), dataDir()).status, 0);
    EXPECT_FALSE(fs::exists(xdg / "sudoku" / "GameData_1_0_0_3.xml"));
    // The two runs wrote different values, so each folder shows which run reached it.
    EXPECT_EQ(openAsTheGame(dataDir())->getTestData(), 1);
    EXPECT_EQ(openAsTheGame(other)->getTestData(), 2);
}

TEST_F(SudokuStoreToolTest, AnAbsentKeyExitsOneWithAMessage)
{
    // Storing another key first makes the failure below about the key and not about an empty
    // folder.
    ASSERT_EQ(tool({"--dir", dataDir(), "set", "game_score", "10"}).status, 0);
    const ToolResult get = tool({"--dir", dataDir(), "get", "game_mode"});
    EXPECT_EQ(get.status, 1);
    EXPECT_EQ(get.out, "");
    EXPECT_NE(get.err.find("game_mode"), std::string::npos) << get.err;
}

TEST_F(SudokuStoreToolTest, AWrongAppIdLeavesTheDataAlone)
{
    ASSERT_EQ(tool({"--dir", dataDir(), "set", "game_score", "10"}).status, 0);
    std::vector<fs::path> before;
    for (const fs::directory_entry& entry : fs::directory_iterator(dataDir()))
        before.push_back(entry.path());

    // The application id is the archives' password, so with a wrong one the existing generation
    // cannot be read.
    const ToolResult get = tool({"--dir", dataDir(), "--app-id", "com.example.wrong", "get", "game_score"});
    EXPECT_EQ(get.status, 1);
    EXPECT_EQ(lines(get.err).size(), 1u) << get.err;
    for (const fs::path& file : before)
        EXPECT_TRUE(fs::exists(file)) << file;
    // Existing files are not enough: the right id must still get the value out of them.
    EXPECT_EQ(tool({"--dir", dataDir(), "get", "game_score"}).out, "10\n");
}

TEST_F(SudokuStoreToolTest, BadUsageExitsTwoWithOneLine)
{
    // Covers missing and unknown commands and options, wrong argument counts, an empty version,
    // keys that cannot be XML element names, and a value that would break the one-line output.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--frobnicate", "dump"},
        {"--dir"},
        {"--dir", dataDir()},
        {"--version", "", "dump"},
        {"list"},
        {"dump", "extra"},
        {"get"},
        {"get", "a", "b"},
        {"set", "game_mode"},
        {"set", "game_mode", "1", "2"},
        {"get", "1abc"},
        {"set", "has space", "1"},
        {"set", "game_mode", "line\nbreak"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        // The brackets keep empty arguments visible, as in [--version][][dump].
        std::string shown;
        for (const std::string& argument : arguments)
            shown += "[" + argument + "]";
        const ToolResult run = tool(arguments);
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_EQ(lines(run.err).size(), 1u) << shown << ": " << run.err;
    }
    EXPECT_TRUE(fs::is_empty(folder_ / "data"));
}

TEST_F(SudokuStoreToolTest, SetExitsOneWithOneLineWhenTheValueDoesNotReachTheDisk)
{
    ASSERT_EQ(tool({"--dir", dataDir(), "set", "game_score", "10"}).status, 0);
    const auto before = snapshotOf(dataDir());
    // Each fault is applied just before the tool runs, so the value stored above is written under
    // normal conditions.
    std::vector<std::pair<const char*, std::function<void()>>> faults = {
        {"disk full", [this] { fileSizeLimit_ = 0; }},
    };
    // Root writes into a read-only folder all the same.
    if (geteuid() != 0)
        faults.emplace_back(
            "read-only folder", [this] { fs::permissions(dataDir(), fs::perms::owner_read | fs::perms::owner_exec); });
    for (const auto& [what, apply] : faults) {
        SCOPED_TRACE(what);
        apply();
        const ToolResult set = tool({"--dir", dataDir(), "set", "game_score", "11"});
        // Both faults are undone whichever was applied: the next round and TearDown() need a
        // writable folder.
        fileSizeLimit_.reset();
        fs::permissions(dataDir(), fs::perms::owner_all);
        EXPECT_EQ(set.status, 1);
        EXPECT_EQ(lines(set.err).size(), 1u) << set.err;
        EXPECT_NE(set.err.find("not stored"), std::string::npos) << set.err;
        // The snapshot includes hidden files, so a leftover temporary file would fail here as well
        // as a changed generation.
        EXPECT_EQ(snapshotOf(dataDir()), before);
        EXPECT_EQ(tool({"--dir", dataDir(), "get", "game_score"}).out, "10\n");
    }
}

TEST_F(SudokuStoreToolTest, DumpAndGetDeleteAndRewriteNothing)
{
    // Five generations, one more than the game keeps, the newest unreadable.
    for (int sequence = 1; sequence <= 4; ++sequence)
        storetest::writeBytes((folder_ / "data" / generationName(sequence)).string(),
            storetest::makeArchive(
                generationName(sequence), storetest::dataDocument({{"game_score", std::to_string(sequence)}})));
    // The tool has to pass over this one and fall back to generation 4. Each readable generation
    // holds its own number as the score, so the output tells which one was used.
    storetest::writeBytes((folder_ / "data" / generationName(5)).string(), {'n', 'o', 't', ' ', 'z', 'i', 'p'});
    const auto before = snapshotOf(dataDir());

    const ToolResult dump = tool({"--dir", dataDir(), "dump"});
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out, "game_score=4\n");
    const ToolResult get = tool({"--dir", dataDir(), "get", "game_score"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "4\n");
    EXPECT_EQ(tool({"--dir", dataDir(), "get", "game_absent"}).status, 1);
    // Covers all three runs above, the failed lookup included.
    EXPECT_EQ(snapshotOf(dataDir()), before);
}
