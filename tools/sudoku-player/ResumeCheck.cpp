/*
 * Relaunches the application on a killed run's data and judges whether the game it continues is
 * one the run's journal allows. expectationOf first reduces the journal to candidate states,
 * whether a save must exist, and the tap that may have been under way. ResumeCheck::run then
 * launches, goes through the menu to the saved game and reads the board. It looks for an exact
 * candidate first, then for a state one unrecorded tap past the last candidate. Failing both, it
 * reports the closest candidate.
 */
#include "ResumeCheck.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "BoardJournal.h"
#include "BoardReader.h"
#include "LaunchedGame.h"
#include "PlayState.h"
#include "PlayerChecks.h"
#include "play/SDPlayScene.h"
#include "scenes/SDMenuScene.h"
#include "scenes/SDSelectScene.h"

namespace {

int emptyCells(const SudokuGrid& board)
{
    int empty = 0;
    for (const auto& row : board.cells)
        empty += static_cast<int>(std::count(std::begin(row), std::end(row), 0));
    return empty;
}

// Works by exclusion: any play scene button other than these three counts as a digit.
bool isDigitButton(const std::string& target)
{
    return target.starts_with("playscene_btn_") && target != "playscene_btn_fangdajing"
        && target != "playscene_btn_yumaobi" && target != "playscene_btn_back";
}

// "tap" and "killed" lines are left out: neither carries a state to compare with.
bool isGameEvent(const std::string& kind)
{
    return kind == "new" || kind == "start" || kind == "input" || kind == "end";
}
bool dropsTheSave(const std::string& kind) { return kind == "new" || kind == "end"; }

// A state the game may come back as, and the clock it may show: from the
// state's own to the next state's, a save period either side.
struct Candidate {
    PlayState state;
    // With a state's clock at 40 and the next input at 55, any clock from 40 to 55 fits, widened
    // by kClockSlack at both ends.
    int latestClock;
};

struct Expectation {
    // Entries from the last game event that had settled before the kill.
    std::vector<Candidate> candidates;
    // True only when a missing save would be a fault; when false, a save may still be there.
    bool saveDue = false;
    // What the tap the kill interrupted was aimed at, if it did.
    std::string tapInFlight;
    // Lower bound for the store's count of games played.
    int settledStarts = 0;
};

// What a tap on the target may have changed before its line was written.
bool oneTapAway(const PlayState& continued, const PlayState& before, const std::string& target)
{
    // Stays empty for a target that matches no case below, and then no field may differ at all.
    std::set<std::string> allowed;
    if (target.starts_with("cell ")) {
        // Only to the cell tapped.
        if (target == "cell " + std::to_string(continued.row) + "," + std::to_string(continued.col))
            allowed = {"selection"};
    } else if (target == "playscene_btn_fangdajing") {
        allowed = {"hints"};
    } else if (isDigitButton(target)) {
        allowed = {"board", "notes", "hidden", "score", "mistakes"};
    }
    for (const std::string& field : continued.differingFields(before)) {
        if (!allowed.contains(field))
            return false;
    }
    return true;
}

Expectation expectationOf(const std::vector<BoardJournal::Entry>& journal)
{
    Expectation expected;
    if (journal.empty())
        return expected;
    // Without a "killed" line the last entry's time stands in for the moment of the kill.
    std::int64_t killedAt = journal.back().milliseconds;
    int lastEvent = -1;
    for (const BoardJournal::Entry& entry : journal) {
        if (entry.kind == "killed")
            killedAt = entry.milliseconds;
    }
    int settled = -1;
    for (int i = 0; i < static_cast<int>(journal.size()); ++i) {
        const BoardJournal::Entry& entry = journal[i];
        if (entry.kind == "killed")
            continue;
        lastEvent = i;
        // Killed at 10000, an entry at 9500 has settled and one at 9501 has not. The last settled
        // game event wins.
        if (entry.milliseconds > killedAt - ResumeCheck::kSettleMilliseconds || !isGameEvent(entry.kind))
            continue;
        settled = i;
        expected.settledStarts += entry.kind == "start";
    }
    if (lastEvent >= 0 && journal[lastEvent].kind == "tap")
        expected.tapInFlight = journal[lastEvent].value;
    // A settled "start" alone does not demand a save; it takes an input.
    expected.saveDue = settled >= 0 && journal[settled].kind == "input";
    // Begins at the settled entry itself, since its state is the oldest one allowed. Later entries
    // may or may not have reached the disk, so each adds a candidate. With nothing settled, the
    // whole journal is scanned. saveDue can only turn false here, never true again.
    for (int i = std::max(settled, 0); i < static_cast<int>(journal.size()); ++i) {
        const std::string& kind = journal[i].kind;
        expected.saveDue = expected.saveDue && !dropsTheSave(kind);
        if (dropsTheSave(kind) && !expected.candidates.empty())
            expected.candidates.back().latestClock = expected.candidates.back().state.clock;
        if (kind != "start" && kind != "input")
            continue;
        const std::optional<PlayState> state = PlayState::parse(journal[i].value);
        if (!state)
            continue;
        // The clock ran on until this input, so the previous state may have been saved with any
        // clock up to it. A "start" belongs to another game and does not stretch the range.
        if (!expected.candidates.empty() && kind == "input")
            expected.candidates.back().latestClock = state->clock;
        expected.candidates.push_back({*state, state->clock});
        // The game is over once the board is full.
        expected.saveDue = expected.saveDue && emptyCells(state->board) > 0;
    }
    // Even by a tap whose line was never written.
    if (isDigitButton(expected.tapInFlight) && !expected.candidates.empty()
        && emptyCells(expected.candidates.back().state.board) <= 1)
        expected.saveDue = false;
    return expected;
}

bool clockFits(int clock, const Candidate& candidate)
{
    return clock >= candidate.state.clock - PlayState::kClockSlack
        && clock <= std::max(candidate.state.clock, candidate.latestClock) + PlayState::kClockSlack;
}

} // namespace

