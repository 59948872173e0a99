#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs the desktop program with the arguments (already shell-quoted) and no display.
Outcome runProgram(const std::string& arguments)
{
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen '"
        + std::string(SUDOKU_PROGRAM) + "' " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return outcome;
    std::array<char, 512> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr)
        outcome.output += chunk.data();
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

fs::path freshFolder(const char* name)
{
    const fs::path folder = fs::temp_directory_path() / (std::string(name) + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    return folder;
}

} // namespace

TEST(DesktopProgramTest, BadFlagsPrintOneLineAndExitWithTwo)
{
    const char* cases[] = {"--bogus", "--seconds", "--seconds -3", "--seconds soon", "--script /nonexistent/x.script",
        "--data-dir", "--catalogue-url", "--catalogue-url file:///etc/passwd", "--more-games-url ftp://example.com/"};
    for (const char* arguments : cases) {
        const Outcome outcome = runProgram(arguments);
        EXPECT_EQ(outcome.status, 2) << arguments;
        EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1)
            << arguments << ": " << outcome.output;
    }
    const Outcome help = runProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--data-dir"), std::string::npos);
    EXPECT_NE(help.output.find("--catalogue-url"), std::string::npos);
}

TEST(DesktopProgramTest, OffscreenRunStartsTheGameInItsDataFolderAndSavesTheLastFrame)
{
    const fs::path folder = freshFolder("desktop-program-");
    const fs::path data = folder / "data";
    const fs::path shot = folder / "last.png";
    const Outcome outcome = runProgram(
        "--offscreen --seconds 0.5 --data-dir '" + data.string() + "' --screenshot '" + shot.string() + "'");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_NE(outcome.output.find("enter android splash scene!"), std::string::npos) << outcome.output;
    bool hasGeneration = false;
    for (const auto& entry : fs::directory_iterator(data))
        hasGeneration |= entry.path().filename().string().rfind("GameData_1_0_0_", 0) == 0;
    EXPECT_TRUE(hasGeneration) << "the first-launch defaults were stored";
    fs::remove_all(folder);
}
