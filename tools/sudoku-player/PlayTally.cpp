#include "PlayTally.h"

#include <algorithm>

#include "persistence/GameStates.h"

int PlayTally::modeNumber(int mode)
{
    constexpr int numbers[4] = {MODENO_EASY, MODENO_MEDIUM, MODENO_HARD, MODENO_EXPERT};
    return numbers[mode];
}

int PlayTally::games() const
{
    int total = 0;
    for (const Mode& mode : modes)
        total += static_cast<int>(mode.scores.size());
    return total;
}

void PlayTally::recordEnd(int mode, int score, bool won)
{
    Mode& record = modes[mode];
    record.scores.push_back(score);
    record.bestScore = std::max(record.bestScore, score);
    if (won) {
        ++record.won;
        ++record.streak;
    } else {
        ++lost;
        record.streak = 0;
    }
    constexpr int thresholds[3] = {1, 2, 3};
    if (mode < 3 && record.streak >= thresholds[mode])
        unlocked[mode + 1] = true;
}

std::string PlayTally::scoreList(int mode) const
{
    std::vector<int> list;
    for (const int score : modes[mode].scores) {
        list.insert(std::upper_bound(list.begin(), list.end(), score, std::greater<>()), score);
        if (list.size() > 10)
            list.pop_back();
    }
    std::string text;
    for (const int score : list)
        text += (text.empty() ? "" : "#") + std::to_string(score) + ",Player1";
    return text;
}