// Each step that later ones depend on returns early when its check fails. The outcome only tells
// how far the resume got; whether it was right is recorded in checks.
ResumeCheck::Outcome ResumeCheck::run(const std::string& dataDir, const std::string& journalPath, PlayerChecks& checks)
{
    const Expectation expected = expectationOf(BoardJournal::read(journalPath));

    LaunchedGame game(dataDir);
    if (!checks.expect(game.launch(), "the application starts on the killed run's data"))
        return Outcome::NoSavedGame;
    GameStates& states = game.states();
    if (expected.settledStarts > 0)
        checks.expect(states.getIsPause(), "the store opens with the tutorial seen, not as a first launch");
    const int played = states.getplayCountEasy() + states.getplayedCountMedium() + states.getplayedCountHard()
        + states.getplayedCountExpert();
    // More games than settled starts is fine: a start just before the kill may have reached the
    // disk too.
    checks.expect(played >= expected.settledStarts,
        "the store keeps the games played (" + std::to_string(played) + " of " + std::to_string(expected.settledStarts)
            + " started)");

    const bool saved = states.getIsContinue();
    checks.expect(saved || !expected.saveDue, "the game played before the kill is kept");
    game.advance(LaunchedGame::kSplashSeconds);
    // The menu is checked even without a save. When no save was due, returning here is a normal
    // result, with no check failed.
    if (!checks.expect(game.showing<SDMenuScene>() != nullptr, "the splash gives way to the menu") || !saved)
        return Outcome::NoSavedGame;
    game.tapKey("menuscene_playbtn");
    game.advance(0.1);
    game.tapKey("selectscene_continue");
    game.advance(0.5);
    if (!checks.expect(game.showing<SDPlayScene>() != nullptr, "the saved game opens on continue"))
        return Outcome::NoSavedGame;

    const PlayState continued = PlayState::shown(BoardReader(game.driver()), states);
    // The clock is tested apart from the other differences, because it may lie in a range rather
    // than equal the journal's value.
    for (const Candidate& candidate : expected.candidates) {
        if (continued.differences(candidate.state).empty() && clockFits(continued.clock, candidate)) {
            checks.expect(true, "the continued game is one the run played");
            return Outcome::Continued;
        }
    }
    // Only the last candidate can be the base, as the tap is the journal's last event.
    if (!expected.tapInFlight.empty() && !expected.candidates.empty()) {
        const Candidate& last = expected.candidates.back();
        if (oneTapAway(continued, last.state, expected.tapInFlight) && clockFits(continued.clock, last)) {
            checks.expect(true, "the continued game is one tap from the last the run journaled");
            return Outcome::ContinuedAfterATapInFlight;
        }
    }
    std::string nearest = "no game was due";
    const Candidate* closest = nullptr;
    for (const Candidate& candidate : expected.candidates) {
        // On a tie the later candidate wins, being nearer to the kill.
        if (closest == nullptr
            || candidate.state.differingFields(continued).size() <= closest->state.differingFields(continued).size())
            closest = &candidate;
    }
    if (closest != nullptr) {
        nearest = "against the closest: " + continued.differences(closest->state) + "; clock "
            + std::to_string(continued.clock) + " against " + std::to_string(closest->state.clock);
    }
    checks.expect(false,
        "the continued game " + continued.text()
            + " is one the run played after its last settled "
              "input ("
            + nearest + ")");
    // A game did open, so the outcome is still Continued; the failed check above carries the
    // verdict.
    return Outcome::Continued;
}
