#pragma once

#include <string>

#include "engine/base/Ref.h"

// One entry of a local score list while the list is rebuilt.
class ScoreInfoItem : public engine::Ref {
public:
    static ScoreInfoItem* create(int score, std::string name);

    int getScore() const { return score; }
    const std::string& getName() const { return name; }

private:
    ScoreInfoItem(int itemScore, std::string itemName);

    int score;
    std::string name;
};
