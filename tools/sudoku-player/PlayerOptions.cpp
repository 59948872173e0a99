/*
 * Turns the command line into a PlayerOptions value, or into nullopt with a message in *error.
 * Arguments are taken left to right: flags that stand alone are matched first, and any other flag
 * consumes the next argument as its value. A repeated flag keeps its last value, and what is not
 * given keeps the default from the struct.
 */
#include "PlayerOptions.h"

#include <charconv>
#include <string_view>

namespace {

bool parseNumber(std::string_view text, long long low, long long& value)
{
    // from_chars accepts no leading blank or plus sign, and the end test refuses trailing text:
    // "12x" stops at the x and fails. Text too large for long long fails through status.
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size() && value >= low;
}

} // namespace

std::optional<PlayerOptions> PlayerOptions::parse(int argc, char** argv, std::string* error)
{
    PlayerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--help") {
            // Parsing goes on after --help, so a bad option later on the line is still an error.
            options.help = true;
            continue;
        }
        if (flag == "--fresh") {
            options.fresh = true;
            continue;
        }
        if (flag == "--resume-check") {
            options.resumeCheck = true;
            continue;
        }
        if (i + 1 >= argc) {
            *error = std::string(flag) + " needs a value";
            return std::nullopt;
        }
        const std::string_view value = argv[++i];
        long long number = 0;
        if (flag == "--data-dir") {
            options.dataDir = value;
        } else if (flag == "--journal") {
            options.journal = value;
        } else if (flag == "--games" && parseNumber(value, 1, number)) {
            // A number that parseNumber refuses falls through to the last branch, so "--games 0"
            // is reported as "bad option --games 0".
            options.games = static_cast<int>(number);
        } else if (flag == "--seed" && parseNumber(value, 0, number)) {
            options.seed = static_cast<unsigned>(number);
        } else {
            *error = "bad option " + std::string(flag) + " " + std::string(value);
            return std::nullopt;
        }
    }
    // Help needs no data folder; every other run does.
    if (!options.help && options.dataDir.empty()) {
        *error = "--data-dir is required";
        return std::nullopt;
    }
    return options;
}

const char* PlayerOptions::usage()
{
    return "usage: sudoku-player --data-dir DIR [--games N] [--seed S] [--fresh] [--journal FILE]\n"
           "       sudoku-player --data-dir DIR --journal FILE --resume-check\n"
           "Plays N games of the real application offscreen, through its touch path, on a\n"
           "new data folder DIR (absent or empty; --fresh wipes it first), then checks the\n"
           "statistics, the score lists and the stored keys against what it did.\n"
           "--journal writes each input on the board to FILE (flushed), timestamped, with\n"
           "the game as it should be saved after it.\n"
           "--resume-check relaunches on the data of a killed run and checks that it opens\n"
           "and that the saved game continues as the journal says it was after an input\n"
           "not older than the last one that had settled before the kill.\n"
           "Exit status: 0 all checks held, 1 a check failed, 2 bad usage or data folder.\n";
}
