#pragma once

#include <sstream>
#include <string>

class LaunchedGame;
struct PlayTally;

// Every check the player makes; a failed one prints one line naming it.
class PlayerChecks {
public:
    bool expect(bool held, const std::string& name);
    template <class Actual, class Expected>
    bool expectEqual(const Actual& actual, const Expected& expected, const std::string& name)
    {
        if (actual == expected)
            return expect(true, name);
        std::ostringstream line;
        line << name << ": got \"" << actual << "\", expected \"" << expected << "\"";
        return expect(false, line.str());
    }

    // The numbers of the statistics screen (reached from the menu and left
    // back to it) against what was played.
    void statisticsScreen(LaunchedGame& game, const PlayTally& tally);
    // The stored keys, best read after a relaunch.
    void storedRecord(LaunchedGame& game, const PlayTally& tally);

    int count() const { return count_; }
    int failed() const { return failed_; }

private:
    int count_ = 0;
    int failed_ = 0;
};
